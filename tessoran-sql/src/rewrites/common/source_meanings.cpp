#include "rewrites/common/source_meanings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "rewrites/clickhouse/limit_by.h"
#include "rewrites/common/back_references.h"
#include "rewrites/common/calendar_meanings.h"
#include "rewrites/common/collection_meanings.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/number_types.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/text_meanings.h"
#include "rewrites/snowflake/snowflake_rules.h"
#include "rewrites/tsql/like_classes.h"
#include "transforms/predicates.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace source_meanings {
using D = DialectType;

// What a function makes of a NULL argument: for CONCAT, Ignored treats it as empty text; for
// GREATEST and LEAST, Ignored skips it (NULL only when every argument is NULL).
enum class NullArgument : std::uint8_t { Unknown, Ignored, Null };
enum class CastToWhole : std::uint8_t { Unknown, Truncates, Rounds };

// What CONTAINS(a, b) tests: that text a holds text b, or that array a holds the value b.
enum class ContainsTest : std::uint8_t { Unknown, Text, ArrayMember };

// Which matches REGEXP_REPLACE(s, p, r) replaces.
enum class ReplaceScope : std::uint8_t { Unknown, All, First };

// What RANDOM() and a seeded RAND(n) or RANDOM(n) give: a fraction in [0, 1), or Snowflake's
// 64-bit integers.
enum class RandomValue : std::uint8_t { Unknown, Fraction, Integer };

// What DAYNAME(d) gives: 'Monday' or 'Mon'; MONTHNAME(d) likewise 'March' or 'Mar'.
enum class DayName : std::uint8_t { Unknown, Full, Abbreviated };

// The subscript of an array's first element: arr[0] or arr[1].
enum class FirstIndex : std::uint8_t { Unknown, Zero, One };

// What ARRAY_POSITION(a, x) gives when a does not hold x.
enum class PositionAbsent : std::uint8_t { Unknown, Zero, Null };

// What a bare FLOAT is: a four-byte or an eight-byte floating-point number.
enum class FloatWidth : std::uint8_t { Unknown, Single, Double };

// What REGEXP_EXTRACT(s, p) without a group gives: the whole match, the first group, or the
// pattern's one group when it has one and else the whole match.
enum class ExtractGroup : std::uint8_t { Unknown, Whole, First, OnlyGroup };

// What a regular expression extraction gives where the pattern does not match: NULL or ''.
enum class NoMatch : std::uint8_t { Unknown, Null, Empty };

// What CAST(s AS VARCHAR(n)) makes of a longer text, or CAST(b AS VARBINARY(n)) of longer bytes:
// its first n characters (bytes), or the whole value.
enum class TextCast : std::uint8_t { Unknown, Cuts, Keeps };

// What HEX(n) of a number gives: the hex digits of the whole number (rounded, negatives in 64-bit
// two's complement), or those of the bytes of its text (SQLite).
enum class HexOfNumber : std::uint8_t { Unknown, Number, Text };

// How each dialect reads the forms this file rewrites; Unknown where the engines of a dialect
// differ or it has no such form, which leaves the form as it is.
struct Meanings {
  bool like_bracket_classes = false;           // `[a-c]` and `[^a-c]` in a LIKE pattern
  bool like_backslash_escape = false;          // `\%` in a LIKE pattern without ESCAPE is a `%`
  bool regex_match = true;                     // has a regular expression match
  bool rounds_decimal_casts = true;            // a cast to DECIMAL(p, s) rounds to s places
  bool truncate_with_places = false;           // the whole part is TRUNCATE(x, 0), not TRUNC(x)
  bool parses_dates_with_codes = false;        // STR_TO_DATE with %-codes in place of TO_DATE
  std::optional<DateNotation> to_date_format;  // the notation of TO_DATE's format
  NullArgument concat = NullArgument::Unknown;
  NullArgument greatest = NullArgument::Unknown;
  CastToWhole cast_to_whole = CastToWhole::Unknown;
  GroupReference group_reference = GroupReference::Unknown;
  ReplaceScope replace_scope = ReplaceScope::Unknown;
  bool round_half_away = false;  // ROUND(x, 0) takes halves away from zero
  // ADD_MONTHS gives a DATE with the day kept, clamped to the month's end (elsewhere a month's last
  // day stays the last day, or the call is missing).
  bool add_months_clamps = false;
  ContainsTest contains = ContainsTest::Unknown;
  RandomValue random = RandomValue::Unknown;
  DayName day_name = DayName::Unknown;
  DayName month_name = DayName::Unknown;
  FirstIndex first_index = FirstIndex::Unknown;
  PositionAbsent position_absent = PositionAbsent::Unknown;
  // ARRAY_AGG leaves NULLs out (Snowflake, ClickHouse's groupArray), or keeps them and takes a
  // FILTER (else Unknown).
  bool array_agg_skips_nulls = false;
  bool array_agg_keeps_nulls = false;
  bool hash_temporary_tables = false;           // `#t` names a temporary table
  bool length_ignores_trailing_spaces = false;  // LEN('a  ') is 1
  FloatWidth bare_float = FloatWidth::Unknown;
  ExtractGroup extract_group = ExtractGroup::Unknown;
  NoMatch extract_no_match = NoMatch::Unknown;
  TextCast text_cast = TextCast::Unknown;
  // Of bytes; BINARY(n), where it cuts, pads with zero bytes too.
  TextCast byte_cast = TextCast::Unknown;
  // SUBSTRING takes no bytes: a cut takes their hex digits.
  bool bytes_cut_as_hex = false;
  bool convert_styles = false;       // CONVERT(type, x, style) of T-SQL
  bool no_single_float = false;      // no four-byte floating-point type
  bool date_add_gives_date = false;  // DATE_ADD and DATE_SUB take and give a DATE
  bool date_diff_elapsed = false;    // DATE_DIFF counts whole units elapsed, not boundaries
  bool round_third_argument_truncates = false;  // ROUND(x, d, f) truncates when f is not 0
  bool to_date_without_format_casts = false;    // TO_DATE(s) reads s as CAST(s AS DATE) does
  bool avg_keeps_integers = false;              // AVG of whole numbers is a whole number, truncated
  bool concat_ws_joins_arrays = false;          // CONCAT_WS(sep, array) joins the array's elements
  HexOfNumber hex = HexOfNumber::Unknown;
};

