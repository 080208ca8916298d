// Data types: the one place where type names are chosen per dialect.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "ast/names.h"
#include "generator/generator.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::DataType;
using D = DialectType;

namespace {

using ast::OptU32;

// An absent length writes nothing, not even parentheses, so callers can pass an optional straight
// through after the type head.
void length(Generator& g, OptU32 n) {
  if (!n) return;
  g.write('(');
  g.write(std::to_string(*n));
  g.write(')');
}

// "(p, s)" or "(p)"; a scale without a precision is never written.
void precision_scale(Generator& g, OptU32 p, OptU32 s) {
  if (!p) return;
  g.write('(');
  g.write(std::to_string(*p));
  if (s) {
    g.write(", ");
    g.write(std::to_string(*s));
  }
  g.write(')');
}

// The from side has to be upper case, because write_custom compares it with an upper-cased head.
// Just the head is replaced and the arguments are copied behind it: DECIMAL64(4) becomes
// Decimal64(4).
struct NameMapping {
  std::string_view from;
  std::string_view to;
};

// ClickHouse spellings of type heads; the written form keeps its mixed case.
constexpr NameMapping kClickHouseTypes[] = {{"INT", "Int32"},
                                            {"INT8", "Int8"},
                                            {"INT16", "Int16"},
                                            {"INT32", "Int32"},
                                            {"INT64", "Int64"},
                                            {"INT128", "Int128"},
                                            {"INT256", "Int256"},
                                            {"UINT8", "UInt8"},
                                            {"UINT16", "UInt16"},
                                            {"UINT32", "UInt32"},
                                            {"UINT64", "UInt64"},
                                            {"UINT128", "UInt128"},
                                            {"UINT256", "UInt256"},
                                            {"UNSIGNED", "UInt64"},
                                            {"MEDIUMINT", "Int32"},
                                            {"FLOAT32", "Float32"},
                                            {"FLOAT64", "Float64"},
                                            {"DECIMAL32", "Decimal32"},
                                            {"DECIMAL64", "Decimal64"},
                                            {"DECIMAL128", "Decimal128"},
                                            {"DECIMAL256", "Decimal256"},
                                            {"DATE32", "Date32"},
                                            {"DATETIME", "DateTime"},
                                            {"TIMESTAMP", "DateTime"},
                                            {"DATETIME2", "DateTime"},
                                            {"TIMESTAMPTZ", "DateTime"},
                                            {"TIMESTAMPNTZ", "DateTime"},
                                            {"SMALLDATETIME", "DateTime"},
                                            {"DATETIME64", "DateTime64"},
                                            {"ENUM", "Enum"},
                                            {"ENUM8", "Enum8"},
                                            {"ENUM16", "Enum16"},
                                            {"IPV4", "IPv4"},
                                            {"IPV6", "IPv6"},
                                            {"RING", "Ring"},
                                            {"POINT", "Point"},
                                            {"POLYGON", "Polygon"},
                                            {"MULTIPOLYGON", "MultiPolygon"},
                                            {"LINESTRING", "LineString"},
                                            {"MULTILINESTRING", "MultiLineString"},
                                            {"NESTED", "Nested"},
                                            {"DYNAMIC", "Dynamic"},
                                            {"NULLABLE", "Nullable"},
                                            {"FIXEDSTRING", "FixedString"},
                                            {"LOWCARDINALITY", "LowCardinality"},
                                            {"AGGREGATEFUNCTION", "AggregateFunction"},
                                            {"SIMPLEAGGREGATEFUNCTION", "SimpleAggregateFunction"}};

// Whole-name renames of one dialect (looked up on the upper-cased name).
struct DialectRename {
  D dialect;
  std::string_view from;
  std::string_view to;
};

// The lookup compares the name together with its arguments, so a row matches a name written
// without them: DECIMAL64 matches its Exasol row, DECIMAL64(4) does not. A replacement may bring
// arguments of its own, as the one for DECFLOAT does.
constexpr DialectRename kRenames[] = {
    {D::MySql, "TIMESTAMPTZ", "TIMESTAMP"},
    {D::MySql, "TIMESTAMPLTZ", "TIMESTAMP"},
    {D::DuckDb, "DECFLOAT", "DECIMAL(38, 5)"},
    {D::TSql, "VARIANT", "SQL_VARIANT"},
    {D::Dremio, "ARRAY", "LIST"},
    {D::Dremio, "NCHAR", "VARCHAR"},
    {D::Dremio, "TIMESTAMPNTZ", "TIMESTAMP"},
    {D::Dremio, "DATETIME", "TIMESTAMP"},
    {D::Exasol, "LONGBLOB", "VARCHAR"},
    {D::Exasol, "TINYBLOB", "VARCHAR"},
    {D::Exasol, "MEDIUMBLOB", "VARCHAR"},
    {D::Exasol, "LONGTEXT", "VARCHAR"},
    {D::Exasol, "TINYTEXT", "VARCHAR"},
    {D::Exasol, "MEDIUMTEXT", "VARCHAR"},
    {D::Exasol, "DATETIME", "TIMESTAMP"},
    {D::Exasol, "MEDIUMINT", "INT"},
    {D::Exasol, "DECIMAL32", "DECIMAL"},
    {D::Exasol, "DECIMAL64", "DECIMAL"},
    {D::Exasol, "DECIMAL128", "DECIMAL"},
    {D::Exasol, "DECIMAL256", "DECIMAL"},
    {D::Exasol, "TIMESTAMPLTZ", "TIMESTAMP WITH LOCAL TIME ZONE"}};

bool tsql_like(const Generator& g) { return g.is_any(D::TSql, D::Fabric); }
bool hive_like(const Generator& g) { return g.is_any(D::Hive, D::Spark, D::Databricks); }

// What a custom head is written as: the whole name kept, a keyword (optionally with the tail),
// or the head unchanged.
struct CustomForm {
  // Keep is the default, so an empty CustomForm returned from custom_form leaves the name as it
  // was read.
  enum Kind { Keep, Keyword, KeywordWithTail } kind = Keep;
  // A view, not a copy: it points at a string literal or at the head handed to custom_form, which
  // therefore has to outlive the form.
  std::string_view text;
};

// Expects the head in upper case and without its arguments; has_tail tells whether there were
// some. It only decides and writes nothing, and the first matching test wins, so a dialect's
// exception has to stand before the general answer.
CustomForm custom_form(const Generator& g, std::string_view head, bool has_tail) {
  using K = CustomForm;
  // This form drops the arguments and kw_tail keeps them: NVARCHAR(20) becomes STRING for BigQuery
  // through the first and VARCHAR(20) for PostgreSQL through the second.
  const auto kw = [](std::string_view t) { return CustomForm{K::Keyword, t}; };
  const auto kw_tail = [](std::string_view t) { return CustomForm{K::KeywordWithTail, t}; };
  if (head == "BIT")
    return g.is_any(D::Postgres, D::MySql, D::DuckDb, D::TSql, D::Fabric) ? CustomForm{}
                                                                          : kw("BOOLEAN");
  if (head == "BOOL") return g.is(D::BigQuery) ? CustomForm{} : kw("BOOLEAN");
  // Oracle has no BIGINT.
  if (head == "INT64")
    return g.is(D::BigQuery) ? CustomForm{} : kw(g.is(D::Oracle) ? "NUMBER(19)" : "BIGINT");
  // SQLite reads VARBINARY as a number (its affinity rules): its bytes are a BLOB. PostgreSQL
  // has no VARBINARY.
  if (head == "BYTES") {
    // Keeping the name also keeps its length, so BYTES(10) stays whole for BigQuery, while the
    // forms below drop the 10.
    if (g.is(D::BigQuery)) return CustomForm{};
    if (g.is(D::Postgres)) return kw("BYTEA");
    return kw(hive_like(g) ? "BINARY" : g.is_any(D::Sqlite, D::DuckDb) ? "BLOB" : "VARBINARY");
  }
  if (head == "NCHAR") {
    if (tsql_like(g)) return {};
    if (g.is(D::BigQuery)) return kw("STRING");  // BigQuery's one text type
    // CHAR needs a length in the Hive family, so a bare NCHAR gets a fixed one. With arguments the
    // next line applies and NCHAR(10) becomes CHAR(10).
    if (hive_like(g) && !has_tail) return kw("CHAR(30)");
    return kw_tail("CHAR");
  }
  if (head == "NVARCHAR") {
    if (tsql_like(g)) return {};
    if (g.is(D::BigQuery)) return kw("STRING");
    // The same rule as for NCHAR: VARCHAR without a length is not a type in the Hive family, so
    // the bare name gets one here.
    if (hive_like(g) && !has_tail) return kw("VARCHAR(30)");
    // SQLite's TEXT takes no length.
    return g.is(D::Sqlite) ? kw("TEXT") : kw_tail("VARCHAR");
  }
  if (head == "LONGTEXT" || head == "TINYTEXT" || head == "MEDIUMTEXT") {
    if (g.is_any(D::Snowflake, D::Trino, D::Presto, D::Redshift, D::Athena)) return kw("VARCHAR");
    // The MySQL family has these types itself. The name is returned as a view of the caller's
    // head, in upper case.
    if (g.is_any(D::MySql, D::SingleStore, D::TiDb)) return kw(head);
    return kw(g.is(D::BigQuery) ? "STRING" : "TEXT");
  }
  if (head == "LONGBLOB" || head == "TINYBLOB" || head == "MEDIUMBLOB") {
    if (g.is_any(D::Snowflake, D::DuckDb, D::Trino, D::Presto, D::Redshift, D::Athena))
      return kw("VARBINARY");
    if (g.is_any(D::MySql, D::SingleStore, D::TiDb)) return kw(head);
    return kw(g.is(D::BigQuery) ? "BYTES" : "BLOB");
  }
  if (head == "LONGVARCHAR") return kw(g.is(D::Sqlite) ? "TEXT" : "VARCHAR");
  // Both replacements hold the largest unsigned 64-bit value, 18446744073709551615, which has 20
  // digits. A signed BIGINT would be too small for the upper half of the range.
  if (head == "UNSIGNED" && !has_tail && g.is_any(D::DuckDb, D::Oracle))
    return kw(g.is(D::DuckDb) ? "UBIGINT" : "NUMBER(20)");
  // PostgreSQL has no DATETIME: its TIMESTAMP, without time zone, takes the same precision.
  if (head == "DATETIME" && g.is(D::Postgres)) return kw_tail("TIMESTAMP");
  // DATETIME2(3) becomes TIMESTAMP(3) where the precision is kept, and plain TIMESTAMP for the
  // remaining dialects.
  if (head == "DATETIME2" || head == "SMALLDATETIME") {
    if (tsql_like(g)) return {};
    return g.is_any(D::Postgres, D::Redshift) ? kw_tail("TIMESTAMP") : kw("TIMESTAMP");
  }
  if (head == "DATETIMEOFFSET") {
    if (tsql_like(g)) return {};
    if (g.is(D::BigQuery)) return kw("TIMESTAMP");  // an instant, as BigQuery's TIMESTAMP is
    return g.is_any(D::Postgres, D::Redshift) ? kw_tail("TIMESTAMPTZ") : kw("TIMESTAMPTZ");
  }
  if (head == "UNIQUEIDENTIFIER") {
    if (tsql_like(g)) return {};
    return kw(hive_like(g) ? "STRING" : "UUID");
  }
  // A head without a rule here, such as the name of a user type, is kept as it was read.
  return {};
}

// A user type's name as read keeps the source's quotes. Where the target quotes names with
// backticks, it reads a double-quoted part as a string: each such part of the name (not of its
// arguments) goes in the target's quotes.
// The closing quote of the quoted part opened at `open` (a doubled quote stands for itself), or
// npos when it stays open.
std::size_t closing_quote(std::string_view text, std::size_t open) {
  // The part may be opened by either kind of quote; the same character has to close it, and the
  // other kind inside it is ordinary text.
  const char quote = text[open];
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] != quote) continue;
    if (i + 1 < text.size() && text[i + 1] == quote) {
      // Steps over the second quote of a pair. In "a""b" with open at 0, the quotes at 2 and 3 are
      // skipped together and the result is 5.
      ++i;
      continue;
    }
    return i;
  }
  return std::string_view::npos;
}

