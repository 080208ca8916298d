/*
 * Supplies the name and tree-walk helpers for tracing which columns an expression reads and what a
 * query's output columns are called. One group steps through set operations, plain parentheses and
 * CTEs to the SELECT that names the output. The other walks an expression and lists either its
 * column references or the queries nested directly in it, so a caller goes down one query level at
 * a time. Both walks keep node pointers on an explicit stack, skip empty expressions and deliver
 * results from left to right. Nothing is stored between calls.
 */
#include "lineage/columns.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ast/clauses.h"
#include "ast/func1.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "ast/tree_check.h"

namespace tessoran::column_lineage {
namespace {

using ast::Expression;
using ast::Kind;

// Calls whose first argument names a date part, not a value.
constexpr std::array<std::string_view, 13> kDatePartFunctions = {
    "DATE_PART", "DATEPART", "EXTRACT",  "DATE_TRUNC",   "DATETRUNC",     "TRUNC",     "DATEDIFF",
    "DATEADD",   "DATE_ADD", "DATE_SUB", "TIMESTAMPADD", "TIMESTAMPDIFF", "TIME_SLICE"};

// The one-argument functions whose argument is followed.
constexpr Kind kFollowedFunctions[] = {Kind::Upper,
                                       Kind::Lower,
                                       Kind::Length,
                                       Kind::LTrim,
                                       Kind::RTrim,
                                       Kind::Reverse,
                                       Kind::Abs,
                                       Kind::Sqrt,
                                       Kind::Cbrt,
                                       Kind::Ln,
                                       Kind::Exp,
                                       Kind::Sign,
                                       Kind::Date,
                                       Kind::Time,
                                       Kind::DateFromUnixDate,
                                       Kind::UnixDate,
                                       Kind::UnixSeconds,
                                       Kind::UnixMillis,
                                       Kind::UnixMicros,
                                       Kind::TimeStrToDate,
                                       Kind::DateToDi,
                                       Kind::DiToDate,
                                       Kind::TsOrDiToDi,
                                       Kind::TsOrDsToDatetime,
                                       Kind::TsOrDsToTimestamp,
                                       Kind::YearOfWeek,
                                       Kind::YearOfWeekIso,
                                       Kind::BitwiseCount,
                                       Kind::Initcap,
                                       Kind::Ascii,
                                       Kind::Chr,
                                       Kind::Soundex,
                                       Kind::ByteLength,
                                       Kind::Hex,
                                       Kind::LowerHex,
                                       Kind::Unicode,
                                       Kind::Radians,
                                       Kind::Degrees,
                                       Kind::Sin,
                                       Kind::Cos,
                                       Kind::Tan,
                                       Kind::Asin,
                                       Kind::Acos,
                                       Kind::Atan,
                                       Kind::IsNan,
                                       Kind::IsInf,
                                       Kind::Year,
                                       Kind::Month,
                                       Kind::Day,
                                       Kind::Hour,
                                       Kind::Minute,
                                       Kind::Second,
                                       Kind::DayOfWeek,
                                       Kind::DayOfMonth,
                                       Kind::DayOfYear,
                                       Kind::WeekOfYear,
                                       Kind::Quarter,
                                       Kind::Epoch,
                                       Kind::EpochMs,
                                       Kind::TimeStrToUnix,
                                       Kind::SHA,
                                       Kind::SHA1Digest,
                                       Kind::TimeToUnix,
                                       Kind::ArrayLength,
                                       Kind::ArraySize,
                                       Kind::Cardinality,
                                       Kind::ArrayReverse,
                                       Kind::ArrayDistinct,
                                       Kind::Explode,
                                       Kind::ExplodeOuter,
                                       Kind::ArrayFlatten,
                                       Kind::ArrayCompact,
                                       Kind::ToArray,
                                       Kind::MapFromEntries,
                                       Kind::MapKeys,
                                       Kind::MapValues,
                                       Kind::JsonArrayLength,
                                       Kind::JsonKeys,
                                       Kind::JsonType,
                                       Kind::ParseJson,
                                       Kind::ToJson,
                                       Kind::Typeof,
                                       Kind::Int64,
                                       Kind::JSONBool,
                                       Kind::MD5NumberLower64,
                                       Kind::MD5NumberUpper64,
                                       Kind::DateStrToDate,
                                       Kind::DateToDateStr};

// The typed calls (SUM, COUNT, EXTRACT, SUBSTRING ...): their value is computed from every operand
// they hold. Their units and other settings are no nodes, so only value operands are met.
constexpr std::array<bool, ast::kKindCount> kTypedCalls{
#define AST_KIND(V, R, G) std::string_view(#G).starts_with("func"),
#include "ast/kinds.def"
#undef AST_KIND
};

}  // namespace

// The table behind this has one entry for each line of kinds.def, so the lookup holds only while
// ast::index numbers the kinds in that file's order. An entry is true when the third field of its
// AST_KIND line begins with "func".
bool is_typed_call(Kind k) { return kTypedCalls[ast::index(k)]; }

namespace {

// A kind added to kFollowedFunctions must be stored as ast::UnaryFunc, because
// lineage_collect_columns reads a match through that struct.
bool is_followed_function(Kind k) {
  for (Kind f : kFollowedFunctions)
    if (f == k) return true;
  return false;
}

// Changes only the bytes a to z, whatever the locale, so the bytes of a UTF-8 name outside ASCII
// pass through as they are.
std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The name is compared without regard to case: "date_trunc" matches in either mode, so the month
// in DATE_TRUNC(month, d) is not taken for a column.
bool skips_first_argument(std::string_view name, bool value_columns_only) {
  const std::string upper = upper_ascii(name);
  for (std::string_view f : kDatePartFunctions)
    if (upper == f) return true;
  // The first argument of these two steers the choice and is not itself returned. With
  // value_columns_only, IFF(a > 0, b, c) gives b and c; without it, a comes first.
  return value_columns_only && (upper == "IFF" || upper == "DECODE");
}

}  // namespace

// Gives a name only where the projection carries one: t.a gives "a" without its table, and a + b
// without an alias gives nullopt, as does an empty expression. Callers have to handle the missing
// name.
std::optional<std::string> lineage_output_name(const Expression& projection) {
  if (!projection) return std::nullopt;
  switch (projection.kind()) {
    case Kind::Star: return std::string("*");
    case Kind::Alias: return projection.get<Kind::Alias>().alias.name;
    case Kind::Identifier: return projection.get<Kind::Identifier>().name;
    case Kind::Column: return projection.get<Kind::Column>().name.name;
    default: return std::nullopt;
  }
}

// An empty expression gives false, so callers need no check of their own.
bool is_set_operation(const Expression& e) {
  return e && (e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except));
}

