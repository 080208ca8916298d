#pragma once
// What a dialect's queries mean where dialects disagree on the same text: where NULL sorts when an
// ORDER BY item does not say, and what `/` gives for two integers. Data, one row per dialect.
#include <cstdint>
#include <optional>

#include "tessoran/dialect_type.h"

namespace tessoran::dialects {

// Where NULL sorts in an ORDER BY item without NULLS FIRST or NULLS LAST.
enum class NullOrdering : uint8_t {
  Small,  // below every value: first ascending, last descending
  Large,  // above every value: last ascending, first descending
  Last,   // last in both directions
  Unknown,
};

// What `a / b` gives when both operands are integers.
enum class Division : uint8_t {
  Integer,  // the truncated quotient, an integer
  Real,     // the exact or floating quotient
  Unknown,
};

// What the one-letter unit words of DATEDIFF and DATEADD name, where dialects disagree.
enum class UnitLetters : uint8_t {
  Unknown,
  TSql,       // m a month, n a minute, s a second; y, w, dy and dw count days
  Snowflake,  // m a minute, y a year, w a week, h an hour, s a second
};

struct DialectSemantics {
  NullOrdering null_ordering = NullOrdering::Unknown;
  Division division = Division::Unknown;
  // DATEDIFF(unit, start, end) counts whole units elapsed (as TIMESTAMPDIFF does) rather than
  // the unit boundaries crossed.
  bool datediff_whole_units = false;
  // A quotient made exact for this target casts to DECIMAL rather than DOUBLE: its ROUND(x, n)
  // takes no DOUBLE, and a DECIMAL keeps every digit.
  bool decimal_quotients = false;
  // Its `/` gives a DOUBLE whatever the operands' types (DuckDB's): a target computes the quotient
  // in its own DOUBLE, whose last digits and halves further arithmetic and ROUND see.
  bool double_quotients = false;
  // Its integer division (DuckDB's //) truncates only a quotient of integers and gives other
  // quotients exactly: the source's `/` of operands of unknown type keeps its meaning there.
  bool integer_division_of_any_type = false;
  // A truncating source's quotient of operands of unknown type is refused rather than written as
  // this target's real `/`: its users expect no answer rather than a changed one.
  bool refuses_unknown_quotients = false;
  UnitLetters unit_letters = UnitLetters::Unknown;
  // A SELECT item and its WHERE clause may name an alias given by an earlier item of that SELECT.
  bool lateral_aliases = false;
};

const DialectSemantics& dialect_semantics(DialectType dialect);

// What LOG of one argument computes.
enum class OneArgumentLog : uint8_t {
  Unknown,  // no such call, or not known: a writer spells the decimal one LOG10
  Decimal,  // the logarithm to base 10
  Natural,  // the natural logarithm, LN
};

OneArgumentLog one_argument_log(DialectType dialect);

// Whether EXTRACT and SIGN give fractional types (NUMERIC, DOUBLE PRECISION) where other dialects
// give integers: a quotient of them is exact, never truncated. CEIL, FLOOR, ROUND and TRUNC do
// too there (of an integer they give a DOUBLE PRECISION).
bool fractional_extract_and_sign(DialectType dialect);

// Whether a value's type is the value's own rather than its expression's (SQLite): a choice
// between an integer and a fraction (COALESCE, CASE) gives either, where elsewhere it is a
// fraction.
bool typed_by_value(DialectType dialect);

// Whether NULL sorts first in an item of this direction; nothing when the ordering is unknown.
// A `nulls_first` flag equal to this value says no more than the item without the flag.
inline std::optional<bool> default_nulls_first(NullOrdering ordering, bool desc) {
  switch (ordering) {
    case NullOrdering::Small: return !desc;
    case NullOrdering::Large: return desc;
    case NullOrdering::Last: return false;
    case NullOrdering::Unknown: break;
  }
  return std::nullopt;
}

}  // namespace tessoran::dialects
