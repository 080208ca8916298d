/*
 * Answers small questions about syntax-tree nodes without changing them: whether a call's first
 * argument is a date part or quoted text instead of a column, how a text reads with its ASCII
 * letters raised, and how a table reference reads with its qualifiers. The date test depends on
 * the upper-casing, because its word lists are in capitals and compared exactly. No state is kept
 * between calls. The pointer handed out by the date test points into the caller's tree, so it is
 * good only while that argument list stays in place.
 */
#include "lineage/tree_walk.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quenlith::lineage {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;
namespace ast = tessoran::ast;

}  // namespace

// The checks narrow step by step: there is a first argument, the function is a listed one, and
// then the argument's own shape decides. DATEADD(day, 1, d) gives the node for `day`, since DAY is
// listed; DATE_TRUNC('month', d) gives the literal; DATEDIFF(a, b) gives null, since A is not a
// listed part and `a` stays a column.
const Expression* date_part_argument(const ast::Function& call) {
  // Entries must be in capitals, because the function name is raised before an exact comparison.
  // `contains` deduces the array length, so a new entry needs no other change.
  static constexpr std::string_view kDateFunctions[] = {
      "DATE_PART", "DATEPART", "EXTRACT",  "DATE_TRUNC",   "DATETRUNC",     "DATEDIFF",
      "DATEADD",   "DATE_ADD", "DATE_SUB", "TIMESTAMPADD", "TIMESTAMPDIFF", "TIME_SLICE"};
  // There is no handling of plurals or prefixes: DAY matches only because DAY is listed, and DAYS
  // needs its own entry. The search is linear, so the order of the entries has no effect.
  static constexpr std::string_view kDateParts[] = {"D",
                                                    "H",
                                                    "M",
                                                    "Q",
                                                    "S",
                                                    "W",
                                                    "Y",
                                                    "YY",
                                                    "MM",
                                                    "DD",
                                                    "DW",
                                                    "DY",
                                                    "WK",
                                                    "WY",
                                                    "HH",
                                                    "MI",
                                                    "SS",
                                                    "MS",
                                                    "US",
                                                    "NS",
                                                    "YYY",
                                                    "MON",
                                                    "DAY",
                                                    "DOW",
                                                    "DOY",
                                                    "WOY",
                                                    "QTR",
                                                    "SEC",
                                                    "TZH",
                                                    "TZM",
                                                    "YEAR",
                                                    "YYYY",
                                                    "DAYS",
                                                    "WEEK",
                                                    "HOUR",
                                                    "MSEC",
                                                    "USEC",
                                                    "NSEC",
                                                    "YEARS",
                                                    "MONTH",
                                                    "WEEKS",
                                                    "HOURS",
                                                    "EPOCH",
                                                    "MONTHS",
                                                    "DOWISO",
                                                    "DW_ISO",
                                                    "MINUTE",
                                                    "SECOND",
                                                    "WEEKISO",
                                                    "QUARTER",
                                                    "MINUTES",
                                                    "SECONDS",
                                                    "QUARTERS",
                                                    "TIMEZONE",
                                                    "DAYOFWEEK",
                                                    "DAYOFYEAR",
                                                    "DAYOFMONTH",
                                                    "WEEKOFYEAR",
                                                    "NANOSECOND",
                                                    "MILLISECOND",
                                                    "MICROSECOND",
                                                    "NANOSECONDS",
                                                    "DAYOFWEEKISO",
                                                    "MILLISECONDS",
                                                    "MICROSECONDS",
                                                    "EPOCH_SECOND",
                                                    "TIMEZONE_HOUR",
                                                    "TIMEZONE_MINUTE",
                                                    "EPOCH_NANOSECOND",
                                                    "EPOCH_MILLISECOND",
                                                    "EPOCH_MICROSECOND"};
  // front() may not be called on an empty list, hence the order of the two tests; the second turns
  // away an argument slot that holds no node.
  if (call.args.empty() || !call.args.front()) return nullptr;
  const std::string_view name = call.name;
  // A qualified call is judged by its last part: for "db.DATEADD" the dot is at 2 and `last` is
  // "DATEADD".
  const auto dot = name.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? name : name.substr(dot + 1);
  // The temporary string lives until the end of this condition, so the view that `contains` takes
  // of it stays valid during the search.
  if (!contains(kDateFunctions, ascii_upper(last))) return nullptr;
  const Expression& first = call.args.front();
  // A table qualifier settles that a column is meant: in DATEDIFF(t.day, x) the first argument is
  // not taken for a date part, while a bare `day` is.
  if (first.is(Kind::Column) && !first.get<Kind::Column>().table &&
      contains(kDateParts, ascii_upper(first.get<Kind::Column>().name.name)))
    return &first;
  // The content of a quoted text is not looked up in kDateParts; being a string literal is enough.
  if (first.is(Kind::Literal) && first.get<Kind::Literal>().kind == ast::LiteralKind::String)
    return &first;
  return nullptr;
}

// Bytes outside a to z pass through unchanged, so the length stays the same, multi-byte UTF-8
// characters survive and the locale plays no part.
std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string dotted_name(const ast::TableRef& table) {
  std::string out;
  // Pointers let the optional qualifiers and the required name share one loop, outermost first; an
  // absent qualifier becomes null.
  for (const ast::Identifier* part : {table.catalog ? &*table.catalog : nullptr,
                                      table.schema ? &*table.schema : nullptr, &table.name}) {
    // A part that is absent or empty is dropped together with its dot: schema s and table t give
    // "s.t", and a table alone gives "t".
    if (!part || part->name.empty()) continue;
    if (!out.empty()) out.push_back('.');
    out += part->name;
  }
  return out;
}

}  // namespace quenlith::lineage
