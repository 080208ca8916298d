// The suffix chain of a table factor: change tracking, time travel, FOR SYSTEM_TIME, versions,
// partitions, sampling, table and index hints, PIVOT / UNPIVOT / MATCH_RECOGNIZE, the alias and
// the clauses allowed after the alias. Each step is tried once, in this order.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "ast/clauses.h"
#include "ast/coldef.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/query_table.h"
#include "parser/text_case.h"
#include "parser/token_set.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Used by check_column_def_start to tell `AS t(a INT)` from `AS t(a, b)`. A type keyword with a
// token of its own has to be listed here; otherwise its column list is read as plain names and
// fails at the type. Types that arrive as Identifier or Var tokens are covered by that function.
constexpr TokenSet kDataTypeTokens{TT::Bit,
                                   TT::Boolean,
                                   TT::TinyInt,
                                   TT::UTinyInt,
                                   TT::SmallInt,
                                   TT::USmallInt,
                                   TT::MediumInt,
                                   TT::UMediumInt,
                                   TT::Int,
                                   TT::UInt,
                                   TT::BigInt,
                                   TT::UBigInt,
                                   TT::BigNum,
                                   TT::Int128,
                                   TT::UInt128,
                                   TT::Int256,
                                   TT::UInt256,
                                   TT::Float,
                                   TT::Double,
                                   TT::UDouble,
                                   TT::Decimal,
                                   TT::Decimal32,
                                   TT::Decimal64,
                                   TT::Decimal128,
                                   TT::Decimal256,
                                   TT::DecFloat,
                                   TT::UDecimal,
                                   TT::BigDecimal,
                                   TT::Char,
                                   TT::NChar,
                                   TT::VarChar,
                                   TT::NVarChar,
                                   TT::BpChar,
                                   TT::Text,
                                   TT::MediumText,
                                   TT::LongText,
                                   TT::Blob,
                                   TT::MediumBlob,
                                   TT::LongBlob,
                                   TT::TinyBlob,
                                   TT::TinyText,
                                   TT::Name,
                                   TT::Binary,
                                   TT::VarBinary,
                                   TT::Json,
                                   TT::JsonB,
                                   TT::Time,
                                   TT::TimeTz,
                                   TT::TimeNs,
                                   TT::Timestamp,
                                   TT::TimestampTz,
                                   TT::TimestampLtz,
                                   TT::TimestampNtz,
                                   TT::TimestampS,
                                   TT::TimestampMs,
                                   TT::TimestampNs,
                                   TT::DateTime,
                                   TT::DateTime2,
                                   TT::DateTime64,
                                   TT::SmallDateTime,
                                   TT::Date,
                                   TT::Date32,
                                   TT::Int4Range,
                                   TT::Int4MultiRange,
                                   TT::Int8Range,
                                   TT::Int8MultiRange,
                                   TT::NumRange,
                                   TT::NumMultiRange,
                                   TT::TsRange,
                                   TT::TsMultiRange,
                                   TT::TsTzRange,
                                   TT::TsTzMultiRange,
                                   TT::DateRange,
                                   TT::DateMultiRange,
                                   TT::Uuid,
                                   TT::Geography,
                                   TT::GeographyPoint,
                                   TT::Nullable,
                                   TT::Geometry,
                                   TT::Point,
                                   TT::Ring,
                                   TT::LineString,
                                   TT::MultiLineString,
                                   TT::Polygon,
                                   TT::MultiPolygon,
                                   TT::HllSketch,
                                   TT::HStore,
                                   TT::Super,
                                   TT::Serial,
                                   TT::SmallSerial,
                                   TT::BigSerial,
                                   TT::Xml,
                                   TT::Year,
                                   TT::UserDefined,
                                   TT::Money,
                                   TT::SmallMoney,
                                   TT::RowVersion,
                                   TT::Image,
                                   TT::Variant,
                                   TT::Object,
                                   TT::Inet,
                                   TT::IpAddress,
                                   TT::IpPrefix,
                                   TT::Ipv4,
                                   TT::Ipv6,
                                   TT::Enum,
                                   TT::Enum8,
                                   TT::Enum16,
                                   TT::FixedString,
                                   TT::LowCardinality,
                                   TT::Nested,
                                   TT::AggregateFunction,
                                   TT::SimpleAggregateFunction,
                                   TT::TDigest,
                                   TT::Unknown,
                                   TT::Vector,
                                   TT::Dynamic,
                                   TT::Void,
                                   TT::Array,
                                   TT::File,
                                   TT::Interval,
                                   TT::List,
                                   TT::Map,
                                   TT::Null,
                                   TT::ObjectIdentifier,
                                   TT::PseudoType,
                                   TT::Range,
                                   TT::Struct};

// Tokens that end the operand of FOR SYSTEM_TIME AS OF and the second BETWEEN operand.
constexpr TokenSet kSystemTimeStops{
    TT::RParen, TT::Comma, TT::Semicolon, TT::Cross, TT::Except,  TT::Full,
    TT::Having, TT::Inner, TT::Intersect, TT::Join,  TT::Left,    TT::Limit,
    TT::Outer,  TT::Pivot, TT::Right,     TT::Union, TT::Unpivot, TT::Where,
    TT::With,   TT::As,    TT::Group,     TT::Order};

// The tokens up to a stop outside parentheses: AS OF TIMESTAMP_SUB(CURRENT_TIMESTAMP(), …).
std::string tokens_until(Parser& p, const TokenSet& stops) {
  // The operand is kept as source text and not parsed. In `TIMESTAMP_SUB(a, b) WHERE` the comma is
  // at depth 1 and does not count as a stop, while WHERE at depth 0 does.
  std::size_t start = p.current;
  for (int depth = 0; !p.at_end(); p.advance()) {
    // The test comes before the counting and before the advance, so the stop token is left for the
    // caller. Both stop sets used here contain ")", so an enclosing parenthesis ends the text
    // before the depth could fall below zero.
    if (depth == 0 && stops.contains(p.peek().token_type)) break;
    if (p.check(TT::LParen)) ++depth;
    if (p.check(TT::RParen)) --depth;
  }
  return p.spaced_text_of_tokens(start, p.current);
}

std::string tokens_until_kind(Parser& p, TT stop) {
  // Takes the text up to the first `stop` token and leaves that token for the caller to match. It
  // keeps no depth, unlike tokens_until.
  std::size_t start = p.current;
  while (!p.at_end() && !p.check(stop)) p.advance();
  return p.spaced_text_of_tokens(start, p.current);
}

