#include "rewrites/common/text_meanings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace {

// The MySQL family's text: LIKE under the default collation, which ignores case and accents, and
// LENGTH in the bytes of the default character set, UTF-8.
TextSemantics mysql_text(LikeCase regex) {
  return {.folding = CaseFolding::Full,
          .like = LikeCase::InsensitiveNoAccents,
          .regex = regex,
          .negative_start = NegativeStart::FromEndElseEmpty,
          .zero_start = ZeroStart::Empty,
          .negative_length = NegativeLength::Empty,
          .negative_cut = NegativeCut::Empty,
          .negative_pad = NegativePad::Null,
          .empty_fill = EmptyFill::Null,
          .replace_null = ReplaceNull::UnfoundKeeps,
          .constant_replace_null = ReplaceNull::EmptyKeeps,
          .search_start = SearchStart::Nowhere,
          .char_length = "CHAR_LENGTH",
          .length_utf8_bytes = true,
          .exact_collation = "utf8mb4_bin",
          .collation_charset = "utf8mb4",
          .bytes_cast = BytesCast::Utf8};
}

}  // namespace

TextSemantics text_semantics(DialectType dialect) {
  using D = DialectType;
  constexpr auto kFull = CaseFolding::Full;
  constexpr auto kSensitive = LikeCase::Sensitive;
  // PostgreSQL, DuckDB and SQLite search from a start as written for them: from GREATEST(k, 1).
  constexpr auto kFromFirst = SearchStart::First;
  switch (dialect) {
    // PostgreSQL folds by the database's locale: every letter in a UTF-8 one.
    case D::Postgres:
    case D::CockroachDb:
    case D::Materialize:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::Position,
              .zero_start = ZeroStart::Position,
              .negative_cut = NegativeCut::AllBut,
              .negative_pad = NegativePad::Empty,
              .empty_fill = EmptyFill::Keeps,
              .replace_null = ReplaceNull::Null,
              .search_start = kFromFirst,
              .translate = true,
              .utf8_byte_length = "OCTET_LENGTH",
              .bytes_cast = BytesCast::Notation,
              .utf8_bytes = "CONVERT_TO",
              .utf8_text = "CONVERT_FROM",
              .utf8_name = "UTF8"};
    case D::Redshift:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::Position,
              .zero_start = ZeroStart::Position,
              .translate = true};
    case D::DuckDb:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::FromEndClamped,
              .shorter_with_length_unsteady = true,
              .zero_start = ZeroStart::Position,
              // Where a text of one character or more falls short of the start, a negative length
              // takes nothing or the characters before the end, depending on how the text is
              // held (a constant, a column, a NULLIF of one).
              .negative_length = NegativeLength::BeforeWithin,
              .negative_cut = NegativeCut::AllBut,
              .negative_pad = NegativePad::Empty,
              .replace_null = ReplaceNull::Null,
              .search_start = kFromFirst,
              .translate = true,
              .utf8_byte_length = "STRLEN",
              .bytes_cast = BytesCast::Notation,
              .utf8_bytes = "ENCODE",
              .utf8_text = "DECODE"};
    // A regular expression under MySQL's default collation ignores case; under the other two's
    // the case rule is not known here.
    case D::MySql: return mysql_text(LikeCase::Insensitive);
    case D::SingleStore:
    case D::TiDb: return mysql_text(LikeCase::Unknown);
    // LENGTH counts bytes and CHAR_LENGTH characters; their other text rules are not known here.
    case D::Doris:
    case D::StarRocks: return {.char_length = "CHAR_LENGTH", .length_utf8_bytes = true};
    case D::Sqlite:
      return {.folding = CaseFolding::Ascii,
              .like = LikeCase::AsciiInsensitive,
              .negative_start = NegativeStart::FromEndClamped,
              .zero_start = ZeroStart::Position,
              .negative_length = NegativeLength::Before,
              .replace_null = ReplaceNull::EmptyKeeps,
              .search_start = kFromFirst,
              .glob = true,
              .blob_length = true,
              .bytes_cast = BytesCast::Utf8};
    // LIKE under the default collation (case-insensitive, accent-sensitive).
    case D::TSql:
      return {.folding = kFull,
              .like = LikeCase::Insensitive,
              .negative_start = NegativeStart::Position,
              .zero_start = ZeroStart::Position,
              .search_start = SearchStart::First,
              .translate = true,
              .exact_collation = "Latin1_General_CS_AS"};
    case D::Oracle:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::FromEndElseNull,
              .zero_start = ZeroStart::First,
              .negative_length = NegativeLength::Null,
              .replace_null = ReplaceNull::Removes,
              .search_start = SearchStart::Backwards,
              .translate = true,
              .pipe_skips_null = true};
    case D::Trino:
    case D::Presto:
    case D::Athena:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::FromEndElseEmpty,
              .zero_start = ZeroStart::Empty,
              .translate = true};
    case D::Spark:
    case D::Databricks:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::FromEndClamped,
              .zero_start = ZeroStart::First,
              .negative_cut = NegativeCut::Empty,
              .translate = true};
    case D::BigQuery:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::FromEndElseFirst,
              .zero_start = ZeroStart::First,
              .negative_length = NegativeLength::Error,
              .translate = true,
              .bytes_cast = BytesCast::Utf8};
    // SUBSTRING reads a start of 0 as 1 and a negative one from the end; a negative length
    // takes nothing.
    case D::Snowflake:
      return {.folding = kFull,
              .like = kSensitive,
              .regex = kSensitive,
              .negative_start = NegativeStart::FromEnd,
              .zero_start = ZeroStart::First,
              .negative_length = NegativeLength::Empty,
              .translate = true};
    case D::Hive: return {.folding = kFull, .like = kSensitive, .translate = true};
    // lower and upper fold ASCII letters, lowerUTF8 and upperUTF8 every one.
    case D::ClickHouse:
      return {.folding = CaseFolding::Ascii,
              .like = kSensitive,
              .regex = kSensitive,
              .like_calls = true,
              .full_upper = "upperUTF8",
              .full_lower = "lowerUTF8",
              .char_length = "lengthUTF8",
              .length_utf8_bytes = true};
    default: return {};
  }
}

