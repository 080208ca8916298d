/*
 * Builds the lexical settings of single SQL dialects. Each builder takes its own copy of a
 * starting config, changes the fields where its dialect differs, and returns the copy, so the
 * builders share no state. Most start from the defaults, but Spark starts from Hive's config, TSQL
 * and SQLite from the bracket one, and Oracle, Doris, ClickHouse, Athena and the MySQL-compatible
 * dialects from the flat-comment one. A change to one of those bases therefore reaches the
 * dialects built on it.
 */
#include "tokenizer_configs.h"

namespace tessoran::dialects {

using T = TokenType;

namespace {

// Adds a string delimiter that also closes the string.
void add_self_closing_quote(TokenizerConfig& config, std::string_view quote) {
  // An opening delimiter that is already a key gets its closing one replaced, so a repeated call
  // is harmless.
  config.quotes.insert_or_assign(std::string(quote), std::string(quote));
}

}  // namespace

TokenizerConfig generic_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  // "0x1F" is the number 31, not 0 aliased x1F.
  config.hex_number_literals = true;
  // This second flag is what makes the value a number. TSQL, SQLite, MySQL and Teradata set only
  // the first one.
  config.hex_literals_are_numbers = true;
  return config;
}

TokenizerConfig bigquery_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.erase(U'"');  // double-quoted text is a string
  // The double quote must leave the identifiers when it becomes a string delimiter, or the same
  // character would be registered for both.
  add_self_closing_quote(config, "\"");
  add_self_closing_quote(config, "'''");
  add_self_closing_quote(config, "\"\"\"");
  // Assignment replaces the default escapes, where the other dialects here append to them.
  config.string_escapes = {U'\'', U'\\'};
  config.identifier_backslash_escapes = true;  // as in its strings
  config.b_strings_are_bytes = true;
  config.hex_number_literals = true;
  config.hex_literals_are_numbers = true;
  return config;
}

TokenizerConfig postgres_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  add_self_closing_quote(config, "$$");
  config.identifiers.insert(U'"', U'"');
  config.nested_comments = true;
  config.postgres_operators = true;
  config.at_sign_is_operator = true;  // @a is the absolute value of a
  // EXEC gets the same token type as HELP and COLLECT in Teradata.
  config.keywords.insert("EXEC", T::Command);
  return config;
}

// Not built on postgres_tokenizer_config(): it takes the operators but not the $$ strings, the @
// operator or the EXEC keyword, and later changes there do not reach it.
TokenizerConfig postgres_family_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.postgres_operators = true;
  return config;
}

TokenizerConfig duckdb_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.at_sign_is_operator = true;  // @a is the absolute value of a
  return config;
}

TokenizerConfig redshift_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.insert(U'"', U'"');
  config.nested_comments = false;
  // MINUS gets the token of EXCEPT, so both spellings of the set difference look alike to the
  // parser.
  config.keywords.insert("MINUS", T::Except);
  config.string_escapes.push_back(U'\\');  // the writer escapes quotes with a backslash
  return config;
}

TokenizerConfig teradata_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.insert(U'"', U'"');
  config.nested_comments = false;
  // Teradata's short forms and word operators reuse the token types of the standard spellings, so
  // SEL arrives as SELECT and "a GE b" as a >= b. BYTEINT shares the SMALLINT token, so the token
  // type alone no longer tells the two apart.
  static constexpr std::pair<std::string_view, TokenType> kKeywords[] = {
      {"SEL", T::Select},
      {"UPD", T::Update},
      {"DEL", T::Delete},
      {"INS", T::Insert},
      {"SAMPLE", T::Sample},
      {"LOCKING", T::Lock},
      {"HELP", T::Command},
      {"COLLECT", T::Command},
      {"EQ", T::Eq},
      {"NE", T::Neq},
      {"GE", T::Gte},
      {"GT", T::Gt},
      {"LE", T::Lte},
      {"LT", T::Lt},
      {"MOD", T::Mod},
      {"BYTEINT", T::SmallInt},
      {"ST_GEOMETRY", T::Geometry},
  };
  for (const auto& [word, type] : kKeywords) config.keywords.insert(word, type);
  config.single_tokens.erase(U'%');  // modulo is the MOD keyword
  config.hex_number_literals = true;
  return config;
}

TokenizerConfig snowflake_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.insert(U'"', U'"');
  add_self_closing_quote(config, "$$");
  config.nested_comments = false;
  config.string_escapes.push_back(U'\\');  // the writer escapes quotes with a backslash
  return config;
}

TokenizerConfig starrocks_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.insert(U'`', U'`');
  // The double quote moves from identifiers to strings, which leaves the backquote to delimit
  // names.
  config.identifiers.erase(U'"');
  add_self_closing_quote(config, "\"");
  config.nested_comments = false;
  config.keywords.insert("LARGEINT", T::Int128);
  // With this on, || is the logical OR and not string concatenation.
  config.symbolic_logical_operators = true;
  return config;
}