// FOR SYSTEM_TIME ..., with FOR and SYSTEM_TIME consumed.
Result<std::string> parse_system_time(Parser& p) {
  // The result is a string with the leading words in upper case and the operands as they were
  // written. Each branch consumes its operands but not the token behind them, so an alias or WHERE
  // can still be read by the suffix chain.
  if (p.match_token(TT::As)) {
    if (!p.match_text("OF")) return std::string("FOR SYSTEM_TIME AS");
    return fmt::format("FOR SYSTEM_TIME AS OF {}", tokens_until(p, kSystemTimeStops));
  }
  if (p.match_token(TT::Between)) {
    // The lower operand ends at the first AND and the upper one at a stop token. `BETWEEN a AND b
    // AS x` therefore gives "FOR SYSTEM_TIME BETWEEN a AND b" and leaves AS for parse_alias.
    std::string low = tokens_until_kind(p, TT::And);
    p.match_token(TT::And);
    return fmt::format("FOR SYSTEM_TIME BETWEEN {} AND {}", low, tokens_until(p, kSystemTimeStops));
  }
  if (p.match_token(TT::From)) {
    std::string low = tokens_until_kind(p, TT::To);
    p.match_token(TT::To);
    static constexpr TokenSet kFromToStops{TT::RParen, TT::Comma, TT::Semicolon, TT::Where, TT::As};
    return fmt::format("FOR SYSTEM_TIME FROM {} TO {}", low, tokens_until(p, kFromToStops));
  }
  if (p.match_identifier("CONTAINED")) {
    TESSORAN_TRY_VOID(p.expect(TT::In));
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    std::size_t start = p.current;
    for (int depth = 0; !p.at_end(); p.advance()) {
      if (p.check(TT::LParen)) ++depth;
      // With `f(x), y)` the depth rises to 1 at the inner "(", and the first ")" finds 1 and
      // lowers it to 0. The last ")" finds 0 and breaks before the loop can advance, so the expect
      // below still sees it.
      if (p.check(TT::RParen) && depth-- == 0) break;
    }
    std::string inner = p.spaced_text_of_tokens(start, p.current);
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return fmt::format("FOR SYSTEM_TIME CONTAINED IN ({})", inner);
  }
  if (p.match_token(TT::All)) return std::string("FOR SYSTEM_TIME ALL");
  return std::string("FOR SYSTEM_TIME");
}

bool is_version_word(const Token& t) {
  return upper_equals(t.text, "VERSION") || upper_equals(t.text, "TIMESTAMP");
}

// The value after [FOR] VERSION|TIMESTAMP AS OF, with the words consumed.
std::optional<ast::Version> read_version_value(Parser& p, std::string word) {
  // An absent value gives nullopt, which tells parse_version to go back. The word, VERSION for
  // instance, goes into `this_`, and `kind` is "AS OF" for all three spellings.
  OptExpr value = p.parse_bitwise();
  if (!value) return std::nullopt;
  return ast::Version{
      .this_ = Expression::make<Kind::Identifier>(ast::Identifier{.name = std::move(word)}),
      .kind = "AS OF",
      .expression = std::move(value)};
}

// Accepts `FOR VERSION AS OF 3`, Oracle's `AS OF SCN 3` and `VERSION AS OF 3`. Every attempt saves
// its position and restores it on failure, because the same words can also be an alias or start
// another clause.
std::optional<ast::Version> parse_version(Parser& p) {
  if (p.check(TT::For) && p.peek_at(1) && is_version_word(*p.peek_at(1))) {
    std::size_t start = p.current;
    p.advance();
    std::string word = upper_text(p.advance().text);
    if (p.match_token(TT::As) && p.match_text("OF")) {
      if (auto version = read_version_value(p, std::move(word))) return version;
    }
    // A failure here returns at once. The current token is FOR, which cannot begin either of the
    // two spellings tried below.
    p.current = start;
    return std::nullopt;
  }
  // Oracle's flashback query: t AS OF TIMESTAMP|SCN|SNAPSHOT expr.
  if (p.is_dialect(DialectType::Oracle) && p.check(TT::As) && p.peek_at(2) &&
      upper_equals(p.peek_at(1)->text, "OF") &&
      (upper_equals(p.peek_at(2)->text, "TIMESTAMP") || upper_equals(p.peek_at(2)->text, "SCN") ||
       upper_equals(p.peek_at(2)->text, "SNAPSHOT"))) {
    std::size_t start = p.current;
    // Skips AS and OF, both checked above. The third word has to be looked at as well, because AS
    // followed by OF alone could still be an alias with that name.
    p.current += 2;
    std::string word = upper_text(p.advance().text);
    if (auto version = read_version_value(p, std::move(word))) return version;
    p.current = start;
  }
  // VERSION and TIMESTAMP are also possible aliases. Only when AS OF follows are they read as a
  // version; otherwise the word is left for parse_alias.
  if (!p.at_end() && is_version_word(p.peek()) && p.check_next(TT::As) && p.peek_at(2) &&
      upper_equals(p.peek_at(2)->text, "OF")) {
    std::size_t start = p.current;
    std::string word = upper_text(p.advance().text);
    p.current += 2;
    if (auto version = read_version_value(p, std::move(word))) return version;
    p.current = start;
  }
  return std::nullopt;
}

bool at_index_hint(const Parser& p) {
  if (p.at_end()) return false;
  // USE and FORCE can be ordinary names, so one word is not enough: the next must be KEY or INDEX
  // before a hint is assumed. Nothing is consumed here.
  bool word = p.check_text("USE") || p.check(TT::Ignore) || p.check_text("FORCE");
  const Token* next = p.peek_at(1);
  return word && next != nullptr &&
         (upper_equals(next->text, "KEY") || upper_equals(next->text, "INDEX"));
}

Expression hint_identifier(std::string text) {
  return Expression::make<Kind::Identifier>(ast::Identifier{.name = std::move(text)});
}

// SQLite's INDEXED BY name[.name]: an index hint whose `this` is the words and whose one
// expression names the index.
Result<OptExpr> parse_indexed_by(Parser& p) {
  if (!p.match_identifier("INDEXED")) return OptExpr{};
  // INDEXED has been consumed by now, so a missing BY is an error and the position is not
  // restored.
  TESSORAN_TRY_VOID(p.expect(TT::By));
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
  Expression index = Expression::make<Kind::Identifier>(name);
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(ast::Identifier second, p.parse_identifier_or_keyword());
    // The dotted form uses a Column to hold the pair: in `INDEXED BY main.ix` main goes into
    // `table` and ix into `name`.
    index = Expression::make<Kind::Column>(
        ast::Column{.name = std::move(second), .table = std::move(name)});
  }
  ast::IndexTableHint hint{.this_ = hint_identifier("INDEXED BY")};
  hint.expressions.push_back(std::move(index));
  return OptExpr(Expression::make<Kind::IndexTableHint>(std::move(hint)));
}

// Wraps or stores a sample clause read after the factor.
void apply_sample(Expression& factor, ast::Sample sample) {
  // A table holds its sample in a field of its own; any other factor is wrapped in a TableSample.
  // The node in `factor` may thus be a different one afterwards, and a pointer taken into it
  // earlier has to be fetched again.
  if (auto* table = factor.try_get<Kind::Table>()) {
    table->table_sample = std::move(sample);
    return;
  }
  factor = Expression::make<Kind::TableSample>(
      ast::TableSample{.this_ = std::move(factor), .sample = std::move(sample)});
}

bool is_generate_series_function(const Parser& p, const Expression& factor) {
  // True only for a ClickHouse call of that name. parse_alias then adds the column name itself:
  // `generate_series(1, 3) AS g` is stored as if `g(generate_series)` had been written.
  if (!p.is_dialect(DialectType::ClickHouse)) return false;
  const auto* fn = factor.try_get<Kind::Function>();
  return fn != nullptr && ascii_iequals(fn->name, "generate_series");
}

