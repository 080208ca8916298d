/*
 * Answers two questions about a token type: what it is called and whether it is a word of the
 * language. Both answers come from arrays built at compile time and indexed by the enumerator's
 * numeric value, so a lookup is a bounds check and one read. The names come from the token type
 * macro list, while the keyword flags come from a hand-kept list, so a new type gets its name from
 * the first but stays a non-keyword until it is added to the second.
 */
#include <array>

#include "tessoran/token.h"

namespace tessoran {
namespace {

// Each entry of the macro list is turned into its own spelling as text, so an entry GroupBy yields
// "GroupBy" and not the SQL words. Names are placed by position, so the macro's order must follow
// the enumerator values. Too many entries would not compile, but too few would leave empty names
// at the end.
constexpr std::array<std::string_view, kTokenTypeCount> kNames = {
#define TESSORAN_TOKEN_NAME(name) #name,
    TESSORAN_TOKEN_TYPES(TESSORAN_TOKEN_NAME)
#undef TESSORAN_TOKEN_NAME
};

// The kinds that are words of the language.
constexpr std::array<bool, kTokenTypeCount> build_keyword_table() {
  // The braces set every flag to false, so a type left out of the list below, such as String or
  // QuotedIdentifier, counts as no keyword.
  std::array<bool, kTokenTypeCount> table{};
  // The order of this list has no effect and a repeated entry would only set the same flag again.
  for (TokenType type : {
           TokenType::Not,        TokenType::And,         TokenType::Or,
           TokenType::Database,   TokenType::Column,      TokenType::Schema,
           TokenType::Table,      TokenType::Warehouse,   TokenType::Boolean,
           TokenType::TinyInt,    TokenType::SmallInt,    TokenType::Int,
           TokenType::UInt,       TokenType::BigInt,      TokenType::UBigInt,
           TokenType::Int128,     TokenType::UInt128,     TokenType::Int256,
           TokenType::UInt256,    TokenType::Float,       TokenType::Double,
           TokenType::Decimal,    TokenType::Char,        TokenType::VarChar,
           TokenType::Text,       TokenType::Blob,        TokenType::Binary,
           TokenType::VarBinary,  TokenType::Json,        TokenType::Time,
           TokenType::Timestamp,  TokenType::TimestampTz, TokenType::DateTime,
           TokenType::Date,       TokenType::Enum,        TokenType::Add,
           TokenType::Alter,      TokenType::All,         TokenType::Anti,
           TokenType::Any,        TokenType::Array,       TokenType::Asc,
           TokenType::AsOf,       TokenType::Begin,       TokenType::Between,
           TokenType::Cache,      TokenType::Cascade,     TokenType::Case,
           TokenType::Cluster,    TokenType::Collate,     TokenType::Comment,
           TokenType::Commit,     TokenType::Constraint,  TokenType::Copy,
           TokenType::Create,     TokenType::Cross,       TokenType::Cube,
           TokenType::Default,    TokenType::Delete,      TokenType::Desc,
           TokenType::Distinct,   TokenType::Drop,        TokenType::Else,
           TokenType::End,        TokenType::Escape,      TokenType::Except,
           TokenType::Execute,    TokenType::Exists,      TokenType::False,
           TokenType::Fetch,      TokenType::FileFormat,  TokenType::Filter,
           TokenType::Final,      TokenType::First,       TokenType::For,
           TokenType::ForeignKey, TokenType::Format,      TokenType::From,
           TokenType::Full,       TokenType::Function,    TokenType::Get,
           TokenType::Glob,       TokenType::Grant,       TokenType::GroupBy,
           TokenType::Having,     TokenType::ILike,       TokenType::In,
           TokenType::Index,      TokenType::Inner,       TokenType::Input,
           TokenType::Insert,     TokenType::Intersect,   TokenType::Interval,
           TokenType::Into,       TokenType::InputFormat, TokenType::Is,
           TokenType::IsNull,     TokenType::Join,        TokenType::Key,
           TokenType::Lateral,    TokenType::Left,        TokenType::Like,
           TokenType::Limit,      TokenType::Load,        TokenType::Local,
           TokenType::Lock,       TokenType::Map,         TokenType::Match,
           TokenType::Merge,      TokenType::Natural,     TokenType::Next,
           TokenType::NotNull,    TokenType::Null,        TokenType::Offset,
           TokenType::On,         TokenType::Only,        TokenType::Operator,
           TokenType::OrderBy,    TokenType::Ordinality,  TokenType::Outer,
           TokenType::Over,       TokenType::Overlaps,    TokenType::Overwrite,
           TokenType::Partition,  TokenType::Pivot,       TokenType::PrimaryKey,
           TokenType::Procedure,  TokenType::Put,         TokenType::Range,
           TokenType::Recursive,  TokenType::Refresh,     TokenType::Rename,
           TokenType::Replace,    TokenType::Revoke,      TokenType::References,
           TokenType::Restrict,   TokenType::Right,       TokenType::Rollup,
           TokenType::Row,        TokenType::Rows,        TokenType::Select,
           TokenType::Semi,       TokenType::Sequence,    TokenType::Serde,
           TokenType::Set,        TokenType::Settings,    TokenType::Show,
           TokenType::Some,       TokenType::Sort,        TokenType::StraightJoin,
           TokenType::Struct,     TokenType::Sample,      TokenType::System,
           TokenType::Block,      TokenType::Repeatable,  TokenType::Temporary,
           TokenType::To,         TokenType::Top,         TokenType::Then,
           TokenType::True,       TokenType::Truncate,    TokenType::Uncache,
           TokenType::Union,      TokenType::Unpivot,     TokenType::Update,
           TokenType::Use,        TokenType::Values,      TokenType::View,
           TokenType::When,       TokenType::Where,       TokenType::Window,
           TokenType::With,       TokenType::Ties,        TokenType::Exclude,
           TokenType::No,         TokenType::Unique,      TokenType::As,
           TokenType::By,         TokenType::Nulls,       TokenType::Last,
           TokenType::If,         TokenType::Extract,     TokenType::Within,
           TokenType::Group,      TokenType::Unbounded,   TokenType::Preceding,
           TokenType::Following,  TokenType::Current,     TokenType::Groups,
           TokenType::Trigger,    TokenType::Type,        TokenType::Returns,
           TokenType::Start,      TokenType::Prior,       TokenType::Generated,
           TokenType::Identity,   TokenType::Always,      TokenType::Pattern,
           TokenType::After,      TokenType::Check,
       }) {
    // This runs during compilation, where an index past the end of the array is an error and not a
    // stray write.
    table[static_cast<size_t>(type)] = true;
  }
  return table;
}

// Being constexpr, the table is ready before any code runs, so static initializers elsewhere can
// already query it.
constexpr std::array<bool, kTokenTypeCount> kKeywords = build_keyword_table();

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run and callers
// need not copy it.
std::string_view token_type_name(TokenType type) {
  const auto index = static_cast<size_t>(type);
  // A value cast from an arbitrary integer may lie outside the table; the check comes before the
  // read and such a value is reported as "Unknown".
  return index < kTokenTypeCount ? kNames[index] : std::string_view("Unknown");
}

bool is_keyword(TokenType type) {
  const auto index = static_cast<size_t>(type);
  // The left side guards the read on the right: an index equal to kTokenTypeCount or above gives
  // false without touching the table.
  return index < kTokenTypeCount && kKeywords[index];
}

// Going through token_type_name means an out-of-range value prints as "Unknown" and not as a
// number.
std::ostream& operator<<(std::ostream& out, TokenType type) { return out << token_type_name(type); }

}  // namespace tessoran
