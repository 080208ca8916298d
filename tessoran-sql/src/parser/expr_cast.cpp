// CAST, TRY_CAST and SAFE_CAST, and the typed literals in which a type word precedes a string
// (POINT '(1,2)', INET '10.0.0.1', JSON '{}').
#include <algorithm>

#include "ast/func2_a.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

constexpr std::string_view kTypedLiteralWords[] = {
    "BOX",     "XML",      "BIT",      "LINE",      "LSEG",      "PATH",      "INET",     "CIDR",
    "UUID",    "JSON",     "POINT",    "JSONB",     "CIRCLE",    "VARBIT",    "POLYGON",  "MACADDR",
    "TSRANGE", "MACADDR8", "NUMRANGE", "INT4RANGE", "INT8RANGE", "TSTZRANGE", "DATERANGE"};

// Type names that also make typed literals in the PostgreSQL family; elsewhere a word before a
// string there is a column with a string alias.
constexpr std::string_view kPostgresTypedLiteralWords[] = {
    "BOOL",    "BOOLEAN", "TEXT",    "INT2",      "INT4",        "INT8",   "FLOAT4",   "FLOAT8",
    "BYTEA",   "NUMERIC", "DECIMAL", "SMALLINT",  "BIGINT",      "INT",    "INTEGER",  "REAL",
    "VARCHAR", "CHAR",    "MONEY",   "CHARACTER", "TIMESTAMPTZ", "TIMETZ", "REGCLASS", "OID"};

bool is_typed_literal_word(const Parser& p, std::string_view word) {
  auto listed = [&](const auto& words) {
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
  };
  if (listed(kTypedLiteralWords)) return true;
  if (!p.is_dialect_any({D::Postgres, D::Redshift, D::Materialize, D::RisingWave, D::CockroachDb}))
    return false;
  // There any type name makes one (`name 'x'`, `tsvector 'a b'`, a user type): a string never
  // names a value, so a plain word before one can only be a type.
  return listed(kPostgresTypedLiteralWords) || p.check(T::Var) || p.check(T::Identifier);
}

// `double precision '1'`, `character varying 'x'`, `bit varying '1'`: type names of two words
// before a string.
bool is_two_word_type(const Parser& p, std::string_view word) {
  const Token* second = p.peek_at(1);
  // The second word upper-cases to PRECISION or VARYING, which no text of fewer bytes does.
  if (second == nullptr || second->text.size() < 7 || !p.check_at(2, T::String) ||
      !p.is_dialect_any({D::Postgres, D::Redshift, D::Materialize, D::RisingWave, D::CockroachDb}))
    return false;
  if (upper_equals(word, "DOUBLE")) return upper_equals(second->text, "PRECISION");
  if (upper_equals(word, "BIT")) return upper_equals(second->text, "VARYING");
  return (upper_equals(word, "CHARACTER") || upper_equals(word, "CHAR")) &&
         upper_equals(second->text, "VARYING");
}

}  // namespace