// Reads the names after a "(" that is already consumed, and takes the ")". `allow_empty` lets `AS
// t()` through; an alias without AS passes false, so there an empty list is an error.
Result<std::vector<ast::Identifier>> parse_alias_columns(Parser& p, bool allow_empty) {
  std::vector<ast::Identifier> columns;
  if (!(allow_empty && p.check(TT::RParen))) {
    do {
      // Quoted names stay quoted; a string names a column as it names the table: AS 't'('k').
      if (p.check(TT::String) || p.check(TT::QuotedIdentifier)) {
        TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_string());
        columns.push_back(std::move(name));
        // In a do-while loop `continue` jumps to the condition, so the comma is still matched
        // before the next round.
        continue;
      }
      TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
      columns.push_back(ast::Identifier{.name = std::move(name)});
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return columns;
}

// Whether the token `offset` places on can follow an alias: the end, a comma, a closing
// parenthesis, or a word that begins a clause, a join or a set operation. LIMIT and OFFSET are an
// alias only before such a token; anything else begins their count, whatever expression it is.
bool follows_alias(const Parser& p, std::size_t offset) {
  const Token* t = p.peek_at(offset);
  if (t == nullptr) return true;
  switch (t->token_type) {
    case TT::Left:
    case TT::Right: return !p.check_at(offset + 1, TT::LParen);  // LEFT(s, 1) is a call
    case TT::Eof:
    case TT::Comma:
    case TT::Semicolon:
    case TT::RParen:
    case TT::From:
    case TT::Where:
    case TT::Group:
    case TT::GroupBy:
    case TT::Having:
    case TT::Window:
    case TT::Qualify:
    case TT::Order:
    case TT::OrderBy:
    case TT::Sort:
    case TT::SortBy:
    case TT::Cluster:
    case TT::ClusterBy:
    case TT::Distribute:
    case TT::DistributeBy:
    case TT::Limit:
    case TT::Offset:
    case TT::Union:
    case TT::Except:
    case TT::Intersect:
    case TT::TableSample:
    case TT::Pivot:
    case TT::Unpivot:
    case TT::On:
    case TT::Using:
    case TT::Join:
    case TT::Full:
    case TT::Inner:
    case TT::Outer:
    case TT::Cross:
    case TT::Natural:
    case TT::Anti:
    case TT::Semi:
    case TT::Lateral:
    case TT::Into:
    case TT::For: return true;
    // Numbers, names and operators end here, so the LIMIT of `FROM t LIMIT 10` keeps its meaning
    // as a row count.
    default: return false;
  }
}

// Decides without consuming anything whether the current token is an alias written without AS. A
// true result makes parse_alias take the token whatever it is, so every word that opens a clause
// must be turned away here.
bool at_implicit_alias(const Parser& p) {
  if (p.at_end()) return false;
  // A quoted name directly after the factor is its alias: FROM t "x".
  if (p.check(TT::QuotedIdentifier)) return true;
  if (p.check(TT::Var)) {
    // The words tested here and below arrive as plain Var tokens but can also open a clause or a
    // join. Where a second token settles it, only the pair is refused: `FROM t option` has an
    // alias, `FROM t OPTION (` has none.
    if (p.check_identifier_text("MATCH_CONDITION") || starts_model_clause(p)) return false;
    if (p.is_dialect(DialectType::ClickHouse) && starts_clickhouse_join_prefix(p)) return false;
    if (starts_directed_join(p)) return false;
    if (p.check_identifier_text("OPTION") && p.check_next(TT::LParen)) return false;
    if (p.check_identifier_text("LOCK") && p.check_next(TT::In)) return false;
    return true;
  }
  if (check_implicit_alias_keyword(p) || p.check_soft_alias_word()) return true;
  // Both pivot words are valid aliases unless what follows makes them a clause. parse_pivots uses
  // the same tests, so a token is claimed by one of the two readers and not by both.
  if (p.check(TT::Unpivot)) return !check_unpivot_clause_start(p);
  if (p.check(TT::Pivot)) return !p.check_next(TT::LParen);
  // `WINDOW w AS (...)` is the clause, recognised by the name behind the word. With anything else
  // behind it, WINDOW is the alias.
  if (p.check(TT::Window)) return !check_any_at(p, 1, {TT::Identifier, TT::Var});
  return false;
}

void apply_alias(Expression& factor, ast::Identifier alias, std::vector<ast::Identifier> columns,
                 bool explicit_as) {
  // Node kinds with an alias field store the name directly, and the rest are wrapped in an Alias.
  // Column names are kept by Table, Subquery and the wrapper; the mark for a written AS is kept by
  // Table and MatchRecognize.
  switch (factor.kind()) {
    case Kind::Table: {
      auto& t = factor.get<Kind::Table>();
      t.alias = std::move(alias);
      t.alias_explicit_as = explicit_as;
      t.column_aliases = std::move(columns);
      return;
    }
    case Kind::Subquery: {
      auto& s = factor.get<Kind::Subquery>();
      s.alias = std::move(alias);
      s.column_aliases = std::move(columns);
      return;
    }
    case Kind::Pivot: factor.get<Kind::Pivot>().alias = std::move(alias); return;
    case Kind::Unpivot: factor.get<Kind::Unpivot>().alias = std::move(alias); return;
    case Kind::JoinedTable: factor.get<Kind::JoinedTable>().alias = std::move(alias); return;
    case Kind::MatchRecognize: {
      auto& m = factor.get<Kind::MatchRecognize>();
      m.alias = std::move(alias);
      if (explicit_as) m.alias_explicit_as = true;
      return;
    }
    default:
      // An Unnest takes this path, and parse_offset_after_alias depends on it: it looks for an
      // Alias with an Unnest inside.
      factor = Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(factor),
                                                        .alias = std::move(alias),
                                                        .column_aliases = std::move(columns)});
  }
}

}  // namespace

