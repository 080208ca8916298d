// The data-type reader of column definitions and CAST targets: every dialect's spellings mapped
// onto `DataType`, with parameters, time zones, field lists and array suffixes.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/token_text.h"
#include "parser/try.h"
#include "parser/type_sizes.h"

namespace tessoran {

using ast::Box;
using ast::DataType;
using ast::OptU32;
using T = TokenType;
using D = DialectType;

namespace {

// Names kept as upper-cased `Custom` types with their argument text.
constexpr std::string_view kCustomTypeNames[] = {"XML",
                                                 "RAW",
                                                 "CLOB",
                                                 "INT2",
                                                 "INT4",
                                                 "INT8",
                                                 "YEAR",
                                                 "IPV4",
                                                 "IPV6",
                                                 "RING",
                                                 "MONEY",
                                                 "SUPER",
                                                 "IMAGE",
                                                 "TABLE",
                                                 "NCLOB",
                                                 "FIXED",
                                                 "UINT8",
                                                 "CURSOR",
                                                 "NUMBER",
                                                 "FLOAT4",
                                                 "FLOAT8",
                                                 "SERIAL",
                                                 "INT128",
                                                 "INT256",
                                                 "UINT16",
                                                 "UINT32",
                                                 "UINT64",
                                                 "NESTED",
                                                 "BYTEINT",
                                                 "SYSNAME",
                                                 "VARIANT",
                                                 "UINT128",
                                                 "UINT256",
                                                 "FLOAT32",
                                                 "FLOAT64",
                                                 "DATETIME",
                                                 "VARCHAR2",
                                                 "LONGTEXT",
                                                 "LONGBLOB",
                                                 "TINYTEXT",
                                                 "TINYBLOB",
                                                 "DATETIME2",
                                                 "NVARCHAR2",
                                                 "MEDIUMINT",
                                                 "HLLSKETCH",
                                                 "BIGSERIAL",
                                                 "IPADDRESS",
                                                 "SMALLMONEY",
                                                 "ROWVERSION",
                                                 "MEDIUMTEXT",
                                                 "MEDIUMBLOB",
                                                 "SQL_VARIANT",
                                                 "HIERARCHYID",
                                                 "SMALLSERIAL",
                                                 "FIXEDSTRING",
                                                 "SMALLDATETIME",
                                                 "DATETIMEOFFSET",
                                                 "LOWCARDINALITY",
                                                 "UNIQUEIDENTIFIER",
                                                 "AGGREGATEFUNCTION",
                                                 "SIMPLEAGGREGATEFUNCTION"};

// The comparison is exact and case-sensitive, so the caller passes text that has already been
// upper-cased. A hit makes the reader store the upper-cased name, while a miss keeps the name in
// the case the query used.
bool is_custom_type_name(std::string_view upper) {
  return std::find(std::begin(kCustomTypeNames), std::end(kCustomTypeNames), upper) !=
         std::end(kCustomTypeNames);
}

// These words serve is_data_type_word() alone. The reader below accepts many more names, such as
// UUID or BYTEA, so adding a type there does not make it count as a type word here. The array size
// must match the list: too few entries would leave empty views at its end.
constexpr std::array<std::string_view, 34> kDataTypeWords = {
    "INT",      "MAP",      "REAL",     "CHAR",     "TEXT",      "BOOL",     "DATE",
    "TIME",     "BLOB",     "JSON",     "FLOAT",    "NCHAR",     "ARRAY",    "BIGINT",
    "DOUBLE",   "STRING",   "BINARY",   "STRUCT",   "OBJECT",    "NUMBER",   "INTEGER",
    "TINYINT",  "DECIMAL",  "NUMERIC",  "VARCHAR",  "BOOLEAN",   "VARIANT",  "SMALLINT",
    "NVARCHAR", "DATETIME", "INTERVAL", "VARCHAR2", "TIMESTAMP", "VARBINARY"};

// The reader looks up the upper-cased name here and stores it unchanged as the subtype of a
// Geometry, so an entry added here also becomes the subtype text.
constexpr std::array<std::string_view, 7> kSpatialSubtypes = {
    "POINT",           "LINESTRING",   "POLYGON",           "MULTIPOINT",
    "MULTILINESTRING", "MULTIPOLYGON", "GEOMETRYCOLLECTION"};

// A type and whether the array and list suffixes still apply to it.
struct ReadType {
  DataType type;
  // True by default, so a plain ReadType{type} lets the caller go on to read LIST and array
  // suffixes. The false value comes from final_type().
  bool takes_suffixes = true;
};

// Wraps a type that ends the read: the caller returns it at once and leaves the following tokens
// alone. It is used for CHARACTER SET and for the T-SQL and Fabric forms of NCHAR and NVARCHAR.
ReadType final_type(DataType t) { return ReadType{std::move(t), false}; }

// The seven kinds rejected here are the ones that have their own case in the ClickHouse switch of
// parse_custom_type_arguments(). Keep the two lists in step, since the result decides whether a
// blank goes before the next word.
bool is_text_token(TokenType k) {
  return k != T::LParen && k != T::RParen && k != T::Comma && k != T::Plus && k != T::Eq &&
         k != T::Dot && k != T::Dash;
}

}  // namespace

// Looks at the current token without consuming it, and compares its upper-cased text, not its
// token kind. At the end of input the answer is false.
bool Parser::is_data_type_word() const {
  if (at_end()) return false;
  std::string upper = upper_text(peek().text);
  return std::find(kDataTypeWords.begin(), kDataTypeWords.end(), upper) != kDataTypeWords.end();
}

// The parenthesised argument text of a custom type name, rebuilt from its tokens as written (a
// token's own text drops a string's or a quoted name's quotes); nothing when no parenthesis
// follows.
Result<std::optional<std::string>> Parser::parse_custom_type_arguments() {
  // An empty optional means that no parenthesis followed, while an empty string means that "()"
  // was read. The caller depends on the difference to write FOO and FOO() back as two different
  // names.
  if (!match_token(T::LParen)) return std::optional<std::string>();
  std::string text;
  // ClickHouse arguments are often types or field lists themselves, so this branch sets the
  // spacing by token kind and ignores the blanks of the source. The other branch follows the
  // source's own spacing.
  if (is_dialect(D::ClickHouse)) {
    // Counts the inner parentheses still open, so that the loop stops at the outer one. In
    // LowCardinality(Nullable(String)) the inner "(" raises it to 1, the first ")" lowers it to 0,
    // and the second ")" ends the loop unconsumed.
    int depth = 0;
    // Set after a word or a closing parenthesis, when a following word would otherwise run into
    // it. For (id UInt32,name String) it puts the blank between id and UInt32, the comma clears
    // it, and the text becomes "id UInt32, name String".
    bool blank_before_text = false;
    while (!at_end()) {
      const Token& tok = peek();
      TokenType k = tok.token_type;
      if (k == T::RParen && depth == 0) break;
      // The token is consumed before the switch, so each case can simply continue the while loop.
      // The kind was copied into k above, and tok still refers to the consumed token, not to the
      // next one.
      advance();
      switch (k) {
        case T::LParen:
          text += "(";
          ++depth;
          blank_before_text = false;
          continue;
        case T::RParen:
          text += ")";
          --depth;
          // A word after a closing parenthesis needs a blank, as in "Decimal(9, 2) x". Punctuation
          // cases do not look at the flag, so a following ")" or comma stays tight.
          blank_before_text = true;
          continue;
        case T::Comma:
          text += ", ";
          blank_before_text = false;
          continue;
        case T::Plus:
          text += " + ";
          blank_before_text = false;
          continue;
        case T::Eq:
          text += " = ";
          blank_before_text = false;
          continue;
        case T::Dot:
          text += ".";
          blank_before_text = false;
          continue;
        case T::Dash:
          if (text.ends_with('-')) text += ' ';  // no "--" comment
          text += "-";
          blank_before_text = false;
          continue;
        default: break;
      }
      // The blank is added before the token's text is fetched, so it applies equally to text
      // copied from the source and to text rebuilt from the token.
      if (blank_before_text) text += ' ';
      // The slice of the source is preferred because it still has its quotes and original
      // spelling. The branches below run when no slice is available and put the quotes back by
      // hand.
      if (auto written = source_text(tok.start, tok.end)) {
        if (text.ends_with('-') && written->starts_with('-')) text += ' ';  // no "--" comment
        text += *written;
      } else if (k == T::String || k == T::DollarString) {
        text += '\'';
        // A quote inside the string is doubled so that the literal does not end early: the token
        // text it's is written as 'it''s'. Dollar-quoted strings also come out in this
        // single-quoted form.
        for (char c : tok.text) text += c == '\'' ? std::string("''") : std::string(1, c);
        text += '\'';
      } else if (k == T::QuotedIdentifier) {
        text += '"' + tok.text + '"';
      } else {
        text += tok.text;
      }
      blank_before_text = is_text_token(k);
    }
  } else {
    // Tokens of one argument keep the source's spacing (one blank where it had any), so that
    // `- -1` stays `- -1` when read again; two dashes never meet as a comment.
    std::vector<std::string> items;
    // True at the start and after each comma. The next token then opens a new item instead of
    // being joined to the previous one.
    bool new_item = true;
    std::uint32_t previous_end = 0;
    int depth = 0;  // an argument can hold parentheses of its own: F(G(1, 2))
    // A closing parenthesis ends the loop when no inner one is open, and it is left for the
    // expect() after both branches. Without the depth test, F(G(1, 2)) would stop after the 2.
    while (!at_end() && !(check(T::RParen) && depth == 0)) {
      const Token& tok = advance();
      if (tok.token_type == T::LParen) ++depth;
      if (tok.token_type == T::RParen) --depth;
      // Without a source slice the token's own text stands in, and the spacing test below then
      // always puts a blank before it, because its distance from the previous token cannot be
      // relied on.
      const std::optional<std::string_view> source = source_text(tok.start, tok.end);
      const std::string_view piece = source.value_or(tok.text);
      if (new_item) {
        items.emplace_back(piece);
      } else {
        if (!source || tok.start > previous_end ||
            (items.back().ends_with('-') && piece.starts_with('-')))
          items.back() += ' ';
        items.back() += piece;
      }
      // Taken before the comma is consumed, and compared with the next token's start to see
      // whether the source had a gap. It matters within one item, since a new item does no spacing
      // test.
      previous_end = tok.end;
      // A comma splits items at whatever depth it stands, which does no harm because the items are
      // joined again with ", ". For F(G(1,2)) the items are "G(1" and "2)", giving "G(1, 2)".
      new_item = match_token(T::Comma);
    }
    for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? ", " : "") + items[i];
  }
  // Both loops stop either in front of the closing parenthesis or at the end of input. This
  // consumes the parenthesis in the first case and reports the unclosed list in the second.
  TESSORAN_TRY_VOID(expect(T::RParen));
  return std::optional<std::string>(std::move(text));
}

