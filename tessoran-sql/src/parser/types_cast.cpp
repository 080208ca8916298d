// The data type after a `::` cast, the simple-name type table, and the pieces shared by both
// type readers: STRUCT/ROW field lists, nested composite types, array suffixes and the spatial
// parameters of GEOMETRY and GEOGRAPHY.
#include <fmt/format.h>

#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_text.h"
#include "parser/try.h"
#include "parser/type_sizes.h"

namespace tessoran {

using ast::Box;
using ast::DataType;
using ast::OptU32;
using T = TokenType;
using D = DialectType;

// Maps one bare word to its type, without reading lengths or any further token. The spelling is
// ignored for built-ins, but an unknown word becomes a custom type with its letters as given.
DataType data_type_from_name(std::string_view name) {
  // Compared as a view: each test against a literal is a length check and a short compare.
  const UpperText upper_form(name);
  // The view points into `upper_form`, which must therefore live as long as the comparisons do.
  const std::string_view upper = upper_form.view();
  using DT = DataType;
  if (upper == "INT") return DT::Int{};
  // INTEGER is the same type as INT, with only the spelling remembered. REAL is kept as a Float in
  // the same manner.
  if (upper == "INTEGER") return DT::Int{.integer_spelling = true};
  if (upper == "TINYINT") return DT::TinyInt{};
  if (upper == "SMALLINT") return DT::SmallInt{};
  if (upper == "BIGINT") return DT::BigInt{};
  if (upper == "BIT") return DT::Bit{};
  if (upper == "VARBIT") return DT::VarBit{};
  if (upper == "BOOL" || upper == "BOOLEAN") return DT::Boolean{};
  if (upper == "REAL") return DT::Float{.real_spelling = true};
  if (upper == "FLOAT" || upper == "BINARY_FLOAT") return DT::Float{};
  if (upper == "DOUBLE" || upper == "BINARY_DOUBLE") return DT::Double{};
  if (upper == "DECIMAL" || upper == "NUMERIC") return DT::Decimal{};
  if (upper == "CHAR" || upper == "NCHAR" || upper == "CHARACTER") return DT::Char{};
  if (upper == "VARCHAR" || upper == "NVARCHAR") return DT::VarChar{};
  if (upper == "TEXT" || upper == "NTEXT" || upper == "STRING") return DT::Text{};
  if (upper == "BINARY") return DT::Binary{};
  if (upper == "VARBINARY" || upper == "BYTEA") return DT::VarBinary{};
  if (upper == "BLOB") return DT::Blob{};
  if (upper == "DATE") return DT::Date{};
  if (upper == "TIME") return DT::Time{};
  if (upper == "TIMETZ") return DT::Time{.timezone = true};
  if (upper == "TIMESTAMP") return DT::Timestamp{};
  if (upper == "INTERVAL") return DT::Interval{};
  if (upper == "JSON") return DT::Json{};
  if (upper == "JSONB") return DT::JsonB{};
  if (upper == "UUID") return DT::Uuid{};
  return DT::Custom{.name = std::string(name)};
}

// Unlike data_type_from_name this compares the text as it comes, so `bigint` in lower case would
// end as a custom type. The caller has to pass upper case.
DataType number_suffix_type(std::string_view type_text) {
  using DT = DataType;
  if (type_text == "SMALLINT") return DT::SmallInt{};
  if (type_text == "TINYINT") return DT::TinyInt{};
  if (type_text == "DECIMAL") return DT::Decimal{};
  if (type_text == "FLOAT") return DT::Float{};
  if (type_text == "BIGINT") return DT::BigInt{};
  if (type_text == "DOUBLE") return DT::Double{};
  return DT::Custom{.name = std::string(type_text)};
}

// Keeps the order of the fields but only their names and types; comments and options are dropped.
// The fields are taken by value, so a caller that no longer needs them can move them in.
std::vector<std::pair<std::string, DataType>> data_type_collect_fields(
    std::vector<ast::StructField> fields) {
  std::vector<std::pair<std::string, DataType>> out;
  out.reserve(fields.size());
  for (ast::StructField& f : fields) out.emplace_back(std::move(f.name), std::move(f.data_type));
  return out;
}

// Reads the type name, lets `read` build the type with its arguments, and then applies the
// suffixes the dialect allows. It calls itself for the parts of MAP and NULLABLE, so those parts
// take the same suffixes.
Result<DataType> Parser::parse_cast_type() {
  TESSORAN_ENTER_NESTED(*this);
  using DT = DataType;
  // Kept from before the name is consumed, because `written` holds only the name's text, while a
  // quoted type also needs the token's position in the source.
  const Token& first = peek();
  bool quoted = check(T::QuotedIdentifier);
  // A word that begins or joins a clause is no type: `x:: FROM t` would be written
  // `CAST(x AS FROM) AS t`.
  if (check_keyword() && !check_safe_keyword()) return std::unexpected(expected_identifier_error());
  TESSORAN_TRY(std::string written, expect_identifier_or_keyword());
  // A user type named with its schema (s.ty) or with arguments, as CAST(x AS s.ty(…)) reads
  // it and the cast operators write it; a quoted part keeps its quotes.
  auto at_dotted_part = [this] {
    // Looks past the dot before anything is consumed, so a dot with no name behind it is left
    // alone.
    return check(T::Dot) && peek_at(1) != nullptr &&
           (check_at(1, T::Var) || check_at(1, T::Identifier) || check_at(1, T::QuotedIdentifier) ||
            is_keyword(peek_at(1)->token_type));
  };
  // Appends each `.part` and then the arguments to the name, all as one text. For `x::s.ty` the
  // start is `s` and the result `s.ty`; quoted parts go in with their quotes.
  auto qualified_custom = [&](std::string custom) -> Result<std::string> {
    while (at_dotted_part()) {
      advance();
      const Token& part = advance();
      custom += '.';
      if (part.token_type == T::QuotedIdentifier)
        custom += quoted_name_as_written(*this, part);
      else
        custom += part.text;
    }
    if (check(T::LParen)) {
      TESSORAN_TRY(std::optional<std::string> args, parse_custom_type_arguments());
      ((custom += '(') += *args) += ')';
    }
    return custom;
  };
  // The tests below compare a view with literals: a length check and a short compare each,
  // where a string would measure each literal first.
  const std::string upper_name = upper_text(written);
  const std::string_view name = upper_name;

  // An optional `(n)`. No parenthesis gives an empty size, but an opened one must hold a number
  // and be closed.
  auto paren_number = [this]() -> Result<OptU32> {
    if (!match_token(T::LParen)) return OptU32();
    TESSORAN_TRY(std::int64_t n, expect_number());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return OptU32(low32(n));
  };
  // Both words are optional here: the results are ignored, and a missing word raises no error.
  auto time_zone_words = [this] {
    match_text("TIME");
    match_text("ZONE");
  };
  auto boxed = [](DataType t) { return Box<DataType>(std::move(t)); };

  // The flag in the pair decides whether array, list and dialect steps run on the type afterwards.
  // `plain` sets it to true, and only the CHARACTER SET form returns false.
  auto read = [&]() -> Result<std::pair<DataType, bool>> {  // (type, suffixes apply)
    auto plain = [](DataType t) { return std::pair<DataType, bool>(std::move(t), true); };
    // A quoted name is a user type of that name, built-in spelling or not, as CAST(x AS "int")
    // reads it; so is a name with a schema, also where its first part is a built-in's name
    // (`x::date.t`, as CAST(x AS date.t) reads it).
    if (quoted || at_dotted_part()) {
      // A quoted name starts from its source form with the quotes, a plain one from the word as
      // written. Neither reaches the built-in names below, which compare without regard to case.
      TESSORAN_TRY(std::string custom,
                   qualified_custom(quoted ? quoted_name_as_written(*this, first) : written));
      return plain(DT::Custom{.name = std::move(custom)});
    }
    if (name == "INT" || name == "INTEGER") {
      TESSORAN_TRY(OptU32 n, paren_number());
      return plain(DT::Int{.length = n, .integer_spelling = name == "INTEGER"});
    }
    if (name == "TINYINT" || name == "SMALLINT" || name == "BIGINT" || name == "BINARY") {
      TESSORAN_TRY(OptU32 n, paren_number());
      // The four words share the reading of an optional size, and the name then picks the type:
      // `x::smallint(5)` gives a SmallInt of size 5.
      if (name == "TINYINT") return plain(DT::TinyInt{n});
      if (name == "SMALLINT") return plain(DT::SmallInt{n});
      if (name == "BIGINT") return plain(DT::BigInt{n});
      return plain(DT::Binary{n});
    }
    if (name == "REAL" || name == "FLOAT" || name == "BINARY_FLOAT") {
      TESSORAN_TRY(OptU32 n, paren_number());
      return plain(DT::Float{.precision = n, .real_spelling = name == "REAL"});
    }
    if (name == "DOUBLE") {
      // The second word of DOUBLE PRECISION is consumed but not recorded, so both spellings give
      // the same type.
      match_identifier("PRECISION");
      return plain(DT::Double{});
    }
    if (name == "BINARY_DOUBLE") return plain(DT::Double{});
    if (name == "BIT" || name == "VARBIT") {
      // `BIT VARYING(8)` and `VARBIT(8)` both give a VarBit of 8, while `BIT(8)` gives a Bit.
      // VARYING is looked for only after BIT, and before the size, which follows it.
      bool varying = name == "VARBIT" || match_identifier("VARYING");
      TESSORAN_TRY(OptU32 n, paren_number());
      if (varying) return plain(DT::VarBit{n});
      return plain(DT::Bit{n});
    }
    if (name == "DECIMAL" || name == "NUMERIC" || name == "NUMBER") {
      // `NUMERIC(10, 2)` gives precision 10 and scale 2, `NUMERIC(10)` leaves the scale unset, and
      // no parenthesis leaves both unset. NUMBER is accepted here but is not in
      // data_type_from_name, where it stays a custom name.
      DT::Decimal decimal;
      if (match_token(T::LParen)) {
        TESSORAN_TRY(std::int64_t p, expect_number());
        decimal.precision = low32(p);
        if (match_token(T::Comma)) {
          TESSORAN_TRY(std::int64_t s, expect_number());
          decimal.scale = low32(s);
        }
        TESSORAN_TRY_VOID(expect(T::RParen));
      }
      return plain(decimal);
    }
    if (name == "CHAR" || name == "NCHAR" || name == "CHARACTER") {
      // CHAR VARYING is a VarChar, so this must be tested before a length is read for a fixed
      // CHAR.
      if (match_identifier("VARYING")) {
        TESSORAN_TRY(OptU32 n, paren_number());
        return plain(DT::VarChar{.length = n});
      }
      if (check(T::LParen)) {
        TESSORAN_TRY(OptU32 n, paren_number());
        return plain(DT::Char{n});
      }
      // `CHAR CHARACTER SET name` becomes a type that holds only the character set. Both words are
      // checked before the cursor skips them, so a lone CHARACTER stays unread.
      if (check_identifier_text("CHARACTER") && check_next(T::Set)) {
        current += 2;
        TESSORAN_TRY(std::string charset, expect_identifier_or_keyword());
        // The false flag makes parse_cast_type return this type as it is, without array suffix or
        // dialect mapping.
        return std::pair<DataType, bool>(DT::CharacterSet{.name = std::move(charset)}, false);
      }
      return plain(DT::Char{});
    }
    if (name == "VARCHAR" || name == "NVARCHAR" || name == "VARBINARY") {
      bool binary = name == "VARBINARY";
      auto sized = [binary](OptU32 n) -> DataType {
        if (binary) return DT::VarBinary{n};
        return DT::VarChar{.length = n};
      };
      if (!match_token(T::LParen)) return plain(sized(std::nullopt));
      // Empty parentheses mean the same as none: a type without a length.
      if (match_token(T::RParen)) return plain(sized(std::nullopt));
      // MAX is no number, so it cannot go into the length field. The type is kept as a custom name
      // instead, and `varchar(max)` becomes `VARCHAR(MAX)`.
      if (check_identifier_text("MAX")) {
        advance();
        TESSORAN_TRY_VOID(expect(T::RParen));
        return plain(DT::Custom{.name = upper_name + "(MAX)"});
      }
      TESSORAN_TRY(std::int64_t n, expect_number());
      TESSORAN_TRY_VOID(expect(T::RParen));
      return plain(sized(low32(n)));
    }
    if (name == "TIME" || name == "TIMETZ") {
      // The precision stands directly after the name, before any zone words, as in `TIME(3) WITH
      // TIME ZONE`.
      TESSORAN_TRY(OptU32 n, paren_number());
      bool tz = name == "TIMETZ";
      if (name == "TIME") {
        // Only plain TIME looks at the words behind it, as TIMETZ already has its zone in the
        // name. WITH sets the zone, and WITHOUT consumes its words and leaves it unset.
        tz = match_token(T::With);
        if (tz || match_text("WITHOUT")) time_zone_words();
      }
      return plain(DT::Time{.precision = n, .timezone = tz});
    }
    if (name == "TIMESTAMP" || name == "TIMESTAMPTZ") {
      TESSORAN_TRY(OptU32 n, paren_number());
      bool tz = timestamp_is_zoned(name);
      if (name == "TIMESTAMP") {
        if (match_token(T::With)) {
          bool local = match_token(T::Local);
          time_zone_words();
          // The tree's Timestamp has only a zoned flag, so the local-zone form is kept as a custom
          // name, the one TIMESTAMPLTZ also gets below.
          if (local) return plain(DT::Custom{.name = "TIMESTAMPLTZ"});
          tz = true;
        } else if (match_text("WITHOUT")) {
          time_zone_words();
        }
      }
      return plain(DT::Timestamp{.precision = n, .timezone = tz});
    }
    if (name == "TIMESTAMPLTZ" || name == "TIMESTAMP_LTZ") {
      TESSORAN_TRY(OptU32 n, paren_number());
      // Both spellings end in one name, with the precision as part of the text: `TIMESTAMP_LTZ(3)`
      // becomes `TIMESTAMPLTZ(3)`.
      return plain(DT::Custom{.name = n ? fmt::format("TIMESTAMPLTZ({})", *n)
                                        : std::string("TIMESTAMPLTZ")});
    }
    if (name == "INTERVAL") {
      DT::Interval interval;
      // Only a unit word qualifies the type: `a::interval FROM t` reads no unit.
      if (is_interval_unit_word()) interval.unit = upper_text(advance().text);
      // `x::interval year to month` gives unit YEAR and end MONTH, both stored in upper case. The
      // second unit is looked for only after TO.
      if (match_token(T::To) && is_interval_unit_word()) interval.to = upper_text(advance().text);
      return plain(std::move(interval));
    }
    if (name == "ARRAY" && match_token(T::Lt)) {
      TESSORAN_TRY(DataType element, parse_column_data_type());
      // The close goes through expect_gt and not a plain expect, because nested types such as
      // `ARRAY<ARRAY<INT>>` can end in a single `>>` token.
      TESSORAN_TRY_VOID(expect_gt());
      return plain(DT::Array{.element_type = boxed(std::move(element))});
    }
    if (name == "MAP") {
      // Three notations give the same Map node: parentheses, angle brackets, and square brackets
      // with an arrow between key and value. The angle form reads its parts as column types, the
      // other two as cast types. A bare MAP falls through to the custom name below.
      if (match_token(T::LParen)) {
        TESSORAN_TRY(DataType key, parse_cast_type());
        TESSORAN_TRY_VOID(expect(T::Comma));
        TESSORAN_TRY(DataType value, parse_cast_type());
        TESSORAN_TRY_VOID(expect(T::RParen));
        return plain(
            DT::Map{.key_type = boxed(std::move(key)), .value_type = boxed(std::move(value))});
      }
      if (match_token(T::Lt)) {
        TESSORAN_TRY(DataType key, parse_column_data_type());
        TESSORAN_TRY_VOID(expect(T::Comma));
        TESSORAN_TRY(DataType value, parse_column_data_type());
        TESSORAN_TRY_VOID(expect_gt());
        return plain(
            DT::Map{.key_type = boxed(std::move(key)), .value_type = boxed(std::move(value))});
      }
      if (match_token(T::LBracket)) {
        TESSORAN_TRY(DataType key, parse_cast_type());
        TESSORAN_TRY_VOID(expect(T::FArrow));
        TESSORAN_TRY(DataType value, parse_cast_type());
        TESSORAN_TRY_VOID(expect(T::RBracket));
        return plain(
            DT::Map{.key_type = boxed(std::move(key)), .value_type = boxed(std::move(value))});
      }
    }
    if ((name == "ROW" || name == "RECORD" || name == "STRUCT") && match_token(T::LParen)) {
      // The helper reads only the fields, so the parentheses are consumed here. `nested` is true
      // for this form and false for angle brackets, which is how the tree tells the two apart.
      TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Paren));
      TESSORAN_TRY_VOID(expect(T::RParen));
      return plain(DT::Struct{.fields = std::move(fields), .nested = true});
    }
    if (name == "STRUCT" && match_token(T::Lt)) {
      TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Angle));
      TESSORAN_TRY_VOID(expect_gt());
      return plain(DT::Struct{.fields = std::move(fields), .nested = false});
    }
    if (name == "NULLABLE") {
      // The parenthesis is required: NULLABLE without an inner type is an error, not a custom
      // name.
      TESSORAN_TRY_VOID(expect(T::LParen));
      TESSORAN_TRY(DataType inner, parse_cast_type());
      TESSORAN_TRY_VOID(expect(T::RParen));
      return plain(DT::Nullable{.inner = boxed(std::move(inner))});
    }
    if (name == "SIGNED" || name == "UNSIGNED") {
      (void)(match_identifier("INTEGER") || match_text("INTEGER") || match_text("INT"));
      // The optional INTEGER or INT behind the word is dropped. The name is kept in upper case,
      // the form in which cast_target looks for SIGNED.
      return plain(DT::Custom{.name = upper_name});
    }
    // Reached only when none of the bracketed forms above matched. Returning here keeps a
    // parenthesis after a bare ARRAY from being read as the arguments of a custom type.
    if (name == "ARRAY" || name == "MAP" || name == "ROW" || name == "RECORD" || name == "STRUCT")
      return plain(DT::Custom{.name = upper_name});
    // `name` is in upper case, so a custom result from this table is too.
    DataType named = data_type_from_name(name);
    if (!named.is<DT::Custom>()) return plain(std::move(named));
    TESSORAN_TRY(std::string custom, qualified_custom(written));
    // Equal sizes mean that no arguments were appended. Then the upper-case name is used, so
    // `x::mytype` gives `MYTYPE`, while a name with arguments keeps its written letters.
    if (custom.size() == written.size()) return plain(std::move(named));
    return plain(DT::Custom{.name = std::move(custom)});
  };

  TESSORAN_TRY(auto read_type, read());
  DataType type = std::move(read_type.first);
  if (!read_type.second) return type;
  if (is_dialect(D::Materialize)) {
    // Each LIST wraps what was read so far, so `int list list` is a list of lists of Int. The word
    // may come as an identifier or as its own token, so both are tested.
    while (check_identifier_text("LIST") || check(T::List)) {
      advance();
      type = DT::List{.element_type = boxed(std::move(type))};
    }
  }
  // These dialects share no member with the ones cast_target changes, so returning before that
  // call loses no mapping.
  if (is_dialect_any({D::Postgres, D::DuckDb, D::Redshift}))
    return parse_array_type_suffix(std::move(type));
  return cast_target(std::move(type));
}

