/*
 * Generates test cases for the SELECT statements of a SQL text, using a schema to learn column
 * types and nullability. generate_query_tests parses on a big stack and calls select_tests for
 * each top-level SELECT, which gathers its tables and columns, indexes their schema definitions
 * and drives a CaseWriter. The writer appends to one case list shared by all statements, and that
 * list is allowed to go one entry past its limit so that the overflow can be seen and reported.
 * Input values are SQL literal text, so strings carry their own quotes and NULL is the bare word.
 * Finished results are written through a RecordWriter, which also produces the JSON form.
 */
#include "quenlith/test_generator/test_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "ast/all.h"
#include "comparison_values.h"
#include "general_parser/parse.h"
#include "quenlith/common/json_record_writer.h"
#include "quenlith/common/sorted_unique.h"
#include "quenlith/rewriter/preorder.h"
#include "quenlith/rewriter/query_names.h"
#include "quenlith/rewriter/statement_text.h"

namespace quenlith {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;

// Changes only the letters a to z; other bytes, including those of UTF-8 sequences, pass through,
// and the result does not depend on the locale.
std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The search is case-sensitive, so `upper` must already be in upper case and the words must be
// written that way too. An empty word list gives false.
bool contains_any(std::string_view upper, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
    return upper.find(word) != std::string_view::npos;
  });
}

// Text already inserted is not searched again, so `to` may contain `from`. `from` must not be
// empty: an empty pattern is found at the same position each time and the loop would not advance.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  return out.append(text.substr(start));
}

// The schema columns of a statement's tables by name, ASCII case ignored: the first column of
// that name in the first listed table that has one. Built once per statement, so that a lookup
// costs the same however many tables and columns the statement has.
class ColumnIndex {
 public:
  // Keeps pointers to the schema's own column definitions, so the schema must outlive the index
  // and its columns must not be changed meanwhile.
  ColumnIndex(const SchemaDefinition& schema, const std::vector<std::string>& tables) {
    std::unordered_set<std::string_view> indexed;
    for (const std::string& name : tables) {
      auto table = schema.tables.find(name);
      // Tables the schema does not know are skipped. The set holds views of the schema's own keys,
      // which stay valid throughout, and makes a table named repeatedly, as in a self join, be
      // scanned once.
      if (table == schema.tables.end() || !indexed.insert(table->first).second) continue;
      for (const auto& def : table->second.columns)
        by_name_.try_emplace(ascii_lower(def.name), &def);
    }
  }
  const schema::ColumnDef* find(std::string_view column) const {
    auto found = by_name_.find(ascii_lower(column));
    return found == by_name_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string, const schema::ColumnDef*> by_name_;
};

// Names in the order first found, each once.
class UniqueNames {
 public:
  // The set receives a copy and the list then takes the original, so the move must come after the
  // insert. Names are compared by exact spelling, unlike lookups in ColumnIndex.
  void add(std::string name) {
    if (seen_.insert(name).second) list_.push_back(std::move(name));
  }
  const std::vector<std::string>& list() const { return list_; }

 private:
  std::vector<std::string> list_;
  std::unordered_set<std::string> seen_;
};

// The nodes collect_column_refs looks into, in order.
void column_ref_operands(const Expression& node, std::vector<const Expression*>& out) {
  // A node that is itself a column name has no operands to visit; collect_column_refs records it
  // as a whole.
  if (identifier_column_name(node)) return;
  if (const auto* op = node.try_as<tessoran::ast::BinaryOp>()) {
    out.insert(out.end(), {&op->left, &op->right});
  } else if (const auto* is_null = node.try_get<Kind::IsNull>()) {
    out.push_back(&is_null->this_);
  } else if (const auto* in = node.try_get<Kind::In>()) {
    // `x IN (SELECT ...)` adds nothing, neither x nor the columns of the inner query. With a plain
    // list, x and then each item are visited.
    if (in->query) return;
    out.push_back(&in->this_);
    for (const Expression& item : in->expressions) out.push_back(&item);
  } else if (const auto* between = node.try_get<Kind::Between>()) {
    out.insert(out.end(), {&between->this_, &between->low, &between->high});
  } else if (const auto* paren = node.try_get<Kind::Paren>()) {
    out.push_back(&paren->this_);
  } else if (const auto* call = node.try_get<Kind::Function>()) {
    for (const Expression& arg : call->args) {
      // Named arguments are left out, so in `f(a, k => b)` only `a` is looked into.
      if (!arg.is(Kind::NamedArgument)) out.push_back(&arg);
    }
  }
}

// Adds each column the expression refers to.
void collect_column_refs(const Expression& expression, UniqueNames& columns) {
  // The operand function decides where the walk goes and the callback only records names. A kind
  // of node must therefore be listed in column_ref_operands before columns below it can be found.
  walk_preorder(expression, column_ref_operands, [&](const Expression& node) {
    if (auto name = identifier_column_name(node)) columns.add(std::move(*name));
    return false;
  });
}

const Expression& without_parens(const Expression& node) {
  const Expression* inner = &node;
  while (const auto* paren = inner->try_get<Kind::Paren>()) inner = &paren->this_;
  return *inner;
}

// Builds the cases of one SELECT and appends them to a list shared with the other statements. It
// holds references to the index and the list, so both must outlive it. Type lookups go through the
// index, which makes the schema's type text the one written into each input.
class CaseWriter {
 public:
  CaseWriter(const ColumnIndex& columns, std::vector<TestCase>& out)
      : columns_(columns), out_(out) {}

