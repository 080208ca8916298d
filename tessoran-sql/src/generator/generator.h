// The SQL writer: one Generator turns one tree into text for one dialect's settings.
//
// Every writer appends to the single output buffer and returns a Status; a writer that calls
// another stops at the first failure and hands it on unchanged. Writers are spread over the
// files of this directory by topic; each includes only the records it reads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "ast/fwd.h"
#include "ast/optional.h"
#include "ast/prefetch.h"
#include "tessoran/error.h"
#include "tessoran/generator_config.h"
#include "tessoran/stack_guard.h"

namespace tessoran {

namespace ast {
struct DateTimeField;
struct DottedName;
struct Model;
}  // namespace ast

namespace gen {
class DerivedTableNames;
}  // namespace gen

using Status = Result<void>;

// A kept comment (a line comment's text or a whole block comment) as the block comment every
// writer writes: "/* text */", trimmed, with each "*/" (and, where comments nest, "/*") inside
// broken by a blank so that it cannot end or open a comment early.
std::string block_comment(std::string_view text, bool nested_comments);

#define TESSORAN_GEN_TRY(expr)                                       \
  do {                                                               \
    if (auto gen_status_ = (expr); !gen_status_) return gen_status_; \
  } while (false)

class Generator {
 public:
  // Writes under `config`, which outlives the generator: the caller's settings are read where
  // they stand, as copying them cost a short statement more than its set-up.
  explicit Generator(const GeneratorConfig& config) : config(config) {}
  Generator(GeneratorConfig&&) = delete;

  // Writes the whole tree and returns the text, or the first error.
  static Result<std::string> render(const GeneratorConfig& config, const ast::Expression& root);

  // ---- state -----------------------------------------------------------------------------
  const GeneratorConfig& config;
  std::string output;
  std::vector<std::string> merge_target_names;
  std::unordered_set<std::string> inline_primary_key_columns;
  std::uint32_t indent_level = 0;
  bool hive_ddl_mode = false;
  // Rendered widths of call arguments, measured once per node and shared with the trial
  // generators, so that measuring nested calls in pretty mode stays linear.
  std::shared_ptr<std::unordered_map<const void*, std::size_t>> width_cache;
  // The tree `render` writes, and the names its unnamed FROM subqueries are given, made when the
  // first SELECT holding one is written (for readers that need a name on each).
  const ast::Expression* statement = nullptr;
  std::shared_ptr<gen::DerivedTableNames> derived_names;

  // ---- output primitives ------------------------------------------------------------------
  void write(std::string_view text) { output.append(text); }
  void write(char c) { output.push_back(c); }
  void write_keyword(std::string_view text);
  void write_space() { output.push_back(' '); }
  void write_newline() { output.push_back('\n'); }
  // Whether the output ends in a number, which would take a dot written next for its own.
  bool output_ends_in_number() const;
  void write_indent();
  void write_function_name(std::string_view name);
  // A line feed and the indent when pretty, one blank otherwise.
  void write_clause_break();
  // Appends `text` as a single-quoted literal escaped for the dialect.
  void write_string_literal(std::string_view text);
  // A statement kept as text, its strings and quoted names written for the target.
  Status write_kept_text(std::string_view text);
  // Appends a kept comment in block form.
  void write_comment(std::string_view text);
  // Each after one blank, in block form: comments are kept without their delimiters, and a bare
  // text written as it stands would turn into SQL. Inline: most nodes have none.
  void write_comments(std::span<const std::string> comments) {
    for (const std::string& c : comments) {
      write_space();
      write_comment(c);
    }
  }

  bool is(DialectType d) const { return config.dialect == d; }
  template <class... D>
  bool is_any(D... ds) const {
    return config.dialect && ((*config.dialect == ds) || ...);
  }
  bool pretty() const { return config.pretty; }
  // Dialects that read `[...]` as a quoted name: arrays and subscripts have no written form
  // there, so they fail with the unsupported error instead of changing meaning.
  Status refuse_brackets(std::string_view feature) const;
  // The unsupported error for `feature` in the dialect being written.
  Status refuse(std::string_view feature) const;
  // DuckDB's `* LIKE 'a%'` picks columns by name; other readers have no such form.
  Status refuse_star_pattern(const ast::Expression& operand) const;
  // `OFFSET n ROWS` keeps its ROWS only where the dialect's grammar has it (generic: as read).
  bool offset_keeps_rows() const {
    return !config.dialect || is_any(DialectType::TSql, DialectType::Fabric, DialectType::Oracle,
                                     DialectType::Generic);
  }