namespace {

// Strips plain parentheses and subqueries without an alias, in any mix and depth, so ((SELECT a))
// gives the SELECT. A subquery with an alias is returned as it stands. The result refers into the
// caller's tree and may be empty, which is why the loop tests *e before asking for its kind.
const Expression& as_query(const Expression& operand) {
  const Expression* e = &operand;
  while (*e && ((e->is(Kind::Subquery) && !e->get<Kind::Subquery>().alias) || e->is(Kind::Paren)))
    e = e->is(Kind::Paren) ? &e->get<Kind::Paren>().this_ : &e->get<Kind::Subquery>().this_;
  return *e;
}

}  // namespace

// The operand must satisfy is_set_operation: whatever is neither Union nor Intersect is read as
// Except with no further check. The same holds for set_operation_right.
const Expression& set_operation_left(const Expression& op) {
  if (op.is(Kind::Union)) return as_query(op.get<Kind::Union>().left);
  if (op.is(Kind::Intersect)) return as_query(op.get<Kind::Intersect>().left);
  return as_query(op.get<Kind::Except>().left);
}

const Expression& set_operation_right(const Expression& op) {
  if (op.is(Kind::Union)) return as_query(op.get<Kind::Union>().right);
  if (op.is(Kind::Intersect)) return as_query(op.get<Kind::Intersect>().right);
  return as_query(op.get<Kind::Except>().right);
}

// Follows left operands down to the first query that is no set operation: (a UNION b) EXCEPT c
// gives a. With through_ctes a Cte node is replaced by its body, and the two steps may alternate.
// Parentheses are stripped only from operands, through as_query. The reference points into the
// tree passed in.
const Expression& leftmost_query(const Expression& query, bool through_ctes) {
  const Expression* e = &query;
  while (*e) {
    if (is_set_operation(*e))
      e = &set_operation_left(*e);
    else if (through_ctes && e->is(Kind::Cte))
      e = &e->get<Kind::Cte>().this_;
    else
      break;
  }
  return *e;
}

// The leftmost SELECT names the columns of a set operation, so the other branches are not looked
// at. Projections without a name are left out, which means an index here need not match a
// projection's position: SELECT a, b + 1, c AS d gives a and d.
std::vector<std::string> lineage_select_column_names(const Expression& query) {
  const Expression& e = leftmost_query(query, true);
  std::vector<std::string> names;
  // A query that does not end in a SELECT yields an empty list rather than an error.
  if (!e || !e.is(Kind::Select)) return names;
  for (const Expression& projection : e.get<Kind::Select>().expressions)
    if (auto name = lineage_output_name(projection)) names.push_back(std::move(*name));
  return names;
}

