/*
 * Rewrites a CONVERT call in the tree as a cast, or as a formatting or parsing call. The target
 * type and the style literal decide which; a dated style is looked up in a constant table whose
 * rows hold one layout in two notations, and the caller's notation picks the column and the
 * functions. Parts of the call are moved into the result, so only a null result leaves the call
 * whole.
 */
#include "rewrites/common/convert_styles.h"

#include <string>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

// `number` is matched as text against the literal in the query, so a style written 08 does not
// find the row "8".
struct DateStyle {
  std::string_view number;
  std::string_view model;     // TO_CHAR's format model
  std::string_view strftime;  // DuckDB's STRFTIME codes
};

// The date and time styles whose numbers no number or money style shares (1, 2, 3 and 126 do).
constexpr DateStyle kDateStyles[] = {
    {"4", "DD.MM.YY", "%d.%m.%y"},
    {"5", "DD-MM-YY", "%d-%m-%y"},
    {"8", "HH24:MI:SS", "%H:%M:%S"},
    {"10", "MM-DD-YY", "%m-%d-%y"},
    {"11", "YY/MM/DD", "%y/%m/%d"},
    {"12", "YYMMDD", "%y%m%d"},
    {"20", "YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S"},
    {"21", "YYYY-MM-DD HH24:MI:SS.MS", "%Y-%m-%d %H:%M:%S.%g"},
    {"23", "YYYY-MM-DD", "%Y-%m-%d"},
    {"24", "HH24:MI:SS", "%H:%M:%S"},
    {"101", "MM/DD/YYYY", "%m/%d/%Y"},
    {"102", "YYYY.MM.DD", "%Y.%m.%d"},
    {"103", "DD/MM/YYYY", "%d/%m/%Y"},
    {"104", "DD.MM.YYYY", "%d.%m.%Y"},
    {"105", "DD-MM-YYYY", "%d-%m-%Y"},
    {"108", "HH24:MI:SS", "%H:%M:%S"},
    {"110", "MM-DD-YYYY", "%m-%d-%Y"},
    {"111", "YYYY/MM/DD", "%Y/%m/%d"},
    {"112", "YYYYMMDD", "%Y%m%d"},
    {"120", "YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S"},
    {"121", "YYYY-MM-DD HH24:MI:SS.MS", "%Y-%m-%d %H:%M:%S.%g"},
};

bool is_text_type(const DataType& t) {
  if (t.is<DataType::Char>() || t.is<DataType::VarChar>() || t.is<DataType::String>() ||
      t.is<DataType::Text>())
    return true;
  // A prefix test, so NVARCHAR(50) would match as NVARCHAR does.
  const auto* custom = t.if_<DataType::Custom>();
  return custom &&
         (gen::istarts_with(custom->name, "NCHAR") || gen::istarts_with(custom->name, "NVARCHAR"));
}

bool is_timestamp_type(const DataType& t) {
  if (t.is<DataType::Timestamp>()) return true;
  // The DATETIME prefix also takes in DATETIME2 and DATETIMEOFFSET; SMALLDATETIME starts
  // differently and needs its own test.
  const auto* custom = t.if_<DataType::Custom>();
  return custom && (gen::istarts_with(custom->name, "DATETIME") ||
                    gen::istarts_with(custom->name, "SMALLDATETIME"));
}

}  // namespace

Result<ast::OptExpr> convert_with_type_first(ast::Function& call, std::string_view target,
                                             StyleNotation notation) {
  auto& a = call.args;
  if (a.size() < 2 || a.size() > 3 || !upper_name_is(call.name, "CONVERT") ||
      !a[0].is(Kind::DataType))
    return ast::OptExpr{};
  // From here on the call has lost its type, even where an error follows.
  DataType type = std::move(a[0]).take<DataType>();
  const auto* style = a.size() == 3 ? a[2].try_get<Kind::Literal>() : nullptr;
  // Style 0 has no row in the table, so it must be handled before the lookup. This holds for any
  // type: CONVERT(INT, x, 0) becomes CAST(x AS INT).
  if (a.size() == 2 || (style && style->kind == ast::LiteralKind::Number && style->text == "0"))
    return ast::OptExpr{make_cast(std::move(a[1]), std::move(type))};
  auto refuse = [&] {
    return std::unexpected(SqlError::unsupported("CONVERT with this style", std::string(target)));
  };
  // A column or expression as style has no value known here, so no format can be chosen.
  if (!style || style->kind != ast::LiteralKind::Number) return refuse();
  const DateStyle* found = nullptr;
  for (const DateStyle& s : kDateStyles)
    if (s.number == style->text) found = &s;
  const bool text = is_text_type(type), date = type.is<DataType::Date>(),
             timestamp = is_timestamp_type(type);
  // A listed style is not enough: CONVERT(INT, x, 112) is refused for its type.
  if (!found || !(text || date || timestamp)) return refuse();
  Expression value = std::move(a[1]);
  if (notation == StyleNotation::kStrftime) {
    Expression format = make_string(std::string(found->strftime));
    if (text) return ast::OptExpr{make_call("STRFTIME", std::move(value), std::move(format))};
    Expression parsed = make_call("STRPTIME", std::move(value), std::move(format));
    // STRPTIME yields a timestamp, so a date target needs the cast to drop the time.
    if (date) return ast::OptExpr{make_cast(std::move(parsed), DataType::Date{})};
    return ast::OptExpr{std::move(parsed)};
  }
  // The check above leaves only timestamps for the last branch. CONVERT(DATE, s, 103) gives
  // TO_DATE(s, 'DD/MM/YYYY').
  std::string_view function = text ? "TO_CHAR" : date ? "TO_DATE" : "TO_TIMESTAMP";
  return ast::OptExpr{
      make_call(function, std::move(value), make_string(std::string(found->model)))};
}

}  // namespace tessoran::rewrites