// Reads typed columns, as in `f(x) AS t(a INT, b TEXT)`, after the "(" is consumed. The factor is
// replaced by a tuple of the old factor and a TableAlias, so later steps that look for a Table in
// it no longer find one.
Result<void> parse_column_definition_alias(Parser& p, Expression& factor, ast::Identifier alias) {
  std::vector<Expression> defs;
  while (!p.check(TT::RParen)) {
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
    TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
    defs.push_back(Expression::make<Kind::ColumnDef>(
        ast::ColumnDef{.name = std::move(name), .data_type = std::move(type)}));
    // After a comma the loop condition looks for ")" again, so a trailing comma is accepted, and
    // so is an empty list.
    if (!p.match_token(TT::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  std::vector<Expression> pair;
  pair.push_back(std::move(factor));
  pair.push_back(Expression::make<Kind::TableAlias>(ast::TableAlias{
      .this_ = Expression::make<Kind::Identifier>(std::move(alias)), .columns = std::move(defs)}));
  factor = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(pair)});
  return {};
}

namespace {

// Finding no alias is a success and leaves the factor as it was. With AS a name or a column list
// must follow; without it, at_implicit_alias has to agree before a token is taken.
Result<void> parse_alias(Parser& p, Expression& factor) {
  if (p.match_token(TT::As)) {
    if (p.match_token(TT::LParen)) {
      // A list directly after AS has no table name, so the empty identifier stands in for it in
      // the TableAlias. The untyped form below does the same in an Alias and wraps even a Table.
      if (check_column_def_start(p)) return parse_column_definition_alias(p, factor, {});
      TESSORAN_TRY(auto columns, parse_alias_columns(p, true));
      factor = Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(factor),
                                                        .alias = ast::Identifier{},
                                                        .column_aliases = std::move(columns)});
      return {};
    }
    TESSORAN_TRY(ast::Identifier alias, p.parse_identifier_or_string());
    std::vector<ast::Identifier> columns;
    if (p.match_token(TT::LParen)) {
      // The "(" is already consumed, so the test sees the first column: `t(a INT)` goes to the
      // typed reader and `t(a, b)` to the list of names.
      if (check_column_def_start(p))
        return parse_column_definition_alias(p, factor, std::move(alias));
      TESSORAN_TRY(columns, parse_alias_columns(p, true));
    } else if (is_generate_series_function(p, factor)) {
      columns.push_back(ast::Identifier{.name = "generate_series"});
    }
    apply_alias(factor, std::move(alias), std::move(columns), true);
    return {};
  }
  if (!at_implicit_alias(p)) return {};
  // Both facts are read from the current token, so they have to be taken before advance() moves
  // on.
  bool keyword = is_keyword(p.peek().token_type);
  bool quoted = p.check(TT::QuotedIdentifier);
  ast::Identifier alias{.name = p.advance().text, .quoted = quoted};
  std::vector<ast::Identifier> columns;
  if (p.match_token(TT::LParen)) {
    // Without AS only a list of names is read: typed columns are not looked for, and the list may
    // not be empty.
    TESSORAN_TRY(columns, parse_alias_columns(p, false));
  } else if (is_generate_series_function(p, factor)) {
    columns.push_back(ast::Identifier{.name = "generate_series"});
  }
  // An alias spelled with a keyword is recorded as if AS had been written, so `FROM t format` sets
  // the explicit mark on the table although the source has none.
  apply_alias(factor, std::move(alias), std::move(columns), keyword);
  return {};
}

// The offset that follows the element's name: UNNEST(a) AS x WITH OFFSET [[AS] o]. Without a
// name the column is called offset, as when nothing is named at all.
Result<void> parse_offset_after_alias(Parser& p, Expression& factor) {
  // Acts only in BigQuery, on an unnest with an alias, no column list and no WITH OFFSET read
  // before. Any other factor is left alone, and so are the tokens.
  auto* named = factor.try_get<Kind::Alias>();
  if (named == nullptr || !named->column_aliases.empty() || !named->this_.is(Kind::Unnest) ||
      named->this_.get<Kind::Unnest>().with_ordinality || !p.is_dialect(DialectType::BigQuery) ||
      !p.check_text_seq({"WITH", "OFFSET"})) {
    return {};
  }
  p.current += 2;
  // The unnest holds both names, so that they are written in this order.
  ast::Identifier element = std::move(named->alias);
  // `named` points into `factor`, so its parts are moved into locals before `factor` is
  // overwritten. Assigning straight from named->this_ would read from a node that is being
  // replaced. After the assignment `named` is dangling, and the Unnest has to be looked up again.
  Expression inner = std::move(named->this_);
  factor = std::move(inner);
  auto* unnest = &factor.get<Kind::Unnest>();
  unnest->alias = std::move(element);
  unnest->with_ordinality = true;
  p.match_token(TT::As);
  if (p.check(TT::Identifier) || p.check(TT::Var) || p.check(TT::QuotedIdentifier)) {
    TESSORAN_TRY(unnest->offset_alias, p.parse_identifier_or_string());
  } else {
    // `UNNEST(a) AS x WITH OFFSET` followed by no name gives the element x and the column offset.
    unnest->offset_alias = ast::Identifier{.name = "offset"};
  }
  return {};
}

// Reads at most one PIVOT or UNPIVOT. The factor is moved into the clause reader and replaced by
// its result. If that fails the factor has already been given away, so callers must return the
// error and not use it.
Result<void> parse_pivots(Parser& p, Expression& factor) {
  if (p.check(TT::Unpivot) && check_unpivot_clause_start(p)) {
    p.advance();
    TESSORAN_TRY(factor, parse_unpivot_clause(p, std::move(factor)));
  } else if (p.check(TT::Pivot) && p.check_next(TT::LParen)) {
    p.advance();
    TESSORAN_TRY(factor, parse_pivot_clause(p, std::move(factor)));
  }
  return {};
}

// AT index: `t AT name`, the table turned into a column reference.
Expression at_index_subject(Expression factor) {
  // `db.t AS x AT i` needs an expression in front of AT, so the table becomes a Column named
  // "db.t" inside an Alias x. A factor that is not a table is returned unchanged.
  auto* table = factor.try_get<Kind::Table>();
  if (table == nullptr) return factor;
  std::string name;
  for (const auto* part : {table->catalog ? &*table->catalog : nullptr,
                           table->schema ? &*table->schema : nullptr, &table->name}) {
    // The list runs from catalog to name, with null for the parts that are absent. Skipping those
    // avoids empty parts: a table with only a schema gives "s.t", not ".s.t".
    if (part == nullptr) continue;
    if (!name.empty()) name += '.';
    name += part->name;
  }
  Expression column =
      Expression::make<Kind::Column>(ast::Column{.name = ast::Identifier{.name = std::move(name)}});
  if (!table->alias) return column;
  return Expression::make<Kind::Alias>(
      ast::Alias{.this_ = std::move(column), .alias = std::move(*table->alias)});
}

void rewrite_information_schema(ast::TableRef& t) {
  // Here the whole dotted path is already one identifier. It only gets itself as an alias, and the
  // return keeps the second case from being tried.
  if (!t.schema && !t.catalog && !t.alias &&
      upper_text(t.name.name).starts_with("INFORMATION_SCHEMA.")) {
    t.alias = t.name;
    t.alias_explicit_as = true;
    return;
  }
  if (t.schema && ascii_iequals(t.schema->name, "INFORMATION_SCHEMA")) {
    // `proj.INFORMATION_SCHEMA.TABLES` becomes the quoted name "INFORMATION_SCHEMA.TABLES" in the
    // schema proj, with the alias TABLES. The old name is copied first because the new name and
    // the alias both need it.
    std::string old_name = t.name.name;
    t.name =
        ast::Identifier{.name = fmt::format("{}.{}", t.schema->name, old_name), .quoted = true};
    // An alias from the query is kept. The default one lets columns still be qualified by the
    // short name after the table name has changed.
    if (!t.alias) {
      t.alias = ast::Identifier{.name = std::move(old_name)};
      t.alias_explicit_as = true;
    }
    t.schema = std::move(t.catalog);
    // Moving out of an optional leaves it engaged, so without the reset the table would still
    // appear to have a catalog.
    t.catalog.reset();
  }
}

}  // namespace

bool check_implicit_alias_keyword(const Parser& p) {
  if (p.at_end()) return false;
  switch (p.peek().token_type) {
    case TT::Enum:
    case TT::Add:
    case TT::Collate:
    case TT::Copy:
    case TT::Get:
    case TT::Put:
    case TT::Rename:
    case TT::Show:
    case TT::Sample: return true;
    // FORMAT opens the output format clause in ClickHouse, so there it is not taken as an alias.
    case TT::Format: return !p.is_dialect(DialectType::ClickHouse);
    case TT::Limit:
    case TT::Offset:
      // In Hive and Spark these words may be names. The token behind decides: `FROM t limit WHERE`
      // has an alias, `FROM t LIMIT 10` a count.
      return p.is_dialect_any({DialectType::Hive, DialectType::Spark}) && follows_alias(p, 1);
    default: return false;
  }
}