// Joins catalog, schema and table with dots and leaves out absent or empty parts, so a table t in
// schema s without a catalog gives "s.t". Names are written as stored, with no quoting.
std::string lineage_qualified_name(const ast::TableRef& table) {
  std::string out;
  auto append = [&](const ast::Identifier* part) {
    if (!part || part->name.empty()) return;
    if (!out.empty()) out.push_back('.');
    out += part->name;
  };
  append(table.catalog ? &*table.catalog : nullptr);
  append(table.schema ? &*table.schema : nullptr);
  append(&table.name);
  return out;
}

// Finds the queries one level below root. Their insides are not searched, so deeper levels need
// another call on each result. The results are built from addresses of nodes in root's tree, which
// therefore has to outlive them.
std::vector<NestedQuery> lineage_nested_queries(const Expression& root) {
  std::vector<NestedQuery> out;
  // Explicit stack (operator chains can be very long); an entry with `query` set stands for the
  // query of an IN, taken after its operand.
  struct Item {
    const Expression* node;
    bool in_query;
  };
  std::vector<Item> stack{{&root, false}};
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const Expression& e = *item.node;
    if (!e) continue;
    // This test comes before the switch because the query of an IN is usually a SELECT, and the
    // switch passes over a SELECT without reporting it.
    if (item.in_query) {
      out.push_back({&e, false});
      continue;
    }
    switch (e.kind()) {
      case Kind::Subquery:
        // The flag is true only for a subquery without an alias; EXISTS and IN queries get false.
        // The query inside is handed on, not the Subquery node around it. A subquery with an alias
        // is neither reported nor entered.
        if (!e.get<Kind::Subquery>().alias) out.push_back({&e.get<Kind::Subquery>().this_, true});
        break;
      case Kind::Exists: out.push_back({&e.get<Kind::Exists>().this_, false}); break;
      case Kind::In: {
        const auto& in = e.get<Kind::In>();
        // Pushed first so that it is popped last: for x IN (...) the order taken is x, then the
        // listed expressions from the first on, then the query.
        if (in.query) stack.push_back({&*in.query, true});
        for (auto it = in.expressions.rbegin(); it != in.expressions.rend(); ++it)
          stack.push_back({&*it, false});
        stack.push_back({&in.this_, false});
        break;
      }
      case Kind::Select:
      case Kind::Union:
      case Kind::Intersect:
      // A query met directly ends the walk on that branch, so a root that is itself a SELECT or a
      // set operation gives an empty result.
      case Kind::Except: break;
      default: {
        // Children arrive in source order but the stack hands out the last one first. Only the
        // part from first upwards is reversed, since the entries below belong to outer nodes and
        // are already in order.
        const std::size_t first = stack.size();
        ast::for_each_child(const_cast<Expression&>(e), [&](Expression& child) {
          stack.push_back({&child, false});
        });
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        break;
      }
    }
  }
  return out;
}