// The MySQL family's cast targets mean other types than the same words elsewhere: CHAR is text
// of any length (one character elsewhere) and SIGNED a 64-bit integer (32 bits in DuckDB).
DataType Parser::cast_target(DataType type) const {
  using DT = DataType;
  // Every dialect outside this family gets the type back unchanged.
  if (!is_dialect_any({D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks})) return type;
  // Only a CHAR without a length becomes Text: `CHAR(10)` keeps its type and size.
  if (const auto* c = type.if_<DT::Char>(); c && !c->length) return DT::Text{};
  if (const auto* c = type.if_<DT::Custom>(); c && c->name == "SIGNED") return DT::BigInt{};
  return type;
}

// The first value is a word in upper case, the second a number, and either may be missing.
// `(Point, 4326)` gives POINT and 4326, `(4326)` only the number, and `(Point)` only the word.
// Without a parenthesis both are empty and nothing is consumed.
Result<std::pair<std::optional<std::string>, std::optional<std::uint32_t>>>
Parser::parse_wrapped_number_or_identifier_list() {
  std::pair<std::optional<std::string>, std::optional<std::uint32_t>> out;
  if (!match_token(T::LParen)) return out;
  if (check(T::Number)) {
    TESSORAN_TRY(std::int64_t n, expect_number());
    out.second = low32(n);
  } else {
    TESSORAN_TRY(std::string word, expect_identifier());
    out.first = upper_text(word);
    if (match_token(T::Comma)) {
      TESSORAN_TRY(std::int64_t n, expect_number());
      out.second = low32(n);
    }
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  return out;
}

// Reads the fields between brackets that the caller opens and closes; `mode` says which closing
// token ends the list. Each entry is either a bare type or a name followed by a type, told apart
// by the token behind the first word.
Result<std::vector<ast::StructField>> Parser::parse_type_parameters(TypeParameterMode mode) {
  auto at_closing = [this, mode] {
    // In angle mode `>>` counts as closing too, since an inner type's end can be joined with the
    // outer one's in a single token.
    return mode == TypeParameterMode::Angle ? (check(T::Gt) || check(T::GtGt)) : check(T::RParen);
  };
  std::vector<ast::StructField> fields;
  // An empty list is accepted, so `STRUCT<>` gives a struct without fields.
  if (at_closing()) return fields;
  do {
    const Token& name_token = peek();
    bool quoted = check(T::QuotedIdentifier);
    TESSORAN_TRY(std::string word, expect_identifier_or_keyword());
    std::string upper = upper_text(word);
    ast::StructField field;
    bool composite = upper == "MAP" || upper == "ROW" || upper == "ARRAY" || upper == "STRUCT";
    // The word opens a type only with a bracket behind it. In `STRUCT<map INT>` it does not, so
    // `map` is read as a field name.
    if (composite && (check(T::Lt) || check(T::LParen))) {
      TESSORAN_TRY(field.data_type, parse_nested_type(upper));
    } else if (at_end() || check(T::Comma) || at_closing() || check_identifier_text("OPTIONS")) {
      // The word stands alone, so it is the type of a field without a name: `STRUCT<INT, STRING>`
      // has two such fields.
      field.data_type = data_type_from_name(word);
    } else if (is_identifier_token() || check_safe_keyword() || check(T::LParen) || check(T::Lt) ||
               check(T::Colon)) {
      // Here the word is a name and a type must follow. The colon is optional, so `a INT` and `a:
      // INT` give the same field; a quoted name keeps its quotes.
      field.name = quoted ? quoted_name_as_written(*this, name_token) : word;
      match_token(T::Colon);
      TESSORAN_TRY(field.data_type, parse_column_data_type());
    } else {
      field.data_type = data_type_from_name(word);
    }
    // A comment and then OPTIONS may follow any kind of field, in this order. Once the COMMENT
    // word is consumed, a string is required.
    if (match_token(T::Comment)) {
      TESSORAN_TRY(std::string comment, expect_string());
      field.comment = std::move(comment);
    }
    if (match_identifier("OPTIONS")) {
      TESSORAN_TRY(field.options, parse_wrapped_assignments());
    }
    fields.push_back(std::move(field));
  } while (match_token(T::Comma));
  return fields;
}

// Expects the word to be consumed and given in upper case. Its element, key and value types are
// read as column types, and without an opening bracket it returns the word as a custom type.
Result<DataType> Parser::parse_nested_type(std::string_view upper_word) {
  TESSORAN_ENTER_NESTED(*this);
  using DT = DataType;
  auto boxed = [](DataType t) { return Box<DataType>(std::move(t)); };
  if (upper_word == "MAP") {
    if (!match_token(T::Lt)) return DataType{DT::Custom{.name = "MAP"}};
    TESSORAN_TRY(DataType key, parse_column_data_type());
    TESSORAN_TRY_VOID(expect(T::Comma));
    TESSORAN_TRY(DataType value, parse_column_data_type());
    TESSORAN_TRY_VOID(expect_gt());
    return DataType{
        DT::Map{.key_type = boxed(std::move(key)), .value_type = boxed(std::move(value))}};
  }
  if (upper_word == "ARRAY") {
    if (!match_token(T::Lt)) return DataType{DT::Custom{.name = "ARRAY"}};
    TESSORAN_TRY(DataType element, parse_column_data_type());
    TESSORAN_TRY_VOID(expect_gt());
    return DataType{DT::Array{.element_type = boxed(std::move(element))}};
  }
  if (upper_word == "ROW" || upper_word == "STRUCT") {
    if (match_token(T::LParen)) {
      TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Paren));
      TESSORAN_TRY_VOID(expect(T::RParen));
      return DataType{DT::Struct{.fields = std::move(fields), .nested = true}};
    }
    // Only STRUCT has an angle form here. ROW followed by `<` ends as a custom type with the
    // bracket left unread.
    if (upper_word == "STRUCT" && match_token(T::Lt)) {
      TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Angle));
      TESSORAN_TRY_VOID(expect_gt());
      return DataType{DT::Struct{.fields = std::move(fields), .nested = false}};
    }
  }
  return DataType{DT::Custom{.name = std::string(upper_word)}};
}