bool check_unpivot_clause_start(const Parser& p) {
  if (!p.check(TT::Unpivot)) return false;
  const Token* next = p.peek_at(1);
  // INCLUDE and EXCLUDE begin the NULLS option that may stand before the parenthesis. With
  // anything else behind it UNPIVOT is an ordinary word and can be an alias.
  return next != nullptr &&
         (next->token_type == TT::LParen || upper_equals(next->text, "INCLUDE") ||
          upper_equals(next->text, "EXCLUDE"));
}

bool check_column_def_start(const Parser& p) {
  if (!p.is_identifier_token()) return false;
  const Token* next = p.peek_at(1);
  if (next == nullptr || next->token_type == TT::RParen || next->token_type == TT::Comma)
    return false;
  // Two words in a row, the second a possible type, mean a typed list: `(a INT` does, while `(a,`
  // and `(a)` do not. Only the first column is looked at, so parse_column_definition_alias demands
  // a type for every column after it.
  return kDataTypeTokens.contains(next->token_type) || next->token_type == TT::Identifier ||
         next->token_type == TT::Var;
}

Result<OptExpr> parse_table_hints(Parser& p) {
  // WITH is consumed before the parenthesis is looked for, so the callers in the suffix chain test
  // for `WITH (` first.
  if (p.match_text_seq({"WITH"})) {
    if (p.check(TT::LParen)) {
      p.advance();
      std::vector<Expression> hints;
      for (;;) {
        OptExpr hint;
        if (p.check_word() && p.check_next(TT::Eq)) {
          // INDEX = ix: a hint with a value.
          Expression name = Expression::make<Kind::Var>(ast::Var{.this_ = p.advance().text});
          p.advance();
          TESSORAN_TRY(Expression value, p.parse_primary());
          hint = build::binary(Kind::Eq, std::move(name), std::move(value));
        } else {
          // Hints are tried from the most specific form to the least: a value with "=", then a
          // call with arguments, then a bare word such as NOLOCK.
          TESSORAN_TRY(hint, p.parse_function_or_odbc_fn());
        }
        if (!hint) hint = p.parse_var_or_placeholder();
        if (!hint) break;
        hints.push_back(hint.take());
        if (!p.match_token(TT::Comma)) break;
      }
      p.match_token(TT::RParen);
      if (hints.empty()) return OptExpr{};
      // All the hints of one WITH go into a single WithTableHint inside a tuple. The index hints
      // below give a tuple as well, so callers can move its expressions into the table without
      // knowing which form was read.
      std::vector<Expression> tuple;
      tuple.push_back(Expression::make<Kind::WithTableHint>(
          ast::WithTableHint{.expressions = std::move(hints)}));
      return OptExpr(Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(tuple)}));
    }
  }
  std::vector<Expression> hints;
  // Several index hints may follow each other, as in `USE INDEX (a) IGNORE INDEX (b)`, and each
  // gets a node of its own.
  while (!p.at_end() && (p.check_text("USE") || p.check_text("IGNORE") || p.check_text("FORCE"))) {
    ast::IndexTableHint hint{.this_ = hint_identifier(upper_text(p.advance().text))};
    // INDEX and KEY are both accepted, and which of them was written is not stored: `FORCE KEY
    // (a)` and `FORCE INDEX (a)` give the same node.
    if (!p.match_text("INDEX")) p.match_text("KEY");
    if (p.match_text("FOR") && !p.at_end()) {
      std::string target = upper_text(p.advance().text);
      // ORDER and GROUP take their BY along, so the target is "ORDER BY" or "GROUP BY"; other
      // words, such as JOIN, are kept alone.
      if ((target == "ORDER" || target == "GROUP") && p.match_token(TT::By)) target += " BY";
      hint.target = hint_identifier(std::move(target));
    }
    if (p.match_token(TT::LParen)) {
      for (;;) {
        OptExpr name = p.parse_identifier_like();
        // An index named by a keyword: USE INDEX (PRIMARY).
        if (!name && p.check_word()) name = build::identifier_expr(p.advance().text);
        if (!name) break;
        hint.expressions.push_back(name.take());
        if (!p.match_token(TT::Comma)) break;
      }
      // An empty list such as `USE INDEX ()` still produces a hint, with no expressions in it.
      p.match_token(TT::RParen);
    }
    hints.push_back(Expression::make<Kind::IndexTableHint>(std::move(hint)));
  }
  if (hints.empty()) return OptExpr{};
  return OptExpr(Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(hints)}));
}

OptExpr parse_historical_data(Parser& p) {
  // AT, BEFORE and END can be names too, so the clause counts only once `AT (TIMESTAMP => value`
  // has been read. A mismatch before that returns to `start`, and the word is free for another
  // reader.
  std::size_t start = p.current;
  if (p.at_end() || !p.match_texts({"AT", "BEFORE", "END"})) return {};
  // previous() is the word just matched. It has to be saved now, since the next successful match
  // replaces it.
  std::string point = upper_text(p.previous().text);
  if (!p.match_token(TT::LParen) ||
      !p.match_texts({"OFFSET", "STATEMENT", "STREAM", "TIMESTAMP", "VERSION"})) {
    p.current = start;
    return {};
  }
  std::string kind = upper_text(p.previous().text);
  if (!p.match_token(TT::FArrow)) {
    p.current = start;
    return {};
  }
  auto value = p.parse_bitwise_or();
  if (!value) {
    p.current = start;
    return {};
  }
  p.match_token(TT::RParen);
  return Expression::make<Kind::HistoricalData>(
      ast::HistoricalData{.this_ = hint_identifier(std::move(point)),
                          .kind = std::move(kind),
                          .expression = std::move(*value)});
}

namespace {

// True at a token where the statement or clause goes on at once after a factor (WHERE, a join, a
// comma, a closing parenthesis, the end): no suffix and no alias starts there.
bool at_factor_end(const Parser& p) {
  // A shortcut for the commonest endings. A token missing from this set only takes the longer
  // route, because every later reader tests its own start. A token added here that can begin a
  // suffix or an alias would have it skipped.
  static constexpr TokenSet kFactorEnds{TT::Where, TT::Semicolon, TT::RParen, TT::Comma,
                                        TT::Join,  TT::On,        TT::Inner,  TT::Left};
  return p.at_end() || kFactorEnds.contains(p.peek().token_type);
}

// The marks a factor takes from where it stands: ONLY, and BigQuery's INFORMATION_SCHEMA names.
Expression finish_factor(const Parser& p, Expression factor, bool only) {
  if (auto* table = factor.try_get<Kind::Table>()) {
    // ONLY is marked on a table and on no other kind of factor.
    if (only) table->only = true;
    // This has to run after the alias is read. The rewrite adds an alias where none is set, and
    // doing it earlier would change where the alias of the query ends up.
    if (p.is_dialect(DialectType::BigQuery)) rewrite_information_schema(*table);
  }
  return factor;
}

}  // namespace

