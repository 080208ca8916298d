// Literal values: each of the fifteen literal kinds in the form the dialect reads.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "ast/names.h"
#include "generator/generator.h"
#include "generator/text_case.h"
#include "tessoran/dialect.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::LiteralKind;

namespace {

using D = DialectType;

void quoted(Generator& g, std::string_view prefix, std::string_view text, std::string_view suffix) {
  g.write(prefix);
  g.write(text);
  g.write(suffix);
}

// The body of a hex or bit string: its reader takes the text as it stands, a doubled quote for
// a quote, and no escapes, so a backslash where one escapes the quote cannot be written.
Status write_digit_string(Generator& g, char prefix, std::string_view text) {
  const auto& escapes =
      Dialect::get(g.config.dialect.value_or(DialectType::Generic)).tokenizer_config.string_escapes;
  if (text.find('\\') != std::string_view::npos &&
      std::find(escapes.begin(), escapes.end(), U'\\') != escapes.end())
    return g.refuse("a hex or bit string with a backslash");
  g.write(prefix);
  g.write('\'');
  for (char c : text) {
    if (c == '\'') g.write('\'');
    g.write(c);
  }
  g.write('\'');
  return {};
}

bool non_hex_after_prefix(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  for (char c : text.substr(2))
    if (!unicode::is_hex_digit(static_cast<unsigned char>(c))) return true;
  return false;
}

bool all_hex_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return unicode::is_hex_digit(static_cast<unsigned char>(c));
  });
}

// The hexadecimal digits as an unsigned 64-bit value, when they are all digits and fit.
std::optional<std::uint64_t> hex_value(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool names_time_zone(std::string_view text) {
  static constexpr std::array<std::string_view, 16> kRegions = {
      "africa/",    "america/", "antarctica/", "arctic/",  "asia/", "atlantic/",
      "australia/", "europe/",  "indian/",     "pacific/", "etc/",  "brazil/",
      "canada/",    "chile/",   "mexico/",     "us/"};
  static constexpr std::array<std::string_view, 27> kZones = {
      " utc", " gmt", " cet", " cest", " eet",  " eest", " wet",  " west", " est",
      " edt", " cst", " cdt", " mst",  " mdt",  " pst",  " pdt",  " ist",  " bst",
      " jst", " kst", " hkt", " sgt",  " aest", " aedt", " acst", " acdt", " awst"};
  const std::string lower = gen::to_lower(text);
  for (std::string_view r : kRegions)
    if (lower.find(r) != std::string::npos) return true;
  for (std::string_view z : kZones)
    if (std::string_view(lower).ends_with(z)) return true;
  std::string_view trimmed = text;
  while (!trimmed.empty() && unicode::is_whitespace(static_cast<unsigned char>(trimmed.front())))
    trimmed.remove_prefix(1);
  while (!trimmed.empty() && unicode::is_whitespace(static_cast<unsigned char>(trimmed.back())))
    trimmed.remove_suffix(1);
  const size_t blank = trimmed.rfind(' ');
  if (blank == std::string_view::npos) return false;
  std::string_view offset = trimmed.substr(blank + 1);
  if (offset.size() < 2 || (offset[0] != '+' && offset[0] != '-')) return false;
  for (char c : offset.substr(1))
    if (!unicode::is_ascii_digit(static_cast<unsigned char>(c)) && c != ':') return false;
  return true;
}

// The text is escaped as any string: a quote in it would end the literal early.
void cast_text(Generator& g, std::string_view text, std::string_view type) {
  g.write("CAST(");
  g.write_string_literal(text);
  g.write(" AS ");
  g.write(type);
  g.write(')');
}

void formatted_text(Generator& g, std::string_view function, std::string_view text,
                    std::string_view format) {
  g.write(function);
  g.write('(');
  g.write_string_literal(text);
  g.write(", ");
  g.write(format);
  g.write(')');
}

void typed_literal(Generator& g, std::string_view keyword, std::string_view text) {
  g.write_keyword(keyword);
  g.write_space();
  g.write_string_literal(text);
}

// Bytes in BigQuery's escaped form: printable ASCII as itself, every other byte as `\xhh`.
void escape_byte_string(std::string& out, std::string_view bytes) {
  for (const char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    if (c == '\'' || c == '\\') {
      out.push_back('\\');
      out.push_back(b);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
      out.append(buf);
    } else {
      out.push_back(b);
    }
  }
}

// A bytes literal (its text one character per byte). BigQuery's reader takes `b'...'` with its
// escapes as bytes; elsewhere that form is a bit string. Readers with a hex bytes literal take
// `x'...'`; other readers whose double quote opens a string take `b"..."` as bytes, written as
// text there: bytes that are no UTF-8 text have no such form. The others have no bytes literal.
Status write_byte_string(Generator& g, std::string_view text) {
  const TokenizerConfig& tokens =
      Dialect::get(g.config.dialect.value_or(DialectType::Generic)).tokenizer_config;
  const std::string bytes = unicode::bytes_of_chars(text);
  if (g.config.hex_bytes_literals) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    g.write("x'");
    for (const char b : bytes) {
      g.write(kDigits[static_cast<unsigned char>(b) >> 4]);
      g.write(kDigits[static_cast<unsigned char>(b) & 0xF]);
    }
    g.write('\'');
    return {};
  }
  if (tokens.b_strings_are_bytes) {
    g.write("b'");
    escape_byte_string(g.output, bytes);
    g.write('\'');
    return {};
  }
  if (!tokens.quotes.contains("\"")) return g.refuse("a byte string");
  if (!unicode::is_valid_utf8(bytes)) return g.refuse("a byte string of bytes that are no text");
  const bool backslash = std::find(tokens.string_escapes.begin(), tokens.string_escapes.end(),
                                   U'\\') != tokens.string_escapes.end();
  g.write("b\"");
  for (char c : bytes) {
    if (c == '"' || (c == '\\' && backslash)) g.write(c);
    g.write(c);
  }
  g.write('"');
  return {};
}

}  // namespace