  // ---- dispatch and shared pieces ---------------------------------------------------------
  Status generate_expression(const ast::Expression& e);
  Status generate_list(std::span<const ast::Expression> items, std::string_view sep = ", ");
  // " KEYWORD expression": the shape of most optional clauses inside calls and queries.
  Status write_keyword_clause(std::string_view keyword, const ast::Expression& e);
  Status generate_limit_value(const ast::Expression& e);
  Status generate_default(const ast::Expression& e);       // the "unimplemented" comment
  Status generate_generic_call(const ast::Expression& e);  // NAME(children...)
  Status generate_unsupported(const ast::Expression& e);   // statement writers to come

  // ---- identifiers, names and literals ---------------------------------------------------
  Status generate_identifier(const ast::Identifier& id);
  // An index key column (`a(10) DESC`): its key length and order stay outside the quotes.
  Status generate_key_column(const ast::Identifier& id);
  Status generate_alias_identifier(const ast::Identifier& id);
  // A name of parts (`db.t`, `x."Order"`, `db.*`): each part through the identifier writer.
  Status generate_dotted_name(const ast::DottedName& name);
  Status generate_identifiers(std::span<const ast::Identifier> ids, std::string_view sep = ", ");
  Status generate_literal(const ast::Literal& lit);
  Status generate_boolean(bool value);
  Status generate_column(const ast::Column& c);
  Status generate_column_reference(const ast::Column& c);  // qualifier and name only
  Status generate_table(const ast::TableRef& t);
  Status generate_star(const ast::Star& s);
  Status generate_alias(const ast::Alias& a);
  Status generate_aliases(const ast::Aliases& a);
  Status generate_table_alias(const ast::TableAlias& a);
  Status generate_dot(const ast::DotAccess& d);
  Status generate_scope_resolution(const ast::ScopeResolution& s);
  Status generate_parameter(const ast::Parameter& p);
  Status generate_placeholder(const ast::Placeholder& p);
  Status generate_sql_comment(const ast::SqlComment& c);
  Status generate_pseudocolumn(const ast::Pseudocolumn& p);
  Status generate_session_parameter(const ast::SessionParameter& p);
  Status generate_named_argument(const ast::NamedArgument& a);
  Status generate_table_argument(const ast::TableArgument& a);
  Status generate_unicode_string(const ast::UnicodeString& s);
  Status generate_var(const ast::Var& v);

