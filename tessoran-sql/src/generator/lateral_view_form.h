#pragma once
// How a dialect writes a LATERAL VIEW of EXPLODE, POSEXPLODE or INLINE. A dialect with no form
// of its own refuses the view: copied through, it would not read there.
#include <optional>

#include "tessoran/dialect_type.h"

namespace tessoran::gen {

enum class LateralViewForm {
  View,         // LATERAL VIEW [OUTER] call alias AS columns, as written
  UnnestJoin,   // CROSS JOIN UNNEST(a) [WITH ORDINALITY] / LEFT JOIN LATERAL UNNEST(a) ... ON TRUE
  LateralJoin,  // a lateral join over the call, which the dialect's rewrites made an UNNEST
  Flatten,      // CROSS JOIN LATERAL FLATTEN(INPUT => a)
  Apply,        // CROSS APPLY / OUTER APPLY of a table-valued call
  None,
};

// The form of `dialect`; the default settings (no dialect) keep the view.
LateralViewForm lateral_view_form(std::optional<DialectType> dialect);

}  // namespace tessoran::gen