  const schema::ColumnDef* find_column(std::string_view column) const {
    return columns_.find(column);
  }
  // No value means that the schema has no such column among the statement's tables. Callers use
  // this to skip type-dependent cases, while type_or_unknown serves the cases that are written
  // either way.
  std::optional<std::string> type_of(std::string_view column) const {
    if (const auto* def = columns_.find(column)) return def->type;
    return std::nullopt;
  }
  std::string type_or_unknown(std::string_view column) const {
    return type_of(column).value_or("UNKNOWN");
  }

  // Past kMaxTestCases the list stops growing; the caller reports the overflow.
  void add(std::string name, std::string_view category, std::string description,
           std::vector<TestInput> inputs, ExpectedOutcome expected) {
    // The test is `>` and not `>=` on purpose of the count: with a limit of N, entry N + 1 is
    // still stored and later ones are dropped. generate_query_tests recognises the overflow by
    // that extra entry, so a stricter test here would cut the list short without an error.
    if (out_.size() > kMaxTestCases) return;
    out_.push_back({std::move(name), std::string(category), std::move(description),
                    std::move(inputs), expected});
  }
  // Wraps the single column value that most cases consist of. The outcome defaults to ReturnsRows,
  // so a case whose value is rejected must pass ReturnsEmpty explicitly.
  void add_input_case(std::string name, std::string_view category, std::string description,
                      const std::string& column, std::string value, std::string type,
                      ExpectedOutcome expected = ReturnsRows{}) {
    add(std::move(name), category, std::move(description),
        {{column, std::move(value), std::move(type)}}, expected);
  }

  // The cases of every predicate joined by AND and OR, left to right.
  void where_predicate_tests(const Expression& condition);

 private:
  void predicate_tests(const Expression& predicate);
  void comparison_tests(const std::string& column, std::string_view op, const Expression& right);

