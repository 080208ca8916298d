/*
 * Writes data types, literals and pseudocolumns out as debug text, JSON or SQL, and maps
 * pseudocolumn words back to their kind. Data types go through the variant's visit, so the work is
 * done on whichever alternative is held. Literals and pseudocolumns instead use constant tables
 * indexed by the enum value, which ties the row order here to the enumerator order in the header.
 * Output is appended to the caller's string or JSON writer, and no state is shared between calls
 * beyond tag strings built once.
 */
#include "ast/names.h"

#include <array>
#include <stdexcept>
#include <string>

#include "ast/names_case.h"
#include "ast/reflect_impl.h"
#include "ast/utf8.h"
#include "tessoran/ucd.h"
#include "tokens/unicode.h"

#define TESSORAN_OPS_IN_names(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_names

// Records held only inside other records.
static_assert(tessoran::ast::fields_complete<tessoran::ast::Sample>());
static_assert(tessoran::ast::fields_complete<tessoran::ast::StructField>());

namespace tessoran::ast {

// ---- DataType -------------------------------------------------------------------

[[noreturn]] void throw_wrong_alternative(std::string_view enumeration) {
  throw std::logic_error("read the wrong alternative of " + std::string(enumeration));
}

// The special members are defined out of line because Struct holds a vector of StructField, which
// is still incomplete inside the class body and itself contains a DataType.
DataType::DataType() : value(Unknown{}) {}
TESSORAN_VARIANT_DEFINE_COPY_MOVE(DataType)

void debug_data_type(std::string& out, const DataType& type) {
  type.visit([&](const auto& alt) { debug_alternative(out, alt); });
}

// Tagged inside the object: {"data_type": "var_char", "length": 10}.
void json_data_type(JsonWriter& out, const DataType& type) {
  out.begin_object();
  type.visit([&](const auto& alt) {
    using A = std::decay_t<decltype(alt)>;
    // The generic lambda is instantiated per alternative, so each has its own tag, converted once
    // on first use (VarChar gives "var_char"). The string is deliberately never freed, which keeps
    // the reference valid even during static destruction.
    static const auto& tag = *new std::string(json_key(A::ast_name));
    out.key("data_type");
    out.string(tag);
    json_fields_into<DataType>(out, alt);
  });
  out.end_object();
}

void each_child_data_type(DataType& type, ChildFn fn, void* ctx) {
  type.visit([&](auto& alt) { each_child(alt, fn, ctx); });
}

// ---- literals ---------------------------------------------------------------------

namespace {

struct LiteralForm {
  std::string_view json_type;
  std::string_view prefix;
  std::string_view suffix;
};

// Indexed by LiteralKind. The triple-quoted form takes its delimiters from the
// stored quote character instead.
constexpr std::array<LiteralForm, LiteralKind_ast_names.size()> kLiteralForms{{
    {"string", "'", "'"},
    {"number", "", ""},
    {"hex_string", "X'", "'"},
    {"hex_number", "0x", ""},
    {"bit_string", "B'", "'"},
    {"byte_string", "b'", "'"},
    {"national_string", "N'", "'"},
    {"date", "DATE '", "'"},
    {"time", "TIME '", "'"},
    {"timestamp", "TIMESTAMP '", "'"},
    {"datetime", "DATETIME '", "'"},
    {"triple_quoted_string", "", ""},
    {"escape_string", "E'", "'"},
    {"dollar_string", "$$", "$$"},
    {"raw_string", "r'", "'"},
}};

// The enum value is the row number: HexNumber is 3 and finds the "0x" row. A new kind needs its
// row at the same position; a missing last row still compiles and yields empty strings.
const LiteralForm& form_of(LiteralKind k) { return kLiteralForms[static_cast<std::size_t>(k)]; }

}  // namespace

void Literal::to_sql(std::string& out) const {
  // This kind must branch off before the table lookup, since its row has an empty prefix and
  // suffix and the text would come out without delimiters.
  if (kind == LiteralKind::TripleQuotedString) {
    std::string q;
    // The quote is a code point, so it is encoded as UTF-8 rather than appended as a char. Text
    // abc with quote " becomes """abc""".
    for (int i = 0; i < 3; ++i) append_utf8(q, quote);
    out += q;
    out += text;
    out += q;
    return;
  }
  const LiteralForm& f = form_of(kind);
  out += f.prefix;
  out += text;
  out += f.suffix;
}

// String("abc"), TripleQuotedString("a", '"')
void debug_literal(std::string& out, const Literal& lit) {
  out += ast_enum_name(lit.kind);
  out += '(';
  debug_string(out, lit.text);
  if (lit.kind == LiteralKind::TripleQuotedString) {
    out += ", ";
    debug_char(out, lit.quote);
  }
  out += ')';
}

// {"literal_type": "string", "value": "abc"}; a triple-quoted string's value
// is [text, quote].
void json_literal(JsonWriter& out, const Literal& lit) {
  out.begin_object();
  out.key("literal_type");
  out.string(form_of(lit.kind).json_type);
  out.key("value");
  // The text alone does not tell which quote character delimited it, so the value carries both.
  if (lit.kind == LiteralKind::TripleQuotedString) {
    out.begin_array();
    out.string(lit.text);
    out.character(lit.quote);
    out.end_array();
  } else {
    out.string(lit.text);
  }
  out.end_object();
}

// ---- pseudocolumns -----------------------------------------------------------------

namespace {
// Indexed by PseudocolumnType in both directions, so the order must follow the enum. The words
// must stay upper-case ASCII, because lookups upper-case only the name being searched.
constexpr std::array<std::string_view, PseudocolumnType_ast_names.size()> kPseudocolumnSql{
    "ROWNUM", "ROWID", "LEVEL", "SYSDATE", "OBJECT_ID", "OBJECT_VALUE"};
}

std::string_view pseudocolumn_sql_name(PseudocolumnType t) noexcept {
  return kPseudocolumnSql[static_cast<std::size_t>(t)];
}

namespace {
char ascii_upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::optional<PseudocolumnType> ascii_pseudocolumn(std::string_view name) noexcept {
  for (std::size_t i = 0; i < kPseudocolumnSql.size(); ++i) {
    const std::string_view sql = kPseudocolumnSql[i];
    // Equal lengths rule out prefix matches and also keep name[k] in range below, where only sql's
    // size is tested.
    if (sql.size() != name.size()) continue;
    std::size_t k = 0;
    while (k < sql.size() && ascii_upper(name[k]) == sql[k]) ++k;
    if (k == sql.size()) return static_cast<PseudocolumnType>(i);
  }
  return std::nullopt;
}
}  // namespace

std::optional<PseudocolumnType> pseudocolumn_type_from_name(std::string_view name) {
  // Almost every column name is ASCII, and ASCII upper-cases byte for byte.
  if (unicode::is_ascii(name)) return ascii_pseudocolumn(name);
  // Elsewhere upper-case character by character: some non-ASCII letters upper-case into ASCII
  // (dotless i to I), and only ASCII results can match.
  std::string upper;
  for (std::size_t i = 0; i < name.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(name, i, c);
    // A length of zero would never advance i, so the name counts as no match.
    if (n == 0) return std::nullopt;
    const auto u = ucd::simple_upper(c);
    // No table word holds a non-ASCII character, so the search can stop here, and the cast below
    // loses nothing. For "rowıd" the two-byte ı becomes I, giving ROWID and index 1, Rowid.
    if (u >= 0x80) return std::nullopt;
    upper += static_cast<char>(u);
    i += n;
  }
  for (std::size_t i = 0; i < kPseudocolumnSql.size(); ++i) {
    if (upper == kPseudocolumnSql[i]) return static_cast<PseudocolumnType>(i);
  }
  return std::nullopt;
}

}  // namespace tessoran::ast