Status write_type_name(Generator& g, std::string_view text) {
  // Requoting is needed just when the target uses backticks and the name holds a double quote;
  // otherwise the text is copied unchanged.
  if (g.config.identifier_quote_start != U'`' || text.find('"') == std::string_view::npos) {
    g.write(text);
    return {};
  }
  // Index of the first character not yet written. Text between the quoted parts is copied from
  // here when the next part is replaced, and the remainder after the loop.
  std::size_t written = 0;
  // The name ends at the first parenthesis outside quotes; a backticked part is already in the
  // target's quotes and is copied whole.
  for (std::size_t i = 0; i < text.size() && text[i] != '(';) {
    if (text[i] != '"' && text[i] != '`') {
      ++i;
      continue;
    }
    const std::size_t close = closing_quote(text, i);
    if (close == std::string_view::npos) break;  // no closing quote: the text as it stands
    if (text[i] == '"') {
      g.write(text.substr(written, i - written));
      // Holds the part with its doubled quotes reduced to single ones, because
      // generate_alias_identifier is given the bare name and applies the target's quoting: a""b
      // inside the quotes becomes a"b.
      std::string part;
      for (std::size_t j = i + 1; j < close; ++j) {
        part += text[j];
        if (text[j] == '"') ++j;  // a doubled quote
      }
      TESSORAN_GEN_TRY(g.generate_alias_identifier(ast::Identifier{.name = part, .quoted = true}));
      written = close + 1;
    }
    // Jumping past the closing quote keeps a parenthesis inside a quoted part from ending the name
    // early.
    i = close + 1;
  }
  // Copies the rest, which includes the arguments. After an unclosed quote this also covers the
  // text from that quote on.
  g.write(text.substr(written));
  return {};
}

