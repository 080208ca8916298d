// The dialect registry: one recipe per dialect, naming its tokenizer settings and its
// differences from the default generator settings.
#include <array>

#include "registry_slots.h"
#include "tessoran/dialect.h"
#include "tokenizer_configs.h"

namespace tessoran {
namespace {

using namespace dialects;
using G = GeneratorConfig;

// Plain function pointers let the whole table be constexpr, and a lambda without captures converts
// to one. The tokenizer function returns a finished configuration, while the generator function
// edits one that already holds its defaults, so a setting that a recipe leaves out keeps the
// default.
struct DialectRecipe {
  DialectType type;
  TokenizerConfig (*tokenizer)();
  void (*generator)(G&);
};

// Start, end and the single-character field must change together; a helper keeps a recipe from
// setting one and leaving another at its default.
void backtick_quotes(G& g) {
  g.identifier_quote_start = g.identifier_quote_end = g.identifier_quote = U'`';
}

void bracket_quotes(G& g) {
  // With an asymmetric pair, the single-character field takes the opening bracket, not the closing
  // one.
  g.identifier_quote_start = g.identifier_quote = U'[';
  g.identifier_quote_end = U']';
}

// build() calls the generator pointer without a null test, so a dialect with nothing to change
// still needs a function here.
void no_changes(G&) {}

// SingleStore and TiDB: MySQL's quotes and LIMIT forms.
void mysql_compatible(G& g) {
  // MySql has its own recipe and does not call this one, so a change meant for all three dialects
  // goes in both places. They differ on purpose: this one sets the JSON separator, MySql's sets
  // digit-start names, LIMIT folding and alias column lists.
  g.derived_tables_named = true;
  backtick_quotes(g);
  g.hex_bytes_literals = true;
  g.json_key_value_separator = ",";
  g.auto_increment_serials = true;
  g.fetch_as_limit = true;
  g.limit_all = false;
}

// A SELECT without FROM stands where Oracle reads `FROM dual`.
void no_dual(G& g) { g.dual_table = false; }

// No dual table, and grouping sets only as ROLLUP (...) / CUBE (...) calls.
void no_dual_grouping_calls(G& g) {
  no_dual(g);
  // The suffix is MySQL's GROUP BY a WITH ROLLUP; with it off, the same grouping has to be written
  // GROUP BY ROLLUP (a).
  g.rollup_suffix = false;
}

using D = DialectType;
// Used by the dialects that have no tokenizer function of their own: Druid, Drill, Dremio and
// DataFusion.
constexpr auto kDefault = &TokenizerConfig::default_;

// In numbering order: recipe i belongs to DialectType i.
constexpr DialectRecipe kRecipes[] = {
    {D::Generic, generic_tokenizer_config, no_changes},
    {D::Postgres, postgres_tokenizer_config,
     [](G& g) {
       g.derived_tables_named = true;
       g.rollup_suffix = false;
       g.dual_table = false;
       g.sample_seed_keyword = "REPEATABLE";
       // Postgres takes a single expression after COUNT(DISTINCT, so COUNT(DISTINCT a, b) is not
       // valid there.
       g.multi_arg_count_distinct = false;
       g.quantifier_paren_unspaced = true;
       g.join_hints = false;
       g.expand_single_bound_frames = true;
       g.inline_indexes = false;
       g.column_character_set = false;
       g.inline_column_comments = false;
       g.unsigned_columns = false;
       g.column_on_update = false;
       g.column_enums = false;
       // The assignment replaces the whole struct: a member not named here, such as case_blind,
       // goes back to its own member default. DuckDb and Sqlite name both.
       g.mysql_collations = G::CollationNames{.binary = "C"};
     }},
    {D::MySql, mysql_tokenizer_config,
     [](G& g) {
       // dual_table and rollup_suffix are not touched, so MySql keeps the default for both: it
       // reads FROM dual and WITH ROLLUP.
       g.derived_tables_named = true;
       g.limit_all = false;
       g.fetch_as_limit = true;
       backtick_quotes(g);
       g.digit_start_names_unquoted = true;
       g.fold_limit_constants = true;
       g.alias_column_lists = false;
       g.auto_increment_serials = true;
       g.hex_bytes_literals = true;
     }},
    {D::BigQuery, bigquery_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       backtick_quotes(g);
       g.json_key_value_separator = ",";
       g.properties_keyword = "OPTIONS";
       // BigQuery puts the words inside the call, as in ARRAY_AGG(x IGNORE NULLS), not after its
       // closing parenthesis.
       g.null_treatment_in_parens = true;
       g.fold_limit_constants = true;
       g.plural_interval_units = false;
       g.alias_column_lists = false;
       g.join_hints = false;
       g.unnest_with_ordinality = false;
       g.pivot_string_alias_as_name = false;
       g.function_name_case = FunctionNameCase::AsIs;
       // BigQuery accepts primary and foreign keys only as NOT ENFORCED and has no CHECK or UNIQUE
       // constraints, so these three settings belong together.
       g.keys_not_enforced = true;
       g.check_constraints = false;
       g.unique_constraints = false;
     }},
    {D::Snowflake, snowflake_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.dual_table = false;
       g.json_key_value_separator = ",";
       // The leading space is part of the value, as it is in StarRocks' " OVERWRITE"; keep it when
       // editing either.
       g.insert_overwrite_keyword = " OVERWRITE INTO";
       g.fold_limit_constants = true;
       g.join_hints = false;
       g.table_copy_keyword = false;
       g.unnest_with_ordinality = false;
       g.matched_by_source = false;
     }},
    {D::DuckDb, duckdb_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       g.sample_seed_keyword = "REPEATABLE";
       g.json_key_value_separator = ",";
       g.null_treatment_in_parens = true;
       g.multi_arg_count_distinct = false;
       g.quantifier_paren_unspaced = true;
       g.join_hints = false;
       g.struct_literal_braces = true;
       g.bare_array_brackets = true;
       g.inline_indexes = false;
       g.column_character_set = false;
       g.inline_column_comments = false;
       g.column_on_update = false;
       g.mysql_collations = G::CollationNames{.binary = "C", .case_blind = "NOCASE"};
     }},
    {D::Sqlite, sqlite_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       g.json_key_value_separator = ",";
       g.alias_column_lists = false;
       g.inline_indexes = false;
       g.column_character_set = false;
       g.inline_column_comments = false;
       g.unsigned_columns = false;
       // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY column, which is the rowid
       // itself, so this is a separate setting from the auto_increment_serials of the MySQL
       // recipes.
       g.rowid_auto_increment = true;
       g.hex_bytes_literals = true;
       g.column_on_update = false;
       g.column_enums = false;
       g.mysql_collations = G::CollationNames{.binary = "BINARY", .case_blind = "NOCASE"};
     }},
    {D::Hive, hive_tokenizer_config,
     [](G& g) {
       g.derived_tables_named = true;
       g.limit_all = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       backtick_quotes(g);
       // Hive writes a struct field's name and type with a colon between them, as in STRUCT<a:
       // INT>. Spark and Databricks share the form.
       g.struct_field_separator = ": ";
       g.digit_start_names_unquoted = true;
       g.sample_before_alias = true;
       g.join_hints = false;
       g.comment_property_equals = false;
     }},
    {D::Spark, spark_tokenizer_config,
     [](G& g) {
       // limit_all stays at its default here, unlike in Hive's recipe, because Spark accepts LIMIT
       // ALL.
       g.fetch_as_limit = true;
       g.dual_table = false;
       backtick_quotes(g);
       g.sample_seed_keyword = "REPEATABLE";
       g.struct_field_separator = ": ";
       g.digit_start_names_unquoted = true;
       g.sample_before_alias = true;
       g.join_hints = false;
       g.function_body_as = false;
       g.comment_property_equals = false;
     }},
    {D::Trino, presto_tokenizer_config,
     [](G& g) {
       // Trino and Presto have the same tokenizer and the same four settings, yet each needs its
       // own row because rows are found by position. A change for both has to be made twice.
       g.rollup_suffix = false;
       g.dual_table = false;
       g.fold_limit_constants = true;
       g.tz_spelled_out = true;
     }},
    {D::Presto, presto_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.dual_table = false;
       g.fold_limit_constants = true;
       g.tz_spelled_out = true;
     }},
    {D::Redshift, redshift_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       g.named_window_clause = false;
       g.write_row_locks = false;
       // Redshift, Oracle and Exasol set this; all three read Oracle's (+) mark in a WHERE clause.
       g.outer_join_marks = true;
       g.tz_spelled_out = true;
     }},
    {D::TSql, tsql_tokenizer_config,
     [](G& g) {
       g.derived_tables_named = true;
       g.limit_all = false;
       g.dual_table = false;
       bracket_quotes(g);
       // T-SQL names temporary tables with a leading #, as in #t, which must not force quoting.
       g.hash_in_names = true;
       g.sample_seed_keyword = "REPEATABLE";
       g.multi_arg_count_distinct = false;
       g.named_window_clause = false;
       g.write_row_locks = false;
       g.add_column_keyword = false;
       g.parameter_default_equals = true;
       // A T-SQL computed column is written c AS (a + b), with no type between the name and AS.
       g.computed_column_data_type = false;
     }},
    {D::Oracle, oracle_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.table_sample_keyword = "SAMPLE";
       g.sample_before_alias = true;
       g.outer_join_marks = true;
       // Oracle rejects AS before a table alias, though it accepts it before a column alias.
       g.table_alias_as = false;
       g.add_column_keyword = false;
       g.tz_spelled_out = true;
       g.substring_comma_name = "SUBSTR";
       // Oracle has no SUBSTRING(x FROM 2 FOR 3). Teradata also uses the SUBSTR name for the comma
       // form but has the FROM form too, so its recipe leaves this setting alone.
       g.substring_from_for = false;
     }},
    {D::ClickHouse, clickhouse_tokenizer_config,
     [](G& g) {
       g.limit_all = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       g.table_sample_keyword = "SAMPLE";
       g.digit_start_names_unquoted = true;
       g.sample_size_in_parens = false;
       g.bare_array_brackets = true;
       g.function_name_case = FunctionNameCase::AsIs;
     }},
    {D::Databricks, spark_tokenizer_config,
     [](G& g) {
       // Differs from Spark's recipe in two settings left at their defaults: sample_before_alias
       // and join_hints.
       g.fetch_as_limit = true;
       g.dual_table = false;
       backtick_quotes(g);
       g.sample_seed_keyword = "REPEATABLE";
       g.struct_field_separator = ": ";
       g.digit_start_names_unquoted = true;
       g.function_body_as = false;
       g.comment_property_equals = false;
     }},
    {D::Athena, athena_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.fetch_as_limit = true;
       g.dual_table = false;
       g.comment_property_equals = false;
     }},
    {D::Teradata, teradata_tokenizer_config,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.dual_table = false;
       g.table_sample_keyword = "SAMPLE";
       g.sample_size_in_parens = false;
       g.tz_spelled_out = true;
       g.substring_comma_name = "SUBSTR";
     }},
    {D::Doris, doris_tokenizer_config,
     [](G& g) {
       g.derived_tables_named = true;
       g.limit_all = false;
       g.fetch_as_limit = true;
       backtick_quotes(g);
       g.properties_keyword = "PROPERTIES";
       g.comment_property_equals = false;
       g.json_key_value_separator = ",";
     }},
    {D::StarRocks, starrocks_tokenizer_config,
     [](G& g) {
       g.derived_tables_named = true;
       g.limit_all = false;
       g.fetch_as_limit = true;
       backtick_quotes(g);
       g.insert_overwrite_keyword = " OVERWRITE";
       g.json_key_value_separator = ",";
       g.properties_keyword = "PROPERTIES";
       g.fold_limit_constants = true;
       g.alias_column_lists = false;
       g.comment_property_equals = false;
     }},
    {D::Materialize, postgres_family_tokenizer_config, no_dual_grouping_calls},
    {D::RisingWave, postgres_family_tokenizer_config, no_dual_grouping_calls},
    {D::SingleStore, mysql_compatible_tokenizer_config, mysql_compatible},
    {D::CockroachDb, postgres_family_tokenizer_config, no_dual_grouping_calls},
    {D::TiDb, mysql_compatible_tokenizer_config, mysql_compatible},
    {D::Druid, kDefault,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       no_dual(g);
     }},
    {D::Solr, solr_tokenizer_config,
     [](G& g) {
       g.limit_all = false;
       backtick_quotes(g);
       no_dual(g);
     }},
    {D::Tableau, bracket_identifier_tokenizer_config,
     [](G& g) {
       g.limit_all = false;
       bracket_quotes(g);
       no_dual(g);
     }},
    {D::Dune, presto_tokenizer_config, no_dual_grouping_calls},
    {D::Fabric, tsql_tokenizer_config,
     [](G& g) {
       // Fabric shares TSql's tokenizer but repeats only part of its generator settings; an edit
       // to TSql's recipe does not reach it.
       g.derived_tables_named = true;
       g.limit_all = false;
       bracket_quotes(g);
       g.hash_in_names = true;
       no_dual(g);
       g.parameter_default_equals = true;
     }},
    {D::Drill, kDefault,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.dual_table = false;
       backtick_quotes(g);
       g.function_name_case = FunctionNameCase::AsIs;
     }},
    {D::Dremio, kDefault,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.dual_table = false;
       g.fold_limit_constants = true;
       g.plural_interval_units = false;
       g.multi_arg_count_distinct = false;
     }},
    {D::Exasol, bracket_identifier_tokenizer_config,
     [](G& g) {
       // The tokenizer is the one Tableau uses, but no quote helper is called, so identifiers are
       // written with the default quotes instead of brackets.
       g.rollup_suffix = false;
       g.limit_all = false;
       g.outer_join_marks = true;
       g.lowercase_frame_keywords = true;
     }},
    {D::DataFusion, kDefault,
     [](G& g) {
       g.rollup_suffix = false;
       g.limit_all = false;
       g.dual_table = false;
       g.multi_arg_count_distinct = false;
       g.join_hints = false;
       g.function_name_case = FunctionNameCase::Lower;
     }},
};
// The array takes its size from its rows, so a new DialectType without a recipe stops the build
// here. Dialect::get relies on this when it checks an index against kDialectCount alone.
static_assert(std::size(kRecipes) == kDialectCount);
// Catches rows in the wrong order, which the count cannot: with Trino and Presto swapped, row 9
// would hold type 10 and the build would fail.
static_assert([] {
  for (size_t i = 0; i < kDialectCount; ++i)
    if (static_cast<size_t>(kRecipes[i].type) != i) return false;
  return true;
}());