namespace {

// Words that begin a clause between a factor and its alias (CHANGES, AT, a version's VERSION or
// TIMESTAMP, the index hints' USE and FORCE, INDEXED). A word with a non-ASCII byte may still
// upper-case to one of them, so it is left to the clause readers.
bool may_be_suffix_word(std::string_view text) {
  // A clause that parse_suffixes_before_alias or parse_suffixes_after_alias recognises by its text
  // needs its word in this list. Without it the filters answer false and the clause is not tried.
  static constexpr std::string_view kWords[] = {"CHANGES", "AT",    "VERSION", "TIMESTAMP",
                                                "USE",     "FORCE", "INDEXED"};
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  for (std::string_view w : kWords)
    if (text.size() == w.size() && ascii_iequals(text, w)) return true;
  return false;
}

// False where no clause read before a factor's alias begins: at the alias itself, most often.
bool may_start_suffix_before_alias(const Parser& p) {
  // The counterpart of the word list for clauses recognised by token type. An entry too many costs
  // one pass through readers that find nothing; a missing one hides its clause.
  static constexpr TokenSet kStarts{TT::Before, TT::For,     TT::Partition,     TT::TableSample,
                                    TT::Sample, TT::With,    TT::Ignore,        TT::Not,
                                    TT::Pivot,  TT::Unpivot, TT::MatchRecognize};
  // No test for the end of input is needed here: parse_table_factor_suffixes has already returned
  // in that case.
  const Token& t = p.peek();
  if (kStarts.contains(t.token_type)) return true;
  // Oracle's flashback query: AS OF.
  if (t.token_type == TT::As) return p.is_dialect(DialectType::Oracle);
  return may_be_suffix_word(t.text);
}

// False where no clause read after a factor's alias begins: at WHERE, a join or GROUP BY, most
// often.
bool may_start_suffix_after_alias(const Parser& p) {
  static constexpr TokenSet kStarts{TT::With,    TT::Final,       TT::Pivot,
                                    TT::Unpivot, TT::TableSample, TT::Sample};
  // The alias may have been the last token, so the end is tested again before peek() is used.
  if (at_factor_end(p)) return false;
  const Token& t = p.peek();
  return kStarts.contains(t.token_type) || may_be_suffix_word(t.text);
}

// Time travel, partitions, a sample, table hints and PIVOT / UNPIVOT / MATCH_RECOGNIZE before the
// alias.
[[gnu::noinline]] Result<void> parse_suffixes_before_alias(Parser& p, Expression& factor) {
  // `table` is null for a subquery, a function and the like. Most clauses below are still read
  // then, so that their tokens are consumed, and the result is dropped. The pointer holds only as
  // long as `factor` keeps the same node.
  ast::TableRef* table = factor.try_get<Kind::Table>();
  if (p.check_text("CHANGES")) {
    TESSORAN_TRY(OptExpr changes, parse_changes(p));
    if (table && changes) table->changes = std::move(*changes).take<ast::Changes>();
  }
  if (p.check(TT::Before) || p.check_text("AT")) {
    OptExpr when = parse_historical_data(p);
    if (table && when) table->when = std::move(*when).take<ast::HistoricalData>();
  }
  // FOR opens both this clause and a version. SYSTEM_TIME is looked for first, and any other FOR
  // is left to parse_version.
  if (p.check(TT::For) && p.peek_at(1) && ascii_iequals(p.peek_at(1)->text, "SYSTEM_TIME")) {
    p.current += 2;
    TESSORAN_TRY(std::string text, parse_system_time(p));
    if (table) table->system_time = std::move(text);
  }
  // The call stands outside the test for a table, so the version is consumed for every kind of
  // factor and stored only where there is a table.
  if (auto version = parse_version(p); version && table) table->version = std::move(*version);
  if (p.match_token(TT::Partition)) {
    if (p.match_token(TT::LParen)) {
      std::vector<ast::Identifier> partitions;
      do {
        TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
        partitions.push_back(std::move(name));
      } while (p.match_token(TT::Comma));
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      if (table) table->partitions = std::move(partitions);
    }
  }
  if (p.check(TT::TableSample) || p.check(TT::Sample)) {
    TESSORAN_TRY(auto sample, parse_table_sample(p));
    if (sample) {
      apply_sample(factor, std::move(*sample));
      // apply_sample may have wrapped the factor in another node, so the pointer is taken again
      // before the hints use it.
      table = factor.try_get<Kind::Table>();
    }
  }
  // WITH (...) hints, then index hints; each list read replaces the one before.
  for (bool with_form : {true, false}) {
    // WITH alone is not enough, because WITH ORDINALITY and WITH OFFSET start the same way; the
    // parenthesis marks the hints. For a factor that is not a table both forms are passed over and
    // their tokens stay.
    bool present = with_form ? p.check(TT::With) && p.check_next(TT::LParen) : at_index_hint(p);
    if (!table || !present) continue;
    TESSORAN_TRY(OptExpr hints, parse_table_hints(p));
    if (hints) table->hints = std::move(hints->get<Kind::Tuple>().expressions);
  }
  TESSORAN_TRY(OptExpr indexed, parse_indexed_by(p));
  if (indexed) {
    // Unlike the lists above, which replace what was stored, INDEXED BY and NOT INDEXED are added
    // to the hints already there.
    if (table) table->hints.push_back(indexed.take());
  } else if (p.check(TT::Not) && p.check_next_identifier("INDEXED")) {
    p.current += 2;
    if (table)
      table->hints.push_back(Expression::make<Kind::IndexTableHint>(
          ast::IndexTableHint{.this_ = hint_identifier("NOT INDEXED")}));
  }
  // A pivot read here becomes the factor itself, so the alias read next names the pivot: in `t
  // PIVOT (...) AS p` p is the result, not t. `table` is no longer valid after this step, and
  // nothing below uses it.
  if (p.check(TT::Pivot) && p.check_next(TT::LParen)) {
    p.advance();
    TESSORAN_TRY(factor, parse_pivot_clause(p, std::move(factor)));
  } else if (p.check(TT::Unpivot) && check_unpivot_clause_start(p)) {
    p.advance();
    TESSORAN_TRY(factor, parse_unpivot_clause(p, std::move(factor)));
  } else if (p.check(TT::MatchRecognize) && !factor.is(Kind::Pivot) && !factor.is(Kind::Unpivot)) {
    p.advance();
    TESSORAN_TRY(factor, parse_match_recognize(p, std::move(factor)));
  }
  return {};
}

// Hints, FINAL, PIVOT, AT and a sample after the alias.
[[gnu::noinline]] Result<void> parse_suffixes_after_alias(Parser& p, Expression& factor) {
  ast::TableRef* table = factor.try_get<Kind::Table>();
  // T-SQL puts the WITH (...) hints after the alias: FROM t AS x WITH (NOLOCK).
  if (table && table->hints.empty() && p.is_dialect_any({DialectType::TSql, DialectType::Fabric}) &&
      p.check(TT::With) && p.check_next(TT::LParen)) {
    // Tried only while the table has no hints, so a list read in front of the alias is not
    // replaced by this one.
    TESSORAN_TRY(OptExpr hints, parse_table_hints(p));
    if (hints) table->hints = std::move(hints->get<Kind::Tuple>().expressions);
  }
  // The order of the tests matters. The dialect comes first so that FINAL is not consumed
  // elsewhere, and the table comes last so that ClickHouse's FINAL is consumed behind any factor.
  if (p.is_dialect(DialectType::ClickHouse) && p.match_token(TT::Final) && table)
    table->final_ = true;
  TESSORAN_TRY(OptExpr indexed_after_alias, parse_indexed_by(p));
  if (indexed_after_alias && table) table->hints.push_back(indexed_after_alias.take());
  // A PIVOT after its subject's alias, or after the sample written behind that alias, has an
  // alias of its own: (SELECT ...) s PIVOT (...) AS p.
  const auto parse_pivots_after_alias = [&p, &factor]() -> Result<void> {
    const auto pivoted = [&factor] { return factor.is(Kind::Pivot) || factor.is(Kind::Unpivot); };
    // The kind is compared before and after, so a further alias is read only when this call added
    // the pivot. A factor pivoted in front of its alias has had that alias read already and must
    // not take the next word as a second one.
    const bool pivoted_before = pivoted();
    TESSORAN_TRY_VOID(parse_pivots(p, factor));
    if (!pivoted_before && pivoted()) TESSORAN_TRY_VOID(parse_alias(p, factor));
    return {};
  };
  TESSORAN_TRY_VOID(parse_pivots_after_alias());
  // `t AS x AT i` becomes an AtIndex over the aliased column with i as the index name. The factor
  // is no longer a table from here on, so a sample that follows wraps it.
  if (p.match_identifier("AT")) {
    TESSORAN_TRY(std::string index, p.expect_identifier_or_keyword());
    factor = Expression::make<Kind::AtIndex>(
        ast::AtIndex{.this_ = at_index_subject(std::move(factor)),
                     .expression = hint_identifier(std::move(index))});
  }
  if (p.check(TT::TableSample) || p.check(TT::Sample)) {
    TESSORAN_TRY(auto sample, parse_table_sample(p));
    if (sample) {
      apply_sample(factor, std::move(*sample));
      if (auto* t = factor.try_get<Kind::Table>()) {
        // previous() is the last token of the sample. Comments attached to it are copied to the
        // table, since the sample clause itself has no place for them here.
        for (const std::string& c : p.tokens.trailing_comments(p.previous()))
          t->trailing_comments.push_back(c);
      }
      // The second attempt is for a PIVOT written behind the sample. The first one, above, stopped
      // at the sample and found nothing.
      TESSORAN_TRY_VOID(parse_pivots_after_alias());
    }
  }
  return {};
}

}  // namespace

