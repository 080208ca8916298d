#pragma once
// Which FROM-clause forms a dialect's reader takes: sampling, PIVOT and UNPIVOT, the UNPIVOT of
// an object's attributes and the semi and anti joins. A form the target lacks is refused, never
// copied through.
#include <optional>

#include "tessoran/dialect_type.h"

namespace tessoran::ast {
struct IndexTableHint;
}

namespace tessoran::gen {

struct TableFactorSupport {
  bool sampling = true;         // TABLESAMPLE, SAMPLE or USING SAMPLE
  bool row_samples = true;      // a sample of a number of rows, not only a percentage
  bool pivot = true;            // the PIVOT and UNPIVOT clauses
  bool object_unpivot = false;  // UNPIVOT expr AS value AT name
  bool sample_offset = false;   // SAMPLE k OFFSET m: the sample starts part way through the data
  // Semi and anti joins: SEMI JOIN and ANTI JOIN, their LEFT forms (the same joins) and the
  // RIGHT ones.
  bool bare_semi_joins = true;
  bool left_semi_joins = true;
  bool right_semi_joins = true;
};

// The forms of `dialect`; the default settings (no dialect) write every form.
TableFactorSupport table_factor_support(std::optional<DialectType> dialect);

// SQLite's INDEXED BY name and NOT INDEXED, which only SQLite reads.
bool is_sqlite_index_hint(const ast::IndexTableHint& hint);

}  // namespace tessoran::gen