  const ColumnIndex& columns_;
  std::vector<TestCase>& out_;
};

// The returned spellings are used as keys as well as text: comparison_tests and comparison_values
// compare against them, so inequality has to be `<>` and not `!=`. Kinds that are not comparisons
// give no value, which ends the chain in predicate_tests without a case.
std::optional<std::string_view> comparison_operator(Kind kind) {
  switch (kind) {
    case Kind::Gt: return ">";
    case Kind::Lt: return "<";
    case Kind::Gte: return ">=";
    case Kind::Lte: return "<=";
    case Kind::Eq: return "=";
    case Kind::Neq: return "<>";
    default: return std::nullopt;
  }
}

// The three cases of `column op V`. Each case's value and outcome follow the operator: for
// `amount > 100` the kept value is 101, the rejected one 100 - 999999, and 100 itself is rejected.
void CaseWriter::comparison_tests(const std::string& column, std::string_view op,
                                  const Expression& right) {
  const std::string value = print_sql(right);
  const auto type = type_of(column);
  const std::string type_text = type.value_or("UNKNOWN");
  const ComparisonValues values = comparison_values(op, right, type);
  // The matching case is left out when no satisfying value is known. For a BOOLEAN column, `active
  // <> TRUE` has no usable other value, so only the rejected value TRUE gets a case.
  if (values.match) {
    add_input_case(fmt::format("where_{}_match", column), "where_clause",
                   fmt::format("Test WHERE {} {} {} with matching value", column, op, value),
                   column, *values.match, type_text);
  }
  add_input_case(fmt::format("where_{}_no_match", column), "where_clause",
                 fmt::format("Test WHERE {} {} with non-matching value", column, op), column,
                 values.no_match, type_text, ReturnsEmpty{});
  // Only the ordering operators need a separate boundary case, since `=` already uses V as its
  // match and `<>` uses V as its rejected value. For `amount >= 100` the boundary input is 100 and
  // returns rows; for `amount < 100` the same input returns none.
  const bool ordering = op == ">" || op == "<" || op == ">=" || op == "<=";
  if (ordering && type && is_numeric_type(*type)) {
    add_input_case(fmt::format("where_{}_boundary", column), "where_clause",
                   fmt::format("Test WHERE {} {} with exact boundary value", column, op), column,
                   value, type_text,
                   values.value_matches ? ExpectedOutcome{ReturnsRows{}} : ReturnsEmpty{});
  }
}

// Treats AND and OR as mere connectors: each leaf predicate is tested by itself, whatever the
// others say. `(a > 1 AND b = 2) OR c = 3` gives the cases of a, then b, then c.
void CaseWriter::where_predicate_tests(const Expression& condition) {
  const auto logical_operands = [](const Expression& node, std::vector<const Expression*>& out) {
    // Parentheses are removed both here and in the visitor below, because the walk passes the
    // nodes as they stand. If only one side did so, a bracketed AND would be either not entered or
    // handed to predicate_tests as a leaf.
    const Expression& inner = without_parens(node);
    if (inner.is(Kind::And) || inner.is(Kind::Or)) {
      const auto& op = inner.as<tessoran::ast::BinaryOp>();
      out.insert(out.end(), {&op.left, &op.right});
    }
  };
  walk_preorder(condition, logical_operands, [&](const Expression& node) {
    const Expression& inner = without_parens(node);
    if (!inner.is(Kind::And) && !inner.is(Kind::Or)) predicate_tests(inner);
    return false;
  });
}

// Writes cases only where the tested operand is a plain column name, because each input needs a
// column to be assigned to. The predicate must come without outer parentheses, as
// where_predicate_tests passes it.
void CaseWriter::predicate_tests(const Expression& predicate) {
  if (const auto* is_null = predicate.try_get<Kind::IsNull>()) {
    if (auto column = identifier_column_name(is_null->this_)) {
      add_input_case(fmt::format("where_{}_null_check", *column), "where_clause",
                     fmt::format("Test NULL check on {}", *column), *column, "NULL",
                     type_or_unknown(*column));
    }
  } else if (const auto* between = predicate.try_get<Kind::Between>()) {
    if (auto column = identifier_column_name(between->this_)) {
      // A bound lies inside the range, so NOT BETWEEN rejects it.
      const std::string_view negation = between->not_ ? "NOT " : "";
      const ExpectedOutcome at_bound =
          between->not_ ? ExpectedOutcome{ReturnsEmpty{}} : ReturnsRows{};
      const std::string type = type_or_unknown(*column);
      add_input_case(fmt::format("where_{}_between_low", *column), "where_clause",
                     fmt::format("Test {}BETWEEN at low boundary for {}", negation, *column),
                     *column, print_sql(between->low), type, at_bound);
      add_input_case(fmt::format("where_{}_between_high", *column), "where_clause",
                     fmt::format("Test {}BETWEEN at high boundary for {}", negation, *column),
                     *column, print_sql(between->high), type, at_bound);
    }
  } else if (auto op = comparison_operator(predicate.kind())) {
    // Every kind that comparison_operator accepts is stored as a BinaryOp, which this access
    // relies on. Only the left side is taken as the column, so `5 < x` gives no case; using it
    // would also require turning the operator round.
    const auto& comparison = predicate.as<tessoran::ast::BinaryOp>();
    if (auto column = identifier_column_name(comparison.left))
      comparison_tests(*column, *op, comparison.right);
  }
}

// Both members are views, so they must refer to text that outlives the row; the tables below use
// string literals.
struct LabeledValue {
  std::string_view value;
  std::string_view label;
};

// The blocks are independent checks on the type text rather than a choice of one, and a type that
// fits none of them gives no case. A numeric column gets five cases, a string column two and a
// boolean column two.
void value_cases(CaseWriter& writer, const std::string& column, const std::string& type) {
  const std::string upper = ascii_upper(type);
  if (is_numeric_type(type)) {
    // The type text decides the extremes: BIGINT uses the 64-bit limits, and all other numeric
    // types, including SMALLINT and DECIMAL, use the 32-bit ones.
    const bool big = upper.find("BIGINT") != std::string::npos;
    const LabeledValue rows[] = {{"0", "zero value"},
                                 {"1", "minimum positive"},
                                 {"-1", "minimum negative"},
                                 big ? LabeledValue{"9223372036854775807", "BIGINT MAX"}
                                     : LabeledValue{"2147483647", "INT MAX"},
                                 big ? LabeledValue{"-9223372036854775808", "BIGINT MIN"}
                                     : LabeledValue{"-2147483648", "INT MIN"}};
    // The value becomes part of the case name, with its minus sign spelled out: -1 on column `qty`
    // gives `boundary_qty_neg1`, which stays distinct from `boundary_qty_1`.
    for (const auto& row : rows) {
      writer.add_input_case(
          fmt::format("boundary_{}_{}", column, replace_all(row.value, "-", "neg")), "boundary",
          fmt::format("Test {} with {} ({})", column, row.label, row.value), column,
          std::string(row.value), type);
    }
  }
  if (is_string_type(type)) {
    writer.add_input_case(fmt::format("boundary_{}_empty", column), "boundary",
                          fmt::format("Test {} with empty string", column), column, "''", type);
    // The thousand characters do not include the two quotes, so the value text is 1002 characters
    // long.
    writer.add_input_case(fmt::format("boundary_{}_long", column), "boundary",
                          fmt::format("Test {} with very long string (1000 chars)", column), column,
                          fmt::format("'{}'", std::string(1000, 'a')), type);
  }
  if (upper.find("BOOL") != std::string::npos) {
    for (std::string_view value : {"TRUE", "FALSE"}) {
      writer.add_input_case(fmt::format("boundary_{}_{}", column, ascii_lower(value)), "boundary",
                            fmt::format("Test {} with {}", column, value), column,
                            std::string(value), type);
    }
  }
}

// Adds cases to those of value_cases rather than replacing them. A DECIMAL column also counts as
// numeric, so it gets five boundary cases there and four more here.
void type_edge_cases(CaseWriter& writer, const std::string& column, const std::string& type) {
  const std::string upper = ascii_upper(type);
  if (contains_any(upper, {"DECIMAL", "NUMERIC"})) {
    const LabeledValue rows[] = {{"0.00", "zero decimal"},
                                 {"99999999.99", "large decimal"},
                                 {"-0.01", "small negative decimal"},
                                 {"0.001", "precision boundary"}};
    // Here the label, not the value, forms the name, so labels must differ within a table. `zero
    // decimal` on column `price` gives `type_edge_price_zero_decimal`.
    for (const auto& row : rows) {
      writer.add_input_case(
          fmt::format("type_edge_{}_{}", column, replace_all(row.label, " ", "_")), "type_edge",
          fmt::format("Test {} with {} ({})", column, row.label, row.value), column,
          std::string(row.value), type);
    }
  }
  if (is_temporal_type(type)) {
    // The two DST rows are local times that US clocks treat specially: the spring one is skipped
    // when clocks jump from 02:00 to 03:00, and the autumn one occurs twice when they go back from
    // 02:00 to 01:00.
    const LabeledValue rows[] = {{"'1970-01-01 00:00:00'", "epoch"},
                                 {"'2099-12-31 23:59:59'", "far future"},
                                 {"'2024-03-10 02:30:00'", "DST boundary (US spring forward)"},
                                 {"'2024-11-03 01:30:00'", "DST boundary (US fall back)"}};
    for (const auto& row : rows) {
      writer.add_input_case(
          fmt::format("type_edge_{}_{}", column, ascii_lower(replace_all(row.label, " ", "_"))),
          "type_edge", fmt::format("Test {} with {}", column, row.label), column,
          std::string(row.value), type);
    }
  }
}

// The cases of one SELECT, from its own tables and columns: each statement's cases grow with the
// statement, not with the text before it. `all_tables` and `all_columns` gather the names of the
// whole text.
void select_tests(const tessoran::ast::Select& select, const SchemaDefinition& schema,
                  std::vector<std::string>& all_tables, std::vector<std::string>& all_columns,
                  std::vector<TestCase>& cases) {
  // The table order matters beyond this list: ColumnIndex gives earlier tables priority when a
  // column name occurs in more than one.
  const std::vector<std::string> tables = from_table_names(select);
  UniqueNames columns;
  for (const Expression& item : select.expressions) {
    if (const auto* alias = item.try_get<Kind::Alias>()) {
      collect_column_refs(alias->this_, columns);
    } else if (const auto* star = item.try_get<Kind::Star>()) {
      if (star->table) continue;
      // An unqualified star stands for the schema's columns of each table, in table order. A table
      // without a schema entry adds none, so `SELECT *` over unknown tables leaves only the
      // columns named in WHERE.
      for (const std::string& table : tables) {
        for (std::string_view column :
             schema.column_names(table).value_or(std::vector<std::string_view>{})) {
          columns.add(std::string(column));
        }
      }
    } else {
      collect_column_refs(item, columns);
    }
  }
  const ColumnIndex index(schema, tables);
  CaseWriter writer(index, cases);
  if (select.where_clause) {
    // WHERE columns join the list before the loops below run, so a column that is only filtered on
    // still gets boundary, null and type cases. Select-list columns keep their earlier places.
    collect_column_refs(select.where_clause->this_, columns);
    writer.where_predicate_tests(select.where_clause->this_);
  }
  // Each category has its own loop over the columns instead of one loop doing everything, which
  // keeps the cases grouped: WHERE, boundary, null, empty table, type edge, then join.
  for (const std::string& column : columns.list()) {
    if (auto type = writer.type_of(column)) value_cases(writer, column, *type);
  }
  for (const std::string& column : columns.list()) {
    const auto* def = writer.find_column(column);
    // Only a column that the schema declares as not nullable is skipped. One the schema does not
    // know is treated as nullable and gets its NULL case with the type UNKNOWN.
    if (def != nullptr && !def->nullable) continue;
    writer.add_input_case(fmt::format("null_{}", column), "null",
                          fmt::format("Test query when {} is NULL", column), column, "NULL",
                          def != nullptr ? def->type : "UNKNOWN");
  }
  for (const std::string& table : tables) {
    writer.add(fmt::format("empty_table_{}", table), "empty",
               fmt::format("Test query when {} is empty (no rows)", table), {}, ReturnsEmpty{});
  }
  for (const std::string& column : columns.list()) {
    if (auto type = writer.type_of(column)) type_edge_cases(writer, column, *type);
  }
  // Both conditions are needed: a comma-separated FROM can name two tables without a join entry,
  // and a join against a source without a table name can leave fewer than two names.
  if (!select.joins.empty() && tables.size() >= 2) {
    writer.add("join_matching_rows", "join", "Test JOIN with matching rows in both tables", {},
               ReturnsRows{});
    writer.add("join_no_matching_rows", "join",
               "Test JOIN with no matching rows (empty result for INNER JOIN)", {}, ReturnsEmpty{});
    writer.add("join_multiple_matches", "join",
               "Test JOIN with multiple matching rows (one-to-many relationship)", {},
               ReturnsRows{});
  }
  // Names are appended as they are, repeats included; generate_query_tests sorts and reduces them
  // once after the last statement.
  all_tables.insert(all_tables.end(), tables.begin(), tables.end());
  all_columns.insert(all_columns.end(), columns.list().begin(), columns.list().end());
}

// Selects by position in the variant, so the alternatives of ExpectedOutcome must keep their
// order, or outcomes would be written under the wrong word. The first three are plain strings,
// while a row count becomes an object holding the number.
void write_outcome(RecordWriter& w, const ExpectedOutcome& outcome) {
  switch (outcome.index()) {
    case 0: return w.text("returns_rows");
    case 1: return w.text("returns_empty");
    case 2: return w.text("should_error");
    default:
      w.begin_object();
      w.field("row_count", std::get<RowCount>(outcome).count);
      return w.end_object();
  }
}

}  // namespace