// The factor comes in by value and is changed or replaced in place by each step. The first error
// ends the chain, and the partly built factor is dropped with it. Both ways out pass through
// finish_factor.
Result<Expression> parse_table_factor_suffixes(Parser& p, Expression factor, bool only) {
  if (at_factor_end(p)) return finish_factor(p, std::move(factor), only);
  // The two filters only save work: a false yes is harmless, because each clause inside tests its
  // own first token.
  if (may_start_suffix_before_alias(p)) TESSORAN_TRY_VOID(parse_suffixes_before_alias(p, factor));
  TESSORAN_TRY_VOID(parse_alias(p, factor));
  // Has to follow parse_alias, which creates the Alias around the unnest that this step takes
  // apart again.
  TESSORAN_TRY_VOID(parse_offset_after_alias(p, factor));
  if (may_start_suffix_after_alias(p)) TESSORAN_TRY_VOID(parse_suffixes_after_alias(p, factor));
  return finish_factor(p, std::move(factor), only);
}

namespace {

// Compares with ASCII digits directly, so the result does not depend on the locale and a negative
// char is no problem, as it would be for std::isdigit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal fraction of the rows as a percentage ("0.1" → "10", ".125" → "12.5").
std::optional<std::string> percent_of_fraction(std::string_view text) {
  // The point is moved two places in the text itself, so no rounding can occur. For ".125" whole
  // is empty and decimals is "125", which gives the integer "12", the rest "5" and the result
  // "12.5". The text must contain a point; the callers check that first.
  const std::size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  std::string decimals(text.substr(point + 1));
  // A second point, as in "1.2.3", makes the text no number at all.
  if (decimals.find('.') != std::string::npos) return std::nullopt;
  // At least two decimals are needed for the shift: "0.1" has "1", which is filled up to "10".
  if (decimals.size() < 2) decimals.append(2 - decimals.size(), '0');
  std::string integer = whole + decimals.substr(0, 2);
  std::string rest = decimals.substr(2);
  // Drops leading zeros but keeps one digit. For "0.1" the text "010" becomes "10". For "0.0" it
  // is "000", where no other digit is found, so the minimum picks position 2 and leaves "0".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  while (!rest.empty() && rest.back() == '0') rest.pop_back();
  return rest.empty() ? integer : integer + "." + rest;
}

// A whole number of at most nine digits.
std::optional<std::uint64_t> small_whole_number(const Expression& e) {
  // Nine digits keep the arithmetic in percent_of_ratio far from overflow: the largest value times
  // 100 is below 10^11. They also mean that stoull cannot throw for a value out of range.
  const auto* literal = e.try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::Number || literal->text.empty() ||
      literal->text.size() > 9 ||
      !std::all_of(literal->text.begin(), literal->text.end(), is_digit))
    return std::nullopt;
  return std::stoull(literal->text);
}

// The ratio a / b of two whole numbers as a percentage with at most six decimals (1/8 → 12.5).
std::optional<std::string> percent_of_ratio(const Expression& e) {
  const auto* div = e.try_get<Kind::Div>();
  if (!div) return std::nullopt;
  const std::optional<std::uint64_t> a = small_whole_number(div->left);
  const std::optional<std::uint64_t> b = small_whole_number(div->right);
  // A zero divisor has to be refused before the divisions below. The ratio then stays as it was
  // written.
  if (!a || !b || *b == 0) return std::nullopt;
  std::uint64_t scaled = *a * 100;
  std::string decimals;
  // Long division in whole numbers. For 1/8 scaled is 100, whole is 12 and the rest is 4; one step
  // gives 40 / 8 = 5 with nothing left, so the result is "12.5".
  std::string whole = std::to_string(scaled / *b);
  for (std::uint64_t rest = scaled % *b; rest != 0; rest = rest * 10 % *b) {
    // A ratio that does not come out even within six decimals is given up, not rounded. 1/3 is 33
    // with a rest of 1 at every step, so after six digits it returns nothing.
    if (decimals.size() == 6) return std::nullopt;
    decimals += static_cast<char>('0' + rest * 10 / *b);
  }
  return decimals.empty() ? whole : whole + "." + decimals;
}