// Works through a fixed order of steps, and the first one that applies writes the type or refuses
// it: geometric names, national character types, whole-name renames, the dialects that copy names,
// the ClickHouse table, types handed back to generate_data_type, and finally custom_form. Moving a
// step changes which rule wins for a name that several of them know.
Status write_custom(Generator& g, std::string_view name) {
  // PostgreSQL's geometric POINT and POLYGON (a pair of floats, a list of points): every other
  // reader takes the names for spatial subtypes.
  if (!g.is(D::Postgres))
    for (std::string_view geometric : {"POINT", "POLYGON"})
      if (gen::iequals(name, geometric))
        return g.refuse("the geometric type " + std::string(geometric));
  // Splits at the first parenthesis: NVARCHAR(20) gives the head NVARCHAR and the tail (20), with
  // the parentheses included. Without arguments the tail is empty.
  const size_t open = name.find('(');
  const std::string_view head_text = name.substr(0, open);
  const std::string_view tail = open == std::string_view::npos ? "" : name.substr(open);
  // T-SQL's NVARCHAR, NVARCHAR(n) and NCHAR(n) where the names would be copied or spelled apart:
  // as the VARCHAR, VARCHAR(n) and CHAR(n) those readers take them for.
  if (g.is_any(D::Dremio, D::Exasol, D::ClickHouse, D::Oracle) && tail.size() != 1 &&
      tail.size() != 2) {
    const std::string head = gen::to_upper(head_text);
    std::uint32_t n = 0;
    // Strips the parentheses, so (20) leaves 20. The condition above has ruled out tails of one or
    // two characters, which have nothing between the parentheses.
    const std::string_view digits = tail.empty() ? "" : tail.substr(1, tail.size() - 2);
    // The conversion has to use up the whole text, so the MAX of NVARCHAR(MAX) fails here and the
    // name goes on to the later rules. A missing tail counts as whole, because there is nothing
    // left to read.
    const bool whole = std::from_chars(digits.data(), digits.data() + digits.size(), n).ptr ==
                       digits.data() + digits.size();
    // A missing tail has to stay an absent length; passing n would write a length of 0.
    const OptU32 length = tail.empty() ? OptU32() : OptU32(n);
    if (whole && head == "NVARCHAR")
      return g.generate_data_type(DataType(DataType::VarChar{.length = length}));
    // Unlike NVARCHAR, a bare NCHAR is not taken here. It goes on to the later steps, where Dremio
    // for one has a rename for it.
    if (whole && head == "NCHAR" && length)
      return g.generate_data_type(DataType(DataType::Char{.length = length}));
  }
  if (g.config.dialect) {
    // The whole name with its arguments is upper-cased for the comparison only; a name that finds
    // no row is still written with the case it was read in.
    const std::string upper = gen::to_upper(name);
    for (const DialectRename& r : kRenames) {
      if (*g.config.dialect == r.dialect && upper == r.from) {
        g.write_keyword(r.to);
        return {};
      }
    }
    // These two dialects stop here: a name without a rename is copied with its arguments, and none
    // of the rules below apply to them.
    if (g.is_any(D::Dremio, D::Exasol)) {
      g.write(name);
      return {};
    }
  }
  const std::string head = gen::to_upper(head_text);
  // ClickHouse type names are case-sensitive, so they go out through write and not write_keyword.
  // FIXEDSTRING(16) becomes FixedString(16); a head missing from the table is copied as it was
  // read.
  if (g.is(D::ClickHouse)) {
    for (const NameMapping& m : kClickHouseTypes) {
      if (head == m.from) {
        g.write(m.to);
        g.write(tail);
        return {};
      }
    }
    g.write(name);
    return {};
  }
  // T-SQL's DATETIMEOFFSET where a timestamp with a time zone is spelled in words: written as
  // that type, which reads back as itself.
  if (head == "DATETIMEOFFSET" &&
      g.is_any(D::Trino, D::Presto, D::Athena, D::Dune, D::Redshift, D::Oracle, D::Teradata))
    return g.generate_data_type(DataType(DataType::Timestamp{.timezone = true}));
  // The MySQL family's UNSIGNED cast target: a 64-bit integer, without a sign where there is one
  // (DuckDB, Oracle's NUMBER(20) and ClickHouse above); elsewhere the target's BIGINT.
  if (head == "UNSIGNED" && tail.empty() && g.config.dialect &&
      !g.is_any(D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks, D::DuckDb, D::Oracle))
    return g.generate_data_type(DataType(DataType::BigInt{}));
  // BigQuery's FLOAT64: the target's own double type.
  if (head == "FLOAT64" && tail.empty() && !g.is(D::BigQuery))
    return g.generate_data_type(DataType(DataType::Double{}));
  // Dremio, Exasol and ClickHouse have returned by now. The form may hold a view of head, which
  // stays alive until the end of this function.
  const CustomForm form = custom_form(g, head, !tail.empty());
  switch (form.kind) {
    case CustomForm::Keep: TESSORAN_GEN_TRY(write_type_name(g, name)); break;
    case CustomForm::Keyword: g.write_keyword(form.text); break;
    case CustomForm::KeywordWithTail:
      g.write_keyword(form.text);
      g.write(tail);
      break;
  }
  return {};
}