Status Generator::generate_literal(const ast::Literal& lit) {
  const std::string_view text = lit.text;
  switch (lit.kind) {
    case LiteralKind::String: write_string_literal(text); return {};
    case LiteralKind::Number:
      if (is(D::MySql) && non_hex_after_prefix(text))
        return generate_identifier(ast::Identifier{.name = lit.text, .quoted = true});
      if (text.empty()) return {};
      if (text[0] == '.') {
        write('0');
      } else if (text.size() >= 2 && text.starts_with("-.")) {
        write("-0");
        write(text.substr(1));
        return {};
      }
      write(text);
      return {};
    case LiteralKind::HexString:
      if (is_any(D::TSql, D::Fabric)) {
        // 0x takes hex digits only (none: the empty value); anything else would end the literal
        // or read as a name.
        if (!text.empty() && !all_hex_digits(text))
          return refuse("a hex string with other characters than hex digits");
        quoted(*this, "0x", text, "");
      } else {
        return write_digit_string(*this, is_any(D::Spark, D::Databricks, D::Teradata) ? 'X' : 'x',
                                  text);
      }
      return {};
    case LiteralKind::HexNumber:
      // The readers that take 0x numbers get them back as written.
      if (is(D::BigQuery) || (!config.dialect && all_hex_digits(text))) {
        quoted(*this, "0x", text, "");
      } else if (auto v = hex_value(text)) {
        write(std::to_string(*v));
      } else {
        quoted(*this, "0x", text, "");
      }
      return {};
    case LiteralKind::BitString:
      // BigQuery reads B'...' as bytes.
      if (is(D::BigQuery)) return refuse("a bit string");
      return write_digit_string(*this, 'B', text);
    case LiteralKind::ByteString: return write_byte_string(*this, text);
    case LiteralKind::NationalString:
      if (!config.dialect || is_any(D::MySql, D::TSql, D::Oracle)) write('N');
      write_string_literal(text);
      return {};
    case LiteralKind::Date:
      if (is_any(D::Postgres, D::MySql, D::BigQuery, D::Snowflake, D::DuckDb, D::Hive, D::Spark,
                 D::Trino, D::Presto, D::Redshift, D::TSql, D::Databricks, D::Athena, D::TiDb,
                 D::Exasol))
        cast_text(*this, text, "DATE");
      else if (is(D::Oracle))
        formatted_text(*this, "TO_DATE", text, "'YYYY-MM-DD'");
      else if (is(D::SingleStore)) {
        // The same form as a cast to DATE, so that the text reads back to what it writes.
        write_string_literal(text);
        write(" :> DATE");
      } else
        typed_literal(*this, "DATE", text);
      return {};
    case LiteralKind::Time:
      if (is(D::TSql))
        cast_text(*this, text, "TIME");
      else
        typed_literal(*this, "TIME", text);
      return {};
    case LiteralKind::Timestamp:
      if (is_any(D::MySql, D::Doris, D::StarRocks))
        cast_text(*this, text, "DATETIME");
      else if (is_any(D::Trino, D::Presto))
        cast_text(*this, text, names_time_zone(text) ? "TIMESTAMP WITH TIME ZONE" : "TIMESTAMP");
      else if (is(D::Redshift))
        text == "epoch" ? typed_literal(*this, "TIMESTAMP", text)
                        : cast_text(*this, text, "TIMESTAMP");
      else if (is(D::TSql))
        cast_text(*this, text, "DATETIME2");
      else if (is(D::Oracle))
        formatted_text(*this, "TO_TIMESTAMP", text, "'YYYY-MM-DD HH24:MI:SS.FF6'");
      else if (is(D::ClickHouse))
        cast_text(*this, text, "Nullable(DateTime)");
      else if (is(D::Databricks))
        cast_text(*this, text, "TIMESTAMP_NTZ");
      else if (is_any(D::Postgres, D::Snowflake, D::DuckDb, D::Sqlite, D::Hive, D::Spark, D::Athena,
                      D::Teradata, D::Drill, D::Dremio, D::Exasol))
        cast_text(*this, text, "TIMESTAMP");
      else
        typed_literal(*this, "TIMESTAMP", text);
      return {};
    case LiteralKind::Datetime:
      if (is(D::BigQuery))
        cast_text(*this, text, "DATETIME");
      else if (is(D::DuckDb))
        cast_text(*this, text, "TIMESTAMP");
      else
        typed_literal(*this, "DATETIME", text);
      return {};
    case LiteralKind::TripleQuotedString: {
      if (config.dialect && *config.dialect >= D::Postgres && *config.dialect <= D::Databricks) {
        write_string_literal(text);
        return {};
      }
      std::string q;
      unicode::append_utf8(q, lit.quote ? lit.quote : U'\'');
      for (int i = 0; i < 3; ++i) write(q);
      write(text);
      for (int i = 0; i < 3; ++i) write(q);
      return {};
    }
    case LiteralKind::EscapeString: {
      std::string_view body = text;
      if (body.size() >= 2 && (body.starts_with("e:") || body.starts_with("E:")))
        body.remove_prefix(2);
      // MySQL's plain strings read backslash sequences themselves: no prefix, still quoted, a
      // quote doubled as MySQL's own strings are written.
      const bool plain = is_any(D::MySql, D::TiDb);
      write(plain ? "'"
            : is_any(D::Postgres, D::DuckDb, D::Materialize, D::RisingWave, D::SingleStore,
                     D::CockroachDb)
                ? "e'"
                : "E'");
      // The body keeps its backslash sequences as written and holds a quote as one character:
      // a sequence is copied whole, a bare quote is doubled.
      for (size_t at = 0; at < body.size(); ++at) {
        const char c = body[at];
        if (plain && c == '\\' && at + 1 < body.size() && body[at + 1] == '\'') {
          write("''");
          ++at;
        } else if (c == '\\' && at + 1 < body.size()) {
          write(c);
          write(body[++at]);
        } else if (c == '\'') {
          write("''");
        } else {
          write(c);
        }
      }
      write('\'');
      return {};
    }
    case LiteralKind::DollarString: {
      const size_t nul = text.find('\0');
      const std::string_view body = nul == std::string_view::npos ? text : text.substr(nul + 1);
      // As a string of the target: its escapes (a backslash escapes in Spark or MySQL).
      write_string_literal(body);
      return {};
    }
    case LiteralKind::RawString: {
      // Athena's queries take a backslash as an escape only before some characters: its string
      // writer doubles just those.
      if (is(D::Athena)) {
        write_string_literal(text);
        return {};
      }
      // Drill reads no backslash escapes: its strings double the quote.
      const bool backslash =
          is_any(D::MySql, D::BigQuery, D::Snowflake, D::Hive, D::Spark, D::Redshift, D::ClickHouse,
                 D::Databricks, D::SingleStore, D::TiDb);
      const bool backslash_quote =
          is_any(D::BigQuery, D::Snowflake, D::Hive, D::Spark, D::Redshift, D::Databricks);
      write('\'');
      for (char c : text) {
        if (c == '\'') {
          write(backslash_quote ? "\\'" : "''");
          continue;
        }
        if (backslash) {
          switch (c) {
            case '\a': write("\\a"); continue;
            case '\b': write("\\b"); continue;
            case '\t': write("\\t"); continue;
            case '\n': write("\\n"); continue;
            case '\v': write("\\v"); continue;
            case '\f': write("\\f"); continue;
            case '\r': write("\\r"); continue;
            case '\\': write("\\\\"); continue;
            default: break;
          }
        }
        write(c);
      }
      write('\'');
      return {};
    }
  }
  return {};
}

}  // namespace tessoran
