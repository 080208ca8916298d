#pragma once
// Which FROM-clause forms a dialect's reader takes: sampling, PIVOT and UNPIVOT, and the
// UNPIVOT of an object's attributes. A form the target lacks is refused, never copied through.
#include <optional>

#include "tessoran/dialect_type.h"

namespace tessoran::gen {

struct TableFactorSupport {
  bool sampling = true;         // TABLESAMPLE, SAMPLE or USING SAMPLE
  bool row_samples = true;      // a sample of a number of rows, not only a percentage
  bool pivot = true;            // the PIVOT and UNPIVOT clauses
  bool object_unpivot = false;  // UNPIVOT expr AS value AT name
  bool sample_offset = false;   // SAMPLE k OFFSET m: the sample starts part way through the data
};

// The forms of `dialect`; the default settings (no dialect) write every form.
TableFactorSupport table_factor_support(std::optional<DialectType> dialect);

}  // namespace tessoran::gen