namespace text_meanings {

constexpr std::string_view kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLowerLetters = "abcdefghijklmnopqrstuvwxyz";

// A whole number written as a literal, signed and perhaps parenthesized (`(-3)`).
std::optional<long long> literal_number(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return literal_number(paren->this_);
  if (const auto* neg = e.try_get<Kind::Neg>()) {
    std::optional<long long> value = literal_number(neg->this_);
    return value ? std::optional<long long>(-*value) : std::nullopt;
  }
  return whole_number_literal(e);
}

// Whether two ASCII names are one name, whatever the case of their letters.
bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// A NULL or a text written out that holds ASCII characters only, and no letter where `letters`
// is false: every case rule reads it alike.
bool ascii_literal(const Expression& e, bool letters) {
  if (e.is(Kind::Null)) return true;
  const std::string* text = string_literal_text(e);
  return text && std::ranges::all_of(*text, [&](char c) {
           return is_ascii(c) && (letters || !is_ascii_letter(c));
         });
}

Expression number(long long value) { return make_number(std::to_string(value)); }

// Whether `e` is text written out that holds at least `count` characters.
bool holds_characters(const Expression& e, long long count) {
  const std::string* text = string_literal_text(e);
  if (!text) return false;
  const auto characters = std::ranges::count_if(
      *text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return characters >= count;
}

Expression is_negative(const Expression& e) {
  return make_binary(Kind::Lt, e.clone(), make_number("0"));
}

// Whether a node is a random draw: one the tree knows, or a call of one of those names made by
// another rewrite. A seeded draw gives a new value on every row too.
bool is_random_draw(const Expression& node) {
  constexpr std::string_view kDraws[] = {"RANDOM", "RAND", "UUID", "GEN_RANDOM_UUID", "NEWID"};
  const auto* call = node.try_get<Kind::Function>();
  return node.is(Kind::Random) || node.is(Kind::Rand) || node.is(Kind::Randn) ||
         node.is(Kind::Uuid) || (call && std::ranges::any_of(kDraws, [&](std::string_view name) {
                                   return upper_name_is(call->name, name);
                                 }));
}

// Whether a value draws at random, so that two copies of it may differ.
bool draws_at_random(Expression& e) {
  bool found = false;
  visit_inner_nodes(e, [&](Expression& node) {
    found = is_random_draw(node);
    return !found;
  });
  return found;
}

// Whether a reading of a negative length gives characters or '' (the forms below write the one
// for the other): a NULL reading is written as a CASE around the whole call, and a reader that
// refuses a negative length is owed no value for one.
bool reads_negative_length(NegativeLength reading) {
  return reading != NegativeLength::Unknown && reading != NegativeLength::Null &&
         reading != NegativeLength::Error;
}

// A count, or 0 where it is negative: what every reading of a length makes of it.
Expression none_if_negative(Expression count) {
  if (const std::optional<long long> written = literal_number(count))
    return number(std::max(*written, 0LL));
  Expression negative = is_negative(count);
  return make_case(std::move(negative), make_number("0"), std::move(count));
}

// `value`, or NULL where a computed length is NULL: what the reader's call gives for such a
// length in place of its '' or its count of none.
Expression unless_null_length(const ast::OptExpr& length, Expression value) {
  if (!length || literal_number(*length)) return value;
  Expression no_length = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = length->clone()});
  return make_case(std::move(no_length), Expression::make<Kind::Null>({}), std::move(value));
}

// Whether a value is never below 0 (or NULL): a count of characters, a position found, a literal
// of 0 or more, or a sum of those.
bool never_negative(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return never_negative(paren->this_);
  if (const std::optional<long long> v = literal_number(e)) return *v >= 0;
  if (const auto* sum = e.try_get<Kind::Add>())
    return never_negative(sum->left) && never_negative(sum->right);
  return e.is(Kind::Length) || e.is(Kind::StrPosition) || e.is(Kind::Position);
}

// Whether a start is at least 1 (or NULL) on every row: a literal of 1 or more, or one added to
// a value never below 0.
bool at_least_one(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return at_least_one(paren->this_);
  if (const std::optional<long long> v = literal_number(e)) return *v >= 1;
  const auto* sum = e.try_get<Kind::Add>();
  return sum && ((at_least_one(sum->left) && never_negative(sum->right)) ||
                 (never_negative(sum->left) && at_least_one(sum->right)));
}

// The writer's count of the characters of `text`.
Expression char_length(const Expression& text, const TextSemantics& writer) {
  ast::UnaryFunc f{.this_ = text.clone()};
  if (!writer.char_length.empty()) f.original_name = std::string(writer.char_length);
  return Expression::make<Kind::Length>(std::move(f));
}

Expression translate(Expression text, std::string_view from, std::string_view to) {
  std::vector<Expression> args;
  args.push_back(std::move(text));
  args.push_back(make_string(std::string(from)));
  args.push_back(make_string(std::string(to)));
  return make_call("TRANSLATE", std::move(args));
}

// The one character of an ESCAPE clause; null without one, an empty text where it is not written
// out as one character.
std::optional<std::string> escape_character(const ast::LikeOp& op) {
  if (!op.escape) return std::nullopt;
  const std::string* text = string_literal_text(*op.escape);
  return text && text->size() == 1 ? *text : std::string();
}

// A LIKE pattern as a GLOB pattern: `%` and `_` as `*` and `?`, the characters GLOB reads
// specially as one-character classes, escaped characters as themselves.
std::string like_as_glob(std::string_view pattern, std::optional<char> escape) {
  std::string glob;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    const bool escaped = escape && c == *escape && i + 1 < pattern.size();
    if (escaped) c = pattern[++i];
    if (!escaped && c == '%') {
      glob.push_back('*');
    } else if (!escaped && c == '_') {
      glob.push_back('?');
    } else if (c == '*' || c == '?' || c == '[') {
      glob += {'[', c, ']'};
    } else {
      glob.push_back(c);
    }
  }
  return glob;
}

// `this COLLATE collation` in the writer's form: a text cast to the collation's character set
// first where it has one.
Expression collated(Expression e, const TextSemantics& writer) {
  if (!writer.collation_charset.empty()) {
    Expression cast = make_cast(std::move(e), ast::DataType::VarChar{});
    cast.as<ast::Cast>().character_set = std::string(writer.collation_charset);
    e = std::move(cast);
  }
  return Expression::make<Kind::Collation>(
      ast::CollationExpr{.this_ = std::move(e), .collation = std::string(writer.exact_collation)});
}

// LIKE ignoring the case of every letter and telling accents apart, under a collation that tells
// both apart: LOWER of both sides.
void lowered_exact(Expression& node, const TextSemantics& writer) {
  auto& op = node.as<ast::LikeOp>();
  op.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(op.left)});
  op.right =
      collated(Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(op.right)}), writer);
  node.retag(Kind::Like);
}

// A replacement the reader reads as '' where NULL: '' for a NULL written out, else COALESCE(r, '').
void null_as_empty(Expression& replacement) {
  if (replacement.is(Kind::Null)) {
    replacement = make_string("");
  } else if (!string_literal_text(replacement)) {
    replacement = Expression::make<Kind::Coalesce>(
        ast::VarArgFunc{.expressions = {std::move(replacement), make_string("")}});
  }
}

bool is_bytes_type(const ast::DataType& t) {
  const auto* custom = t.if_<ast::DataType::Custom>();
  return t.is<ast::DataType::VarBinary>() || t.is<ast::DataType::Binary>() ||
         t.is<ast::DataType::Blob>() || (custom && upper_name_is(custom->name, "BYTES"));
}

bool is_text_type(const ast::DataType& t) {
  return t.is<ast::DataType::VarChar>() || t.is<ast::DataType::Char>() ||
         t.is<ast::DataType::String>() || t.is<ast::DataType::Text>();
}