  // ---- operators and predicates ----------------------------------------------------------
  Status generate_binary_op(ast::Kind kind, const ast::BinaryOp& op, std::string_view text);
  Status generate_arithmetic_chain(ast::Kind kind, const ast::BinaryOp& op, std::string_view text);
  Status generate_unary_op(ast::Kind kind, const ast::UnaryOp& op, std::string_view text);
  Status generate_and_chain(const ast::Expression& condition);
  Status generate_d_pipe(const ast::DPipe& d);
  Status generate_operator(const ast::Operator& o);
  Status generate_at_index(const ast::AtIndex& a);
  Status generate_prior(const ast::Prior& p);
  Status generate_collation(const ast::CollationExpr& c);
  Status generate_space_separated(const ast::Expression& left, const ast::Expression& right);
  Status generate_anonymous_call(const ast::Expression& callee,
                                 std::span<const ast::Expression> args);
  Status generate_in(const ast::In& in);
  Status generate_between(const ast::Between& b);
  Status generate_like_op(const ast::LikeOp& l, std::string_view text);
  Status generate_is_null(const ast::IsNull& n);
  Status generate_is_true_false(const ast::IsTrueFalse& t, bool value);
  Status generate_is_json(const ast::IsJson& j);
  Status generate_exists(const ast::Exists& e);
  Status generate_overlaps(const ast::OverlapsExpr& o);
  Status generate_similar_to(const ast::SimilarToExpr& s);
  Status generate_quantified_expr(const ast::QuantifiedExpr& q, std::string_view text);
  Status generate_case(const ast::Case& c);
  Status generate_ordered(const ast::Ordered& o);
  Status generate_ordered_list(std::span<const ast::Ordered> items);
  Status generate_lambda(const ast::LambdaExpr& l);
  Status generate_paren(const ast::Paren& p);
  Status generate_subscript(const ast::Subscript& s);
  Status generate_at_time_zone(const ast::AtTimeZone& a);
  Status generate_interval(const ast::Interval& i);
  Status generate_array(const ast::Array& a);
  Status generate_tuple(const ast::Tuple& t);
  Status generate_struct(const ast::Struct& s);
  Status generate_filter(const ast::Filter& f);
  Status generate_array_func(const ast::ArrayConstructor& a);
  Status generate_map_func(const ast::MapConstructor& m);
  Status generate_map(std::span<const ast::Expression> keys,
                      std::span<const ast::Expression> values);
  Status generate_struct_func(const ast::StructConstructor& s);
  Status generate_struct_extract(const ast::StructExtractFunc& s);
  Status generate_array_slice(const ast::ArraySlice& s);
  Status generate_json_extract_func(const ast::JsonExtractFunc& j, std::string_view name);
  Status generate_json_path(const ast::JSONPath& p);
  Status generate_method_call(const ast::MethodCall& m);

  // ---- JSON and XML ----------------------------------------------------------------------
  Status generate_json_object_func(const ast::JsonObjectFunc& f);
  Status generate_json_array(const ast::JSONArray& a);
  Status generate_json_array_agg_func(const ast::JsonArrayAggFunc& a);
  Status generate_json_object_agg_func(const ast::JsonObjectAggFunc& a);
  Status generate_json_array_agg(const ast::JSONArrayAgg& a);
  Status generate_json_object_agg(const ast::JSONObjectAgg& a);
  Status generate_json_value(const ast::JSONValue& v);
  Status generate_json_exists(const ast::JSONExists& x);
  Status generate_on_condition(const ast::OnCondition& c);
  Status generate_json_path_func(const ast::JsonPathFunc& f, std::string_view name);
  Status generate_json_modify_func(const ast::JsonModifyFunc& f, std::string_view name);
  Status generate_json_extract(const ast::JSONExtract& x);
  // The JSON calls with optional arguments; `handled` tells whether the kind was one.
  Status generate_plain_json_call(const ast::Expression& e, bool& handled);
  Status generate_xml_table(const ast::XMLTable& x);
  Status generate_xml_element(const ast::XMLElement& x);
  Status generate_xml_key_value_option(const ast::XMLKeyValueOption& x);
  Status generate_open_json(const ast::OpenJSON& o);
  Status generate_json_table(const ast::JSONTable& t);
  Status generate_json_schema(const ast::JSONSchema& s);
  Status generate_json_column_def(const ast::JSONColumnDef& c);
  Status generate_open_json_column_def(const ast::OpenJSONColumnDef& c);