constexpr Meanings meanings_of(D dialect) {
  constexpr auto kIgnored = NullArgument::Ignored;
  constexpr auto kNull = NullArgument::Null;
  constexpr auto kTruncates = CastToWhole::Truncates;
  constexpr auto kRounds = CastToWhole::Rounds;
  constexpr auto kDollar = GroupReference::Dollar;
  constexpr auto kBackslash = GroupReference::Backslash;
  constexpr auto kModel = DateNotation::kFormatModel;
  constexpr auto kJava = DateNotation::kJavaPattern;
  switch (dialect) {
    case D::Postgres:
    case D::CockroachDb:
    case D::Materialize:
      return {.like_backslash_escape = true,
              .to_date_format = kModel,
              .concat = kIgnored,
              .greatest = kIgnored,
              .cast_to_whole = kRounds,
              .group_reference = kBackslash,
              .replace_scope = ReplaceScope::First,
              .random = RandomValue::Fraction,
              .first_index = FirstIndex::One,
              .position_absent = PositionAbsent::Null,
              .array_agg_keeps_nulls = true,
              .bare_float = FloatWidth::Double,
              .text_cast = TextCast::Cuts,
              .byte_cast = TextCast::Keeps};
    case D::DuckDb:
      return {.to_date_format = kModel,
              .concat = kIgnored,
              .greatest = kIgnored,
              .cast_to_whole = kRounds,
              .group_reference = kBackslash,
              .replace_scope = ReplaceScope::First,
              .random = RandomValue::Fraction,
              .day_name = DayName::Full,
              .month_name = DayName::Full,
              .first_index = FirstIndex::One,
              .position_absent = PositionAbsent::Null,
              .array_agg_keeps_nulls = true,
              .bare_float = FloatWidth::Single,
              .extract_group = ExtractGroup::Whole,
              .extract_no_match = NoMatch::Empty,
              .text_cast = TextCast::Keeps,
              .byte_cast = TextCast::Keeps,
              .bytes_cut_as_hex = true};
    case D::MySql:
    case D::SingleStore:
    case D::TiDb:
      return {.like_backslash_escape = true,
              .truncate_with_places = true,
              .parses_dates_with_codes = dialect != D::SingleStore,
              .concat = kNull,
              .greatest = kNull,
              .cast_to_whole = kRounds,
              .replace_scope = ReplaceScope::All,
              .random = RandomValue::Fraction,
              .day_name = DayName::Full,
              .month_name = DayName::Full,
              .bare_float = FloatWidth::Single,
              .text_cast = TextCast::Cuts,
              .byte_cast = TextCast::Cuts,
              .hex = HexOfNumber::Number};
    case D::BigQuery:
      return {.like_backslash_escape = true,
              .to_date_format = kModel,
              .concat = kNull,
              .greatest = kNull,
              .cast_to_whole = kRounds,
              .group_reference = kBackslash,
              .replace_scope = ReplaceScope::All,
              .random = RandomValue::Fraction,
              .extract_group = ExtractGroup::OnlyGroup,
              .extract_no_match = NoMatch::Null,
              .date_add_gives_date = true};
    case D::Snowflake:
      return {.to_date_format = kModel,
              .concat = kNull,
              .greatest = kNull,
              .cast_to_whole = kRounds,
              .group_reference = kBackslash,
              .replace_scope = ReplaceScope::All,
              .random = RandomValue::Integer,
              .day_name = DayName::Abbreviated,
              .month_name = DayName::Abbreviated,
              .first_index = FirstIndex::Zero,
              .array_agg_skips_nulls = true,
              .bare_float = FloatWidth::Double,
              .extract_no_match = NoMatch::Null,
              .to_date_without_format_casts = true};
    case D::Oracle:
      return {.to_date_format = kModel,
              .concat = kIgnored,
              .greatest = kNull,
              .cast_to_whole = kRounds,
              .group_reference = kBackslash,
              .replace_scope = ReplaceScope::All,
              .bare_float = FloatWidth::Double,
              .extract_no_match = NoMatch::Null};
    case D::Trino:
    case D::Presto:
    case D::Athena:
      return {.truncate_with_places = true,
              .concat = kNull,
              .greatest = kNull,
              .cast_to_whole = kRounds,
              .group_reference = kDollar,
              .replace_scope = ReplaceScope::All,
              .contains = ContainsTest::ArrayMember,
              .random = RandomValue::Fraction,
              .first_index = FirstIndex::One,
              .position_absent = PositionAbsent::Zero,
              .array_agg_keeps_nulls = true,
              .extract_group = ExtractGroup::Whole,
              .extract_no_match = NoMatch::Null,
              .date_diff_elapsed = true};
    case D::Spark:
    case D::Databricks:
      return {.like_backslash_escape = true,
              .to_date_format = kJava,
              .concat = kNull,
              .greatest = kIgnored,
              .cast_to_whole = kTruncates,
              .group_reference = kDollar,
              .replace_scope = ReplaceScope::All,
              .round_half_away = true,
              .add_months_clamps = true,
              .random = RandomValue::Fraction,
              .day_name = DayName::Abbreviated,
              .first_index = FirstIndex::Zero,
              .position_absent = PositionAbsent::Zero,
              .bare_float = FloatWidth::Single,
              .extract_group = ExtractGroup::First,
              .extract_no_match = NoMatch::Empty,
              .to_date_without_format_casts = true,
              .concat_ws_joins_arrays = true};
    case D::Hive:
      return {.like_backslash_escape = true,
              .to_date_format = kJava,
              .concat = kNull,
              .cast_to_whole = kTruncates,
              .group_reference = kDollar,
              .replace_scope = ReplaceScope::All,
              .round_half_away = true,
              .random = RandomValue::Fraction,
              .first_index = FirstIndex::Zero,
              .bare_float = FloatWidth::Single,
              .extract_group = ExtractGroup::First,
              .extract_no_match = NoMatch::Empty,
              .concat_ws_joins_arrays = true};
    case D::ClickHouse:
      return {.like_backslash_escape = true,
              .concat = kNull,
              .cast_to_whole = kTruncates,
              .group_reference = kBackslash,
              .replace_scope = ReplaceScope::All,
              .contains = ContainsTest::Text,
              .first_index = FirstIndex::One,
              .position_absent = PositionAbsent::Zero,
              .array_agg_skips_nulls = true};
    case D::TSql:
    case D::Fabric:
      return {.like_bracket_classes = true,
              .regex_match = false,
              .concat = kIgnored,
              .greatest = kIgnored,
              .cast_to_whole = kTruncates,
              .replace_scope = ReplaceScope::All,
              .round_half_away = true,
              .random = RandomValue::Fraction,
              .hash_temporary_tables = true,
              .length_ignores_trailing_spaces = true,
              .bare_float = FloatWidth::Double,
              .text_cast = TextCast::Cuts,
              .byte_cast = TextCast::Cuts,
              .convert_styles = true,
              .round_third_argument_truncates = true,
              .avg_keeps_integers = true};
    // CONCAT as SQLite 3.44 reads it, GREATEST as its MAX of several arguments.
    case D::Sqlite:
      return {.regex_match = false,
              .rounds_decimal_casts = false,
              .concat = kIgnored,
              .greatest = kNull,
              .cast_to_whole = kTruncates,
              .round_half_away = true,
              .random = RandomValue::Integer,
              .bare_float = FloatWidth::Double,
              .text_cast = TextCast::Keeps,
              .byte_cast = TextCast::Keeps,
              .no_single_float = true,
              .hex = HexOfNumber::Text};
    case D::Redshift:
      return {.to_date_format = kModel,
              .greatest = kIgnored,
              .cast_to_whole = kRounds,
              .replace_scope = ReplaceScope::All,
              .random = RandomValue::Fraction,
              .first_index = FirstIndex::Zero,
              .bare_float = FloatWidth::Double,
              .extract_no_match = NoMatch::Null,
              .avg_keeps_integers = true};
    default: return {};
  }
}

