/*
 * Parses a SQL text and proposes rewrites and indexes for each top-level SELECT, and one rewrite
 * for a top-level UNION. A rule reads the syntax tree to decide whether it applies, then edits the
 * statement text by offset, so tree and text must describe the same statement. When the place to
 * edit is not found, the advice goes into a leading comment or the text stays unchanged. All rules
 * start from the same text, so their suggestions are alternatives and do not build on one another.
 */
#include "quenlith/rewriter/rewriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "ast/all.h"
#include "general_parser/parse.h"
#include "quenlith/rewriter/preorder.h"
#include "quenlith/rewriter/query_names.h"
#include "quenlith/rewriter/statement_text.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/generate.h"

namespace quenlith {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;
using tessoran::ast::Select;

// The names are copies, but both pointers lead into the parsed statement, which must outlive this
// object and must not be changed while it is in use.
struct InSubquery {
  std::string outer_column;
  std::string inner_column;
  std::string table;
  const Expression* predicate;  // the IN node
  const Expression* query;      // its SELECT
};

// The single-column, single-table query of an IN subquery or a scalar subquery.
const Select* single_item_select(const Expression& query) {
  // Accepts the query bare or inside one Subquery node. The number of tables is not checked here;
  // qualifying_in_subquery does that for the IN case.
  const Expression* body = &query;
  if (const auto* subquery = query.try_get<Kind::Subquery>()) body = &subquery->this_;
  const auto* select = body->try_get<Kind::Select>();
  // An aliased item is refused, so callers can inspect expressions[0] directly.
  if (select == nullptr || select->expressions.size() != 1 ||
      select->expressions[0].is(Kind::Alias))
    return nullptr;
  return select;
}

// Accepts only `column IN (SELECT column FROM table ...)`, with plain names in all three places.
// Any other shape gives nothing, and the later steps rely on that without checking again.
std::optional<InSubquery> qualifying_in_subquery(const Expression& node) {
  const auto* in = node.try_get<Kind::In>();
  // NOT IN is left out because it keeps the rows without a match, which an inner join would drop.
  if (in == nullptr || in->not_ || !in->query) return std::nullopt;
  auto outer = identifier_column_name(in->this_);
  const Select* select = single_item_select(*in->query);
  if (!outer || select == nullptr || !select->from || select->from->expressions.size() != 1)
    return std::nullopt;
  auto inner = identifier_column_name(select->expressions[0]);
  auto table = relation_table_name(select->from->expressions[0]);
  if (!inner || !table) return std::nullopt;
  // Steps past the Subquery wrapper, so that `query` points at the Select node itself;
  // joined_relation fetches it as a Select without testing.
  const Expression* query = &*in->query;
  if (const auto* subquery = query->try_get<Kind::Subquery>()) query = &subquery->this_;
  return InSubquery{std::move(*outer), std::move(*inner), std::move(*table), &node, query};
}

// Both operands of every two-operand operator, left first.
void binary_operands(const Expression& node, std::vector<const Expression*>& out) {
  if (const auto* op = node.try_as<tessoran::ast::BinaryOp>()) {
    out.push_back(&op->left);
    out.push_back(&op->right);
  }
}

// Both operands of AND and OR only.
void logical_operands(const Expression& node, std::vector<const Expression*>& out) {
  if (node.is(Kind::And) || node.is(Kind::Or)) binary_operands(node, out);
}

// Looks through every two-operand operator, OR included, so a hit may sit where a join could not
// replace it. join_rewrite tests for that with is_conjunct.
std::optional<InSubquery> find_in_subquery(const Expression& condition) {
  std::optional<InSubquery> found;
  walk_preorder(condition, binary_operands, [&](const Expression& node) {
    found = qualifying_in_subquery(node);
    // Ends the walk at the first hit; going on would overwrite `found` with the result for the
    // next node.
    return found.has_value();
  });
  return found;
}

// A count can appear as its own node kind or as a general function call, whose name is compared
// without regard to case.
bool is_count_call(const Expression& item) {
  if (item.is(Kind::Count)) return true;
  const auto* call = item.try_get<Kind::Function>();
  return call != nullptr && ascii_lower(call->name) == "count";
}

// The printed query of `(SELECT COUNT(...) ...) > 0`.
std::optional<std::string> count_subquery_comparison(const Expression& node) {
  const auto* gt = node.try_get<Kind::Gt>();
  if (gt == nullptr) return std::nullopt;
  const auto* zero = gt->right.try_get<Kind::Literal>();
  const auto* subquery = gt->left.try_get<Kind::Subquery>();
  // Only the literal text "0" on the right side fits; `>= 1` or `0 < (...)` is not recognized.
  if (zero == nullptr || zero->kind != tessoran::ast::LiteralKind::Number || zero->text != "0" ||
      subquery == nullptr) {
    return std::nullopt;
  }
  const Select* select = single_item_select(gt->left);
  if (select == nullptr || !is_count_call(select->expressions[0])) return std::nullopt;
  // Printed without the outer parentheses, because exists_rewrite looks for this text and then for
  // the "(" in front of it.
  return print_sql(subquery->this_);
}

// The first such comparison found through AND and OR.
std::optional<std::string> find_count_subquery_comparison(const Expression& condition) {
  std::optional<std::string> found;
  walk_preorder(condition, logical_operands, [&](const Expression& node) {
    found = count_subquery_comparison(node);
    return found.has_value();
  });
  return found;
}

RewriteSuggestion suggestion(std::string rule, std::string explanation, std::string rewritten,
                             std::string improvement, double confidence) {
  return {std::move(rule), std::move(explanation), std::move(rewritten), std::move(improvement),
          confidence};
}

std::optional<RewriteSuggestion> star_to_columns(const Select& select, const StatementText& text,
                                                 const SchemaDefinition& schema) {
  const bool has_star = std::any_of(select.expressions.begin(), select.expressions.end(),
                                    [](const Expression& item) { return item.is(Kind::Star); });
  if (!has_star) return std::nullopt;
  const auto tables = from_table_names(select);
  std::vector<std::string> columns;
  // A table the schema does not know adds no columns; if none is known, the list stays empty and
  // there is no suggestion.
  for (const std::string& table : tables) {
    const auto qualifier = generic_sql_name(table);
    for (std::string_view column :
         schema.column_names(table).value_or(std::vector<std::string_view>{})) {
      const auto name = generic_sql_name(column);
      // One name that cannot be written cancels the suggestion, since a list lacking that column
      // would return something other than the star did.
      if (!name || !qualifier) return std::nullopt;
      // With several tables each column is qualified, because the same name may occur in more than
      // one of them.
      columns.push_back(tables.size() == 1 ? *name : fmt::format("{}.{}", *qualifier, *name));
    }
  }
  if (columns.empty()) return std::nullopt;
  const std::string list = fmt::format("{}", fmt::join(columns, ", "));
  std::string rewritten;
  // Positions found in text.lower are used on text.sql, which works only while both have the same
  // length byte for byte. "select *" is 8 bytes long, so i + 8 is the first byte after the star.
  if (const std::size_t i = text.lower.find("select *"); i != std::string::npos) {
    rewritten = fmt::format("{} {}{}", text.sql.substr(0, i + 7), list, text.sql.substr(i + 8));
  } else if (const std::size_t j = text.lower.find("select  *"); j != std::string::npos) {
    rewritten = fmt::format("{} {}{}", text.sql.substr(0, j + 7), list, text.sql.substr(j + 9));
  } else {
    // Reached when the star does not directly follow SELECT, as in `SELECT a, * FROM t`: the
    // statement stays unchanged under a comment with the columns.
    rewritten = fmt::format("-- Expanded columns: {}\n{}", comment_line_text(list), text.sql);
  }
  return suggestion("star_to_columns",
                    "Replace SELECT * with explicit column list for clarity and performance",
                    std::move(rewritten),
                    "Avoids fetching unnecessary columns, makes schema dependencies explicit", 0.9);
}

// Where the WHERE condition that starts after `where_keyword` ends in the printed statement: the
// clauses after it (GROUP BY, ORDER BY, ...) must stay behind the rewritten condition.
std::size_t where_condition_end(const StatementText& text, std::size_t where_keyword,
                                const Expression& condition) {
  const std::string printed = print_sql(condition);
  const std::size_t start = where_keyword + 6;  // "WHERE "
  // The printed condition gives the length, so its end is known without searching for the next
  // clause. If the text at that place differs, the condition is taken to run to the end of the
  // statement.
  if (!printed.empty() && text.sql.compare(start, printed.size(), printed) == 0)
    return start + printed.size();
  return text.sql.size();
}

// Whether the predicate is one of the conjuncts of the condition, so that moving it into a join
// keeps the rows the condition keeps.
bool is_conjunct(const Expression& condition, const Expression& predicate) {
  bool found = false;
  const auto and_operands = [](const Expression& node, std::vector<const Expression*>& out) {
    if (const auto* paren = node.try_get<Kind::Paren>()) {
      out.push_back(&paren->this_);
    } else if (node.is(Kind::And)) {
      binary_operands(node, out);
    }
  };
  walk_preorder(condition, and_operands, [&](const Expression& node) {
    // Compares addresses, not contents: the predicate must be a node of this same tree, and an
    // equal copy elsewhere does not count.
    found = &node == &predicate;
    return found;
  });
  return found;
}

// The relation the IN subquery becomes: its own query made DISTINCT, so that an outer row meets at
// most one joined row, under the table's name. A limit counts rows before DISTINCT would, so such
// a query has no equivalent relation.
std::optional<std::string> joined_relation(const InSubquery& in, const std::string& table) {
  const auto& select = in.query->get<Kind::Select>();
  if (select.limit || select.offset || select.fetch || select.top) return std::nullopt;
  // Works on a copy, because the other rules and the index advice still read the original tree.
  Expression distinct = in.query->clone();
  distinct.get<Kind::Select>().distinct = true;
  // Reusing the table's name as the alias lets the ON clause refer to the inner column as
  // table.column.
  return fmt::format("({}) AS {}", print_sql(distinct), table);
}

// Cuts the text into what precedes WHERE, the conditions before the IN (`head`), those after it
// (`tail`) and the clauses after the condition, then joins them again around the JOIN. `SELECT a
// FROM t WHERE x = 1 AND id IN (SELECT uid FROM u) AND y = 2 ORDER BY a` becomes `SELECT a FROM t
// JOIN (SELECT DISTINCT uid FROM u) AS u ON id = u.uid WHERE x = 1 AND y = 2 ORDER BY a`.
std::optional<std::string> join_rewrite(const InSubquery& in, const StatementText& text,
                                        const Expression& condition) {
  const std::string& t = text.sql;
  const auto table = generic_sql_name(in.table);
  const auto outer = generic_sql_name(in.outer_column);
  const auto inner = generic_sql_name(in.inner_column);
  // Without all three names no ON clause can be written, not even for the comment, so there is no
  // suggestion.
  if (!table || !outer || !inner) return std::nullopt;
  const auto relation = joined_relation(in, *table);
  const std::string joined_tail =
      fmt::format(" JOIN {} ON {} = {}.{}", relation.value_or(*table), *outer, *table, *inner);
  const std::string fallback =
      fmt::format("-- Suggested:{}\n{}", comment_line_text(joined_tail), t);
  // A join cannot stand for an IN under OR or NOT, or for a limited subquery: the statement is
  // left as it is, with the join as a comment.
  if (!relation || !is_conjunct(condition, *in.predicate)) return fallback;
  // The statement text writes the column as the name writer does.
  const std::size_t j = text.lower.find(ascii_lower(*outer) + " in");
  const std::size_t w = text.lower.find("where");
  // The column must come after the 5 bytes of "where"; this also keeps the subtraction j - (w + 5)
  // below from wrapping around.
  if (j == std::string::npos || w == std::string::npos || j < w + 5) return fallback;
  const std::size_t open = t.find('(', j + outer->size());
  if (open == std::string::npos) return fallback;
  // The matching parenthesis is needed, since the subquery may contain parentheses of its own.
  const std::size_t close = closing_paren(t, open);
  if (close == std::string::npos) return fallback;

  const std::string base(trim_ascii(std::string_view(t).substr(0, w)));
  std::string_view head = trim_ascii(std::string_view(t).substr(w + 5, j - (w + 5)));
  // Removes the AND that linked `head` to the IN predicate; left in place, it would dangle once
  // the predicate is gone.
  if (!strip_suffix(head, "AND")) strip_suffix(head, "and");
  head = trim_ascii(head);
  if (!strip_suffix(head, "WHERE")) strip_suffix(head, "where");
  head = trim_ascii(head);
  // The max keeps the end at or behind the subquery's closing parenthesis, so the length computed
  // for `tail` cannot go below zero and wrap.
  const std::size_t condition_end = std::max(where_condition_end(text, w, condition), close + 1);
  const std::string_view after_condition = std::string_view(t).substr(condition_end);
  std::string_view tail =
      trim_ascii(std::string_view(t).substr(close + 1, condition_end - (close + 1)));
  // The blank in "AND " keeps the strip from biting into a name that merely begins with those
  // letters.
  if (!strip_prefix(tail, "AND ")) strip_prefix(tail, "and ");
  tail = trim_ascii(tail);
  std::string remaining;
  if (!head.empty() && !tail.empty()) {
    remaining = fmt::format("{} AND {}", head, tail);
  } else {
    // At most one side is left here. If both are empty, the IN was the whole condition and the
    // WHERE goes away with it.
    remaining = std::string(head.empty() ? tail : head);
  }
  const std::string joined = base + joined_tail;
  // after_condition still has its leading blank, so ORDER BY and the like follow without an added
  // separator.
  return (remaining.empty() ? joined : fmt::format("{} WHERE {}", joined, remaining)) +
         std::string(after_condition);
}

std::optional<RewriteSuggestion> subquery_to_join(const Select& select, const StatementText& text) {
  if (!select.where_clause) return std::nullopt;
  auto in = find_in_subquery(select.where_clause->this_);
  if (!in) return std::nullopt;
  auto rewritten = join_rewrite(*in, text, select.where_clause->this_);
  if (!rewritten) return std::nullopt;
  return suggestion(
      "subquery_to_join",
      fmt::format("Convert IN subquery on {} to a JOIN for better performance", in->table),
      std::move(*rewritten), "JOINs are generally faster than correlated subqueries", 0.8);
}

std::optional<RewriteSuggestion> redundant_distinct(const Select& select,
                                                    const StatementText& text) {
  // DISTINCT ON is excluded because it chooses rows by its own expressions instead of comparing
  // whole rows.
  if (!select.distinct || select.distinct_on || !select.group_by) return std::nullopt;
  const auto& group_by = *select.group_by;
  const bool counts = !group_by.expressions.empty() || (group_by.all == true && group_by.totals);
  if (!counts) return std::nullopt;
  std::string rewritten = text.sql;
  if (const std::size_t i = text.lower.find("select distinct"); i != std::string::npos) {
    // 15 is the length of "select distinct"; the rest of the text begins with its own blank, so
    // none is added.
    rewritten = fmt::format("{}SELECT{}", text.sql.substr(0, i), text.sql.substr(i + 15));
  }
  return suggestion("redundant_distinct",
                    "DISTINCT is redundant when GROUP BY already ensures unique rows",
                    std::move(rewritten), "Removes unnecessary deduplication step", 0.85);
}

// Turns `(SELECT COUNT(*) FROM o) > 0` into `EXISTS (SELECT 1 FROM o)`. It finds the printed
// subquery in the statement, then the "(" before it and the comparison behind it; if one of these
// is missing, the statement is returned under a comment.
std::string exists_rewrite(const std::string& subquery, const StatementText& text) {
  const std::string& t = text.sql;
  const std::string fallback =
      fmt::format("-- Suggested: use EXISTS instead of COUNT(*) > 0\n{}", t);
  const std::string lower_subquery = ascii_lower(subquery);
  const std::size_t i = text.lower.find(lower_subquery);
  // An index of 0 leaves no room for the opening parenthesis, and i - 1 would wrap around.
  if (i == std::string::npos || i == 0) return fallback;
  const std::size_t open = t.rfind('(', i - 1);
  // Searched from the end of the subquery, so that a "> 0" inside it is not mistaken for the outer
  // comparison.
  std::size_t comparison = t.find("> 0", i + subquery.size());
  std::size_t comparison_length = 3;
  if (comparison == std::string::npos) {
    comparison = t.find(">0", i + subquery.size());
    comparison_length = 2;
  }
  if (open == std::string::npos || comparison == std::string::npos) return fallback;
  std::string body = subquery;
  for (std::string_view call : {"count(", "count ("}) {
    // Offsets from the lowercased copy are valid in `subquery`, since ASCII lowercasing keeps
    // every byte in place. In `SELECT COUNT(*) FROM o` the call runs from 7 to 14, which leaves
    // `SELECT ` + `1` + ` FROM o`.
    const std::size_t at = lower_subquery.find(call);
    if (at == std::string::npos) continue;
    const std::size_t close = subquery.find(')', at);
    if (close == std::string::npos) continue;
    body = fmt::format("{}1{}", subquery.substr(0, at), subquery.substr(close + 1));
    break;
  }
  return fmt::format("{}EXISTS ({}){}", t.substr(0, open), body,
                     t.substr(comparison + comparison_length));
}

std::optional<RewriteSuggestion> exists_instead_of_count(const Select& select,
                                                         const StatementText& text) {
  if (!select.where_clause) return std::nullopt;
  // Returns printed text instead of a node, because the rewrite is done by searching the statement
  // text.
  auto subquery = find_count_subquery_comparison(select.where_clause->this_);
  if (!subquery) return std::nullopt;
  return suggestion("exists_instead_of_count",
                    "Use EXISTS instead of COUNT(*) > 0 for existence checks",
                    exists_rewrite(*subquery, text),
                    "EXISTS can short-circuit after finding the first matching row", 0.9);
}

std::optional<RewriteSuggestion> union_to_union_all(const tessoran::ast::Union& set,
                                                    const StatementText& text) {
  if (set.all && !set.by_name) return std::nullopt;
  const auto* left = set.left.try_get<Kind::Select>();
  const auto* right = set.right.try_get<Kind::Select>();
  // Applies only when both sides are plain SELECTs with a WHERE, so a chain of unions, where one
  // side is itself a Union, gets no suggestion.
  if (left == nullptr || right == nullptr || !left->where_clause || !right->where_clause)
    return std::nullopt;
  const auto left_tables = from_table_names(*left);
  const auto right_tables = from_table_names(*right);
  // At least one table must occur on both sides; names are compared exactly, with case.
  const bool shared =
      std::any_of(left_tables.begin(), left_tables.end(), [&](const std::string& name) {
        return std::find(right_tables.begin(), right_tables.end(), name) != right_tables.end();
      });
  if (!shared) return std::nullopt;
  std::string rewritten = text.sql;
  std::size_t at = rewritten.find("UNION");
  if (at == std::string::npos) at = rewritten.find("union");
  if (at != std::string::npos) rewritten.replace(at, 5, "UNION ALL");
  // UNION ALL keeps duplicates that UNION removes, so the result may change. That is why the
  // explanation is conditional and the confidence the lowest of all the rules.
  return suggestion("union_to_union_all",
                    "Consider UNION ALL if duplicate elimination is not needed",
                    std::move(rewritten), "UNION ALL avoids an expensive sort/dedup step", 0.6);
}

// The nodes where_column_names looks into, in order.
void where_operands(const Expression& node, std::vector<const Expression*>& out) {
  switch (node.kind()) {
    case Kind::And:
    case Kind::Or:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod: return binary_operands(node, out);
    case Kind::IsNull: out.push_back(&node.get<Kind::IsNull>().this_); return;
    case Kind::In: {
      const auto& in = node.get<Kind::In>();
      // An IN with a subquery adds nothing, not even the column on its left side.
      if (in.query) return;
      out.push_back(&in.this_);
      for (const Expression& item : in.expressions) out.push_back(&item);
      return;
    }
    case Kind::Between: {
      const auto& between = node.get<Kind::Between>();
      out.insert(out.end(), {&between.this_, &between.low, &between.high});
      return;
    }
    case Kind::Paren: out.push_back(&node.get<Kind::Paren>().this_); return;
    case Kind::Function:
      for (const Expression& arg : node.get<Kind::Function>().args) out.push_back(&arg);
      return;
    // Other nodes end the descent, so columns below NOT or a nested subquery do not lead to index
    // advice.
    default: return;
  }
}

// Column names met through comparisons, arithmetic, AND/OR, IS NULL, IN lists, BETWEEN,
// parentheses and function arguments, left to right; repeats kept.
void where_column_names(const Expression& condition, std::vector<std::string>& out) {
  const auto expand = [](const Expression& node, std::vector<const Expression*>& children) {
    // A column or identifier is a leaf here: it is recorded by the visitor below and not opened
    // further.
    if (!identifier_column_name(node)) where_operands(node, children);
  };
  walk_preorder(condition, expand, [&](const Expression& node) {
    if (auto name = identifier_column_name(node)) out.push_back(std::move(*name));
    // Returning false keeps the walk going, since all columns are wanted and not just the first.
    return false;
  });
}

// The first FROM table holding the column (ASCII case ignored), else the first FROM table.
std::optional<std::string> resolve_column_table(const std::string& column,
                                                const std::vector<std::string>& tables,
                                                const SchemaDefinition& schema) {
  const std::string wanted = ascii_lower(column);
  for (const std::string& table : tables) {
    for (std::string_view name :
         schema.column_names(table).value_or(std::vector<std::string_view>{})) {
      if (ascii_lower(name) == wanted) return table;
    }
  }
  // Falling back to the first table still gives advice for columns the schema does not list.
  // Nothing is returned only when the SELECT names no plain table.
  if (tables.empty()) return std::nullopt;
  return tables.front();
}

// Goes by how the join is written as well as by its kind: an inner join needs its INNER keyword
// flag set, a left or right join its OUTER flag, while a full join needs neither.
bool join_written_for_index(const tessoran::ast::Join& join) {
  using tessoran::ast::JoinKind;
  switch (join.kind) {
    case JoinKind::Inner: return join.use_inner_keyword;
    case JoinKind::Left:
    case JoinKind::Right: return join.use_outer_keyword;
    case JoinKind::Full: return true;
    default: return false;
  }
}

// (left column, right column) of each column = column comparison found through AND.
void join_equality_columns(const Expression& on,
                           std::vector<std::pair<std::string, std::string>>& out) {
  const auto and_operands = [](const Expression& node, std::vector<const Expression*>& children) {
    if (node.is(Kind::And)) binary_operands(node, children);
  };
  walk_preorder(on, and_operands, [&](const Expression& node) {
    // Comparisons with a constant or an expression on either side are passed over, because both
    // sides must be plain column names.
    if (const auto* eq = node.try_get<Kind::Eq>()) {
      auto left = identifier_column_name(eq->left);
      auto right = identifier_column_name(eq->right);
      if (left && right) out.emplace_back(std::move(*left), std::move(*right));
    }
    return false;
  });
}

// Collects index suggestions for one SELECT without repeats. It writes into the caller's vector,
// which must outlive it, and the first reason given for a table and column is the one kept.
class IndexSuggester {
 public:
  explicit IndexSuggester(std::vector<IndexSuggestion>& out) : out_(out) {}
  // The index name idx_<table>_<column> is one name, written as one.
  void add(const std::string& table, const std::string& column, std::string reason) {
    // The pair is marked as seen before its names are checked, so one that cannot be written is
    // not tried again.
    if (!seen_.insert(fmt::format("{}.{}", table, column)).second) return;
    // The parts are joined first and written as a name afterwards; joining two names that were
    // already quoted would put quotes in the middle.
    const auto index = generic_sql_name(fmt::format("idx_{}_{}", table, column));
    const auto table_name = generic_sql_name(table);
    const auto column_name = generic_sql_name(column);
    if (!index || !table_name || !column_name) return;
    out_.push_back({table,
                    {column},
                    std::move(reason),
                    fmt::format("CREATE INDEX {} ON {} ({});", *index, *table_name, *column_name)});
  }