// Whether the tree shows a value to be bytes: a bytes literal, a cast to bytes, a decoded text.
bool is_bytes_value(const Expression& e) {
  if (const auto* literal = e.try_get<Kind::Literal>())
    return literal->kind == ast::LiteralKind::ByteString;
  if (e.is(Kind::Cast) || e.is(Kind::TryCast) || e.is(Kind::SafeCast))
    return is_bytes_type(e.as<ast::Cast>().to);
  const auto* call = e.try_get<Kind::Function>();
  return call &&
         (upper_name_is(call->name, "FROM_BASE64") || upper_name_is(call->name, "FROM_HEX"));
}

// Whether a value is the same on every row as written: no node at any depth reads a column or a
// subquery, draws at random or calls something without arguments (the clock).
bool same_on_every_row(const Expression& e) {
  bool same = true;
  // The visit only reads the nodes it meets.
  visit_nodes(const_cast<Expression&>(e), [&](Expression& node) {
    if (!same || node.is(Kind::Literal) || node.is(Kind::Null) || node.is(Kind::Boolean))
      return false;
    bool has_child = false;
    ast::for_each_child(node, [&](Expression&) { has_child = true; });
    same = has_child && !is_random_draw(node) && !node.is(Kind::Subquery) &&
           !node.is(Kind::Select) && !node.is(Kind::Column) && !node.is(Kind::Identifier);
    return same;
  });
  return same;
}

// Whether a call of the node's kind or name gives a text of its own making, which may have no
// characters: a piece of its text, its text trimmed, padded or with parts replaced.
bool makes_text(const Expression& node) {
  switch (node.kind()) {
    case Kind::Substring:
    case Kind::Trim:
    case Kind::Replace:
    case Kind::Lpad:
    case Kind::Rpad:
    case Kind::Translate:
    case Kind::RegexpReplace: return true;
    case Kind::Function: {
      static constexpr std::string_view kNames[] = {"SUBSTR",    "LTRIM",          "RTRIM",
                                                    "LPAD",      "RPAD",           "REPLACE",
                                                    "TRANSLATE", "REGEXP_REPLACE", "REGEXP_SUBSTR"};
      const std::string& name = node.get<Kind::Function>().name;
      return std::ranges::any_of(kNames,
                                 [&](std::string_view n) { return upper_name_is(name, n); });
    }
    default: return false;
  }
}

}  // namespace text_meanings

bool TextMeaning::reads_empty_as_null() const {
  return from_.pipe_skips_null && !to_.pipe_skips_null;
}

bool TextMeaning::may_make_empty_text(const Expression& node) const {
  return reads_empty_as_null() && text_meanings::makes_text(node);
}

void TextMeaning::empty_as_null(Expression& node) const {
  if (node.is(Kind::Null)) return;
  node = Expression::make<Kind::NullIf>(
      ast::BinaryFunc{.this_ = std::move(node), .expression = make_string("")});
}

Result<void> TextMeaning::rewrite(Expression& node) const {
  using namespace text_meanings;
  if (const std::string* text = string_literal_text(node);
      text && text->empty() && reads_empty_as_null()) {
    node = Expression::make<Kind::Null>({});
    return {};
  }
  switch (node.kind()) {
    case Kind::Upper:
    case Kind::Lower: return fold_case(node, from_.folding);
    case Kind::Length: return length(node);
    case Kind::Cast: bytes_cast(node.get<Kind::Cast>()); return {};
    case Kind::RegexpLike:
    case Kind::RegexpFullMatch: return regex_case(node);
    case Kind::Concat: pipe(node); return {};
    case Kind::Like:
    case Kind::ILike: return like(node);
    case Kind::Substring: return substring(node);
    case Kind::StrPosition: return search_start(node);
    case Kind::RegexpReplace:
      if (reads_empty_as_null()) null_as_empty(node.get<Kind::RegexpReplace>().replacement);
      return {};
    case Kind::Replace: {
      auto& f = node.as<ast::ReplaceFunc>();
      replace(node, f.this_, f.old, f.new_);
      return {};
    }
    case Kind::Left:
    case Kind::Right: {
      auto& f = node.as<ast::LeftRightFunc>();
      return cut(f.this_, f.length);
    }
    case Kind::Lpad:
    case Kind::Rpad: {
      auto& f = node.as<ast::PadFunc>();
      return pad(node, f.this_, f.length, f.fill ? &*f.fill : nullptr);
    }
    case Kind::Function: {
      auto& f = node.get<Kind::Function>();
      if (f.args.size() == 1 && !from_.full_upper.empty() &&
          (same_name(f.name, from_.full_upper) || same_name(f.name, from_.full_lower)))
        return full_case_call(node);
      // REGEXP_LIKE as the match the writer writes with its case rule.
      if (upper_name_is(f.name, "REGEXP_LIKE") && (f.args.size() == 2 || f.args.size() == 3) &&
          from_.regex != to_.regex && from_.regex != LikeCase::Unknown &&
          to_.regex != LikeCase::Unknown) {
        ast::RegexpFunc match{.this_ = std::move(f.args[0]), .pattern = std::move(f.args[1])};
        if (f.args.size() == 3) match.flags = std::move(f.args[2]);
        node = Expression::make<Kind::RegexpLike>(std::move(match));
        return regex_case(node);
      }
      if (upper_name_is(f.name, "LEFT") || upper_name_is(f.name, "RIGHT"))
        return f.args.size() == 2 ? cut(f.args[0], f.args[1]) : Result<void>{};
      if (upper_name_is(f.name, "LPAD") || upper_name_is(f.name, "RPAD")) {
        if (f.args.size() != 2 && f.args.size() != 3) return {};
        return pad(node, f.args[0], f.args[1], f.args.size() == 3 ? &f.args[2] : nullptr);
      }
      if (upper_name_is(f.name, "REPLACE") && f.args.size() == 3) {
        replace(node, f.args[0], f.args[1], f.args[2]);
        return {};
      }
      if (upper_name_is(f.name, "REGEXP_REPLACE") && f.args.size() >= 3 && reads_empty_as_null())
        null_as_empty(f.args[2]);
      return {};
    }
    default: return {};
  }
}

// UPPER and LOWER of every letter are the writer's calls that fold every letter, and have no form
// where it has none; those of ASCII letters only are a TRANSLATE of the 26 letters. Text written
// out in ASCII reads alike.
Result<void> TextMeaning::fold_case(Expression& node, CaseFolding from) const {
  using namespace text_meanings;
  const CaseFolding to = to_.folding;
  if (from == to || from == CaseFolding::Unknown || to == CaseFolding::Unknown) return {};
  auto& f = node.as<ast::UnaryFunc>();
  const bool upper = node.is(Kind::Upper);
  if (f.original_name && !upper_name_is(*f.original_name, upper ? "UPPER" : "LOWER") &&
      !upper_name_is(*f.original_name, upper ? "UCASE" : "LCASE"))
    return {};
  if (ascii_literal(f.this_, true)) return {};
  if (from == CaseFolding::Full && !to_.full_upper.empty()) {
    f.original_name = std::string(upper ? to_.full_upper : to_.full_lower);
    return {};
  }
  if (from == CaseFolding::Full)
    return unsupported(upper ? "UPPER of letters beyond ASCII" : "LOWER of letters beyond ASCII",
                       write_);
  if (!to_.translate)
    return unsupported(upper ? "UPPER of ASCII letters only" : "LOWER of ASCII letters only",
                       write_);
  node = upper ? translate(std::move(f.this_), kLowerLetters, kUpperLetters)
               : translate(std::move(f.this_), kUpperLetters, kLowerLetters);
  return {};
}