// Solr's || and && are its logical OR and AND.
TokenizerConfig solr_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.symbolic_logical_operators = true;
  return config;
}

TokenizerConfig hive_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  // Drops every default delimiter, so the backquote added next is the only one and the double
  // quote is free to open strings.
  config.identifiers.clear();
  config.identifiers.insert(U'`', U'`');
  add_self_closing_quote(config, "\"");
  config.string_escapes.push_back(U'\\');
  // As MySQL reads them: \% and \_ keep their backslash, another unknown escape drops it.
  config.escape_sequence_chars = {U'0', U'b', U'n', U'r', U't', U'Z', U'%', U'_'};
  config.keywords.insert("DIV", T::Div);
  // The suffix gives the number its type: 10L is a BIGINT and 2.5BD a DECIMAL.
  config.numeric_suffixes = {{"L", "BIGINT"}, {"S", "SMALLINT"}, {"Y", "TINYINT"},
                             {"D", "DOUBLE"}, {"F", "FLOAT"},    {"BD", "DECIMAL"}};
  config.identifiers_can_start_with_digit = true;
  return config;
}

// Inherits all of Hive's settings, so a change made for Hive also changes Spark and Databricks.
TokenizerConfig spark_tokenizer_config() {
  TokenizerConfig config = hive_tokenizer_config();
  config.raw_string_escapes_quote = false;
  return config;
}

TokenizerConfig mysql_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.insert(U'`', U'`');
  config.identifiers.erase(U'"');
  add_self_closing_quote(config, "\"");
  config.string_escapes.push_back(U'\\');
  config.keywords.insert("XOR", T::Xor);
  config.keywords.insert("DIV", T::Div);  // integer division: a DIV b
  // The same characters as in Hive's config, but a separate list: a change to one has to be
  // repeated in the other.
  config.escape_sequence_chars = {U'0', U'b', U'n', U'r', U't', U'Z', U'%', U'_'};
  config.identifiers_can_start_with_digit = true;
  config.hex_number_literals = true;  // 0x0A is a binary string, as X'0A'
  config.backslash_n_is_null = true;
  config.nested_comments = false;
  config.symbolic_logical_operators = true;
  return config;
}

TokenizerConfig presto_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.identifiers.insert(U'"', U'"');
  config.nested_comments = false;
  // Without the keyword, qualify can be read as an ordinary name.
  config.keywords.erase("QUALIFY");
  return config;
}

TokenizerConfig bracket_identifier_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  // The pair is the opening and the closing delimiter, which differ here. Nothing is erased, so
  // the default delimiters keep working beside the brackets.
  config.identifiers.insert(U'[', U']');
  return config;
}

TokenizerConfig tsql_tokenizer_config() {
  TokenizerConfig config = bracket_identifier_tokenizer_config();
  config.hex_number_literals = true;  // 0x1F is a binary value
  return config;
}

TokenizerConfig sqlite_tokenizer_config() {
  TokenizerConfig config = bracket_identifier_tokenizer_config();
  // Set by hand because the config already starts from the bracket base. TSQL leaves this field at
  // its default.
  config.nested_comments = false;
  config.hex_number_literals = true;
  return config;
}

TokenizerConfig oracle_tokenizer_config() {
  // The base is defined further down; its declaration in the header allows the call.
  TokenizerConfig config = flat_comment_tokenizer_config();
  // In q'[it's]' the bracket after the quote decides what ends the string, so the inner quote
  // needs no escape.
  config.q_quoted_strings = true;
  return config;
}

TokenizerConfig flat_comment_tokenizer_config() {
  TokenizerConfig config = TokenizerConfig::default_();
  config.nested_comments = false;
  return config;
}

// TiDB and SingleStore: flat comments, and backslash sequences in strings as MySQL reads them
// (their writers escape a backslash).
TokenizerConfig mysql_compatible_tokenizer_config() {
  TokenizerConfig config = flat_comment_tokenizer_config();
  config.string_escapes.push_back(U'\\');
  config.symbolic_logical_operators = true;
  return config;
}

// Differs from mysql_compatible_tokenizer_config() only in not adding the backslash as a string
// escape.
TokenizerConfig doris_tokenizer_config() {
  TokenizerConfig config = flat_comment_tokenizer_config();
  config.symbolic_logical_operators = true;
  return config;
}

TokenizerConfig clickhouse_tokenizer_config() {
  TokenizerConfig config = flat_comment_tokenizer_config();
  config.identifiers_can_start_with_digit = true;
  config.string_escapes.push_back(U'\\');
  return config;
}

// Not built on Presto's config, so QUALIFY stays as the defaults have it.
TokenizerConfig athena_tokenizer_config() {
  TokenizerConfig config = flat_comment_tokenizer_config();
  config.string_escapes.push_back(U'\\');
  return config;
}

}  // namespace tessoran::dialects