 private:
  std::vector<IndexSuggestion>& out_;
  std::set<std::string> seen_;
};

void suggest_indexes(const Select& select, const SchemaDefinition& schema,
                     std::vector<IndexSuggestion>& out) {
  // A new suggester for each SELECT means repeats are dropped within a statement, not between
  // statements of the same text.
  IndexSuggester suggester(out);
  const auto tables = from_table_names(select);
  // The order WHERE, JOIN, ORDER BY decides which reason survives: a column used in both WHERE and
  // ORDER BY is reported for WHERE only.
  if (select.where_clause) {
    std::vector<std::string> columns;
    where_column_names(select.where_clause->this_, columns);
    for (const std::string& column : columns) {
      if (auto table = resolve_column_table(column, tables, schema)) {
        suggester.add(*table, column, fmt::format("Column '{}' is used in WHERE clause", column));
      }
    }
  }
  for (const auto& join : select.joins) {
    auto table = relation_table_name(join.this_);
    // Skips joins to anything but a plain table and joins without an ON condition, such as those
    // written with USING.
    if (!join_written_for_index(join) || !table || !join.on) continue;
    std::vector<std::pair<std::string, std::string>> pairs;
    join_equality_columns(*join.on, pairs);
    for (const auto& [left, right] : pairs) {
      // Advises on the joined table's side, taking the right column of each equality; the left one
      // appears only in the reason.
      suggester.add(*table, right,
                    fmt::format("Column '{}' is used in JOIN condition with '{}'", right, left));
    }
  }
  if (select.order_by) {
    for (const auto& item : select.order_by->expressions) {
      auto column = identifier_column_name(item.this_);
      if (!column) continue;
      if (auto table = resolve_column_table(*column, tables, schema)) {
        suggester.add(*table, *column, fmt::format("Column '{}' is used in ORDER BY", *column));
      }
    }
  }
}

void rewrite_statement(const Expression& statement, const SchemaDefinition& schema,
                       RewriteResult& result) {
  if (const auto* select = statement.try_get<Kind::Select>()) {
    const StatementText text = statement_text(statement);
    // The braced list calls the rules from left to right, which fixes the order of the
    // suggestions. The loop variable is a copy, as list elements are const and could not be moved
    // from.
    for (auto rule : {star_to_columns(*select, text, schema), subquery_to_join(*select, text),
                      redundant_distinct(*select, text), exists_instead_of_count(*select, text)}) {
      if (rule) result.suggestions.push_back(std::move(*rule));
    }
    // Only a plain SELECT gets index advice; the two sides of a UNION are not examined for it.
    suggest_indexes(*select, schema, result.index_suggestions);
  } else if (const auto* set = statement.try_get<Kind::Union>()) {
    if (auto rule = union_to_union_all(*set, statement_text(statement)))
      result.suggestions.push_back(std::move(*rule));
  }
}

}  // namespace

