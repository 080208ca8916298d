// Date and time calls whose records hold a unit or format text beside their operands: written
// in the call form with the unit as a keyword and the format as a string literal.
#include <optional>
#include <string>

#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "generator/call_writer.h"
#include "generator/generator.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

using gen::CallWriter;

// Turns the date and time nodes of the tree into function calls such as DATETIME_ADD(a, b, DAY).
// Generator::generate_date_function picks the node's record by kind and passes it to a helper for
// a common argument shape, or chains CallWriter itself where the order differs. The order of the
// chained calls is the order of the arguments in the SQL. The Status of the finished call goes
// straight back to the caller, while a separate flag tells whether the kind belonged here.
template <class R>
Status operands_and_unit(Generator& g, std::string_view name, const R& r) {
  return CallWriter(g, name).arg(r.this_).arg(r.expression).unit(r.unit).finish();
}

// For records with a single operand: the unit takes the second place, as in TIME_TRUNC(t, HOUR).
template <class R>
Status operand_and_unit(Generator& g, std::string_view name, const R& r) {
  return CallWriter(g, name).arg(r.this_).unit(r.unit).finish();
}

// The operand comes before the format here; the PARSE_ calls need the reverse and so cannot use
// this helper.
template <class R>
Status operand_and_format(Generator& g, std::string_view name, const R& r) {
  return CallWriter(g, name).arg(r.this_).format(r.format).finish();
}

}  // namespace

// An unknown kind comes back as success with handled set to false and nothing written, so a caller
// must look at handled before it takes the Status as a result.
Status Generator::generate_date_function(const Expression& e, bool& handled) {
  handled = true;
  switch (e.kind()) {
    case Kind::DatetimeAdd:
      return operands_and_unit(*this, "DATETIME_ADD", e.get<Kind::DatetimeAdd>());
    case Kind::DatetimeSub:
      return operands_and_unit(*this, "DATETIME_SUB", e.get<Kind::DatetimeSub>());
    case Kind::DatetimeDiff:
      return operands_and_unit(*this, "DATETIME_DIFF", e.get<Kind::DatetimeDiff>());
    case Kind::TimestampAdd:
      return operands_and_unit(*this, "TIMESTAMP_ADD", e.get<Kind::TimestampAdd>());
    case Kind::TimestampDiff:
      return operands_and_unit(*this, "TIMESTAMP_DIFF", e.get<Kind::TimestampDiff>());
    case Kind::TimeAdd: return operands_and_unit(*this, "TIME_ADD", e.get<Kind::TimeAdd>());
    case Kind::TimeSub: return operands_and_unit(*this, "TIME_SUB", e.get<Kind::TimeSub>());
    case Kind::TimeDiff: return operands_and_unit(*this, "TIME_DIFF", e.get<Kind::TimeDiff>());
    case Kind::TsOrDsDiff:
      return operands_and_unit(*this, "TS_OR_DS_DIFF", e.get<Kind::TsOrDsDiff>());
    case Kind::TimeSlice: {
      const auto& r = e.get<Kind::TimeSlice>();
      return CallWriter(*this, "TIME_SLICE").arg(r.this_).arg(r.expression).unit(r.unit).finish();
    }
    // The return type follows the unit as a fourth argument, which operands_and_unit has no place
    // for.
    case Kind::TsOrDsAdd: {
      const auto& r = e.get<Kind::TsOrDsAdd>();
      return CallWriter(*this, "TS_OR_DS_ADD")
          .arg(r.this_)
          .arg(r.expression)
          .unit(r.unit)
          .arg(r.return_type)
          .finish();
    }
    // Written by hand because the amount and its unit form one INTERVAL argument: operands ts and
    // 5 with unit DAY give TIMESTAMP_SUB(ts, INTERVAL 5 DAY).
    case Kind::TimestampSub: {
      const auto& r = e.get<Kind::TimestampSub>();
      write_keyword("TIMESTAMP_SUB");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write(", ");
      write_keyword("INTERVAL");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(r.expression));
      // Without a unit the interval ends after its amount, as in INTERVAL 5.
      if (r.unit) {
        write_space();
        write_keyword(*r.unit);
      }
      write(')');
      return {};
    }
    case Kind::DatetimeTrunc: {
      const auto& r = e.get<Kind::DatetimeTrunc>();
      return CallWriter(*this, "DATETIME_TRUNC").arg(r.this_).unit(r.unit).arg(r.zone).finish();
    }
    case Kind::TimeTrunc: return operand_and_unit(*this, "TIME_TRUNC", e.get<Kind::TimeTrunc>());
    case Kind::TsOrDsToDate:
      return operand_and_format(*this, "TS_OR_DS_TO_DATE", e.get<Kind::TsOrDsToDate>());
    case Kind::TsOrDsToTime:
      return operand_and_format(*this, "TS_OR_DS_TO_TIME", e.get<Kind::TsOrDsToTime>());
    case Kind::UnixToStr: return operand_and_format(*this, "UNIX_TO_STR", e.get<Kind::UnixToStr>());
    case Kind::StrToUnix: {
      const auto& r = e.get<Kind::StrToUnix>();
      return CallWriter(*this, "STR_TO_UNIX").arg(r.this_).format(r.format).finish();
    }
    // Format first, then the text to parse: swapping the two would change the meaning of the call.
    case Kind::ParseTime: {
      const auto& r = e.get<Kind::ParseTime>();
      return CallWriter(*this, "PARSE_TIME").format(r.format).arg(r.this_).finish();
    }
    case Kind::ParseDatetime: {
      const auto& r = e.get<Kind::ParseDatetime>();
      return CallWriter(*this, "PARSE_DATETIME").format(r.format).arg(r.this_).arg(r.zone).finish();
    }
    default: handled = false; return {};
  }
}

}  // namespace tessoran