// Reads one type in three stages. The possibly dotted name is collected first, then the read
// lambda picks the DataType by its upper-cased spelling and consumes its parameters, and last the
// LIST and array suffixes wrap the result. An unknown name is no error: it becomes a Custom type
// with its argument text. Errors come from a missing name or from malformed parameters of a known
// type.
Result<DataType> Parser::parse_column_data_type() {
  // The function re-enters itself for element, key, value and inner types, so one level is entered
  // for each level of nesting: ARRAY(ARRAY(INT)) passes here three times.
  TESSORAN_ENTER_NESTED(*this);
  // This keyword has its own token type, so it is recognised before a name is read. The list after
  // it yields the subtype and the SRID as a pair.
  if (match_token(T::Geometry)) {
    TESSORAN_TRY(auto spatial, parse_wrapped_number_or_identifier_list());
    return DataType{
        DataType::Geometry{.subtype = std::move(spatial.first), .srid = spatial.second}};
  }
  // A quoted part keeps its quotes: the name is written back as read.
  auto name_part = [this]() -> Result<std::string> {
    // The token and its quoted state are taken before expect_identifier_or_keyword() moves on,
    // because afterwards the parser stands on the next token.
    const Token& t = peek();
    const bool quoted = check(T::QuotedIdentifier);
    TESSORAN_TRY(std::string part, expect_identifier_or_keyword());
    return quoted ? quoted_name_as_written(*this, t) : part;
  };
  // A word that begins or joins a clause names no type (MySQL's SET type aside): `x :> FROM.t`
  // would not read.
  if (check_keyword() && !check_safe_keyword() && !check(T::Set))
    return std::unexpected(expected_identifier_error());
  TESSORAN_TRY(std::string written, name_part());
  // Each dot must be followed by another part. The joined name contains the dots, and quoted parts
  // contain their quotes, so neither my.int nor "int" equals a built-in spelling below. Both end
  // up as Custom types in the case they were written.
  while (match_token(T::Dot)) {
    TESSORAN_TRY(std::string part, name_part());
    written += "." + part;
  }
  // The upper-cased copy is for comparing and for names that are normalised, and written stays as
  // the original spelling. The view below points into this string, so it must not be modified or
  // moved from while the read lambda is in use.
  std::string name = upper_text(written);
  // Compared as a view, whose length is checked before its bytes: the name meets many spellings
  // below, and most differ in length.
  const std::string_view upper_name = name;

  // Reads an optional "(n)". With no parenthesis the result is empty and nothing is consumed, but
  // once one is open a number and the closing parenthesis are required.
  auto paren_number = [this]() -> Result<OptU32> {
    if (!match_token(T::LParen)) return OptU32();
    TESSORAN_TRY(std::int64_t n, expect_number());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return OptU32(static_cast<std::uint32_t>(n));
  };
  // Reads an optional "(p)" or "(p, s)". DECIMAL gives two empty values, DECIMAL(10) gives 10 and
  // an empty scale, and DECIMAL(10, 2) gives 10 and 2.
  auto precision_scale = [this]() -> Result<std::pair<OptU32, OptU32>> {
    std::pair<OptU32, OptU32> ps;
    if (!match_token(T::LParen)) return ps;
    TESSORAN_TRY(std::int64_t p, expect_number());
    ps.first = low32(p);
    if (match_token(T::Comma)) {
      TESSORAN_TRY(std::int64_t s, expect_number());
      ps.second = low32(s);
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    return ps;
  };
  // Builds a Custom type whose single name string also holds the arguments, so FixedString(16) is
  // stored as one text. The caller chooses the case of the name by passing either name or written.
  auto custom = [this](std::string custom_name) -> Result<ReadType> {
    TESSORAN_TRY(std::optional<std::string> args, parse_custom_type_arguments());
    if (args) custom_name += "(" + *args + ")";
    return ReadType{DataType{DataType::Custom{.name = std::move(custom_name)}}};
  };
  // Unlike custom, this does not look for arguments: a parenthesis after the name stays in the
  // token stream for the caller.
  auto plain_custom = [](std::string custom_name) {
    return ReadType{DataType{DataType::Custom{.name = std::move(custom_name)}}};
  };
  // Reads a complete type, with its own suffixes, and boxes it so that it can be held inside
  // another DataType.
  auto nested = [this]() -> Result<Box<DataType>> {
    TESSORAN_TRY(DataType inner, parse_column_data_type());
    return Box<DataType>(std::move(inner));
  };
  // Optional TIME and ZONE words after WITH / WITHOUT.
  auto time_zone_words = [this] {
    match_text("TIME");
    match_text("ZONE");
  };
  bool tsql = is_dialect_any({D::TSql, D::Fabric});

  // The order of the tests matters. Spellings that depend on the dialect, such as BYTEINT and
  // DATETIME, come before the custom-name lookup at the end, which also lists them and would
  // otherwise claim them first. Suffixes are not read here but once, after the lambda returns.
  auto read = [&]() -> Result<ReadType> {
    // A shortcut past the comparisons: the spellings tested below run from 3 characters, as in INT
    // or MAP, to the 23 of SIMPLEAGGREGATEFUNCTION. Widen the bounds when adding a shorter or
    // longer name, or it will never be reached.
    if (name.size() < 3 || name.size() > 23) return custom(written);
    if (upper_name == "BOOL" || upper_name == "BOOLEAN")
      return ReadType{DataType{DataType::Boolean{}}};
    // Teradata's one-byte integer; Snowflake's BYTEINT is a NUMBER and stays a name.
    if (upper_name == "BYTEINT" && is_dialect(D::Teradata)) {
      TESSORAN_TRY(OptU32 n, paren_number());
      return ReadType{DataType{DataType::TinyInt{n}}};
    }
    if (upper_name == "TINYINT" || upper_name == "SMALLINT" || upper_name == "BIGINT" ||
        upper_name == "INT" || upper_name == "INTEGER") {
      // The optional number is read once for all five spellings, so INT(11) gives an Int of length
      // 11. INT and INTEGER share one type, and a flag remembers which word was used.
      TESSORAN_TRY(OptU32 n, paren_number());
      if (upper_name == "TINYINT") return ReadType{DataType{DataType::TinyInt{n}}};
      if (upper_name == "SMALLINT") return ReadType{DataType{DataType::SmallInt{n}}};
      if (upper_name == "BIGINT") return ReadType{DataType{DataType::BigInt{n}}};
      return ReadType{
          DataType{DataType::Int{.length = n, .integer_spelling = upper_name == "INTEGER"}}};
    }
    if (upper_name == "FLOAT" || upper_name == "REAL") {
      // FLOAT and REAL share one type, and real_spelling records which of them was read.
      TESSORAN_TRY(auto ps, precision_scale());
      return ReadType{DataType{DataType::Float{
          .precision = ps.first, .scale = ps.second, .real_spelling = upper_name == "REAL"}}};
    }
    if (upper_name == "BINARY_FLOAT") return ReadType{DataType{DataType::Float{}}};
    if (upper_name == "DOUBLE") {
      // The word is optional and adds nothing to the result, so DOUBLE and DOUBLE PRECISION give
      // the same type.
      match_identifier("PRECISION");
      TESSORAN_TRY(auto ps, precision_scale());
      return ReadType{DataType{DataType::Double{.precision = ps.first, .scale = ps.second}}};
    }
    if (upper_name == "BINARY_DOUBLE") return ReadType{DataType{DataType::Double{}}};
    if (upper_name == "DECIMAL" || upper_name == "NUMERIC") {
      TESSORAN_TRY(auto ps, precision_scale());
      return ReadType{DataType{DataType::Decimal{.precision = ps.first, .scale = ps.second}}};
    }
    if (upper_name == "CHAR" || upper_name == "CHARACTER" || upper_name == "NCHAR") {
      // CHAR VARYING, CHARACTER VARYING and NCHAR VARYING are VARCHAR under another name. The test
      // comes before the length, because VARYING stands between the name and the parenthesis.
      if (match_identifier("VARYING")) {
        OptU32 length;
        if (match_token(T::LParen) && !match_token(T::RParen)) {
          TESSORAN_TRY(std::int64_t n, expect_number());
          TESSORAN_TRY_VOID(expect(T::RParen));
          length = low32(n);
        }
        return ReadType{DataType{DataType::VarChar{.length = length}}};
      }
      OptU32 length;
      // Empty parentheses are accepted and leave the length unset: the second match consumes the
      // ")" and makes the condition false.
      if (match_token(T::LParen) && !match_token(T::RParen)) {
        TESSORAN_TRY(std::int64_t n, expect_number());
        TESSORAN_TRY_VOID(expect(T::RParen));
        length = low32(n);
      } else if (match_identifier("CHARACTER")) {
        if (match_token(T::Set)) {
          TESSORAN_TRY(std::string charset, expect_identifier_or_keyword());
          // The resulting type holds the character set's name alone, and it is final, so no array
          // suffix is looked for after it.
          return final_type(DataType{DataType::CharacterSet{.name = std::move(charset)}});
        }
      }
      // T-SQL and Fabric keep the national spelling as a Custom name, with the length formatted
      // into it: nchar(10) becomes "NCHAR(10)". In other dialects NCHAR turns into the ordinary
      // Char type below.
      if (upper_name == "NCHAR" && tsql)
        return final_type(DataType{DataType::Custom{
            .name = length ? fmt::format("NCHAR({})", *length) : std::string("NCHAR")}});
      return ReadType{DataType{DataType::Char{length}}};
    }
    if (upper_name == "VARCHAR" || upper_name == "NVARCHAR") {
      bool n_tsql = upper_name == "NVARCHAR" && tsql;
      if (!match_token(T::LParen)) {
        if (n_tsql) return final_type(DataType{DataType::Custom{.name = "NVARCHAR"}});
        return ReadType{DataType{DataType::VarChar{}}};
      }
      if (match_token(T::RParen)) return ReadType{DataType{DataType::VarChar{}}};
      // MAX is a word and not a number, so it has no place in the numeric length. The whole
      // spelling becomes a Custom name in upper case, for example "VARCHAR(MAX)".
      if (check_identifier_text("MAX")) {
        advance();
        TESSORAN_TRY_VOID(expect(T::RParen));
        return ReadType{DataType{DataType::Custom{.name = name + "(MAX)"}}};
      }
      // A length may stand in a second pair of parentheses, as in VARCHAR((20)). The inner pair is
      // closed first, and the VarChar remembers it in parenthesized_length.
      bool inner = match_token(T::LParen);
      TESSORAN_TRY(std::int64_t n, expect_number());
      if (inner) TESSORAN_TRY_VOID(expect(T::RParen));
      TESSORAN_TRY_VOID(expect(T::RParen));
      if (n_tsql)
        return final_type(
            DataType{DataType::Custom{.name = fmt::format("NVARCHAR({})", low32(n))}});
      return ReadType{
          DataType{DataType::VarChar{.length = low32(n), .parenthesized_length = inner}}};
    }
    if (upper_name == "STRING") {
      TESSORAN_TRY(OptU32 n, paren_number());
      return ReadType{DataType{DataType::String{n}}};
    }
    if (upper_name == "TEXT" || upper_name == "NTEXT") return ReadType{DataType{DataType::Text{}}};
    if (upper_name == "LONG") {
      // The two words LONG VARCHAR together mean a text type, while LONG alone stays a Custom
      // name.
      if (match_identifier("VARCHAR")) return ReadType{DataType{DataType::Text{}}};
      return plain_custom("LONG");
    }
    if (upper_name == "BINARY") {
      // VARYING comes before the length, so it has to be consumed before paren_number() can find
      // its parenthesis: BINARY VARYING(8) is a VarBinary of length 8.
      bool varying = match_identifier("VARYING");
      TESSORAN_TRY(OptU32 n, paren_number());
      if (varying) return ReadType{DataType{DataType::VarBinary{n}}};
      return ReadType{DataType{DataType::Binary{n}}};
    }
    if (upper_name == "VARBINARY") {
      TESSORAN_TRY(OptU32 n, paren_number());
      return ReadType{DataType{DataType::VarBinary{n}}};
    }
    if (upper_name == "BYTEA") return ReadType{DataType{DataType::VarBinary{}}};
    if (upper_name == "BLOB") return ReadType{DataType{DataType::Blob{}}};
    // The word after BIT is checked here without being consumed, so that BIT VARYING falls through
    // to the next test, which matches it and reads the length after it.
    if (upper_name == "BIT" && !check_identifier_text("VARYING")) {
      TESSORAN_TRY(OptU32 n, paren_number());
      return ReadType{DataType{DataType::Bit{n}}};
    }
    if (upper_name == "VARBIT" || (upper_name == "BIT" && match_identifier("VARYING"))) {
      TESSORAN_TRY(OptU32 n, paren_number());
      return ReadType{DataType{DataType::VarBit{n}}};
    }
    if (upper_name == "DATE") return ReadType{DataType{DataType::Date{}}};
    if (upper_name == "TIME" || upper_name == "TIMETZ") {
      TESSORAN_TRY(OptU32 n, paren_number());
      bool tz = upper_name == "TIMETZ";
      if (upper_name == "TIME") {
        // The precision stands before the zone words, as in TIME(3) WITH TIME ZONE, so it has
        // already been read. WITHOUT consumes the same words and leaves the flag false, and TIMETZ
        // is zoned by its name.
        tz = match_token(T::With);
        if (tz || match_text("WITHOUT")) time_zone_words();
      }
      return ReadType{DataType{DataType::Time{.precision = n, .timezone = tz}}};
    }
    // BigQuery's DATETIME becomes a Timestamp with the zone flag unset. In other dialects the name
    // goes on to the custom list and keeps its arguments, as in "DATETIME(6)".
    if (upper_name == "DATETIME" && is_dialect(D::BigQuery))
      return ReadType{DataType{DataType::Timestamp{}}};
    if (upper_name == "TIMESTAMP" || upper_name == "TIMESTAMPTZ") {
      TESSORAN_TRY(OptU32 n, paren_number());
      // The starting value comes from the spelling through timestamp_is_zoned(), and an explicit
      // WITH TIME ZONE then sets the flag whatever that answer was.
      bool tz = timestamp_is_zoned(upper_name);
      if (upper_name == "TIMESTAMP") {
        if (match_token(T::With)) {
          // LOCAL has to be tested before the zone words, since it stands between WITH and TIME.
          // The local-zone form has no type of its own and shares the Custom name used for
          // TIMESTAMPLTZ.
          if (match_token(T::Local)) {
            time_zone_words();
            return ReadType{DataType{DataType::Custom{.name = "TIMESTAMPLTZ"}}};
          }
          time_zone_words();
          tz = true;
        } else if (match_text("WITHOUT")) {
          time_zone_words();
        }
      }
      return ReadType{DataType{DataType::Timestamp{.precision = n, .timezone = tz}}};
    }
    // Both spellings are stored under one name, with the precision inside the text:
    // TIMESTAMP_LTZ(3) becomes "TIMESTAMPLTZ(3)".
    if (upper_name == "TIMESTAMPLTZ" || upper_name == "TIMESTAMP_LTZ") {
      TESSORAN_TRY(OptU32 n, paren_number());
      return ReadType{DataType{DataType::Custom{.name = n ? fmt::format("TIMESTAMPLTZ({})", *n)
                                                          : std::string("TIMESTAMPLTZ")}}};
    }
    if (upper_name == "INTERVAL") {
      DataType::Interval interval;
      // Only a unit word qualifies the type: `a::interval x` is an alias, not a unit.
      if (is_interval_unit_word()) interval.unit = upper_text(advance().text);
      // The second unit is stored apart from the first, so INTERVAL YEAR TO MONTH gives the unit
      // YEAR and the to field MONTH, both in upper case.
      if (match_token(T::To) && is_interval_unit_word()) interval.to = upper_text(advance().text);
      return ReadType{DataType{std::move(interval)}};
    }
    if (upper_name == "JSON") return ReadType{DataType{DataType::Json{}}};
    if (upper_name == "JSONB") return ReadType{DataType{DataType::JsonB{}}};
    if (upper_name == "UUID") return ReadType{DataType{DataType::Uuid{}}};
    if (upper_name == "ARRAY") {
      // ARRAY<T> and ARRAY(T) give the same Array type. Without either bracket, the bare word
      // becomes a Custom name.
      if (match_token(T::Lt)) {
        TESSORAN_TRY(Box<DataType> element, nested());
        TESSORAN_TRY_VOID(expect_gt());
        return ReadType{DataType{DataType::Array{.element_type = std::move(element)}}};
      }
      if (match_token(T::LParen)) {
        TESSORAN_TRY(Box<DataType> element, nested());
        TESSORAN_TRY_VOID(expect(T::RParen));
        return ReadType{DataType{DataType::Array{.element_type = std::move(element)}}};
      }
      return plain_custom("ARRAY");
    }
    if (upper_name == "MAP") {
      // Has no initial value because each bracket branch sets it and the remaining branch returns.
      // The accepted forms are MAP<K, V>, MAP(K, V) and the square-bracket form, which alone takes
      // an arrow between key and value.
      TokenType closing;
      TokenType separator = T::Comma;
      if (match_token(T::Lt))
        closing = T::Gt;
      else if (match_token(T::LBracket))
        closing = T::RBracket, separator = T::FArrow;
      else if (match_token(T::LParen))
        closing = T::RParen;
      else
        return plain_custom("MAP");
      TESSORAN_TRY(Box<DataType> key, nested());
      TESSORAN_TRY_VOID(expect(separator));
      TESSORAN_TRY(Box<DataType> value, nested());
      // An angle bracket closes through expect_gt(), as for ARRAY and STRUCT, and the other two
      // brackets through a plain expect().
      if (closing == T::Gt) {
        TESSORAN_TRY_VOID(expect_gt());
      } else {
        TESSORAN_TRY_VOID(expect(closing));
      }
      return ReadType{
          DataType{DataType::Map{.key_type = std::move(key), .value_type = std::move(value)}}};
    }
    if (upper_name == "STRUCT" || upper_name == "ROW" || upper_name == "RECORD") {
      // The angle form belongs to STRUCT alone, while the parenthesised form below is open to
      // STRUCT, ROW and RECORD. The nested flag records which form was read, and the mode tells
      // parse_type_parameters() which bracket surrounds the fields.
      if (upper_name == "STRUCT" && match_token(T::Lt)) {
        TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Angle));
        TESSORAN_TRY_VOID(expect_gt());
        return ReadType{DataType{DataType::Struct{.fields = std::move(fields), .nested = false}}};
      }
      if (match_token(T::LParen)) {
        TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Paren));
        TESSORAN_TRY_VOID(expect(T::RParen));
        return ReadType{DataType{DataType::Struct{.fields = std::move(fields), .nested = true}}};
      }
      return plain_custom(name);
    }
    if (upper_name == "UNION") {
      // No parenthesis follows here, so custom() adds no arguments and the word is kept in the
      // case it was written.
      if (!match_token(T::LParen)) return custom(written);
      TESSORAN_TRY(auto fields, parse_type_parameters(TypeParameterMode::Paren));
      TESSORAN_TRY_VOID(expect(T::RParen));
      return ReadType{
          DataType{DataType::Union{.fields = data_type_collect_fields(std::move(fields))}}};
    }
    if (upper_name == "OBJECT") {
      if (!match_token(T::LParen)) return plain_custom("OBJECT");
      DataType::Object object;
      // OBJECT() is accepted and gives an empty field list. Otherwise each field is a name, a type
      // and an optional NOT NULL.
      if (!match_token(T::RParen)) {
        do {
          TESSORAN_TRY(std::string field, expect_identifier_or_keyword());
          TESSORAN_TRY(DataType field_type, parse_column_data_type());
          bool not_null = match_text("NOT");
          if (not_null) match_text("NULL");
          object.fields.emplace_back(std::move(field), std::move(field_type), not_null);
        } while (match_token(T::Comma));
        TESSORAN_TRY_VOID(expect(T::RParen));
      }
      // A modifier may follow the closing parenthesis, and it is stored as fixed upper-case text.
      // FIELDS is optional after either word.
      if (match_text("RENAME"))
        object.modifier = match_text("FIELDS") ? "RENAME FIELDS" : "RENAME";
      else if (match_text("ADD"))
        object.modifier = match_text("FIELDS") ? "ADD FIELDS" : "ADD";
      return ReadType{DataType{std::move(object)}};
    }
    if (upper_name == "VECTOR") {
      if (!match_token(T::LParen)) return plain_custom("VECTOR");
      DataType::Vector vector;
      // The first token decides the order of the arguments. VECTOR(3, F32) puts the dimension
      // first and may leave out the element type, while VECTOR(FLOAT, 3) puts the type first and
      // must then give the dimension.
      if (check(T::Number)) {
        TESSORAN_TRY(std::int64_t n, expect_number());
        vector.dimension = low32(n);
        if (match_token(T::Comma)) {
          TESSORAN_TRY(std::string element, expect_identifier_or_keyword());
          std::string upper = upper_text(element);
          // The short element names are compared in upper case, so f32 and F32 both give Float.
          // Another name becomes a Custom type in its written case, and it is not read through
          // parse_column_data_type(), so it takes no parameters.
          DataType element_type = upper == "I8"    ? DataType{DataType::TinyInt{}}
                                  : upper == "I16" ? DataType{DataType::SmallInt{}}
                                  : upper == "I32" ? DataType{DataType::Int{}}
                                  : upper == "I64" ? DataType{DataType::BigInt{}}
                                  : upper == "F32" ? DataType{DataType::Float{}}
                                  : upper == "F64" ? DataType{DataType::Double{}}
                                                   : DataType{DataType::Custom{.name = element}};
          vector.element_type = std::move(element_type);
        }
      } else {
        TESSORAN_TRY(DataType element, parse_column_data_type());
        vector.element_type = std::move(element);
        TESSORAN_TRY_VOID(expect(T::Comma));
        TESSORAN_TRY(std::int64_t n, expect_number());
        vector.dimension = low32(n);
      }
      TESSORAN_TRY_VOID(expect(T::RParen));
      return ReadType{DataType{std::move(vector)}};
    }
    if (upper_name == "ENUM" || upper_name == "SET") {
      // Without a value list the word is only a name, and plain_custom() stores it in upper case.
      if (!match_token(T::LParen)) return plain_custom(name);
      std::vector<std::string> values;
      std::vector<ast::Optional<std::string>> assignments;
      if (!match_token(T::RParen)) {
        do {
          TESSORAN_TRY(std::string value, expect_string());
          values.push_back(std::move(value));
          if (upper_name == "ENUM") {
            std::optional<std::string> number;
            // A value's number: an integer, which the writer puts back as it stands.
            if (match_token(T::Eq)) {
              // The sign is a token of its own, so it is put in front before the digits are
              // appended: 'a' = -2 yields "-2". The empty string makes the optional hold a value
              // to which the digits can be added.
              number = match_token(T::Dash) ? "-" : "";
              TESSORAN_TRY(std::int64_t n, expect_number());
              *number += std::to_string(n);
            }
            // One entry is pushed for each ENUM value, empty when the value has no number, so that
            // assignments and values stay aligned by index. For ('a' = 1, 'b') the entries are "1"
            // and an empty one. A SET has no assignments.
            assignments.push_back(std::move(number));
          }
        } while (match_token(T::Comma));
        TESSORAN_TRY_VOID(expect(T::RParen));
      }
      if (upper_name == "SET")
        return ReadType{DataType{DataType::Set{.values = std::move(values)}}};
      return ReadType{DataType{
          DataType::Enum{.values = std::move(values), .assignments = std::move(assignments)}}};
    }
    if (upper_name == "NULLABLE") {
      // The parentheses are mandatory, unlike those of ARRAY or MAP, so the bare word NULLABLE is
      // an error and not a Custom name.
      TESSORAN_TRY_VOID(expect(T::LParen));
      TESSORAN_TRY(Box<DataType> inner, nested());
      TESSORAN_TRY_VOID(expect(T::RParen));
      return ReadType{DataType{DataType::Nullable{.inner = std::move(inner)}}};
    }
    if (upper_name == "GEOMETRY" || upper_name == "GEOGRAPHY") {
      TESSORAN_TRY(auto spatial, parse_wrapped_number_or_identifier_list());
      if (upper_name == "GEOGRAPHY")
        return ReadType{DataType{
            DataType::Geography{.subtype = std::move(spatial.first), .srid = spatial.second}}};
      return ReadType{DataType{
          DataType::Geometry{.subtype = std::move(spatial.first), .srid = spatial.second}}};
    }
    // POINT and POLYGON are PostgreSQL's own geometric types, not spatial subtypes.
    const bool own_geometric_type =
        (upper_name == "POINT" || upper_name == "POLYGON") && is_dialect(D::Postgres);
    if (!own_geometric_type && std::find(kSpatialSubtypes.begin(), kSpatialSubtypes.end(), name) !=
                                   kSpatialSubtypes.end()) {
      OptU32 srid;
      // The number follows the word directly, without parentheses: POINT SRID 4326 gives a
      // Geometry with subtype POINT and srid 4326. Without the word, the srid stays unset.
      if (match_identifier("SRID")) {
        TESSORAN_TRY(std::int64_t n, expect_number());
        srid = low32(n);
      }
      return ReadType{DataType{DataType::Geometry{.subtype = name, .srid = srid}}};
    }
    if (upper_name == "UNSIGNED" || upper_name == "SIGNED") {
      (void)(match_identifier("INTEGER") || match_text("INTEGER") || match_text("INT"));
      // The optional INTEGER or INT was consumed above and is left out of the result, so SIGNED
      // INTEGER and SIGNED give the same name.
      return plain_custom(name);
    }
    if (upper_name == "ANY") return plain_custom(match_token(T::Type) ? "ANY TYPE" : "ANY");
    // Listed names are normalised to upper case and the rest keep their own: varchar2(20) is
    // stored as "VARCHAR2(20)", but my_type(20) stays "my_type(20)". Both routes keep the
    // arguments.
    if (is_custom_type_name(name)) return custom(name);
    return custom(written);
  };

  TESSORAN_TRY(ReadType result, read());
  // A final type leaves here before the suffixes are looked at, so tokens that follow it stay
  // unread.
  if (!result.takes_suffixes) return std::move(result.type);
  DataType type = std::move(result.type);
  if (is_dialect(D::Materialize)) {
    // Each LIST wraps what has been read so far, so INT LIST LIST becomes a list of lists of INT.
    // The word may arrive as a plain identifier or as its own token type, and both are accepted.
    while (check_identifier_text("LIST") || check(T::List)) {
      advance();
      type = DataType{DataType::List{.element_type = Box<DataType>(std::move(type))}};
    }
  }
  // Runs after the LIST loop, so in Materialize an array suffix applies to the finished list type.
  return parse_array_type_suffix(std::move(type));
}