// The reader's call folding every letter (where its UPPER and LOWER fold ASCII ones only) as the
// UPPER or LOWER that does.
Result<void> TextMeaning::full_case_call(Expression& node) const {
  auto& f = node.get<Kind::Function>();
  const bool upper = text_meanings::same_name(f.name, from_.full_upper);
  node = upper ? Expression::make<Kind::Upper>(ast::UnaryFunc{.this_ = std::move(f.args[0])})
               : Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(f.args[0])});
  if (to_.folding == CaseFolding::Unknown) return {};
  return fold_case(node, CaseFolding::Full);
}

bool TextMeaning::call_as_operator(Expression& node) const {
  auto* f = node.try_get<Kind::Function>();
  if (!from_.like_calls || !f || f->args.size() != 2) return false;
  const bool negated = upper_name_is(f->name, "NOTLIKE");
  const bool ilike = upper_name_is(f->name, "ILIKE");
  if (!negated && !ilike && !upper_name_is(f->name, "LIKE")) return false;
  Expression op = Expression::make<Kind::Like>(
      ast::LikeOp{.left = std::move(f->args[0]), .right = std::move(f->args[1])});
  if (ilike) op.retag(Kind::ILike);
  node =
      negated ? Expression::make<Kind::Not>(ast::UnaryOp{.this_ = std::move(op)}) : std::move(op);
  return true;
}

// A regular expression match with the reader's case rule, where the writer's differs: the pattern
// under the writer's collation that tells case apart, or the writer's match that ignores case.
// Flags that leave case to the rule get the letter that says the reader's ('c' or 'i'); a match
// over a pattern without letters is left as written, and so is a whole-text match with flags.
Result<void> TextMeaning::regex_case(Expression& node) const {
  using namespace text_meanings;
  auto* search = node.try_get<Kind::RegexpLike>();
  auto* whole = node.try_get<Kind::RegexpFullMatch>();
  Expression& pattern = search ? search->pattern : whole->expression;
  const LikeCase from = from_.regex;
  const LikeCase to = to_.regex;
  if (from == to || from == LikeCase::Unknown || to == LikeCase::Unknown ||
      (!search && !whole->options.empty()) || ascii_literal(pattern, false))
    return {};
  if (search && search->flags) {
    auto* flags = search->flags->try_get<Kind::Literal>();
    if (!flags || flags->kind != ast::LiteralKind::String)
      return unsupported("a regular expression match with computed flags", write_);
    if (flags->text.find_first_of("ic") == std::string::npos)
      flags->text += from == LikeCase::Sensitive ? 'c' : 'i';
    return {};
  }
  if (from == LikeCase::Sensitive) {
    if (to_.exact_collation.empty())
      return unsupported("a regular expression match that tells case apart", write_);
    pattern = collated(std::move(pattern), to_);
    return {};
  }
  if (!search) return unsupported("a whole-text match ignoring case", write_);
  node = Expression::make<Kind::RegexpILike>(
      ast::RegexpILike{.this_ = std::move(search->this_), .expression = std::move(pattern)});
  return {};
}

// LENGTH counting characters, for a writer whose LENGTH counts bytes. The reader's LENGTH counting
// UTF-8 bytes (read under that name) is the writer's call counting them, or its LENGTH of the
// text as a BLOB, other than of text written out in ASCII.
Result<void> TextMeaning::length(Expression& node) const {
  using namespace text_meanings;
  auto& f = node.as<ast::UnaryFunc>();
  if (from_.length_utf8_bytes && f.original_name && upper_name_is(*f.original_name, "LENGTH")) {
    if (to_.length_utf8_bytes || (string_literal_text(f.this_) && ascii_literal(f.this_, true)))
      return {};
    if (!to_.utf8_byte_length.empty()) {
      f.original_name = std::string(to_.utf8_byte_length);
    } else if (to_.blob_length) {
      f.this_ = make_cast(std::move(f.this_), ast::DataType::Blob{});
    } else {
      return unsupported("LENGTH in bytes", write_);
    }
    return {};
  }
  if (to_.char_length.empty() || !from_.char_length.empty()) return {};
  if (f.original_name && !upper_name_is(*f.original_name, "LENGTH") &&
      !upper_name_is(*f.original_name, "CHAR_LENGTH") &&
      !upper_name_is(*f.original_name, "CHARACTER_LENGTH"))
    return {};
  f.original_name = std::string(to_.char_length);
  return {};
}

// A cast of text to bytes or back where the reader's reads the UTF-8 bytes of the text and the
// writer's a notation of them: the operand through the writer's UTF-8 call, the cast kept for
// the type's length. A cast to text of a value the tree does not show to be bytes is left alone.
void TextMeaning::bytes_cast(ast::Cast& cast) const {
  using namespace text_meanings;
  if (from_.bytes_cast != BytesCast::Utf8 || to_.bytes_cast != BytesCast::Notation) return;
  const bool to_bytes = is_bytes_type(cast.to);
  if (to_bytes ? is_bytes_value(cast.this_) : !is_text_type(cast.to) || !is_bytes_value(cast.this_))
    return;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  if (!to_.utf8_name.empty()) args.push_back(make_string(std::string(to_.utf8_name)));
  cast.this_ = make_call(to_bytes ? to_.utf8_bytes : to_.utf8_text, std::move(args));
}

// `a || b` where the reader reads a NULL operand as no characters and a text of none as NULL:
// NULLIF(COALESCE(a, '') || COALESCE(b, ''), ''). An operand this rule wrote (its NULLIF over a
// `||`, which is never NULL) joins the chain as its `||`.
void TextMeaning::pipe(Expression& node) const {
  using namespace text_meanings;
  if (!from_.pipe_skips_null || to_.pipe_skips_null) return;
  auto& op = node.get<Kind::Concat>();
  for (Expression* operand : {&op.left, &op.right}) {
    auto* chain = operand->try_get<Kind::NullIf>();
    if (chain && chain->this_.is(Kind::Concat)) {
      Expression joined = std::move(chain->this_);
      *operand = std::move(joined);
    } else if (operand->is(Kind::Null)) {
      *operand = make_string("");
    } else if (!string_literal_text(*operand)) {
      *operand = Expression::make<Kind::Coalesce>(
          ast::VarArgFunc{.expressions = {std::move(*operand), make_string("")}});
    }
  }
  node = Expression::make<Kind::NullIf>(
      ast::BinaryFunc{.this_ = std::move(node), .expression = make_string("")});
}