  // ---- queries ---------------------------------------------------------------------------
  Status generate_select(const ast::Select& s);
  template <class SetOp>
  Status generate_set_operation(const SetOp& op, std::string_view word);
  Status generate_subquery(const ast::Subquery& s);
  Status generate_with(const ast::With& w);
  Status generate_cte(const ast::Cte& c);
  Status generate_values(const ast::Values& v);
  Status generate_from(const ast::From& f);
  Status generate_from_items(std::span<const ast::Expression> items);
  Status generate_join(const ast::Join& j);
  Status generate_join_condition(const ast::Join& j);
  Status generate_joined_table(const ast::JoinedTable& j);
  Status generate_lateral(const ast::Lateral& l);
  Status generate_lateral_view(const ast::LateralView& l);
  Status generate_unnest(const ast::UnnestFunc& u);
  Status generate_pivot(const ast::Pivot& p);
  Status generate_unpivot(const ast::Unpivot& u);
  Status generate_sample(const ast::Sample& s);
  Status generate_table_sample_clause(const ast::Sample& s);
  // The sample of a query's rows (Teradata's SAMPLE, DuckDB's USING SAMPLE).
  Status generate_query_sample(const ast::Select& s);
  Status generate_model(const ast::Model& m);
  // Teradata's sizes of a sample in PERCENT, as fractions of the rows.
  Status write_sample_fractions(const ast::Expression& size);
  Status generate_table_sample(const ast::TableSample& t);
  Status generate_generic_set_operation(const ast::SetOperation& s);
  Status generate_recursive_with_search(const ast::RecursiveWithSearch& r);
  Status generate_rows_from(const ast::RowsFrom& r);
  Status generate_table_from_rows(const ast::TableFromRows& t);
  Status generate_pivot_any(const ast::PivotAny& p);
  Status generate_pivot_alias(const ast::PivotAlias& p);
  Status generate_unpivot_columns(const ast::UnpivotColumns& u);
  Status generate_with_table_hint(const ast::WithTableHint& h);
  Status generate_index_table_hint(const ast::IndexTableHint& h);
  // A stage's files in Snowflake, a table variable (@t) in T-SQL.
  Status generate_stage_reference(const ast::StageReference& s);
  // Hive's TRANSFORM (columns) USING 'script' [AS (columns)] with its row formats.
  Status generate_query_transform(const ast::Expression& e);
  Status generate_match_recognize(const ast::MatchRecognize& m);
  Status generate_match_recognize_measure(const ast::MatchRecognizeMeasure& m);
  Status generate_condition_clause(std::string_view keyword, const ast::Expression& condition);
  Status generate_group_by(const ast::GroupBy& g);
  // The keys after GROUP BY [ALL], with their WITH CUBE / WITH ROLLUP marker. The SELECT clause
  // regroups them (plain, GROUPING SETS, CUBE, ROLLUP) on one line; a bare GROUP BY node keeps
  // their order and, pretty, gives each its own line.
  Status generate_group_keys(std::span<const ast::Expression> keys, bool regroup);
  Status generate_group(const ast::Group& g);
  Status generate_order_by(const ast::OrderBy& o);
  Status generate_order_by_clause(std::string_view keyword, std::span<const ast::Ordered> items);
  Status generate_distribute_by_clause(std::span<const ast::Expression> items);
  Status generate_window_clause(std::span<const ast::NamedWindow> windows);
  Status generate_limit(const ast::Limit& l);
  Status generate_offset(const ast::Offset& o);
  // The one FETCH writer: LIMIT n where the dialect reads no FETCH and the fetch is a plain count.
  Status generate_fetch(const ast::Fetch& f);
  bool fetch_as_limit(const ast::Fetch& f) const;
  Status generate_connect(const ast::Connect& c);
  Status generate_hint(const ast::Hint& h);
  Status generate_lock(const ast::Lock& l);
  Status generate_historical_data(const ast::HistoricalData& h);
  Status generate_changes(const ast::Changes& c);
  Status generate_version(const ast::Version& v);
  Status generate_with_fill(const ast::WithFill& w);

  // ---- windows ---------------------------------------------------------------------------
  Status generate_over(const ast::Over& o);
  Status generate_window_spec(std::span<const ast::Expression> partition_by,
                              std::span<const ast::Ordered> order_by,
                              const ast::Optional<ast::WindowFrame>& frame);
  Status generate_window_frame(const ast::WindowFrame& f);
  Status generate_window_function(const ast::WindowFunction& w);
  Status generate_within_group(const ast::WithinGroup& w);