// Matching on parts of the text lets sizes and prefixes through: `varchar(255)` and `NVARCHAR`
// both count. UTF8 has to be the whole type.
bool is_string_type(std::string_view type) {
  const std::string upper = ascii_upper(type);
  return contains_any(upper, {"VARCHAR", "TEXT", "CHAR", "STRING"}) || upper == "UTF8";
}

// Precision and scale do not matter, so `decimal(10,2)` is numeric. comparison_values uses the
// same test to choose between arithmetic and text values, so a word added here changes the WHERE
// cases as well as the boundary ones.
bool is_numeric_type(std::string_view type) {
  return contains_any(ascii_upper(type), {"INT", "FLOAT", "DOUBLE", "REAL", "BIGINT", "DECIMAL",
                                          "NUMERIC", "SMALLINT", "TINYINT"});
}

bool is_temporal_type(std::string_view type) {
  return contains_any(ascii_upper(type), {"TIMESTAMP", "DATETIME", "DATE"});
}

// Returns either the complete set of cases or an error, with nothing partial. Statements other
// than a top-level SELECT are passed over, so a text without one succeeds with empty lists.
Result<TestGenerationResult> generate_query_tests(std::string_view sql,
                                                  const SchemaDefinition& schema) {
  TestGenerationResult result{std::string(sql), {}, {}, {}};
  std::vector<std::string> tables;
  std::vector<std::string> columns;
  std::vector<TestCase> cases;
  std::optional<std::string> failure;
  // The callback returns nothing, so it reports its own errors through `failure`, while `ran`
  // tells whether the callback could be run. Everything is captured by reference and read after
  // the call, which therefore has to finish before it returns.
  auto ran = general_parser::run_on_big_stack("test-generator", [&] {
    auto statements = general_parser::parse_statements(sql, kAssistParseOptions);
    if (!statements) {
      failure = std::move(statements.error());
      return;
    }
    for (const Expression& statement : *statements) {
      const auto* select = statement.try_get<Kind::Select>();
      if (select == nullptr) continue;
      select_tests(*select, schema, tables, columns, cases);
      // Checked after each SELECT, so the remaining statements are not processed once the list has
      // overflowed. Exactly kMaxTestCases cases are accepted; one more is an error and the cases
      // gathered so far are discarded.
      if (cases.size() > kMaxTestCases) {
        failure = fmt::format(
            "The SQL gives more than {} test cases: generate tests for fewer statements at a time",
            kMaxTestCases);
        return;
      }
    }
  });
  if (!ran) return error(std::move(ran.error()));
  if (failure) return error(std::move(*failure));
  result.test_cases = std::move(cases);
  // Only the name lists are sorted. The cases keep their order of creation: statement by
  // statement, and by category within each.
  sort_unique(columns);
  sort_unique(tables);
  result.columns_analyzed = std::move(columns);
  result.tables_referenced = std::move(tables);
  return result;
}