// LIKE and ILIKE with the reader's case rule: a GLOB where the writer's LIKE ignores case and
// GLOB tells it apart, a collation that tells case apart, ASCII letters folded by TRANSLATE, or
// ILIKE; a pattern without letters reads alike under every rule.
Result<void> TextMeaning::like(Expression& node) const {
  using namespace text_meanings;
  auto& op = node.as<ast::LikeOp>();
  const bool ilike = node.is(Kind::ILike);
  const LikeCase from =
      ilike ? (from_.folding == CaseFolding::Full ? LikeCase::Insensitive : LikeCase::Unknown)
            : from_.like;
  const LikeCase to = to_.like;
  // ILIKE is written as the writer reads it (ILIKE, or LOWER on both sides) where its LIKE and
  // LOWER do not blur other differences than case.
  const bool same = ilike ? to != LikeCase::AsciiInsensitive &&
                                to != LikeCase::InsensitiveNoAccents &&
                                (to_.folding == CaseFolding::Full || to == LikeCase::Unknown)
                          : from == to;
  if (same || from == LikeCase::Unknown || to == LikeCase::Unknown ||
      ascii_literal(op.right, false))
    return {};
  if (op.quantifier) return unsupported("LIKE ANY or ALL with other case rules", write_);
  const std::optional<std::string> escape = escape_character(op);
  switch (from) {
    case LikeCase::Sensitive:
      if (to == LikeCase::AsciiInsensitive && to_.glob) {
        const std::string* pattern = string_literal_text(op.right);
        if (!pattern || (escape && escape->empty()))
          return unsupported("LIKE with a computed pattern that tells case apart", write_);
        const std::optional<char> escape_char =
            escape ? std::optional<char>(escape->front()) : std::nullopt;
        node = make_binary(Kind::Glob, std::move(op.left),
                           make_string(like_as_glob(*pattern, escape_char)));
        return {};
      }
      if (to_.exact_collation.empty()) return unsupported("LIKE that tells case apart", write_);
      op.right = collated(std::move(op.right), to_);
      return {};
    case LikeCase::AsciiInsensitive: {
      // Where the writer ignores the case of every letter, a pattern of ASCII characters matches
      // the other letters only through `%` and `_`.
      const bool ascii_pattern = ascii_literal(op.right, true);
      if (to == LikeCase::Insensitive && ascii_pattern) return {};
      if (to == LikeCase::InsensitiveNoAccents && ascii_pattern && !to_.exact_collation.empty()) {
        lowered_exact(node, to_);
        return {};
      }
      if (to != LikeCase::Sensitive || !to_.translate || (escape && escape->empty()) ||
          (escape && is_ascii_letter(escape->front())))
        return unsupported("LIKE ignoring the case of ASCII letters only", write_);
      op.left = translate(std::move(op.left), kUpperLetters, kLowerLetters);
      if (const std::string* pattern = string_literal_text(op.right)) {
        std::string lowered = *pattern;
        for (char& c : lowered)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        op.right = make_string(std::move(lowered));
      } else {
        op.right = translate(std::move(op.right), kUpperLetters, kLowerLetters);
      }
      return {};
    }
    case LikeCase::Insensitive:
      // Where the writer folds ASCII letters alone, a pattern of ASCII characters matches the
      // other letters only through `%` and `_`, which match any case.
      if (to == LikeCase::AsciiInsensitive || to_.folding == CaseFolding::Ascii) {
        if (!ascii_literal(op.right, true))
          return unsupported("ILIKE of letters beyond ASCII", write_);
        if (to == LikeCase::AsciiInsensitive) node.retag(Kind::Like);
        return {};
      }
      if (to == LikeCase::Sensitive) {
        node.retag(Kind::ILike);
        return {};
      }
      if (to == LikeCase::Insensitive) {
        node.retag(Kind::Like);
        return {};
      }
      if (to_.exact_collation.empty())
        return unsupported("LIKE ignoring case and telling accents apart", write_);
      lowered_exact(node, to_);
      return {};
    default: return unsupported("LIKE ignoring case and accents", write_);
  }
}

// SUBSTRING(s, k, n) with a length below 1 where the reader gives NULL for one: NULL for a literal
// one, and CASE WHEN n < 1 THEN NULL ELSE ... END for a computed one, whose call then takes a
// length of 1 or more. A negative literal length the reader refuses is refused: its call gives no
// value there. A computed one is left to the writer: the reader gives a value only on the rows
// where the length is 0 or more, which every writer reads alike.
Result<void> TextMeaning::substring(Expression& node) const {
  using namespace text_meanings;
  auto& f = node.as<ast::SubstringFunc>();
  const NegativeLength from = from_.negative_length;
  if (!f.length || from == to_.negative_length || at_least_one(*f.length))
    return substring_start(node);
  const std::optional<long long> n = literal_number(*f.length);
  if (from == NegativeLength::Error && n && *n < 0)
    return unsupported("a negative SUBSTRING length, which the source rejects,", write_);
  if (from != NegativeLength::Null) return substring_start(node);
  if (n) {
    node = Expression::make<Kind::Null>({});
    return {};
  }
  if (draws_at_random(*f.length))
    return unsupported("SUBSTRING with a start or length drawn at random", write_);
  Expression below_one = make_binary(Kind::Lt, f.length->clone(), make_number("1"));
  if (Result<void> rest = substring_start(node); !rest) return rest;
  node = make_case(std::move(below_one), Expression::make<Kind::Null>({}), std::move(node));
  return {};
}