  // ---- functions -------------------------------------------------------------------------
  Status generate_function(const ast::Function& f);
  Status generate_function_rewrite(const ast::Function& f, std::string_view upper, bool& handled);
  Status generate_struct_call(const ast::Function& f);
  // A date-part argument as a unit keyword (in quotes when `quoted`).
  void write_time_unit_arg(const ast::Expression& e, bool quoted);
  // The typed function nodes with a form of their own; `handled` tells whether it was one.
  Status generate_function_form(const ast::Expression& e, bool& handled);
  Status generate_call(std::string_view name, std::span<const ast::Expression* const> args);
  Status generate_count(const ast::CountFunc& c);
  Status generate_agg_func(const ast::AggFunc& a, std::string_view name);
  Status generate_aggregate_function(const ast::AggregateFunction& a);
  Status generate_list_agg(const ast::ListAggFunc& l);
  Status generate_filter_clause(const ast::OptExpr& filter);
  Status generate_cast(const ast::Cast& c);
  Status generate_cast_call(const ast::Cast& c);  // CAST(...), never an operator form
  Status generate_try_cast(const ast::Cast& c);
  Status generate_safe_cast(const ast::Cast& c);
  Status generate_convert(const ast::ConvertFunc& c);
  Status generate_convert_as_cast(const ast::Function& f);
  Status write_snowflake_regexp_search(const ast::Expression& x, const ast::Expression& pattern,
                                       const ast::OptExpr& flags, std::string_view case_flag);
  Status generate_regexp_full_match(const ast::RegexpFullMatch& m);
  bool write_pg_interval_without_qualifier(const ast::Interval& i, Status& status);
  Status generate_extract(const ast::ExtractFunc& e);
  void write_date_time_unit(const ast::DateTimeField& f);
  Status generate_date_trunc_func(const ast::DateTruncFunc& d);
  Status generate_str_to_date(const ast::StrToDate& s);
  Status generate_str_to_time(const ast::StrToTime& s);
  Status generate_time_to_str(const ast::TimeToStr& t);
  Status generate_unix_to_time(const ast::UnixToTime& u);
  // The date calls holding unit or format texts; `handled` tells whether the kind was one.
  Status generate_date_function(const ast::Expression& e, bool& handled);
  // Functions holding method names, lengths, formats or units; `handled` as above.
  Status generate_call_form(const ast::Expression& e, bool& handled);
  Status generate_trim(const ast::TrimFunc& t);
  Status generate_substring(const ast::SubstringFunc& s);
  Status generate_position(const ast::PositionFunc& p);
  Status generate_translate_characters(const ast::TranslateCharacters& t);
  Status generate_apply(const ast::Apply& a);
  Status generate_unary_func(const ast::UnaryFunc& f, std::string_view name);
  Status generate_binary_func(const ast::BinaryFunc& f, std::string_view name);
  Status generate_vararg_func(const ast::VarArgFunc& f, std::string_view name);
  Status generate_rank_like(std::string_view name, std::span<const ast::Expression> args,
                            const std::vector<ast::Ordered>* order_by);

  // ---- option lists ----------------------------------------------------------------------
  Status generate_options_clause(std::span<const ast::Expression> items);
  Status generate_properties_clause(std::span<const ast::Expression> items);
  Status generate_property_item(const ast::Expression& item);  // key=value for a comparison

  // ---- data types ------------------------------------------------------------------------
  Status generate_data_type(const ast::DataType& t);

 private:
  Status write_identifier(const ast::Identifier& id, bool key_column);
  // Writes `c` with the cast operator `op` where the target has one; false when it does not.
  bool write_cast_operator(const ast::Cast& c, std::string_view op, Status& status);

  // The writer of each node kind (dispatch.cpp); generate_expression guards its depth.
  Status dispatch_expression(const ast::Expression& e);

  // Writing recurses once per nesting level: deep trees (a long AND chain is as deep as it is
  // long) stop with an error before the thread's stack runs out.
  unsigned nesting_ = 0;
  StackGuard stack_guard_;
};

// True for a Number literal that is a signed 64-bit integer written in plain digits.
bool is_integer_number_literal(const ast::Expression& e);
// The name, unless it is absent or names ARRAY_AGG in any letter case.
std::optional<std::string> reject_array_agg_name(const ast::Optional<std::string>& name);
// The value of integer arithmetic on literals, when it folds to a signed 64-bit value.
std::optional<std::int64_t> eval_integer_constant(const ast::Expression& e);

}  // namespace tessoran