// ClickHouse's SAMPLE k: a decimal fraction or a ratio of whole numbers is a share of the rows
// (kept as the percentage it is), a whole number a row count. Other sizes stay as read.
void mark_clickhouse_sample_unit(ast::Sample& sample) {
  // The ratio is tried first because it is a division node and not a literal. `SAMPLE 1/10`
  // becomes 10 percent. One that is refused, such as 1/3, fails the literal test below and is left
  // as it is.
  if (std::optional<std::string> percent = percent_of_ratio(sample.size)) {
    sample.size = build::number_literal(std::move(*percent));
    sample.method = ast::SampleMethod::Percent;
    sample.is_percent = true;
    sample.unit_after_size = true;
    return;
  }
  const auto* literal = sample.size.try_get<Kind::Literal>();
  // Only digits and points are allowed, so a number with an exponent such as 1e3 is left alone;
  // the text arithmetic could not handle it.
  if (!literal || literal->kind != ast::LiteralKind::Number ||
      !std::all_of(literal->text.begin(), literal->text.end(),
                   [](char c) { return c == '.' || is_digit(c); }))
    return;
  if (literal->text.find('.') == std::string::npos) {
    // `SAMPLE 10000` has no point, so the number stays and only its unit is set, to rows.
    sample.method = ast::SampleMethod::Row;
    sample.unit_after_size = true;
    return;
  }
  std::optional<std::string> percent = percent_of_fraction(literal->text);
  // Nothing has been changed up to here, so a malformed number leaves the sample exactly as it was
  // read.
  if (!percent) return;
  sample.size = build::number_literal(std::move(*percent));
  sample.method = ast::SampleMethod::Percent;
  sample.is_percent = true;
  sample.unit_after_size = true;
}

}  // namespace

// Called with SAMPLE consumed and no parenthesis behind it. The words for replacement and
// allocation may each be left out, but are looked for in this order.
Result<ast::Sample> parse_teradata_sample(Parser& p) {
  ast::Sample sample{.use_sample_keyword = true};
  sample.with_replacement = p.match_text_seq({"WITH", "REPLACEMENT"});
  sample.randomized_allocation = p.match_text_seq({"RANDOMIZED", "ALLOCATION"});
  // Whole numbers count rows, decimal fractions are shares of the rows (kept as the percentage
  // they are, so that every target reads the unit); one sample takes one kind.
  std::vector<Expression> values;
  // Empty until the first value fixes the kind. `0.25, 0.5` is accepted and stored as 25 and 50,
  // while `10, 0.5` is an error at the second value.
  std::optional<bool> fractions;
  do {
    if (!p.check(TT::Number))
      return std::unexpected(SqlError::parse("Expected a row count or a fraction after SAMPLE"));
    std::string text = p.advance().text;
    const bool fraction = text.find('.') != std::string::npos;
    // Holds the value to store in both cases: the converted percentage for a fraction, the
    // unchanged text for a row count.
    std::optional<std::string> percent =
        fraction ? percent_of_fraction(text) : std::optional<std::string>(text);
    // The digit check turns away forms such as 1e3, which count as a Number token but are neither
    // kind.
    if (!percent || (fractions && *fractions != fraction) ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || is_digit(c); }))
      return std::unexpected(
          SqlError::parse("Expected row counts or fractions of the rows after SAMPLE"));
    fractions = fraction;
    values.push_back(build::number_literal(std::move(*percent)));
  } while (p.match_token(TT::Comma));
  // The loop body runs at least once, and an error returns from inside it, so `fractions` is set
  // by now.
  sample.method = *fractions ? ast::SampleMethod::Percent : ast::SampleMethod::Row;
  sample.is_percent = *fractions;
  sample.unit_after_size = true;
  // A single size is stored bare, as the other sample readers do; only several sizes make a tuple.
  sample.size = values.size() == 1
                    ? std::move(values.front())
                    : Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(values)});
  return sample;
}

// There are three outcomes: an error, a sample, or nothing when neither keyword is present, in
// which case no token is consumed. The parenthesised form is shared by all dialects; the two
// without parentheses return early.
Result<std::optional<ast::Sample>> parse_table_sample(Parser& p) {
  ast::Sample sample;
  if (p.check(TT::Sample)) {
    p.advance();
    sample.use_sample_keyword = true;
    if (p.is_dialect(DialectType::ClickHouse) && !p.check(TT::LParen)) {
      TESSORAN_TRY(sample.size, p.parse_expression());
      mark_clickhouse_sample_unit(sample);
      // OFFSET directly behind the size belongs to the sample, as in `SAMPLE 1/10 OFFSET 1/2`, so
      // it is taken before the query can read it as its own OFFSET.
      if (p.match_token(TT::Offset)) {
        TESSORAN_TRY(sample.offset, p.parse_expression());
      }
      return sample;
    }
    if (p.is_dialect(DialectType::Teradata) && !p.check(TT::LParen))
      return parse_teradata_sample(p);
  } else if (!p.match_token(TT::TableSample)) {
    return std::nullopt;
  }
  // Starts as true and is cleared only when no method word matches, so each branch has to set just
  // the method.
  bool explicit_method = true;
  if (p.match_identifier("RESERVOIR")) {
    sample.method = ast::SampleMethod::Reservoir;
  } else if (p.match_token(TT::Row)) {
    sample.method = ast::SampleMethod::Row;
  } else if (p.match_token(TT::Bernoulli)) {
    sample.method = ast::SampleMethod::Bernoulli;
  } else if (p.match_token(TT::System)) {
    sample.method = ast::SampleMethod::System;
  } else if (p.match_token(TT::Block)) {
    sample.method = ast::SampleMethod::Block;
  } else {
    explicit_method = false;
  }
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  // Reads `BUCKET 3 OUT OF 16 ON id` into the numerator 3, the denominator 16 and the field id.
  // This branch returns by itself, so no unit and no seed is looked for.
  if (p.match_identifier("BUCKET")) {
    TESSORAN_TRY(Expression numerator, p.parse_primary());
    p.match_identifier("OUT");
    p.match_token(TT::Of);
    TESSORAN_TRY(sample.bucket_denominator, p.parse_primary());
    if (p.match_token(TT::On)) {
      TESSORAN_TRY(sample.bucket_field, p.parse_primary());
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    sample.method = ast::SampleMethod::Bucket;
    // The numerator is stored twice, so the copy has to be made before the next line moves the
    // original away.
    sample.size = numerator.clone();
    sample.bucket_numerator = std::move(numerator);
    sample.explicit_method = true;
    return sample;
  }
  // Only a unary expression is read. In `(10 %)` a reader for binary operators could take the
  // percent sign as a modulo and then miss its right side.
  TESSORAN_TRY(sample.size, p.parse_unary());
  if (p.check(TT::Percent) && (upper_equals(p.peek().text, "PERCENT") || p.peek().text == "%")) {
    p.advance();
    sample.is_percent = true;
    sample.unit_after_size = true;
    // A method that was written wins over the unit: `BERNOULLI (10 PERCENT)` stays Bernoulli with
    // is_percent set, while `(10 PERCENT)` alone gets the method Percent. The ROWS branch follows
    // the same rule.
    if (!explicit_method) sample.method = ast::SampleMethod::Percent;
  } else if (p.match_token(TT::Rows)) {
    sample.unit_after_size = true;
    if (!explicit_method) sample.method = ast::SampleMethod::Row;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (p.check(TT::Seed) || p.check(TT::Repeatable)) {
    // SEED and REPEATABLE take the same argument, and this flag remembers which of them was
    // written.
    sample.use_seed_keyword = p.advance().token_type == TT::Seed;
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    TESSORAN_TRY(sample.seed, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  // Set at the end, from the method word in front of the parenthesis. A method derived from
  // PERCENT or ROWS leaves both flags false, which keeps it apart from one that was written.
  sample.explicit_method = explicit_method;
  sample.method_before_size = explicit_method;
  return sample;
}

}  // namespace tessoran