// SUBSTRING(s, k [, n]) with a zero, negative or otherwise read start or a negative length, in
// positions every writer reads alike where the reader's are known: from the first character.
Result<void> TextMeaning::substring_start(Expression& node) const {
  using namespace text_meanings;
  auto& f = node.as<ast::SubstringFunc>();
  const std::optional<long long> k = literal_number(f.start);
  if (!k) return computed_start(f);
  const std::optional<long long> n = f.length ? literal_number(*f.length) : std::nullopt;
  // Positions k .. k + n - 1 of a reader that counts positions before the first character: the
  // first k + n - 1 characters, or the whole text without a length.
  auto from_first = [&](long long shift) -> Result<void> {
    f.start = make_number("1");
    if (!f.length) return {};
    if (n) {
      f.length = number(std::max(*n - shift, 0LL));
      return {};
    }
    // A negative count from the first character takes nothing in every reading there is; a
    // writer without one is given none.
    Expression count = make_binary(Kind::Sub, std::move(*f.length), number(shift));
    f.length = reads_negative_length(to_.negative_length) ? std::move(count)
                                                          : none_if_negative(std::move(count));
    return {};
  };
  if (*k == 0) {
    const ZeroStart from = from_.zero_start;
    // From 0 a negative length takes nothing in every reading there is: a writer without one is
    // given the count from the first character.
    const bool unread_length = f.length && !never_negative(*f.length) &&
                               reads_negative_length(from_.negative_length) &&
                               !reads_negative_length(to_.negative_length);
    if (from == ZeroStart::Unknown || (from == to_.zero_start && !unread_length)) return {};
    if (from == ZeroStart::Position) return from_first(1);
    f.start = make_number("1");
    if (from != ZeroStart::Empty) return length_from_first_or_after(f);
    f.length = unless_null_length(f.length, make_number("0"));
    return {};
  }
  if (*k > 0) return length_from_first_or_after(f);
  const NegativeStart from = from_.negative_start;
  const NegativeStart to = to_.negative_start;
  if (from == NegativeStart::Unknown || (from == to && from == NegativeStart::Position)) return {};
  if (from == NegativeStart::Position) return from_first(1 - *k);
  if (to == NegativeStart::Unknown) return {};
  // A reading known only for a text that holds k characters.
  if ((from == NegativeStart::FromEnd || (from_.shorter_with_length_unsteady && f.length)) &&
      !holds_characters(f.this_, -*k))
    return unsupported("SUBSTRING from the end of a text that may be shorter", write_);
  // A writer whose reading of a shorter text with a length is not steady is never left to it.
  if (from == to && (!to_.shorter_with_length_unsteady || !f.length)) return {};
  if (n && *n < 0) return unsupported("SUBSTRING from the end with a negative length", write_);
  // Counted from the end. Where the writer counts positions, the start becomes LENGTH(s) - k + 1,
  // which counts the positions before the first character as the clamped reading does. Where s
  // is shorter than k: CASE WHEN LENGTH(s) < k THEN '' (NULL, s, or its first characters) ELSE
  // ... END, which leaves a NULL text to the substring.
  const bool clamped = from == NegativeStart::FromEndClamped;
  // The clamped reading's n characters from position LENGTH(s) - k + 1 < 1: the first
  // LENGTH(s) + n - k of them, none where that is negative.
  auto clamped_first = [&]() -> Expression {
    Expression left =
        n ? (*n + *k < 0 ? make_binary(Kind::Sub, char_length(f.this_, to_), number(-(*n + *k)))
                         : make_binary(Kind::Add, char_length(f.this_, to_), number(*n + *k)))
          : make_binary(Kind::Sub,
                        make_binary(Kind::Add, char_length(f.this_, to_), f.length->clone()),
                        number(-*k));
    return Expression::make<Kind::Substring>(
        ast::SubstringFunc{.this_ = f.this_.clone(),
                           .start = make_number("1"),
                           .length = none_if_negative(std::move(left))});
  };
  auto shorter_value = [&]() -> Expression {
    switch (from) {
      case NegativeStart::FromEndClamped: return f.length ? clamped_first() : f.this_.clone();
      case NegativeStart::FromEndElseEmpty: return unless_null_length(f.length, make_string(""));
      case NegativeStart::FromEndElseFirst:
        return Expression::make<Kind::Substring>(ast::SubstringFunc{
            .this_ = f.this_.clone(),
            .start = make_number("1"),
            .length = f.length ? ast::OptExpr(f.length->clone()) : std::nullopt});
      default: return Expression::make<Kind::Null>({});
    }
  };
  Expression shorter = shorter_value();
  if (Result<void> length = length_from_other_start(f); !length) return length;
  if (to == NegativeStart::Position) {
    f.start = *k == -1 ? char_length(f.this_, to_)
                       : make_binary(Kind::Sub, char_length(f.this_, to_), number(-*k - 1));
    if (clamped) return {};
  }
  if (holds_characters(f.this_, -*k)) return {};
  Expression shorter_test = make_binary(Kind::Lt, char_length(f.this_, to_), number(-*k));
  node = make_case(std::move(shorter_test), std::move(shorter), std::move(node));
  return {};
}

// REPLACE(s, f, r) with a NULL r as the reader reads it, where the writer reads it otherwise:
// NULL, s where f is '' (or not in s), or s without f (`r` read as '', and s for a NULL f). A
// replacement written out as text reads alike.
void TextMeaning::replace(Expression& node, const Expression& text, Expression& old,
                          Expression& replacement) const {
  using namespace text_meanings;
  const bool constant = from_.constant_replace_null != ReplaceNull::Unknown &&
                        same_on_every_row(text) && same_on_every_row(old) &&
                        same_on_every_row(replacement);
  const ReplaceNull from = constant ? from_.constant_replace_null : from_.replace_null;
  const ReplaceNull to = to_.replace_null;
  if (from == to || from == ReplaceNull::Unknown || to == ReplaceNull::Unknown) return;
  if (from == ReplaceNull::Removes) {
    if (old.is(Kind::Null)) {
      node = text.clone();
      return;
    }
    null_as_empty(replacement);
    if (string_literal_text(old)) return;
    Expression no_old = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = old.clone()});
    Expression kept = text.clone();
    node = make_case(std::move(no_old), std::move(kept), std::move(node));
    return;
  }
  if (string_literal_text(replacement)) return;
  auto null_replacement = [&] {
    return std::pair(Expression::make<Kind::IsNull>(ast::IsNull{.this_ = replacement.clone()}),
                     Expression::make<Kind::Null>({}));
  };
  ast::Case c;
  if (from != ReplaceNull::Null) {
    const std::string* old_text = string_literal_text(old);
    ast::OptExpr kept;
    // Counted, not compared: a comparison with '' may ignore trailing spaces.
    if (!old_text || old_text->empty())
      kept = make_binary(Kind::Eq, char_length(old, to_), make_number("0"));
    if (from == ReplaceNull::UnfoundKeeps) {
      Expression found = Expression::make<Kind::StrPosition>(
          ast::StrPosition{.this_ = text.clone(), .substr = old.clone()});
      Expression absent = make_binary(Kind::Eq, std::move(found), make_number("0"));
      kept = kept ? make_binary(Kind::Or, std::move(*kept), std::move(absent)) : std::move(absent);
    }
    if (kept) c.whens.emplace_back(std::move(*kept), text.clone());
  }
  // NULL for a NULL replacement whatever f is, which the writer's REPLACE gives only where it
  // finds f, or never.
  if (from == ReplaceNull::Null || to == ReplaceNull::UnfoundKeeps || to == ReplaceNull::Removes)
    c.whens.push_back(null_replacement());
  if (c.whens.empty()) return;
  c.else_ = std::move(node);
  node = Expression::make<Kind::Case>(std::move(c));
}