// SingleStore's short names for vector elements. A type without one gives nullopt, and the caller
// then leaves the element out.
std::optional<std::string_view> vector_element_type_text(const DataType& t) {
  if (t.is<DataType::TinyInt>()) return "I8";
  if (t.is<DataType::SmallInt>()) return "I16";
  if (t.is<DataType::Int>()) return "I32";
  if (t.is<DataType::BigInt>()) return "I64";
  if (t.is<DataType::Float>()) return "F32";
  if (t.is<DataType::Double>()) return "F64";
  return std::nullopt;
}

// Writes (POINT, 4326), (POINT) or (4326) depending on which values are present, and nothing when
// both are absent, so that no empty parentheses follow the type.
void geo_parameters(Generator& g, const ast::Optional<std::string>& subtype, OptU32 srid) {
  if (!subtype && !srid) return;
  g.write('(');
  if (subtype) g.write_keyword(*subtype);
  if (subtype && srid) g.write(", ");
  if (srid) g.write(std::to_string(*srid));
  g.write(')');
}

}  // namespace

// Tests the alternatives in turn and runs one branch, with UNKNOWN for a type that none of them
// knows. A branch first picks the dialect's head and then writes the arguments that head takes.
// Container types call this method again for their inner types, so an array of strings ends as
// ARRAY<STRING> for BigQuery. Names with a fixed mixed case, as in ClickHouse, go through write
// instead of write_keyword.
Status Generator::generate_data_type(const DataType& t) {
  if (t.is<DataType::Boolean>()) {
    if (is(D::TSql))
      write_keyword("BIT");
    else if (is(D::Oracle))
      write_keyword("NUMBER(1)");
    else if (is(D::ClickHouse))
      write("Bool");
    else
      write_keyword("BOOLEAN");
  } else if (const auto* x = t.if_<DataType::TinyInt>()) {
    // PostgreSQL has no one-byte integer. SMALLINT is the next wider type, so the values still
    // fit.
    if (is_any(D::Postgres, D::Redshift, D::Oracle, D::Exasol))
      write_keyword("SMALLINT");
    else
      write_keyword(is(D::Teradata) ? "BYTEINT" : is(D::Dremio) ? "INT" : "TINYINT");
    if (!is(D::Dremio)) length(*this, x->length);
  } else if (const auto* x = t.if_<DataType::SmallInt>()) {
    write_keyword(is(D::Sqlite) ? "INTEGER" : is(D::Dremio) ? "INT" : "SMALLINT");
    if (!is_any(D::Sqlite, D::Dremio)) length(*this, x->length);
  } else if (const auto* x = t.if_<DataType::Int>()) {
    // INT64 and Int32 are written without the length, so INT(11) becomes INT64 for BigQuery and
    // keeps its (11) where the last branch applies.
    if (is(D::BigQuery)) {
      write_keyword("INT64");
    } else if (is(D::ClickHouse)) {
      write("Int32");
    } else {
      // The spelling found in the source matters for Databricks alone; elsewhere the target
      // dialect decides between INT and INTEGER.
      const bool integer =
          is_any(D::Sqlite, D::Trino, D::Presto, D::Redshift, D::TSql, D::Fabric) ||
          (is(D::Databricks) && x->integer_spelling);
      write_keyword(integer ? "INTEGER" : "INT");
      length(*this, x->length);
    }
  } else if (const auto* x = t.if_<DataType::BigInt>()) {
    // Oracle's replacement has its argument already, so the length is left out. Its 19 digits are
    // enough for 9223372036854775807, the largest signed 64-bit value.
    if (is(D::Oracle)) {
      write_keyword("NUMBER(19)");
    } else {
      write_keyword("BIGINT");
      length(*this, x->length);
    }
  } else if (const auto* x = t.if_<DataType::Float>()) {
    // A type read as REAL stays REAL except in the dialects listed below. MySQL is one of them
    // because its REAL is by default another name for DOUBLE, which would change the precision.
    if (is(D::BigQuery))
      write_keyword("FLOAT64");
    else if (x->real_spelling)
      write_keyword(is_any(D::MySql, D::Snowflake, D::Hive, D::Spark, D::Databricks) ? "FLOAT"
                                                                                     : "REAL");
    else
      write_keyword(is(D::Postgres) ? "REAL" : "FLOAT");
    // For these dialects the float type is written without arguments, so FLOAT(24) loses its 24.
    if (!is_any(D::Hive, D::Spark, D::Trino, D::Presto, D::Databricks, D::BigQuery))
      precision_scale(*this, x->precision, x->scale);
  } else if (const auto* x = t.if_<DataType::Double>()) {
    // In T-SQL a FLOAT without arguments is the eight-byte type, which makes it the counterpart of
    // DOUBLE.
    if (is_any(D::Postgres, D::Redshift, D::Teradata, D::Oracle))
      write_keyword("DOUBLE PRECISION");
    else
      write_keyword(is_any(D::TSql, D::Fabric) ? "FLOAT" : "DOUBLE");
    precision_scale(*this, x->precision, x->scale);
  } else if (const auto* x = t.if_<DataType::Decimal>()) {
    // Only the head differs between dialects: precision 10 and scale 2 give NUMERIC(10, 2) for
    // BigQuery, NUMBER(10, 2) for Oracle and Decimal(10, 2) for ClickHouse.
    if (is(D::ClickHouse))
      write("Decimal");
    else
      write_keyword(is(D::BigQuery) ? "NUMERIC" : is(D::Oracle) ? "NUMBER" : "DECIMAL");
    precision_scale(*this, x->precision, x->scale);
  } else if (const auto* x = t.if_<DataType::Char>()) {
    write_keyword(is(D::DuckDb) ? "TEXT" : is(D::Dremio) ? "VARCHAR" : "CHAR");
    // A bare CHAR is one character; the MySQL family reads a bare CHAR cast as text of any length.
    const bool one = !x->length && is_any(D::SingleStore, D::TiDb, D::Doris, D::StarRocks);
    // With the rule above, a bare CHAR becomes CHAR(1) for those four dialects and CHAR(5) stays
    // as it is. DuckDB's TEXT drops the length.
    if (!is(D::DuckDb)) length(*this, one ? OptU32(1) : x->length);
  } else if (const auto* x = t.if_<DataType::VarChar>()) {
    // DuckDB and SQLite spell an unbounded string TEXT; a length stays with VARCHAR, which both
    // accept and read back, where TEXT would drop it or not read back at all.
    if (is_any(D::DuckDb, D::Sqlite, D::MySql) && !x->length) {
      write_keyword("TEXT");
    } else if (hive_like(*this) && !x->length) {
      write_keyword("STRING");
    } else {
      write_keyword(is(D::Oracle) ? "VARCHAR2" : "VARCHAR");
      // Keeps the doubled parentheses of the source, so VARCHAR((20)) is written back the same
      // way, except for Oracle, which gets VARCHAR2(20).
      if (x->length && x->parenthesized_length && !is(D::Oracle)) {
        write("((");
        write(std::to_string(*x->length));
        write("))");
      } else {
        length(*this, x->length);
      }
    }
  } else if (const auto* x = t.if_<DataType::String>()) {
    // SQLite would give STRING numeric affinity; Oracle has no STRING and CASTs to a length.
    // Each unbounded form is the one the dialect's TEXT is written as, so it reads back the same.
    if (is_any(D::Postgres, D::MySql, D::Doris)) {
      write_keyword(x->length ? "VARCHAR" : "TEXT");
    } else if (is(D::StarRocks)) {
      write_keyword(x->length ? "VARCHAR" : "STRING");
    } else if (is(D::Redshift)) {
      write_keyword("VARCHAR");
    } else if (is_any(D::DuckDb, D::Sqlite, D::SingleStore)) {
      write_keyword("TEXT");
    } else if (is(D::Oracle)) {
      write_keyword(x->length ? "VARCHAR2" : "VARCHAR2(4000)");
    } else if (is_any(D::Trino, D::Presto)) {
      write_keyword("VARCHAR");
    } else if (is(D::TSql)) {
      write_keyword(x->length ? "VARCHAR" : "NVARCHAR(MAX)");
    } else if (is(D::ClickHouse)) {
      write("String");
    } else {
      write_keyword("STRING");
    }
    // One call serves all the branches above. Heads that already end in an argument, such as
    // VARCHAR2(4000) or NVARCHAR(MAX), are therefore chosen only when there is no length;
    // otherwise two argument lists would follow each other. Oracle with length 50 gives
    // VARCHAR2(50).
    length(*this, x->length);
  } else if (t.is<DataType::Text>()) {
    // This type has no length to pass on, so each spelling has to be complete by itself, as
    // NVARCHAR(MAX) and CLOB are.
    if (is_any(D::BigQuery, D::Hive, D::Spark, D::Databricks, D::StarRocks))
      write_keyword("STRING");
    else if (is_any(D::Snowflake, D::Trino, D::Presto, D::Redshift, D::Athena, D::Dremio))
      write_keyword("VARCHAR");
    else if (is(D::TSql))
      write_keyword("NVARCHAR(MAX)");
    else if (is(D::Oracle))
      write_keyword("CLOB");
    else if (is(D::Exasol))
      write_keyword("LONG VARCHAR");
    else
      write_keyword("TEXT");
  } else if (const auto* x = t.if_<DataType::Binary>()) {
    if (is(D::Postgres))
      write_keyword("BYTEA");
    else if (is(D::DuckDb))
      write_keyword("BLOB");
    else if (is(D::Redshift))
      write_keyword("VARBYTE");
    else
      write_keyword(is(D::Dremio) ? "VARBINARY" : "BINARY");
    // BYTEA takes no length in PostgreSQL, so BINARY(16) becomes plain BYTEA there, and a length
    // after it would not parse.
    if (!is_any(D::Postgres, D::DuckDb, D::Redshift)) length(*this, x->length);
  } else if (const auto* x = t.if_<DataType::VarBinary>()) {
    if (is(D::Postgres))
      write_keyword("BYTEA");
    else if (is(D::DuckDb))
      write_keyword("BLOB");
    else if (hive_like(*this))
      write_keyword("BINARY");
    else if (is(D::Redshift))
      write_keyword("VARBYTE");
    else if (is(D::Exasol))
      write_keyword("VARCHAR");
    else
      write_keyword("VARBINARY");
    // This list differs from the one for BINARY: Redshift keeps the length here, so VARBINARY(16)
    // becomes VARBYTE(16), while the Hive family's BINARY takes none.
    if (!is_any(D::Postgres, D::DuckDb, D::Hive, D::Spark, D::Databricks, D::Exasol))
      length(*this, x->length);
  } else if (t.is<DataType::Blob>()) {
    // DuckDB falls to BLOB below, as its VARBINARY is written: one spelling reads back.
    if (is(D::Postgres))
      write_keyword("BYTEA");
    else if (is(D::BigQuery))
      write_keyword("BYTES");
    else if (is_any(D::Trino, D::Presto, D::TSql, D::Athena, D::Fabric))
      write_keyword("VARBINARY");
    else if (hive_like(*this))
      write_keyword("BINARY");
    else if (is(D::Redshift))
      write_keyword("VARBYTE");
    else if (is(D::ClickHouse))
      write("Nullable(String)");
    else if (is(D::Exasol))
      write_keyword("VARCHAR");
    else
      write_keyword("BLOB");
  } else if (const auto* x = t.if_<DataType::Bit>()) {
    if (is_any(D::BigQuery, D::Snowflake, D::Hive, D::Spark, D::Trino, D::Presto, D::Redshift,
               D::ClickHouse, D::Databricks, D::Dremio)) {
      write_keyword("BOOLEAN");
    } else {
      write_keyword("BIT");
      length(*this, x->length);
    }
  } else if (const auto* x = t.if_<DataType::VarBit>()) {
    write_keyword("VARBIT");
    length(*this, x->length);
  } else if (t.is<DataType::Date>()) {
    write_keyword("DATE");
  } else if (const auto* x = t.if_<DataType::Time>()) {
    if (x->timezone) {
      if (is_any(D::Postgres, D::DuckDb)) {
        write_keyword("TIMETZ");
        // DuckDB's TIMETZ is written without a precision, while PostgreSQL's keeps it, as in
        // TIMETZ(3).
        if (!is(D::DuckDb)) length(*this, x->precision);
      } else {
        write_keyword("TIME");
        // The precision belongs to TIME and has to come before the zone words: TIME(3) WITH TIME
        // ZONE.
        length(*this, x->precision);
        write_keyword(" WITH TIME ZONE");
      }
    } else if (hive_like(*this)) {
      write_keyword("TIMESTAMP");
    } else {
      write_keyword("TIME");
      length(*this, x->precision);
    }
  } else if (const auto* x = t.if_<DataType::Timestamp>()) {
    // MySQL gets the same name with or without a time zone, since it has no separate zoned type.
    if (is(D::MySql)) {
      write_keyword("TIMESTAMP");
      length(*this, x->precision);
    } else if (is(D::BigQuery)) {
      // BigQuery's TIMESTAMP is an instant and its DATETIME has no zone, so a timestamp without a
      // zone must not keep its name here.
      write_keyword(x->timezone ? "TIMESTAMP" : "DATETIME");
    } else if (is(D::DuckDb)) {
      write_keyword(x->timezone ? "TIMESTAMPTZ" : "TIMESTAMP");
      // The precision is written for the type without a zone only; TIMESTAMPTZ takes none in
      // DuckDB.
      if (!x->timezone) length(*this, x->precision);
    } else if (is(D::TSql)) {
      // T-SQL's own TIMESTAMP is a row version number and not a point in time, so that name is
      // avoided in both cases.
      write_keyword(x->timezone ? "DATETIMEOFFSET" : "DATETIME2");
      length(*this, x->precision);
    } else if (is(D::ClickHouse)) {
      write("DateTime");
      length(*this, x->precision);
    } else if (!x->timezone) {
      write_keyword("TIMESTAMP");
      length(*this, x->precision);
    } else if (!config.tz_spelled_out) {
      // The zoned type has two spellings, chosen by the configuration. With precision 3 they are
      // TIMESTAMPTZ(3) and, in the branch below, TIMESTAMP(3) WITH TIME ZONE.
      write_keyword("TIMESTAMPTZ");
      length(*this, x->precision);
    } else {
      write_keyword("TIMESTAMP");
      length(*this, x->precision);
      write_keyword(" WITH TIME ZONE");
    }
  } else if (const auto* x = t.if_<DataType::Interval>()) {
    write_keyword("INTERVAL");
    // Unit and end unit are separately optional: INTERVAL, INTERVAL DAY and INTERVAL YEAR TO MONTH
    // all come out of this branch.
    if (x->unit) {
      write_space();
      write_keyword(*x->unit);
    }
    if (x->to) {
      write_space();
      write_keyword("TO");
      write_space();
      write_keyword(*x->to);
    }
  } else if (t.is<DataType::Json>() || t.is<DataType::JsonB>()) {
    // JSON and JSONB share this branch because most targets have one type for both. The difference
    // survives for PostgreSQL and Doris.
    if (is(D::Snowflake))
      write_keyword("VARIANT");
    else if (is(D::TSql))
      write_keyword("NVARCHAR(MAX)");
    else if ((t.is<DataType::JsonB>() && is_any(D::Postgres, D::Doris)) || is(D::RisingWave))
      write_keyword("JSONB");  // RisingWave has no JSON type
    else
      write_keyword("JSON");
  } else if (t.is<DataType::Uuid>()) {
    // The replacements are sized for a UUID: its text form has 32 hexadecimal digits and four
    // hyphens, hence CHAR(36), and its 128 bits fill RAW(16).
    if (is(D::MySql))
      write_keyword("CHAR(36)");
    else if (is_any(D::BigQuery, D::Spark, D::Databricks))
      write_keyword("STRING");
    else if (is(D::TSql))
      write_keyword("UNIQUEIDENTIFIER");
    else if (is(D::Oracle))
      write_keyword("RAW(16)");
    else
      write_keyword("UUID");
  } else if (const auto* x = t.if_<DataType::Array>()) {
    // These dialects put the brackets after the element type, so the element is written first. An
    // array of INT[3] without a dimension of its own becomes INT[3][].
    if (is_any(D::Postgres, D::DuckDb, D::Redshift)) {
      TESSORAN_GEN_TRY(generate_data_type(*x->element_type));
      write('[');
      if (x->dimension) write(std::to_string(*x->dimension));
      write(']');
    } else if (is_any(D::MySql, D::Oracle)) {
      // The element type is lost for these two, because their JSON type has no place for it.
      write_keyword("JSON");
    } else if (is_any(D::Snowflake, D::Trino, D::Presto)) {
      write_keyword("ARRAY");
      write('(');
      TESSORAN_GEN_TRY(generate_data_type(*x->element_type));
      write(')');
    } else if (is(D::TSql)) {
      write_keyword("NVARCHAR(MAX)");
    } else if (is(D::ClickHouse)) {
      write("Array(");
      TESSORAN_GEN_TRY(generate_data_type(*x->element_type));
      write(')');
    } else {
      write_keyword("ARRAY");
      write('<');
      TESSORAN_GEN_TRY(generate_data_type(*x->element_type));
      write('>');
    }
  } else if (const auto* x = t.if_<DataType::List>()) {
    TESSORAN_GEN_TRY(generate_data_type(*x->element_type));
    write_keyword(" LIST");
  } else if (const auto* x = t.if_<DataType::Struct>()) {
    // Stays empty for dialects that write struct fields in angle brackets, and that choice is made
    // on it below. A struct marked as nested takes the parenthesized form outside the Hive family.
    std::string_view open;
    if (is_any(D::Trino, D::Presto))
      open = "ROW";
    else if (is(D::SingleStore))
      open = "RECORD";
    else if (is(D::Snowflake))
      open = "OBJECT";
    else if (is(D::DuckDb) || (x->nested && !hive_like(*this)))
      open = "STRUCT";
    if (!open.empty()) {
      write_keyword(open);
      write('(');
      bool first = true;
      for (const ast::StructField& f : x->fields) {
        if (!first) write(", ");
        first = false;
        // A field without a name is written as its type alone, with no separator in front.
        if (!f.name.empty()) {
          write(f.name);
          write_space();
        }
        TESSORAN_GEN_TRY(generate_data_type(f.data_type));
      }
      write(')');
    } else {
      write_keyword("STRUCT");
      write('<');
      bool first = true;
      for (const ast::StructField& f : x->fields) {
        if (!first) write(", ");
        first = false;
        if (!f.name.empty()) {
          write(f.name);
          // The separator comes from the configuration because dialects differ: Spark writes a:
          // INT, BigQuery writes a INT.
          write(config.struct_field_separator);
        }
        TESSORAN_GEN_TRY(generate_data_type(f.data_type));
        // Comments and options belong to the angle-bracket form; the parenthesized form above
        // writes just names and types.
        if (f.comment) {
          write_space();
          write_keyword("COMMENT");
          write_space();
          write_string_literal(*f.comment);
        }
        if (!f.options.empty()) {
          write_space();
          TESSORAN_GEN_TRY(generate_options_clause(f.options));
        }
      }
      write('>');
    }
  } else if (const auto* x = t.if_<DataType::Map>()) {
    // The three branches differ in brackets and separator: MAP(K, V), MAP[K => V] and MAP<K, V>.
    // Key and value types go through this method again, so they may be containers themselves.
    if (is_any(D::Snowflake, D::DuckDb, D::Trino, D::Presto, D::Athena, D::RisingWave)) {
      write_keyword("MAP");
      write('(');
      TESSORAN_GEN_TRY(generate_data_type(*x->key_type));
      write(", ");
      TESSORAN_GEN_TRY(generate_data_type(*x->value_type));
      write(')');
    } else if (is(D::Materialize)) {
      write_keyword("MAP");
      write('[');
      TESSORAN_GEN_TRY(generate_data_type(*x->key_type));
      write(" => ");
      TESSORAN_GEN_TRY(generate_data_type(*x->value_type));
      write(']');
    } else {
      write_keyword("MAP");
      write('<');
      TESSORAN_GEN_TRY(generate_data_type(*x->key_type));
      write(", ");
      TESSORAN_GEN_TRY(generate_data_type(*x->value_type));
      write('>');
    }
  } else if (const auto* x = t.if_<DataType::Enum>()) {
    if (is(D::ClickHouse))
      write("Enum(");
    else {
      write_keyword("ENUM");
      write('(');
    }
    for (size_t i = 0; i < x->values.size(); ++i) {
      if (i) write(", ");
      write_string_literal(x->values[i]);
      // The assignments run parallel to the values but may be fewer or have gaps, so the index is
      // checked before the entry: 'a' = 1, 'b' comes from two values of which the first has a
      // number.
      if (i < x->assignments.size() && x->assignments[i]) {
        write(" = ");
        write(*x->assignments[i]);
      }
    }
    write(')');
  } else if (const auto* x = t.if_<DataType::Set>()) {
    write_keyword("SET");
    write('(');
    for (size_t i = 0; i < x->values.size(); ++i) {
      if (i) write(", ");
      write_string_literal(x->values[i]);
    }
    write(')');
  } else if (const auto* x = t.if_<DataType::Union>()) {
    write_keyword("UNION");
    write('(');
    bool first = true;
    for (const auto& [name, type] : x->fields) {
      if (!first) write(", ");
      first = false;
      if (!name.empty()) {
        write(name);
        write_space();
      }
      TESSORAN_GEN_TRY(generate_data_type(type));
    }
    write(')');
  } else if (const auto* x = t.if_<DataType::Vector>()) {
    write_keyword("VECTOR");
    write('(');
    // SingleStore puts the dimension first and uses the short element name, VECTOR(3, F32). The
    // other dialects put the element's full type first, VECTOR(FLOAT, 3).
    if (is(D::SingleStore)) {
      if (x->dimension) write(std::to_string(*x->dimension));
      if (x->element_type) {
        if (auto text = vector_element_type_text(*x->element_type)) {
          if (x->dimension) write(", ");
          write(*text);
        }
      }
    } else {
      if (x->element_type) TESSORAN_GEN_TRY(generate_data_type(*x->element_type));
      // The comma needs both parts, so that a vector with just one of them gets no stray
      // separator.
      if (x->element_type && x->dimension) write(", ");
      if (x->dimension) write(std::to_string(*x->dimension));
    }
    write(')');
  } else if (const auto* x = t.if_<DataType::Object>()) {
    write_keyword("OBJECT");
    write('(');
    bool first = true;
    for (const auto& [name, type, not_null] : x->fields) {
      if (!first) write(", ");
      first = false;
      write(name);
      write_space();
      TESSORAN_GEN_TRY(generate_data_type(type));
      if (not_null) write_keyword(" NOT NULL");
    }
    write(')');
    // The modifier applies to the whole object type and so follows the closing parenthesis, unlike
    // NOT NULL, which belongs to a single field.
    if (x->modifier) {
      write_space();
      write_keyword(*x->modifier);
    }
  } else if (const auto* x = t.if_<DataType::Nullable>()) {
    // Only ClickHouse marks nullability in the type itself. For the others the wrapper is dropped
    // and the inner type is written, since their types accept NULL without a marker.
    if (is(D::ClickHouse)) {
      write("Nullable(");
      TESSORAN_GEN_TRY(generate_data_type(*x->inner));
      write(')');
    } else if (const auto* c = x->inner->if_<DataType::Custom>();
               c && gen::to_upper(c->name) == "DATETIME") {
      // Sent through the timestamp branch so that the target's own name is chosen; as a custom
      // type, DATETIME would be copied unchanged for many dialects.
      TESSORAN_GEN_TRY(generate_data_type(DataType(DataType::Timestamp{})));
    } else {
      TESSORAN_GEN_TRY(generate_data_type(*x->inner));
    }
  } else if (const auto* x = t.if_<DataType::Custom>()) {
    // write_custom may call back into this method, but it does so with built-in types and never
    // with another Custom, so the recursion ends.
    TESSORAN_GEN_TRY(write_custom(*this, x->name));
  } else if (const auto* x = t.if_<DataType::Geometry>()) {
    if (is(D::MySql)) {
      if (!x->subtype) {
        write_keyword("GEOMETRY");
      } else {
        // MySQL uses the subtype itself as the type name, with the reference system after it:
        // POINT SRID 4326.
        write_keyword(*x->subtype);
        if (x->srid) {
          write(" SRID ");
          write(std::to_string(*x->srid));
        }
      }
    } else if (is(D::BigQuery)) {
      // BigQuery has a single spatial type without parameters, so subtype and SRID are left out.
      write_keyword("GEOGRAPHY");
    } else {
      write_keyword(is(D::Teradata) ? "ST_GEOMETRY" : "GEOMETRY");
      geo_parameters(*this, x->subtype, x->srid);
    }
  } else if (const auto* x = t.if_<DataType::Geography>()) {
    if (is(D::MySql)) {
      // MySQL has no GEOGRAPHY. A geometry with a geographic reference system takes its place, so
      // an SRID is written even when the source gave none; 4326 is the WGS 84 system of longitude
      // and latitude.
      write_keyword(x->subtype ? std::string_view(*x->subtype) : "GEOMETRY");
      write(" SRID ");
      write(std::to_string(x->srid.value_or(4326)));
    } else {
      write_keyword("GEOGRAPHY");
      // GEOGRAPHY takes no parameters in BigQuery and Snowflake; elsewhere it gives forms such as
      // GEOGRAPHY(POINT, 4326).
      if (!is_any(D::BigQuery, D::Snowflake)) geo_parameters(*this, x->subtype, x->srid);
    }
  } else if (const auto* x = t.if_<DataType::CharacterSet>()) {
    write_keyword("CHAR CHARACTER SET ");
    // The character set's name is data and not a keyword, so it is copied with the case it has.
    write(x->name);
  } else {
    write("UNKNOWN");
  }
  return {};
}

}  // namespace tessoran