// The order matters: the tokenizer configuration comes first, the recipe then edits the generator
// defaults, and the settings both sides must agree on are copied across last.
Dialect build(const DialectRecipe& recipe) {
  Dialect dialect;
  dialect.dialect_type = recipe.type;
  dialect.tokenizer_config = recipe.tokenizer();
  recipe.generator(dialect.generator_config);
  // These four copies come after the recipe and overwrite whatever it set in the same fields. To
  // change one for a dialect, change its tokenizer configuration, so that reading and writing stay
  // in step.
  dialect.generator_config.nested_comments = dialect.tokenizer_config.nested_comments;
  dialect.generator_config.identifier_backslash_escapes =
      dialect.tokenizer_config.identifier_backslash_escapes;
  dialect.generator_config.bare_operators = dialect.tokenizer_config.postgres_operators;
  dialect.generator_config.at_sign_is_operator = dialect.tokenizer_config.at_sign_is_operator;
  // For Generic the field keeps its default value.
  if (recipe.type != DialectType::Generic) dialect.generator_config.dialect = recipe.type;
  // The node transform lives in the rewrites module, above this one; the entry points that
  // transform fill the slot from `rewrites::node_transform`. The generator settings hook comes
  // with the dialect rewrites.
  dialect.transform = nullptr;
  // Dialect::get hands out a const reference, so a caller that wants either slot filled sets it on
  // its own copy.
  dialect.generator_config_hook = nullptr;
  return dialect;
}

}  // namespace

// The reference stays valid until the process ends, and threads asking for the same type share one
// object.
const Dialect& Dialect::get(DialectType type) {
  // Each dialect is built on its first request only: building all of them cost the first parse
  // of a process a millisecond. Static and never torn down (see RegistrySlots).
  static dialects::RegistrySlots<Dialect, kDialectCount> slots;
  const auto index = static_cast<size_t>(type);
  // A value outside the enum gets the Generic dialect: with 34 recipes, 33 builds DataFusion and
  // 34 falls back to row 0. This differs from dialect_semantics, which answers such a value with
  // an all-Unknown row. If build throws, the slot stays unbuilt and the next request tries again.
  return slots.get(index < kDialectCount ? index : 0, [](size_t i) { return build(kRecipes[i]); });
}

}  // namespace tessoran