Result<Expression> Parser::parse_cast() {
  TESSORAN_TRY_VOID(expect(T::Cast));
  TESSORAN_TRY_VOID(expect(T::LParen));
  TESSORAN_TRY(Expression operand, parse_or());
  if (is_dialect(D::ClickHouse) && match_token(T::Comma)) {
    TESSORAN_TRY(std::string type_text, expect_string());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::CastToStrType>(ast::CastToStrType{
        .this_ = std::move(operand), .to = build::string_literal(std::move(type_text))});
  }
  TESSORAN_TRY_VOID(expect(T::As));
  if (is_dialect(D::Teradata) && match_token(T::Format)) {
    TESSORAN_TRY(Expression format, parse_expression());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(operand),
                                                  .to = ast::DataType{ast::DataType::Unknown{}},
                                                  .trailing_comments = previous_trailing_comments(),
                                                  .format = std::move(format)});
  }
  TESSORAN_TRY(ast::DataType parsed_type, parse_column_data_type());
  ast::DataType type = cast_target(std::move(parsed_type));
  std::optional<std::string> character_set;
  if (match_text_seq({"CHARACTER", "SET"})) {
    TESSORAN_TRY(character_set, expect_identifier_or_keyword());
  }
  const bool uppercase = match_uppercase_attribute(*this);
  // Teradata's [NOT] CASESPECIFIC: how the converted value compares.
  std::optional<Kind> case_kind;
  if (is_dialect(D::Teradata) && !at_end()) {
    const bool negated = check(T::Not);
    const Token* word = negated ? peek_at(1) : &peek();
    if (word != nullptr &&
        (upper_equals(word->text, "CASESPECIFIC") || upper_equals(word->text, "CS"))) {
      current += negated ? 2 : 1;
      case_kind = negated ? Kind::NotCaseSpecific : Kind::CaseSpecific;
    }
  }
  OptExpr fallback;
  if (match_token(T::Default)) {
    TESSORAN_TRY(fallback, parse_primary());
    if (!match_text_seq({"ON", "CONVERSION", "ERROR"}))
      return std::unexpected(SqlError::parse("Expected ON CONVERSION ERROR"));
  }
  OptExpr format;
  if (match_token(T::Format) || match_token(T::Comma)) {
    TESSORAN_TRY(format, parse_expression());
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  Expression cast =
      Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(operand),
                                             .to = std::move(type),
                                             .trailing_comments = previous_trailing_comments(),
                                             .format = std::move(format),
                                             .default_ = std::move(fallback),
                                             .character_set = std::move(character_set)});
  if (uppercase) cast = upper_case(std::move(cast));
  return case_kind ? case_specific(*case_kind, std::move(cast)) : std::move(cast);
}

namespace {

// TRY_CAST and SAFE_CAST share one grammar: no DEFAULT clause, FORMAT only as a keyword.
Result<Expression> parse_checked_cast(Parser& p, TokenType opening, Kind kind) {
  TESSORAN_TRY_VOID(p.expect(opening));
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  TESSORAN_TRY(Expression operand, p.parse_or());
  TESSORAN_TRY_VOID(p.expect(T::As));
  TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
  OptExpr format;
  if (p.match_token(T::Format)) {
    TESSORAN_TRY(format, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  Expression cast =
      Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(operand),
                                             .to = std::move(type),
                                             .trailing_comments = p.previous_trailing_comments(),
                                             .format = std::move(format)});
  cast.retag(kind);
  return cast;
}

}  // namespace

Result<Expression> Parser::parse_try_cast() {
  return parse_checked_cast(*this, T::TryCast, Kind::TryCast);
}

Result<Expression> Parser::parse_safe_cast() {
  return parse_checked_cast(*this, T::SafeCast, Kind::SafeCast);
}

OptExpr Parser::parse_typed_literal() {
  // Tried before every operand with a string one or two tokens on (`a = 'x'` too): the cheap
  // token tests come before the word is upper-cased.
  const bool one_word = check_next(T::String);
  if (one_word ? !(check(T::Identifier) || check(T::Var) || check_keyword())
               : !is_two_word_type(*this, peek().text))
    return OptExpr();
  const UpperText upper(peek().text);
  const std::string_view word = upper.view();
  if (one_word && !is_typed_literal_word(*this, word)) return OptExpr();
  std::size_t start = current;
  // The PostgreSQL-family names read as in a cast, so `bool 't'` and `CAST('t' AS bool)` agree.
  const bool cast_type =
      !one_word || std::find(std::begin(kTypedLiteralWords), std::end(kTypedLiteralWords), word) ==
                       std::end(kTypedLiteralWords);
  if (!cast_type) advance();
  auto type = cast_type ? parse_cast_type() : parse_nested_type(word);
  if (!type || !check(T::String)) {
    current = start;
    return OptExpr();
  }
  Expression text = build::string_literal(advance().text);
  // A JSON literal parses its text; JSONB is a type of its own, with its own operators, so its
  // literal stays a cast that each target writes by its type rules.
  if (word == "JSON")
    return Expression::make<Kind::ParseJson>(ast::UnaryFunc{.this_ = std::move(text)});
  if (word == "JSONB") *type = ast::DataType{ast::DataType::JsonB{}};
  return Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(text), .to = std::move(*type)});
}

}  // namespace tessoran