bool is_literal_value(const Expression& e) { return e.is(Kind::Literal) || e.is(Kind::Boolean); }

Expression is_null(Expression e) {
  return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e)});
}

// CASE WHEN a IS NULL OR b IS NULL ... THEN NULL ELSE value END over the arguments that may be
// NULL; the value itself when none may.
Expression null_if_any_null(Expression value, const std::vector<Expression>& args) {
  ast::OptExpr test;
  for (const Expression& arg : args) {
    if (is_literal_value(arg)) continue;
    Expression check = is_null(arg.clone());
    test = test ? make_binary(Kind::Or, std::move(*test), std::move(check)) : std::move(check);
  }
  if (!test) return value;
  ast::Case c;
  c.whens.emplace_back(std::move(*test), Expression::make<Kind::Null>({}));
  c.else_ = std::move(value);
  return Expression::make<Kind::Case>(std::move(c));
}

// GREATEST(a, b, c) that skips NULLs, for a target where one NULL makes it NULL: each argument
// that may be NULL falls back on the others, GREATEST(COALESCE(a, b, c), COALESCE(b, a, c), ...).
void skip_null_arguments(std::vector<Expression>& args) {
  std::vector<Expression> original;
  for (const Expression& arg : args) original.push_back(arg.clone());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (is_literal_value(args[i])) continue;
    std::vector<Expression> choices;
    choices.push_back(std::move(args[i]));
    for (std::size_t j = 0; j < original.size(); ++j)
      if (j != i) choices.push_back(original[j].clone());
    args[i] = Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(choices)});
  }
}

// A whole number written as a literal, signed (`-3` is read as a negation of 3).
std::optional<long long> signed_whole_number(const Expression& e) {
  if (const auto* neg = e.try_get<Kind::Neg>()) {
    std::optional<long long> value = whole_number_literal(neg->this_);
    return value ? std::optional<long long>(-*value) : std::nullopt;
  }
  return whole_number_literal(e);
}

bool is_whole_number_type(const DataType& type) {
  return data_type_number(type) == NumberType::Integer;
}

// Whether a value cast to a whole number may have a fraction to truncate or round: not a text or
// whole number written out, a truth value, NULL, or a cast to a whole number already.
bool may_hold_fraction(const Expression& e) {
  if (transforms::is_predicate(e.kind())) return false;
  switch (e.kind()) {
    case Kind::Boolean:
    case Kind::Null:
    case Kind::And:
    case Kind::Or:
    case Kind::Not: return false;
    case Kind::Literal:
      return e.as<ast::Literal>().kind == ast::LiteralKind::Number && !whole_number_literal(e);
    case Kind::Cast: return !is_whole_number_type(e.as<ast::Cast>().to);
    default: return true;
  }
}