namespace {

// Adds the number in parentheses when there is one: "CHAR" with 10 gives "CHAR(10)", and without a
// length "CHAR" stands alone.
std::string sized(std::string_view base, const OptU32& n) {
  return n ? fmt::format("{}({})", base, *n) : std::string(base);
}

// A scale is written when a precision is there to precede it, so without a precision the bare name
// is returned. The values 10 and 2 give "DECIMAL(10, 2)".
std::string precise(std::string_view base, const OptU32& p, const OptU32& s) {
  if (!p) return std::string(base);
  if (!s) return fmt::format("{}({})", base, *p);
  return fmt::format("{}({}, {})", base, *p, *s);
}

// The short text of a type with a fixed spelling; nothing for the others.
std::optional<std::string> to_text(const DataType& type, bool shallow) {
  using DT = DataType;
  if (type.is<DT::Boolean>()) return "BOOLEAN";
  if (auto* t = type.if_<DT::TinyInt>()) return sized("TINYINT", t->length);
  if (auto* t = type.if_<DT::SmallInt>()) return sized("SMALLINT", t->length);
  if (auto* t = type.if_<DT::BigInt>()) return sized("BIGINT", t->length);
  if (auto* t = type.if_<DT::Int>())
    return sized(t->integer_spelling ? "INTEGER" : "INT", t->length);
  if (auto* t = type.if_<DT::Float>()) return precise("FLOAT", t->precision, t->scale);
  if (auto* t = type.if_<DT::Double>()) return precise("DOUBLE", t->precision, t->scale);
  if (auto* t = type.if_<DT::Decimal>()) return precise("DECIMAL", t->precision, t->scale);
  if (auto* t = type.if_<DT::Char>()) return sized("CHAR", t->length);
  if (auto* t = type.if_<DT::VarChar>()) return sized("VARCHAR", t->length);
  if (type.is<DT::Text>()) return "TEXT";
  if (type.is<DT::Date>()) return "DATE";
  if (type.is<DT::Json>()) return "JSON";
  if (auto* t = type.if_<DT::Binary>()) return sized("BINARY", t->length);
  if (auto* t = type.if_<DT::VarBinary>()) return sized("VARBINARY", t->length);
  if (auto* t = type.if_<DT::Time>()) return sized("TIME", t->precision);
  // The shallow form drops the zone: a zoned timestamp of precision 3 is "TIMESTAMP(3)" there and
  // "TIMESTAMPTZ(3)" otherwise.
  if (auto* t = type.if_<DT::Timestamp>())
    return sized(t->timezone && !shallow ? "TIMESTAMPTZ" : "TIMESTAMP", t->precision);
  // The name already contains its arguments, so nothing is added to it.
  if (auto* t = type.if_<DT::Custom>()) return t->name;
  // The two modes know different types. BLOB and UUID have fixed text in the shallow mode alone,
  // while STRING, JSONB, arrays and Nullable have it in the full mode alone.
  if (shallow) {
    if (type.is<DT::Blob>()) return "BLOB";
    if (type.is<DT::Uuid>()) return "UUID";
  } else {
    if (auto* t = type.if_<DT::String>()) return sized("STRING", t->length);
    if (type.is<DT::JsonB>()) return "JSONB";
    if (auto* t = type.if_<DT::Array>()) {
      auto element = to_text(*t->element_type, false);
      // If the element has no fixed text, the function falls through to the empty result. The
      // caller then uses the written text of the whole type and does not mix the two: ARRAY<INT>
      // becomes "ARRAY(INT)", but ARRAY<UUID> stays as written.
      if (element) return fmt::format("ARRAY({})", *element);
    }
    if (auto* t = type.if_<DT::Nullable>()) {
      auto inner = to_text(*t->inner, false);
      if (inner) return fmt::format("Nullable({})", *inner);
    }
  }
  return std::nullopt;
}

}  // namespace

// Returns the normalised spelling where to_text() has one, so numeric(10,2) read as a Decimal
// becomes "DECIMAL(10, 2)". The fallback is copied into the result, so the view passed as written
// need not outlive the call.
std::string data_type_to_text(const DataType& type, std::string_view written) {
  // Every other type keeps its text as written: the text is written back into SQL.
  return to_text(type, false).value_or(std::string(written));
}
// Does the same with the shallow set of spellings, so arrays, STRING and JSONB come back exactly
// as passed in written.
std::string data_type_to_text_shallow(const DataType& type, std::string_view written) {
  return to_text(type, true).value_or(std::string(written));
}

}  // namespace tessoran