// Wraps `type` once for each suffix and returns it unchanged when there is none.
Result<DataType> Parser::parse_array_type_suffix(DataType type) {
  // Expects the opening bracket to be consumed and consumes the closing one itself. `[]` gives an
  // empty dimension, `[3]` gives 3.
  auto dimension = [this]() -> Result<OptU32> {
    OptU32 d;
    if (check(T::Number)) {
      TESSORAN_TRY(std::int64_t n, expect_number());
      d = low32(n);
    }
    TESSORAN_TRY_VOID(expect(T::RBracket));
    return d;
  };
  // The word ARRAY may stand with or without a bracket: `int ARRAY` has no dimension and `int
  // ARRAY[3]` has 3. Further brackets are then read by the loop.
  if (match_identifier("ARRAY")) {
    OptU32 d;
    if (match_token(T::LBracket)) {
      TESSORAN_TRY(d, dimension());
    }
    type = DataType::Array{.element_type = Box<DataType>(std::move(type)), .dimension = d};
  }
  while (match_token(T::LBracket)) {
    TESSORAN_TRY(OptU32 d, dimension());
    // The type built so far becomes the element, so the last bracket is the outermost array:
    // `int[2][3]` is an array of dimension 3 whose elements are arrays of dimension 2.
    type = DataType::Array{.element_type = Box<DataType>(std::move(type)), .dimension = d};
  }
  return type;
}

}  // namespace tessoran