constexpr std::string_view kDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
constexpr std::string_view kMonthNames[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

class SourceMeaning final : public CallMeanings {
 public:
  SourceMeaning(D read, D write)
      : write_(write),
        from_(meanings_of(read)),
        to_(meanings_of(write)),
        from_clickhouse_(read == D::ClickHouse),
        calendar_(read, write),
        text_(read, write),
        collections_(read, write),
        read_(read) {}

  Result<void> rewrite(Expression& node) override {
    const bool may_make_empty_text = text_.may_make_empty_text(node);
    if (Result<void> done = rewrite_node(node); !done) return done;
    if (may_make_empty_text) text_.empty_as_null(node);
    return {};
  }

 private:
  Result<void> rewrite_node(Expression& node) {
    switch (node.kind()) {
      case Kind::Like: like_escape(node.as<ast::LikeOp>()); return like(node);
      case Kind::ILike: like_escape(node.as<ast::LikeOp>()); return text_.rewrite(node);
      case Kind::Greatest:
      case Kind::Least: greatest(node.as<ast::VarArgFunc>().expressions, node); return {};
      case Kind::Function:
        if (text_.call_as_operator(node))
          return rewrite_node(node.is(Kind::Not) ? node.get<Kind::Not>().this_ : node);
        if (Result<void> numbered = calendar_.rewrite(node); !numbered) return numbered;
        if (!node.is(Kind::Function)) return {};
        // LEFT, RIGHT, LPAD and RPAD are calls by name; one the text rules replace is done.
        if (Result<void> text = text_.rewrite(node); !text || !node.is(Kind::Function)) return text;
        if (Result<void> json = collections_.rewrite(node); !json || !node.is(Kind::Function))
          return json;
        return call(node);
      case Kind::Cast:
      case Kind::TryCast:
        if (Result<void> json = collections_.rewrite(node); !json) return json;
        if (Result<void> width = float_width(node.as<ast::Cast>().to); !width) return width;
        if (Result<void> dated = calendar_.rewrite(node); !dated) return dated;
        if (Result<void> bytes = text_.rewrite(node); !bytes) return bytes;
        return cast(node);
      case Kind::SafeCast: return float_width(node.as<ast::Cast>().to);
      case Kind::DataType: return float_width(node.get<Kind::DataType>());
      case Kind::ColumnDef: return float_width(node.get<Kind::ColumnDef>().data_type);
      case Kind::Extract:
      case Kind::DayOfWeek: return calendar_.rewrite(node);
      case Kind::Add:
      case Kind::Sub:
        if (Result<void> days = calendar_.rewrite(node); !days) return days;
        return node.is(Kind::Add) || node.is(Kind::Sub) ? text_.rewrite(node) : Result<void>{};
      case Kind::AddMonths: add_months(node); return calendar_.rewrite(node);
      case Kind::Length:
        if (Result<void> counted = collections_.rewrite(node); !counted || !node.is(Kind::Length))
          return counted;
        length(node.as<ast::UnaryFunc>());
        return text_.rewrite(node);
      case Kind::Contains:
        if (from_.contains != ContainsTest::ArrayMember) return {};
        if (to_.contains == ContainsTest::Text) node.retag(Kind::ArrayContains);
        return collections_.rewrite(node);
      case Kind::Random:
      case Kind::Rand: return random(node);
      case Kind::Subscript: return subscript(node.get<Kind::Subscript>());
      case Kind::Div: decimal_quotient(node.get<Kind::Div>()); return {};
      case Kind::ArrayPosition: array_position(node); return {};
      case Kind::ArrayAgg: array_without_nulls(node.get<Kind::ArrayAgg>()); return {};
      case Kind::Table: return temporary_name(node.as<ast::TableRef>().name);
      case Kind::Insert: return temporary_name(node.as<ast::Insert>().table.name);
      case Kind::Update: return temporary_name(node.as<ast::Update>().table.name);
      case Kind::Delete: return temporary_name(node.as<ast::Delete>().table.name);
      case Kind::DropTable:
        for (ast::TableRef& table : node.as<ast::DropTable>().names)
          if (Result<void> named = temporary_name(table.name); !named) return named;
        return {};
      case Kind::CreateTable: {
        auto& create = node.as<ast::CreateTable>();
        const bool hashed = create.name.name.name.starts_with('#');
        if (Result<void> named = temporary_name(create.name.name); !named) return named;
        create.temporary = create.temporary || hashed;
        for (ast::ColumnDef& column : create.columns)
          if (Result<void> width = float_width(column.data_type); !width) return width;
        return {};
      }
      case Kind::JsonExtract:
      case Kind::JsonExtractScalar:
      case Kind::JsonValue:
      case Kind::JsonQuery:
      case Kind::ArrayContains:
      case Kind::Cardinality:
      case Kind::Lateral:
      case Kind::Typeof: return collections_.rewrite(node);
      case Kind::RegexpReplace: {
        auto& f = node.as<ast::RegexpReplaceFunc>();
        Result<void> scoped = replace_scope(
            f.flags ? &*f.flags : nullptr, [&] { f.flags = make_string("g"); },
            [&] { f.flags.reset(); });
        if (!scoped) return scoped;
        return replacement(f.replacement);
      }
      case Kind::Select:
        if (auto& select = node.get<Kind::Select>(); select.order_by)
          shuffled(select.order_by->expressions);
        return from_clickhouse_ ? limit_by_as_row_number(node, write_) : Result<void>{};
      case Kind::Avg: return whole_average(node);
      case Kind::ConcatWs: return joined_array(node);
      case Kind::WindowFunction:
        shuffled(node.get<Kind::WindowFunction>().over.order_by);
        truncation_outside_window(node);
        return {};
      default: return text_.rewrite(node);
    }
  }

  Result<void> like(Expression& node) {
    auto& op = node.as<ast::LikeOp>();
    if (from_.like_bracket_classes && !to_.like_bracket_classes) {
      const std::string* pattern = string_literal_text(op.right);
      if (pattern && pattern->find('[') != std::string::npos) {
        if (!to_.regex_match || op.escape || op.quantifier)
          return unsupported("LIKE with [...]", write_);
        std::optional<std::string> regex = like_pattern_as_regex(*pattern);
        if (!regex) return unsupported("LIKE with [...]", write_);
        // Under the reader's default collation the classes ignore case as the rest does.
        if (text_.reader_like_ignores_case()) regex->insert(0, "(?i)");
        node = Expression::make<Kind::RegexpLike>(ast::RegexpFunc{
            .this_ = std::move(op.left), .pattern = make_string(std::move(*regex))});
        return {};
      }
    }
    return text_.rewrite(node);
  }

  // A backslash in a pattern without ESCAPE, where one of the two dialects reads it as the
  // escape and the other as itself: ESCAPE '\\' for a writer without that default, the
  // backslashes of a written pattern doubled for a writer with it.
  void like_escape(ast::LikeOp& op) {
    if (op.escape || op.quantifier || from_.like_backslash_escape == to_.like_backslash_escape)
      return;
    const std::string* pattern = string_literal_text(op.right);
    if (from_.like_backslash_escape) {
      if (!pattern || pattern->find('\\') != std::string::npos) op.escape = make_string("\\");
      return;
    }
    if (!pattern || pattern->find('\\') == std::string::npos) return;
    std::string doubled;
    for (char c : *pattern) {
      if (c == '\\') doubled.push_back(c);
      doubled.push_back(c);
    }
    op.right = make_string(std::move(doubled));
  }

  // The calls the readers keep by name.
  Result<void> call(Expression& node) {
    // A clock call becomes the call of its meaning, which the writer spells as its own clock.
    if (ast::OptExpr clock = current_value_as_read(read_, node.as<ast::Function>())) {
      node = std::move(*clock);
      if (!node.is(Kind::Function)) return {};
    }
    Result<ast::OptExpr> utc = utc_clock_call(write_, node.as<ast::Function>());
    if (!utc) return std::unexpected(std::move(utc).error());
    if (*utc) {
      node = std::move(**utc);
      return {};
    }
    auto& f = node.as<ast::Function>();
    seeded_draw(f);
    const std::string name = upper_name(f.name);
    if (name == "CONCAT") concat(f.args, node);
    if (name == "CONCAT_WS" && f.args.size() >= 2) return joined_array(node);
    if (name == "HEX" && f.args.size() == 1) hex_of_number(node);
    if (name == "GREATEST" || name == "LEAST") greatest(f.args, node);
    // Without a replacement the matches are removed (Oracle, Snowflake).
    if (name == "REGEXP_REPLACE" && f.args.size() == 2) f.args.push_back(make_string(""));
    if (name == "REGEXP_REPLACE" && f.args.size() >= 3) {
      Result<void> scoped = replace_scope(
          f.args.size() > 3 ? &f.args[3] : nullptr, [&] { f.args.push_back(make_string("g")); },
          [&] { f.args.resize(3); });
      if (!scoped) return scoped;
      return replacement(f.args[2]);
    }
    if (name == "DAYNAME" && f.args.size() == 1)
      period_name(node, from_.day_name, to_.day_name, kDayNames);
    if (name == "MONTHNAME" && f.args.size() == 1)
      period_name(node, from_.month_name, to_.month_name, kMonthNames);
    if (name == "REPLACE" && f.args.size() == 2) f.args.push_back(make_string(""));
    // With a style the writer's formatting call keeps the whole text; without, its cast may.
    if (name == "CONVERT" && from_.convert_styles && !to_.convert_styles &&
        f.args[0].is(Kind::DataType) &&
        (f.args.size() == 3 || (f.args.size() == 2 && to_.text_cast == TextCast::Keeps)))
      convert_cut(node);
    if ((name == "DATE_ADD" || name == "DATE_SUB") && f.args.size() == 2) date_of_date(node);
    if (name == "DATE_DIFF" && f.args.size() == 3 && from_.date_diff_elapsed &&
        !to_.date_diff_elapsed)
      return unsupported("DATE_DIFF in whole elapsed units", write_);
    if (name == "ROUND" && f.args.size() == 3 && from_.round_third_argument_truncates &&
        !to_.round_third_argument_truncates) {
      if (whole_number_literal(f.args[2]) != 0)
        return unsupported("ROUND with a truncating third argument", write_);
      f.args.pop_back();
    }
    if ((name == "REGEXP_EXTRACT" || name == "REGEXP_SUBSTR") && f.args.size() == 2)
      return regexp_extract(node, name == "REGEXP_EXTRACT");
    if (name == "TO_DATE" && f.args.size() == 1 && from_.to_date_without_format_casts &&
        !to_.to_date_without_format_casts) {
      node = make_cast(std::move(f.args[0]), DataType::Date{});
      return {};
    }
    if ((name == "TO_DATE" || name == "TO_TIMESTAMP") && f.args.size() == 2) {
      if (to_.parses_dates_with_codes) return date_parse(f);
      if (from_.to_date_format == DateNotation::kJavaPattern &&
          to_.to_date_format == DateNotation::kFormatModel)
        if (Result<void> model = java_pattern_as_model(f.args[1]); !model) return model;
      calendar_.parsed_timestamp(node);
    }
    return {};
  }

  // CONCAT_WS(sep, arr) joining the elements of an array the tree shows to be one (an array
  // aggregate, COLLECT_LIST, COLLECT_SET, a constructor or SORT_ARRAY), for a writer whose
  // CONCAT_WS takes texts alone: ARRAY_TO_STRING, which also leaves NULL elements out. An array
  // among other arguments has no such form.
  Result<void> joined_array(Expression& node) {
    if (!from_.concat_ws_joins_arrays || to_.concat_ws_joins_arrays) return {};
    auto* call = node.try_get<Kind::Function>();
    auto* typed = node.try_get<Kind::ConcatWs>();
    if (!call && !typed) return {};
    Expression& separator = call ? call->args[0] : typed->separator;
    std::vector<Expression> values;
    if (call) {
      values.assign(std::make_move_iterator(call->args.begin() + 1),
                    std::make_move_iterator(call->args.end()));
      call->args.resize(1);
    } else {
      values = std::move(typed->expressions);
    }
    const auto is_array = [](const Expression& e) {
      const std::string* name = nullptr;
      if (const auto* f = e.try_get<Kind::Function>()) name = &f->name;
      if (const auto* f = e.try_get<Kind::AggregateFunction>()) name = &f->name;
      return e.is(Kind::ArrayAgg) || e.is(Kind::Array) ||
             (name &&
              (upper_name_is(*name, "COLLECT_LIST") || upper_name_is(*name, "COLLECT_SET") ||
               upper_name_is(*name, "ARRAY") || upper_name_is(*name, "SORT_ARRAY")));
    };
    const bool joins = std::ranges::any_of(values, is_array);
    if (joins && values.size() == 1) {
      node = Expression::make<Kind::ArrayToString>(
          ast::ArrayJoinFunc{.this_ = std::move(values[0]), .separator = std::move(separator)});
      return {};
    }
    if (call)
      std::ranges::move(values, std::back_inserter(call->args));
    else
      typed->expressions = std::move(values);
    if (joins) return unsupported("CONCAT_WS of an array and other values", write_);
    return {};
  }

  // HEX(x) of a reader that gives a number's digits, for SQLite, whose HEX gives those of its
  // text: by the value's type, PRINTF('%X') of the number rounded (halves away from zero, as
  // both round them), HEX of a text or a blob. A text written out reads alike.
  void hex_of_number(Expression& node) {
    if (from_.hex != HexOfNumber::Number || to_.hex != HexOfNumber::Text) return;
    Expression& value = node.get<Kind::Function>().args[0];
    if (string_literal_text(value)) return;
    const auto typed = [&](std::string_view type) {
      return make_binary(Kind::Eq, make_call("TYPEOF", value.clone()),
                         make_string(std::string(type)));
    };
    const auto digits = [](Expression number) {
      return make_call("PRINTF", make_string("%X"), std::move(number));
    };
    ast::Case c;
    c.whens.emplace_back(typed("integer"), digits(value.clone()));
    c.whens.emplace_back(typed("real"),
                         digits(make_cast(make_call("ROUND", value.clone()), DataType::BigInt{})));
    c.else_ = std::move(node);
    node = Expression::make<Kind::Case>(std::move(c));
  }

  // ADD_MONTHS(d, n) as CAST(d + INTERVAL 'n' MONTH AS DATE), which every target clamps.
  void add_months(Expression& node) {
    if (!from_.add_months_clamps || to_.add_months_clamps) return;
    auto& f = node.as<ast::BinaryFunc>();
    ast::OptExpr step = interval_of_unit_word("MONTH", f.expression);
    if (!step) return;
    node =
        make_cast(make_binary(Kind::Add, std::move(f.this_), std::move(*step)), DataType::Date{});
  }

  // DATE_ADD(d, INTERVAL n unit) of a reader whose call takes and gives a DATE, for a writer
  // whose date plus interval gives a timestamp: cast back to the DATE the reader gives.
  void date_of_date(Expression& node) {
    if (!from_.date_add_gives_date || to_.date_add_gives_date) return;
    const auto* interval = node.as<ast::Function>().args[1].try_get<Kind::Interval>();
    const auto* simple =
        interval && interval->unit ? interval->unit->if_<ast::IntervalUnitSpec::Simple>() : nullptr;
    if (!simple) return;
    switch (simple->unit) {
      case ast::IntervalUnit::Day:
      case ast::IntervalUnit::Week:
      case ast::IntervalUnit::Month:
      case ast::IntervalUnit::Quarter:
      case ast::IntervalUnit::Year: node = make_cast(std::move(node), DataType::Date{}); return;
      default: return;
    }
  }

  // AVG of whole numbers where the reader's is a whole number cut toward zero: TRUNC(AVG(x)).
  // A value whose type the tree does not tell (a column) has no form right for both kinds.
  Result<void> whole_average(Expression& node) {
    if (!from_.avg_keeps_integers || to_.avg_keeps_integers) return {};
    switch (number_type(node.as<ast::AggFunc>().this_, read_)) {
      case NumberType::Integer: node = make_call("TRUNC", std::move(node)); return {};
      case NumberType::NonInteger: return {};
      case NumberType::Unknown:
        return unsupported("AVG of a value that may be a whole number", write_);
    }
    return {};
  }

  // A window over the TRUNC(AVG(x)) above: TRUNC(AVG(x) OVER (...)).
  static void truncation_outside_window(Expression& node) {
    auto& window = node.get<Kind::WindowFunction>();
    auto* trunc = window.this_.try_get<Kind::Function>();
    if (!trunc || trunc->args.size() != 1 || !trunc->args[0].is(Kind::Avg) ||
        !upper_name_is(trunc->name, "TRUNC"))
      return;
    window.this_ = std::move(trunc->args[0]);
    node = make_call("TRUNC", std::move(node));
  }

  // A length that leaves trailing spaces out where the writer's counts them: the length of the
  // text without them (RTRIM drops spaces alone, as the reader's count does), in characters as
  // any LENGTH (the text rules name the writer's call).
  void length(ast::UnaryFunc& f) {
    if (!from_.length_ignores_trailing_spaces || to_.length_ignores_trailing_spaces) return;
    if (f.this_.is(Kind::RTrim)) return;
    f.this_ = Expression::make<Kind::RTrim>(ast::UnaryFunc{.this_ = std::move(f.this_)});
    f.original_name.reset();
  }

  // A FLOAT of the reader's width in the words every writer reads alike: DOUBLE for eight bytes,
  // REAL for four. FLOAT(p) holds four bytes up to 24 binary digits.
  Result<void> float_width(DataType& type) const {
    const auto* f = type.if_<DataType::Float>();
    if (!f || f->real_spelling || f->scale || from_.bare_float == FloatWidth::Unknown) return {};
    if (!f->precision && from_.bare_float == to_.bare_float) return {};
    const bool wide = f->precision ? *f->precision > 24 : from_.bare_float == FloatWidth::Double;
    if (!wide && to_.no_single_float) return unsupported("a four-byte FLOAT", write_);
    if (wide)
      type = DataType::Double{};
    else
      type = DataType::Float{.real_spelling = true};
    return {};
  }

  // REGEXP_EXTRACT(s, p) (or REGEXP_SUBSTR, whole match only) as the reader reads it: the group
  // it returns made explicit where the writer's default differs, and its answer where p does not
  // match ('' or NULL) kept.
  Result<void> regexp_extract(Expression& node, bool takes_group) {
    auto& f = node.as<ast::Function>();
    if (takes_group) {
      const ExtractGroup from = from_.extract_group;
      const ExtractGroup to = to_.extract_group;
      if (from != to && from != ExtractGroup::Unknown && to != ExtractGroup::Unknown) {
        const auto* pattern = f.args[1].try_get<Kind::Literal>();
        const bool text = pattern && (pattern->kind == ast::LiteralKind::String ||
                                      pattern->kind == ast::LiteralKind::RawString);
        // -1 where the pattern's groups are not known.
        const int groups = text ? capture_groups(pattern->text).value_or(-1) : -1;
        int group = from == ExtractGroup::First ? 1 : 0;
        if (from == ExtractGroup::OnlyGroup) {
          if (groups < 0 || groups > 1)
            return unsupported("REGEXP_EXTRACT of an unknown group", write_);
          group = groups;
        }
        if (to == ExtractGroup::OnlyGroup) {
          if (groups != group) return unsupported("REGEXP_EXTRACT of this group", write_);
        } else if (group != (to == ExtractGroup::First ? 1 : 0)) {
          f.args.push_back(make_number(std::to_string(group)));
        }
      }
    }
    const NoMatch from = from_.extract_no_match;
    const NoMatch to = to_.extract_no_match;
    if (from == to || from == NoMatch::Unknown) return {};
    if (to == NoMatch::Unknown) return unsupported("a regular expression extraction", write_);
    std::vector<Expression> tested;
    tested.push_back(f.args[0].clone());
    tested.push_back(f.args[1].clone());
    if (from == NoMatch::Empty) {
      Expression found = Expression::make<Kind::Coalesce>(
          ast::VarArgFunc{.expressions = {std::move(node), make_string("")}});
      node = null_if_any_null(std::move(found), tested);
      return {};
    }
    ast::Case c;
    c.whens.emplace_back(Expression::make<Kind::RegexpLike>(ast::RegexpFunc{
                             .this_ = std::move(tested[0]), .pattern = std::move(tested[1])}),
                         std::move(node));
    node = Expression::make<Kind::Case>(std::move(c));
    return {};
  }

  // The capturing groups of a regular expression; null where a construct is not understood.
  static std::optional<int> capture_groups(std::string_view pattern) {
    int groups = 0;
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const char c = pattern[i];
      if (c == '\\') {
        ++i;
      } else if (in_class) {
        in_class = c != ']';
      } else if (c == '[') {
        in_class = true;
        if (i + 1 < pattern.size() && pattern[i + 1] == ']') ++i;
      } else if (c == '(') {
        if (i + 1 < pattern.size() && pattern[i + 1] == '?') {
          // (?P<name>...) and (?<name>...) capture; (?:...), (?i) and the like do not.
          const std::string_view rest = pattern.substr(i + 2);
          if (rest.starts_with("P<") ||
              (rest.starts_with('<') && !rest.starts_with("<=") && !rest.starts_with("<!")))
            ++groups;
          else if (!rest.starts_with(':') && !rest.starts_with('i') && !rest.starts_with('s') &&
                   !rest.starts_with('m'))
            return std::nullopt;
        } else {
          ++groups;
        }
      }
    }
    return groups;
  }

  // DAYNAME or MONTHNAME in the reader's length: the first three letters of a full name, or a
  // CASE from the abbreviation to the full name.
  template <std::size_t N>
  static void period_name(Expression& node, DayName from, DayName to,
                          const std::string_view (&names)[N]) {
    if (from == to || from == DayName::Unknown || to == DayName::Unknown) return;
    if (from == DayName::Abbreviated) {
      node = make_call("LEFT", std::move(node), make_number("3"));
      return;
    }
    ast::Case c{.operand = std::move(node)};
    for (std::string_view name : names)
      c.whens.emplace_back(make_string(std::string(name.substr(0, 3))),
                           make_string(std::string(name)));
    node = Expression::make<Kind::Case>(std::move(c));
  }

  // arr[i] counted from the writer's first subscript. A text key reads a map or a struct, and a
  // map's keys are kept; an index below the reader's first one has no counterpart (NULL or an
  // error there, an element counted from the end in some writers).
  Result<void> subscript(ast::Subscript& s) {
    const FirstIndex from = from_.first_index;
    const FirstIndex to = to_.first_index;
    if (from == to || from == FirstIndex::Unknown || to == FirstIndex::Unknown) return {};
    if (string_literal_text(s.index) || s.index.is(Kind::Slice) || is_map(s.this_)) return {};
    const long long first = from == FirstIndex::Zero ? 0 : 1;
    const long long shift = from == FirstIndex::Zero ? 1 : -1;
    if (std::optional<long long> index = signed_whole_number(s.index)) {
      if (*index < first) return unsupported("an array subscript before the first element", write_);
      s.index = make_number(std::to_string(*index + shift));
      return {};
    }
    s.index = make_binary(shift > 0 ? Kind::Add : Kind::Sub, std::move(s.index), make_number("1"));
    return {};
  }

  static bool is_map(const Expression& e) {
    if (const auto* cast = e.try_as<ast::Cast>()) return cast->to.is<DataType::Map>();
    if (const auto* call = e.try_get<Kind::Function>()) return upper_name(call->name) == "MAP";
    return e.is(Kind::Map) || e.is(Kind::VarMap) || e.is(Kind::MapFunc) || e.is(Kind::ToMap) ||
           e.is(Kind::MapFromArrays) || e.is(Kind::MapFromEntries) || e.is(Kind::StrToMap);
  }

  // ARRAY_POSITION's answer for a value the array lacks: 0 where the writer gives NULL (NULL
  // still for a NULL array or value), NULL where the writer gives 0.
  void array_position(Expression& node) {
    const PositionAbsent from = from_.position_absent;
    const PositionAbsent to = to_.position_absent;
    if (from == to || from == PositionAbsent::Unknown || to == PositionAbsent::Unknown) return;
    if (from == PositionAbsent::Null) {
      node = Expression::make<Kind::NullIf>(
          ast::BinaryFunc{.this_ = std::move(node), .expression = make_number("0")});
      return;
    }
    const auto& f = node.as<ast::BinaryFunc>();
    std::vector<Expression> tested;
    tested.push_back(f.this_.clone());
    tested.push_back(f.expression.clone());
    Expression found = Expression::make<Kind::Coalesce>(
        ast::VarArgFunc{.expressions = {std::move(node), make_number("0")}});
    node = null_if_any_null(std::move(found), tested);
  }

  // The calls whose last argument is a generator of random integers.
  void seeded_draw(const ast::Function& f) {
    if (integer_randoms_.empty() || f.args.empty()) return;
    static constexpr std::string_view kDraws[] = {"UNIFORM", "RANDSTR", "ZIPF", "NORMAL"};
    const std::string name = upper_name(f.name);
    for (std::string_view draw : kDraws)
      if (name == draw) std::erase(integer_randoms_, &f.args.back());
  }

  // ARRAY_AGG over the rows whose value is not NULL, for a writer whose ARRAY_AGG keeps NULLs.
  void array_without_nulls(ast::AggFunc& agg) {
    if (!from_.array_agg_skips_nulls || !to_.array_agg_keeps_nulls) return;
    Expression present =
        Expression::make<Kind::IsNull>(ast::IsNull{.this_ = agg.this_.clone(), .not_ = true});
    agg.filter =
        agg.filter ? make_binary(Kind::And, make_paren(std::move(*agg.filter)), std::move(present))
                   : std::move(present);
  }

  // ORDER BY RANDOM() shuffles the rows whatever RANDOM draws.
  void shuffled(const std::vector<ast::Ordered>& keys) {
    for (const ast::Ordered& key : keys) std::erase(integer_randoms_, &key.this_);
  }

  Result<void> finish() override {
    if (Result<void> typed = calendar_.finish(); !typed) return typed;
    if (integer_randoms_.empty()) return {};
    return unsupported("RANDOM as a 64-bit integer", write_);
  }

  // `#t` is the session's temporary table t, which other targets create as TEMPORARY and name
  // bare; `##t`, one all sessions see, has no counterpart.
  Result<void> temporary_name(ast::Identifier& name) {
    if (!from_.hash_temporary_tables || to_.hash_temporary_tables || !name.name.starts_with('#'))
      return {};
    if (name.name.starts_with("##"))
      return unsupported("a global temporary table (##name)", write_);
    name.name.erase(0, 1);
    return {};
  }

  // A random fraction for a target whose RANDOM draws integers; RANDOM(low, high) stays. The
  // reader's 64-bit integers have no form where RANDOM draws fractions, unless they only seed a
  // call that draws from them (UNIFORM(1, 6, RANDOM())): kept until the statement tells.
  Result<void> random(Expression& node) {
    if (from_.random == RandomValue::Integer && to_.random == RandomValue::Fraction) {
      integer_randoms_.push_back(&node);
      return {};
    }
    if (from_.random != RandomValue::Fraction || to_.random != RandomValue::Integer) return {};
    ast::OptExpr seed;
    if (auto* rand = node.try_get<Kind::Rand>()) {
      if (rand->lower || rand->upper) return {};
      seed = std::move(rand->seed);
    }
    if (write_ != D::Sqlite) {
      node = snowflake_random_fraction(std::move(seed));
      return {};
    }
    // SQLite draws 64-bit integers and takes no seed: 53 of their bits over 2^53, a fraction
    // from 0 below 1 that a double holds exactly.
    if (seed) return unsupported("RANDOM with a seed", write_);
    Expression bits = make_binary(Kind::Mod, make_call("RANDOM", std::vector<Expression>{}),
                                  make_number("9007199254740992"));
    node = make_binary(Kind::Div, make_call("ABS", std::move(bits)),
                       make_number("9007199254740992.0"));
    return {};
  }

  // A Java date pattern as the writer's TO_DATE reads its format: a format model.
  Result<void> java_pattern_as_model(Expression& format) {
    const std::string* pattern = string_literal_text(format);
    if (!pattern) return unsupported("TO_DATE with a computed format", write_);
    format = make_string(java_pattern_to_format_model(*pattern));
    return {};
  }

  // TO_DATE(s, format) as STR_TO_DATE(s, codes): the reader's format in the writer's %-codes.
  Result<void> date_parse(ast::Function& f) {
    const std::string* format = string_literal_text(f.args[1]);
    if (!format || !from_.to_date_format) return unsupported("TO_DATE with this format", write_);
    std::optional<std::string> codes;
    if (*from_.to_date_format == DateNotation::kFormatModel) {
      codes = convert_date_model(*format, DateCodes::kMySql).converted;
    } else {
      const std::string strftime = java_pattern_to_strftime(*format);
      if (convert_date_model(strftime_to_format_model(strftime), DateCodes::kMySql).converted)
        codes = strftime_to_codes(strftime, DateCodes::kMySql);
    }
    if (!codes) return unsupported("TO_DATE with this format", write_);
    f.name = "STR_TO_DATE";
    f.args[1] = make_string(std::move(*codes));
    return {};
  }

  void greatest(std::vector<Expression>& args, Expression& node) {
    if (from_.greatest == to_.greatest || from_.greatest == NullArgument::Unknown ||
        to_.greatest == NullArgument::Unknown)
      return;
    if (from_.greatest == NullArgument::Ignored) return skip_null_arguments(args);
    std::vector<Expression> tested;
    for (const Expression& arg : args) tested.push_back(arg.clone());
    node = null_if_any_null(std::move(node), tested);
  }

  void concat(std::vector<Expression>& args, Expression& node) {
    if (from_.concat == to_.concat || from_.concat == NullArgument::Unknown ||
        to_.concat == NullArgument::Unknown)
      return;
    if (from_.concat == NullArgument::Null) {
      std::vector<Expression> tested;
      for (const Expression& arg : args) tested.push_back(arg.clone());
      node = null_if_any_null(std::move(node), tested);
      return;
    }
    for (Expression& arg : args) {
      if (arg.is(Kind::Null))
        arg = make_string("");
      else if (!is_literal_value(arg))
        arg = Expression::make<Kind::Coalesce>(
            ast::VarArgFunc{.expressions = {std::move(arg), make_string("")}});
    }
  }

  Result<void> cast(Expression& node) {
    auto& c = node.as<ast::Cast>();
    if (c.to.is<DataType::Decimal>()) {
      if (from_.rounds_decimal_casts && !to_.rounds_decimal_casts) decimal_scale(node);
      return {};
    }
    if (const ast::OptU32 length = text_length(c.to)) {
      if (from_.text_cast == TextCast::Cuts && to_.text_cast == TextCast::Keeps) cut(node, *length);
      return {};
    }
    if (const ast::OptU32 length = byte_length(c.to)) {
      if (from_.byte_cast != TextCast::Cuts || to_.byte_cast != TextCast::Keeps) return {};
      if (c.to.is<DataType::Binary>())
        return unsupported("CAST to BINARY(n), padded with zero bytes", write_);
      if (!to_.bytes_cut_as_hex) {
        cut(node, *length);
        return {};
      }
      node = make_call("HEX", std::move(node));
      cut(node, 2 * *length);
      node = make_call("UNHEX", std::move(node));
      return {};
    }
    // TRY_CAST is left alone: the whole part of a text that is no number would fail, not be NULL.
    if (from_.cast_to_whole == to_.cast_to_whole || node.is(Kind::TryCast) ||
        !is_whole_number_type(c.to) || !may_hold_fraction(c.this_))
      return {};
    if (from_.cast_to_whole == CastToWhole::Truncates && to_.cast_to_whole == CastToWhole::Rounds)
      c.this_ = to_.truncate_with_places
                    ? make_call("TRUNCATE", std::move(c.this_), make_number("0"))
                    : make_call("TRUNC", std::move(c.this_));
    // Rounded as decimals round, halves away from zero.
    else if (from_.cast_to_whole == CastToWhole::Rounds && to_.round_half_away)
      c.this_ = make_call("ROUND", std::move(c.this_), make_number("0"));
    return {};
  }

  // CONVERT(VARCHAR(n), x [, style]): the text cut to n characters, which the writer's formatting
  // call (or cast that keeps the whole text) does not do; the type loses its length.
  void convert_cut(Expression& node) {
    DataType& type = node.as<ast::Function>().args[0].get<Kind::DataType>();
    const ast::OptU32 length = text_length(type);
    if (!length) return;
    if (auto* v = type.if_<DataType::VarChar>()) v->length.reset();
    if (auto* ch = type.if_<DataType::Char>()) ch->length.reset();
    if (type.is<DataType::Custom>()) type = DataType::VarChar{};
    cut(node, *length);
  }

  // The length of a text type (VARCHAR(n), CHAR(n), T-SQL's NVARCHAR(n) and NCHAR(n)).
  static ast::OptU32 text_length(const DataType& type) {
    if (const auto* v = type.if_<DataType::VarChar>()) return v->length;
    if (const auto* ch = type.if_<DataType::Char>()) return ch->length;
    const auto* custom = type.if_<DataType::Custom>();
    if (!custom) return std::nullopt;
    for (std::string_view prefix : {"NVARCHAR(", "NCHAR("}) {
      if (!custom->name.starts_with(prefix) || !custom->name.ends_with(')')) continue;
      const std::string digits =
          custom->name.substr(prefix.size(), custom->name.size() - prefix.size() - 1);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
          digits.size() > 9)
        return std::nullopt;
      return static_cast<std::uint32_t>(std::stoul(digits));
    }
    return std::nullopt;
  }

  static ast::OptU32 byte_length(const DataType& type) {
    if (const auto* v = type.if_<DataType::VarBinary>()) return v->length;
    if (const auto* b = type.if_<DataType::Binary>()) return b->length;
    return std::nullopt;
  }

  // A value of a type with a length, for a writer that keeps the whole value: its first n
  // characters (or bytes).
  static void cut(Expression& node, std::uint32_t length) {
    node = Expression::make<Kind::Substring>(
        ast::SubstringFunc{.this_ = std::move(node),
                           .start = make_number("1"),
                           .length = make_number(std::to_string(length))});
  }

  // CAST(x AS DECIMAL(p, s)) for a target whose decimal casts keep every digit: the value
  // rounded to s places, a whole number when s is 0.
  void decimal_scale(Expression& node) {
    auto& c = node.as<ast::Cast>();
    const auto* decimal = c.to.if_<DataType::Decimal>();
    if (!decimal || !decimal->precision || node.is(Kind::TryCast)) return;
    const std::uint32_t scale = decimal->scale.value_or(0);
    if (scale == 0) {
      node = make_cast(make_call("ROUND", std::move(c.this_)), DataType::BigInt{});
      whole_decimals_.push_back(&node.as<ast::Cast>());
      return;
    }
    node = make_call("ROUND", std::move(c.this_), make_number(std::to_string(scale)));
  }

  // REGEXP_REPLACE(s, p, r) replacing every match, for a target that replaces the first unless
  // told 'g' (`add_global_flag`); one replacing the first match only is refused where the target
  // replaces them all. A reader's flag `g` (every match) alone is left out (`drop_flags`) where
  // the writer replaces every match and reads no flags there. Other longer calls (positions,
  // occurrences, other flags) are the target's rules'.
  template <class AddGlobalFlag, class DropFlags>
  Result<void> replace_scope(const Expression* flags, AddGlobalFlag add_global_flag,
                             DropFlags drop_flags) {
    const ReplaceScope from = from_.replace_scope;
    const ReplaceScope to = to_.replace_scope;
    if (from == to || from == ReplaceScope::Unknown || to == ReplaceScope::Unknown) return {};
    if (flags) {
      const std::string* text = string_literal_text(*flags);
      if (from == ReplaceScope::First && text && *text == "g") drop_flags();
      return {};
    }
    if (from == ReplaceScope::First)
      return unsupported("REGEXP_REPLACE of the first match only", write_);
    add_global_flag();
    return {};
  }

  Result<void> replacement(Expression& replacement) {
    const GroupReference from = from_.group_reference;
    const GroupReference to = to_.group_reference;
    if (from == to) return {};
    const std::string* text = string_literal_text(replacement);
    if (!text) {
      if (from == GroupReference::Unknown || to == GroupReference::Unknown) return {};
      return unsupported("REGEXP_REPLACE with a computed replacement", write_);
    }
    std::optional<std::string> written = replacement_text(*text, from, to);
    if (!written) return unsupported("REGEXP_REPLACE group references", write_);
    replacement = make_string(std::move(*written));
    return {};
  }

  // A quotient over a decimal, for a writer whose decimal casts hold whole numbers as integers
  // (which `/` truncates): the dividend as a fraction, as the reader divides decimals.
  void decimal_quotient(ast::BinaryOp& op) {
    if (!from_.rounds_decimal_casts || to_.rounds_decimal_casts) return;
    if (!is_decimal_value(op.left) && !is_decimal_value(op.right)) return;
    auto* left = op.left.try_as<ast::Cast>();
    if (left && (left->to.is<DataType::Double>() || left->to.is<DataType::Float>())) return;
    if (left && left->to.is<DataType::Decimal>())
      left->to = DataType::Double{};
    else
      op.left = make_cast(std::move(op.left), DataType::Double{});
  }

  // A cast to DECIMAL as written, or a whole-number DECIMAL cast `decimal_scale` rewrote.
  bool is_decimal_value(const Expression& e) const {
    const auto* c = e.try_as<ast::Cast>();
    if (!c) return false;
    if (c->to.is<DataType::Decimal>()) return true;
    for (const ast::Cast* whole : whole_decimals_)
      if (whole == c) return true;
    return false;
  }

  D write_;
  Meanings from_;
  Meanings to_;
  bool from_clickhouse_;
  CalendarMeanings calendar_;
  TextMeaning text_;               // the text calls and operators of `text_meanings.h`
  CollectionMeaning collections_;  // JSON, arrays and type names, `collection_meanings.h`
  D read_;
  std::vector<const ast::Cast*> whole_decimals_;    // records, whose addresses survive moves
  std::vector<const Expression*> integer_randoms_;  // nodes not yet moved: their parents follow
};

}  // namespace source_meanings

std::unique_ptr<CallMeanings> CallMeanings::between(source_meanings::D read,
                                                    source_meanings::D write) {
  if (read == write || read == source_meanings::D::Generic || write == source_meanings::D::Generic)
    return nullptr;
  return std::make_unique<source_meanings::SourceMeaning>(read, write);
}

}  // namespace tessoran::rewrites