// Handles every statement in the text and collects all advice in one result. If parsing fails, the
// caller gets the error alone, without a partial result.
Result<RewriteResult> rewrite_query(std::string_view sql, const SchemaDefinition& schema) {
  RewriteResult result{std::string(sql), {}, {}};
  std::optional<std::string> parse_error;
  // Deeply nested SQL means deep recursion, so both parsing and the rules run inside this call.
  // The lambda returns nothing, so a parse error travels out through the captured parse_error.
  auto ran = general_parser::run_on_big_stack("rewrite", [&] {
    auto statements = general_parser::parse_statements(sql, kAssistParseOptions);
    if (!statements) {
      parse_error = std::move(statements.error());
      return;
    }
    for (const Expression& statement : *statements) rewrite_statement(statement, schema, result);
  });
  // Checked first, because a failed run says nothing about whether parsing succeeded.
  if (!ran) return error(std::move(ran.error()));
  if (parse_error) return error(std::move(*parse_error));
  return result;
}

void to_json(nlohmann::json& out, const RewriteResult& result) {
  // Created explicitly as an array, so that no suggestions gives [] and not null; the index list
  // below does the same.
  nlohmann::json suggestions = nlohmann::json::array();
  for (const RewriteSuggestion& s : result.suggestions) {
    suggestions.push_back({{"rule", s.rule},
                           {"explanation", s.explanation},
                           {"rewritten_sql", s.rewritten_sql},
                           {"improvement", s.improvement},
                           {"confidence", s.confidence}});
  }
  nlohmann::json indexes = nlohmann::json::array();
  for (const IndexSuggestion& s : result.index_suggestions) {
    indexes.push_back(
        {{"table", s.table}, {"columns", s.columns}, {"reason", s.reason}, {"ddl", s.ddl}});
  }
  out = nlohmann::json{{"original_sql", result.original_sql},
                       {"suggestions", std::move(suggestions)},
                       {"index_suggestions", std::move(indexes)}};
}

}  // namespace quenlith