// A search for a text from position k below 1 as the reader reads it: from the first character
// (the start made 1), or 0 (NULL where the text or the one sought is NULL); one backwards from
// the end has no form elsewhere.
Result<void> TextMeaning::search_start(Expression& node) const {
  using namespace text_meanings;
  auto& f = node.get<Kind::StrPosition>();
  const SearchStart from = from_.search_start;
  const SearchStart to = to_.search_start;
  if (!f.position || f.occurrence || !f.substr || from == to || from == SearchStart::Unknown ||
      to == SearchStart::Unknown)
    return {};
  Expression& start = *f.position;
  const std::optional<long long> k = literal_number(start);
  if (k && *k >= 1) return {};
  if (from == SearchStart::First) {
    if (k) {
      start = make_number("1");
    } else {
      Expression below = make_binary(Kind::Lt, start.clone(), make_number("1"));
      start = make_case(std::move(below), make_number("1"), std::move(start));
    }
    return {};
  }
  if (from == SearchStart::Backwards && (!k || *k < 0))
    return unsupported("a search backwards from the end", write_);
  // Nowhere: 0, or NULL where an argument is.
  ast::OptExpr absent;
  for (const Expression* searched : {&f.this_, &*f.substr}) {
    if (string_literal_text(*searched)) continue;
    Expression test = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = searched->clone()});
    absent = absent ? make_binary(Kind::Or, std::move(*absent), std::move(test)) : std::move(test);
  }
  Expression nowhere =
      absent ? make_case(std::move(*absent), Expression::make<Kind::Null>({}), make_number("0"))
             : make_number("0");
  if (k) {
    node = std::move(nowhere);
    return {};
  }
  Expression below = make_binary(Kind::Lt, start.clone(), make_number("1"));
  node = make_case(std::move(below), std::move(nowhere), std::move(node));
  return {};
}

// SUBSTRING(s, k [, n]) with a computed k that may be below 1, where the reader's reading of a
// zero or negative start is not the writer's: a CASE on k gives a start of at least 1 (past the
// end for none of the characters, NULL for a NULL result) and the length less the positions
// before the first character, which every writer reads alike. A reading known only for a text
// that holds -k characters is refused.
Result<void> TextMeaning::computed_start(ast::SubstringFunc& f) const {
  using namespace text_meanings;
  if (at_least_one(f.start)) return length_from_first_or_after(f);
  if (Result<void> length = length_from_other_start(f); !length) return length;
  const NegativeStart from = from_.negative_start;
  const ZeroStart zero = from_.zero_start;
  if (from == NegativeStart::Unknown || zero == ZeroStart::Unknown ||
      to_.negative_start == NegativeStart::Unknown || to_.zero_start == ZeroStart::Unknown)
    return {};
  if (from == NegativeStart::FromEnd || (from_.shorter_with_length_unsteady && f.length))
    return unsupported("SUBSTRING from a computed start that may count from the end", write_);
  const bool unsteady_writer = to_.shorter_with_length_unsteady && f.length;
  if (from == to_.negative_start && zero == to_.zero_start && !unsteady_writer) return {};
  // The CASE below reads the start more than once.
  if (draws_at_random(f.start))
    return unsupported("SUBSTRING with a start or length drawn at random", write_);
  const auto k = [&] { return f.start.clone(); };
  const auto chars = [&] { return char_length(f.this_, to_); };
  const auto plus = [](Expression a, Expression b) {
    return make_binary(Kind::Add, std::move(a), std::move(b));
  };
  // A count of characters made from the length (none where it is negative); the whole text
  // without a length.
  const auto counted = [&](auto count) -> ast::OptExpr {
    if (!f.length) return std::nullopt;
    return none_if_negative(count(f.length->clone()));
  };
  const auto same_length = [&]() -> ast::OptExpr {
    return f.length ? ast::OptExpr(f.length->clone()) : std::nullopt;
  };
  const auto past_end = [&] { return plus(chars(), make_number("1")); };
  struct Arm {
    Expression when;
    Expression start;
    ast::OptExpr length;
  };
  std::vector<Arm> arms;
  const auto add_arm = [&](Expression when, Expression start, ast::OptExpr length) {
    // An arm that reads as the one before joins its test.
    if (!arms.empty() && arms.back().start == start && arms.back().length == length) {
      arms.back().when = make_binary(Kind::Or, std::move(arms.back().when), std::move(when));
      return;
    }
    arms.push_back({std::move(when), std::move(start), std::move(length)});
  };
  // Positions k .. k + n - 1 counted from before the first character: 1 .. n + k - 1.
  const auto from_before_first = [&] {
    return counted([&](Expression n) {
      return make_binary(Kind::Sub, plus(std::move(n), k()), make_number("1"));
    });
  };
  if (from == NegativeStart::Position && zero == ZeroStart::Position) {
    add_arm(make_binary(Kind::Lt, k(), make_number("1")), make_number("1"), from_before_first());
  } else {
    Expression is_zero = make_binary(Kind::Eq, k(), make_number("0"));
    switch (zero) {
      case ZeroStart::Position:
        add_arm(std::move(is_zero), make_number("1"), counted([](Expression n) {
                  const std::optional<long long> written = literal_number(n);
                  return written ? number(*written - 1)
                                 : make_binary(Kind::Sub, std::move(n), make_number("1"));
                }));
        break;
      case ZeroStart::Empty: add_arm(std::move(is_zero), past_end(), same_length()); break;
      default: add_arm(std::move(is_zero), make_number("1"), same_length()); break;
    }
    if (from == NegativeStart::Position) {
      add_arm(is_negative(k()), make_number("1"), from_before_first());
    } else {
      // From the end: LENGTH(s) + k + 1 where s holds -k characters, else the reader's reading
      // of a shorter text.
      Expression shorter = is_negative(plus(chars(), k()));
      switch (from) {
        case NegativeStart::FromEndElseEmpty:
          add_arm(std::move(shorter), past_end(), same_length());
          break;
        case NegativeStart::FromEndElseNull:
          add_arm(std::move(shorter), Expression::make<Kind::Null>({}), same_length());
          break;
        case NegativeStart::FromEndClamped: {
          // Positions LENGTH(s) + k + 1 .. LENGTH(s) + k + n: the first LENGTH(s) + k + n.
          add_arm(std::move(shorter), make_number("1"),
                  counted([&](Expression n) { return plus(plus(chars(), k()), std::move(n)); }));
          break;
        }
        default: add_arm(std::move(shorter), make_number("1"), same_length()); break;
      }
      add_arm(is_negative(k()), plus(plus(chars(), k()), make_number("1")), same_length());
    }
  }
  // A NULL k reaches the ELSE, which keeps it NULL.
  ast::Case start{.else_ = k()};
  ast::Case length{.else_ = same_length()};
  const bool length_changes =
      std::ranges::any_of(arms, [&](const Arm& a) { return a.length != length.else_; });
  for (Arm& arm : arms) {
    if (length_changes) length.whens.emplace_back(arm.when.clone(), std::move(*arm.length));
    start.whens.emplace_back(std::move(arm.when), std::move(arm.start));
  }
  f.start = Expression::make<Kind::Case>(std::move(start));
  if (length_changes) f.length = Expression::make<Kind::Case>(std::move(length));
  return {};
}