// Appends to out without clearing it and keeps duplicates, so a + a adds two entries. With
// value_columns_only, columns that merely choose between results, such as CASE conditions, are
// left out.
void lineage_collect_columns(const Expression& expression, std::vector<ColumnReference>& out,
                             bool value_columns_only) {
  // Depth first with an explicit stack (operator chains can be very long); children are pushed
  // last first so that they are taken in order.
  std::vector<const Expression*> stack{&expression};
  auto push_in_order = [&](std::initializer_list<const Expression*> children) {
    for (auto it = std::rbegin(children); it != std::rend(children); ++it) stack.push_back(*it);
  };
  // Pushes the elements from index from onwards, last first: three elements with from 1 push index
  // 2, then 1. Testing before the decrement takes effect makes an empty list push nothing, even
  // when from is 1.
  auto push_list = [&](const std::vector<Expression>& list, std::size_t from) {
    for (std::size_t i = list.size(); i-- > from;) stack.push_back(&list[i]);
  };
  while (!stack.empty()) {
    const Expression& e = *stack.back();
    stack.pop_back();
    if (!e) continue;
    switch (e.kind()) {
      case Kind::Column: {
        const auto& c = e.get<Kind::Column>();
        out.push_back({c.name.name, c.table});
        break;
      }
      case Kind::Alias: stack.push_back(&e.get<Kind::Alias>().this_); break;
      case Kind::Cast: stack.push_back(&e.get<Kind::Cast>().this_); break;
      case Kind::Paren: stack.push_back(&e.get<Kind::Paren>().this_); break;
      case Kind::Not:
      case Kind::Neg:
      case Kind::BitwiseNot: stack.push_back(&e.as<ast::UnaryOp>().this_); break;
      case Kind::Trim: stack.push_back(&e.get<Kind::Trim>().this_); break;
      case Kind::And:
      case Kind::Or:
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul:
      case Kind::Div:
      case Kind::Mod:
      case Kind::Eq:
      case Kind::Neq:
      case Kind::Lt:
      case Kind::Lte:
      case Kind::Gt:
      case Kind::Gte:
      case Kind::BitwiseAnd:
      case Kind::BitwiseOr:
      case Kind::BitwiseXor:
      case Kind::Concat: {
        // All the kinds above are read through the shared ast::BinaryOp, so a kind added to these
        // labels has to be stored in that struct.
        const auto& op = e.as<ast::BinaryOp>();
        push_in_order({&op.left, &op.right});
        break;
      }
      case Kind::Case: {
        const auto& c = e.get<Kind::Case>();
        // Pushed in reverse, so the order taken is operand, then each condition with its result,
        // then the ELSE. CASE WHEN a > 0 THEN b ELSE c END gives a, b, c, or just b, c with
        // value_columns_only.
        if (c.else_) stack.push_back(&*c.else_);
        for (auto it = c.whens.rbegin(); it != c.whens.rend(); ++it) {
          stack.push_back(&it->second);
          if (!value_columns_only) stack.push_back(&it->first);
        }
        if (!value_columns_only && c.operand) stack.push_back(&*c.operand);
        break;
      }
      case Kind::Function: {
        const auto& f = e.get<Kind::Function>();
        push_list(f.args, skips_first_argument(f.name, value_columns_only) ? 1 : 0);
        break;
      }
      case Kind::AggregateFunction: push_list(e.get<Kind::AggregateFunction>().args, 0); break;
      case Kind::WindowFunction: {
        // RANK() and ROW_NUMBER() read no column themselves: their value comes from the rows'
        // partition and order.
        const auto& w = e.get<Kind::WindowFunction>();
        // The size of out before the call shows whether the function's own arguments added a
        // column. SUM(x) OVER (PARTITION BY p) gives only x, while ROW_NUMBER() OVER (PARTITION BY
        // p ORDER BY o) gives p, then o.
        const std::size_t before = out.size();
        // Recursion is needed here because the size check only works once the arguments are fully
        // walked; pushing them on the stack would leave them for later. Order still holds, as
        // whatever stands to the right is waiting on the stack.
        lineage_collect_columns(w.this_, out, value_columns_only);
        if (out.size() == before) {
          for (const Expression& p : w.over.partition_by)
            lineage_collect_columns(p, out, value_columns_only);
          for (const ast::Ordered& o : w.over.order_by)
            lineage_collect_columns(o.this_, out, value_columns_only);
        }
        break;
      }
      case Kind::Coalesce: push_list(e.get<Kind::Coalesce>().expressions, 0); break;
      case Kind::IfFunc: {
        const auto& f = e.get<Kind::IfFunc>();
        if (f.false_value) stack.push_back(&*f.false_value);
        stack.push_back(&f.true_value);
        if (!value_columns_only) stack.push_back(&f.condition);
        break;
      }
      case Kind::Decode: {
        const auto& d = e.get<Kind::Decode>();
        // With value_columns_only both the compared value and the search values are passed over:
        // DECODE(a, 1, b, c) gives b and c, and otherwise a, b, c.
        if (d.default_) stack.push_back(&*d.default_);
        for (auto it = d.search_results.rbegin(); it != d.search_results.rend(); ++it) {
          stack.push_back(&it->second);
          if (!value_columns_only) stack.push_back(&it->first);
        }
        if (!value_columns_only) stack.push_back(&d.this_);
        break;
      }
      default:
        // Tested before the typed calls, so a kind that is in both groups has only its this_
        // argument followed.
        if (is_followed_function(e.kind())) {
          stack.push_back(&e.as<ast::UnaryFunc>().this_);
        } else if (is_typed_call(e.kind())) {
          // A typed call contributes all its child nodes in either mode. They are pushed in order
          // and then reversed, leaving the waiting entries below first untouched.
          const std::size_t first = stack.size();
          ast::for_each_child(const_cast<Expression&>(e),
                              [&](Expression& child) { stack.push_back(&child); });
          std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        }
        // A kind that none of these branches accepts adds nothing, and its children are not
        // visited. A new kind that should pass columns on needs a case above or a place in one of
        // the two tables.
        break;
    }
  }
}

}  // namespace tessoran::column_lineage