// Each array is opened with the size of the list that its loop then walks, so an element must not
// be skipped inside a loop without adjusting that count.
void write_test_generation_result(RecordWriter& w, const TestGenerationResult& result) {
  w.begin_object();
  w.field("sql", result.sql);
  w.key("test_cases");
  w.begin_array(result.test_cases.size());
  for (const TestCase& test : result.test_cases) {
    w.begin_object();
    w.field("name", test.name);
    w.field("category", test.category);
    w.field("description", test.description);
    w.key("inputs");
    w.begin_array(test.inputs.size());
    for (const TestInput& input : test.inputs) {
      w.begin_object();
      w.field("column", input.column);
      w.field("value", input.value);
      w.field("data_type", input.data_type);
      w.end_object();
    }
    w.end_array();
    w.key("expected");
    write_outcome(w, test.expected);
    w.end_object();
  }
  w.end_array();
  w.key("columns_analyzed");
  w.text_list(result.columns_analyzed);
  w.key("tables_referenced");
  w.text_list(result.tables_referenced);
  w.end_object();
}

void to_json(nlohmann::json& out, const TestGenerationResult& result) {
  // Goes through the same writer function as other record output, so a field added there appears
  // in the JSON value without a second list of names to maintain.
  out = record_json([&](RecordWriter& w) { write_test_generation_result(w, result); });
}

}  // namespace quenlith