// SUBSTRING(s, k, n) from a start k of at least 1 (or NULL) with a length that may be negative,
// where the reader reads a negative length otherwise than the writer: as a length of 0 where the
// reader takes nothing, and where it takes the characters before k, as positions
// max(k + n, 1) .. k - 1: CASE WHEN n < 1 - k THEN 1 WHEN n < 0 THEN k + n ELSE k END for the
// start, CASE WHEN n < 1 - k THEN k - 1 WHEN n < 0 THEN 0 - n ELSE n END for the length. Lengths
// of 0 or more every writer reads alike. From the first position every known reading takes
// nothing, so a computed length is left to a writer that has one.
Result<void> TextMeaning::length_from_first_or_after(ast::SubstringFunc& f) const {
  using namespace text_meanings;
  if (!f.length || never_negative(*f.length)) return {};
  NegativeLength from = from_.negative_length;
  const NegativeLength to = to_.negative_length;
  if (!reads_negative_length(from) || from == to) return {};
  const std::optional<long long> k = literal_number(f.start);
  const std::optional<long long> n = literal_number(*f.length);
  // The forms below read the length (and the start) more than once.
  if (draws_at_random(f.start) || draws_at_random(*f.length))
    return unsupported("SUBSTRING with a start or length drawn at random", write_);
  if (k == 1) {
    if (!n && reads_negative_length(to)) return {};
    from = NegativeLength::Empty;
  } else if (from == NegativeLength::BeforeWithin) {
    // A text that falls short of position k - 1 holds a character or more only from k = 3.
    if (!k || (*k > 2 && !holds_characters(f.this_, *k - 1)))
      return unsupported("SUBSTRING with a negative length past the end of a text", write_);
    from = NegativeLength::Before;
  }
  if (from == NegativeLength::Empty) {
    if (k && n) f.start = make_number("1");
    f.length = none_if_negative(std::move(*f.length));
    return {};
  }
  if (k && n) {
    const long long first = std::max(*k + *n, 1LL);
    f.start = number(first);
    f.length = number(*k - first);
    return {};
  }
  const auto start = [&] { return f.start.clone(); };
  const auto length = [&] { return f.length->clone(); };
  const auto folded = [](Kind kind, Expression a, Expression b) {
    const std::optional<long long> x = literal_number(a);
    const std::optional<long long> y = literal_number(b);
    if (x && y) return number(kind == Kind::Add ? *x + *y : *x - *y);
    if (kind == Kind::Add && y && *y < 0) return make_binary(Kind::Sub, std::move(a), number(-*y));
    return make_binary(kind, std::move(a), std::move(b));
  };
  // n < 1 - k, or k < 1 - n for a written n, which is negative here: its arm is the ELSE.
  const auto when_before_first = [&] {
    return n ? make_binary(Kind::Lt, start(), number(1 - *n))
             : make_binary(Kind::Lt, length(), folded(Kind::Sub, make_number("1"), start()));
  };
  ast::Case first{.whens = {}, .else_ = folded(Kind::Add, start(), length())};
  ast::Case count{.whens = {}, .else_ = folded(Kind::Sub, make_number("0"), length())};
  first.whens.emplace_back(when_before_first(), make_number("1"));
  count.whens.emplace_back(when_before_first(), folded(Kind::Sub, start(), make_number("1")));
  if (!n) {
    first.whens.emplace_back(is_negative(*f.length), std::move(*first.else_));
    count.whens.emplace_back(is_negative(*f.length), std::move(*count.else_));
    first.else_ = start();
    count.else_ = length();
  }
  f.start = Expression::make<Kind::Case>(std::move(first));
  f.length = Expression::make<Kind::Case>(std::move(count));
  return {};
}

// SUBSTRING(s, k, n) from a start that may be below 1 with a length that may be negative, where
// the reader reads a negative length otherwise than the writer: a length of 0 where the reader
// takes nothing; the characters before such a start are not written out, and are refused.
Result<void> TextMeaning::length_from_other_start(ast::SubstringFunc& f) const {
  using namespace text_meanings;
  if (!f.length || never_negative(*f.length)) return {};
  const NegativeLength from = from_.negative_length;
  if (!reads_negative_length(from) || from == to_.negative_length) return {};
  if (from != NegativeLength::Empty)
    return unsupported("SUBSTRING with a negative length from a computed or negative start",
                       write_);
  if (draws_at_random(*f.length))
    return unsupported("SUBSTRING with a start or length drawn at random", write_);
  f.length = none_if_negative(std::move(*f.length));
  return {};
}

// LEFT(s, n) and RIGHT(s, n) with the reader's reading of a negative n: all but -n characters
// (LENGTH(s) + n of them, none where that is negative), or none.
Result<void> TextMeaning::cut(Expression& text, Expression& length) const {
  using namespace text_meanings;
  const NegativeCut from = from_.negative_cut;
  const NegativeCut to = to_.negative_cut;
  if (from == to || from == NegativeCut::Unknown || to == NegativeCut::Unknown) return {};
  const bool all_but = from == NegativeCut::AllBut;
  if (const std::optional<long long> n = literal_number(length)) {
    if (*n >= 0) return {};
    length =
        all_but ? make_binary(Kind::Sub, char_length(text, to_), number(-*n)) : make_number("0");
    return {};
  }
  Expression negative =
      all_but ? make_binary(Kind::Add, char_length(text, to_), length.clone()) : make_number("0");
  Expression test = is_negative(length);
  length = make_case(std::move(test), std::move(negative), std::move(length));
  return {};
}

// LPAD and RPAD with the reader's reading of a negative length and of an empty fill.
Result<void> TextMeaning::pad(Expression& node, Expression& text, Expression& length,
                              Expression* fill) const {
  using namespace text_meanings;
  const std::optional<long long> n = literal_number(length);
  // A length below zero as zero, where both readers then give ''.
  auto length_from_zero = [&] { return none_if_negative(std::move(length)); };
  const EmptyFill fill_from = from_.empty_fill;
  if (fill && fill_from != to_.empty_fill && fill_from != EmptyFill::Unknown) {
    const std::string* fill_text = string_literal_text(*fill);
    if (!fill_text && to_.empty_fill != EmptyFill::Unknown)
      return unsupported("LPAD or RPAD with a computed fill", write_);
    if (fill_text && fill_text->empty()) {
      if (fill_from == EmptyFill::Null)
        return unsupported("LPAD or RPAD with an empty fill", write_);
      // Nothing to pad with: the text cut to the length.
      Expression cut_length = length_from_zero();
      node = Expression::make<Kind::Substring>(ast::SubstringFunc{
          .this_ = std::move(text), .start = make_number("1"), .length = std::move(cut_length)});
      return {};
    }
  }
  const NegativePad from = from_.negative_pad;
  const NegativePad to = to_.negative_pad;
  if (from == to || from == NegativePad::Unknown || to == NegativePad::Unknown) return {};
  if (from == NegativePad::Empty) {
    if (!n || *n < 0) length = length_from_zero();
    return {};
  }
  if (n) {
    if (*n < 0) node = Expression::make<Kind::Null>({});
    return {};
  }
  Expression test = is_negative(length);
  node = make_case(std::move(test), Expression::make<Kind::Null>({}), std::move(node));
  return {};
}

}  // namespace tessoran::rewrites
