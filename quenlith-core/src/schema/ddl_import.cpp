#include "quenlith/schema/ddl_import.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "ast/all.h"
#include "general_parser/parse.h"
#include "parser/parser.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/dialect.h"
#include "tessoran/generate.h"

namespace quenlith {
namespace {

namespace ast = tessoran::ast;
using DT = ast::DataType;
using tessoran::DialectType;

// Type names, as the parser may keep them, and the text a schema stores for each.
struct NamedType {
  std::string_view name;
  std::string_view stored;
};
constexpr std::array<NamedType, 42> kNamedTypes{{
    {"CHARACTER", "CHAR"},
    {"CHAR", "CHAR"},
    {"CHARACTER VARYING", "VARCHAR"},
    {"CHAR VARYING", "VARCHAR"},
    {"VARCHAR", "VARCHAR"},
    {"TEXT", "VARCHAR"},
    {"STRING", "VARCHAR"},
    {"BINARY", "BINARY"},
    {"VARBINARY", "BINARY"},
    {"BLOB", "BINARY"},
    {"BYTEA", "BINARY"},
    {"NUMERIC", "DECIMAL"},
    {"DECIMAL", "DECIMAL"},
    {"DEC", "DECIMAL"},
    {"FLOAT", "FLOAT"},
    {"FLOAT4", "FLOAT"},
    {"REAL", "FLOAT"},
    {"TINYINT", "TINYINT"},
    {"INT2", "SMALLINT"},
    {"SMALLINT", "SMALLINT"},
    {"INT", "INT"},
    {"INT4", "INT"},
    {"INTEGER", "INT"},
    {"INT8", "BIGINT"},
    {"BIGINT", "BIGINT"},
    {"FLOAT8", "DOUBLE"},
    {"DOUBLE", "DOUBLE"},
    {"DOUBLE PRECISION", "DOUBLE"},
    {"BOOL", "BOOLEAN"},
    {"BOOLEAN", "BOOLEAN"},
    {"DATE", "DATE"},
    {"TIME", "TIME"},
    {"DATETIME", "DATETIME"},
    {"TIMESTAMP", "TIMESTAMP"},
    {"JSON", "JSON"},
    {"JSONB", "JSON"},
    // Names of custom types that stand for a known one.
    {"ARRAY", "JSON"},
    {"OBJECT", "JSON"},
    {"VARIANT", "JSON"},
    {"NUMBER", "DECIMAL"},
    // National character types, custom names where a dialect keeps them apart.
    {"NCHAR", "CHAR"},
    {"NVARCHAR", "VARCHAR"},
}};
constexpr std::array<std::string_view, 3> kSerialNames{"SERIAL", "BIGSERIAL", "SMALLSERIAL"};

// A custom type: its name upper-cased without arguments, or the known type it stands for.
std::string custom_type_text(std::string_view name) {
  std::string upper = unicode_upper(name.substr(0, name.find('(')));
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  for (const NamedType& named : kNamedTypes) {
    if (named.name == upper) return std::string(named.stored);
  }
  for (std::string_view serial : kSerialNames) {
    if (serial == upper) return "INT";
  }
  return upper;
}

std::string decimal_text(ast::OptU32 precision, ast::OptU32 scale) {
  if (!precision) return "DECIMAL";
  if (!scale) return "DECIMAL(" + std::to_string(*precision) + ")";
  return "DECIMAL(" + std::to_string(*precision) + "," + std::to_string(*scale) + ")";
}

// A type outside the table: the library's own text of it, upper-cased.
std::string rendered_type_text(const DT& type) {
  const ast::Expression node = ast::Expression::make<ast::Kind::DataType>(DT(type));
  auto text = tessoran::try_generate_sql(node, DialectType::Generic);
  return text ? unicode_upper(*text) : std::string();
}

void apply_column_options(const ast::ColumnDef& column, schema::ColumnDef& target,
                          std::vector<std::string>& key) {
  using CT = ast::ConstraintType;
  for (CT option : column.constraint_order) {
    if (option == CT::NotNull) {
      target.nullable = false;
    } else if (option == CT::Null) {
      target.nullable = true;
    } else if (option == CT::PrimaryKey) {
      key.push_back(column.name.name);
      target.nullable = false;
    }
  }
}

std::vector<std::string> names_of(const std::vector<ast::Identifier>& identifiers) {
  std::vector<std::string> names;
  names.reserve(identifiers.size());
  for (const ast::Identifier& identifier : identifiers) names.push_back(identifier.name);
  return names;
}

// Key columns as the key readers keep them carry their direction and prefix length in the name
// ("EmployeeID ASC", "name(10)"); the key names the column itself. A name that is a column of
// the table as written is kept whole.
std::vector<std::string> key_column_names(const std::vector<ast::Identifier>& identifiers,
                                          const TableDef& table) {
  std::vector<std::string> names = names_of(identifiers);
  for (std::string& name : names) {
    bool is_column = std::any_of(table.columns.begin(), table.columns.end(),
                                 [&](const schema::ColumnDef& c) { return c.name == name; });
    if (is_column) continue;
    for (std::string_view suffix : {" ASC", " DESC"}) {
      if (name.size() > suffix.size() &&
          unicode_upper(name.substr(name.size() - suffix.size())) == suffix) {
        name.erase(name.size() - suffix.size());
        break;
      }
    }
    if (name.ends_with(')')) {
      if (std::size_t open = name.rfind('('); open != std::string::npos && open > 0)
        name.resize(open);
    }
  }
  return names;
}

// The key of a table: its last name part. BigQuery quotes a whole path in one pair of backticks
// (`project.dataset.table`), one identifier whose last dotted segment is the table's name.
std::string table_key(const ast::TableRef& name, SqlDialect dialect) {
  std::string key = last_name_part(name);
  if (dialect == SqlDialect::bigquery && name.name.quoted) {
    if (std::size_t dot = key.rfind('.'); dot != std::string::npos) key.erase(0, dot + 1);
  }
  return key;
}

TableDef import_table(const ast::CreateTable& create, SqlDialect dialect) {
  TableDef table;
  std::vector<std::string> key;
  table.columns.reserve(create.columns.size());
  for (const ast::ColumnDef& column : create.columns) {
    schema::ColumnDef& target = table.columns.emplace_back();
    target.name = column.name.name;
    target.type = ddl_type_text(column.data_type);
    apply_column_options(column, target, key);
  }
  using TC = ast::TableConstraint;
  for (const TC& constraint : create.constraints) {
    if (const auto* primary = constraint.if_<TC::PrimaryKey>()) {
      key = key_column_names(primary->columns, table);
    } else if (const auto* foreign = constraint.if_<TC::ForeignKey>()) {
      ForeignKeyDef& target = table.foreign_keys.emplace_back();
      target.columns = names_of(foreign->columns);
      if (foreign->references) {
        target.references.table = table_key(foreign->references->table, dialect);
        target.references.columns = names_of(foreign->references->columns);
      }
    }
  }
  if (!key.empty()) table.primary_key = std::move(key);
  return table;
}

// The parser's message names no place in the text: read it again to find the token it stopped
// at, and add that token's line and column.
std::string with_position(std::string message, std::string_view sql, DialectType dialect) {
  if (message.find(" at line ") != std::string::npos) return message;
  auto tokens = tessoran::Dialect::get(dialect).tokenize(sql);
  if (!tokens || tokens->empty()) return message;
  tessoran::Parser parser(std::move(*tokens), sql, dialect);
  if (parser.parse()) return message;
  const tessoran::Token& stop = parser.peek();
  return message + " (line " + std::to_string(stop.line) + ", column " +
         std::to_string(stop.column) + ")";
}

std::unexpected<SchemaLoadError> ddl_failure(std::string message) {
  return std::unexpected(SchemaLoadError(SchemaLoadError::Kind::Ddl, std::move(message)));
}

}  // namespace

std::string ddl_type_text(const DT& type) {
  if (const auto* decimal = type.if_<DT::Decimal>()) {
    return decimal_text(decimal->precision, decimal->scale);
  }
  if (const auto* custom = type.if_<DT::Custom>()) return custom_type_text(custom->name);
  if (type.is<DT::Char>()) return "CHAR";
  if (type.is<DT::VarChar>() || type.is<DT::Text>() || type.is<DT::String>()) return "VARCHAR";
  if (type.is<DT::Binary>() || type.is<DT::VarBinary>() || type.is<DT::Blob>()) return "BINARY";
  if (type.is<DT::Float>()) return "FLOAT";
  if (type.is<DT::TinyInt>()) return "TINYINT";
  if (type.is<DT::SmallInt>()) return "SMALLINT";
  if (type.is<DT::Int>()) return "INT";
  if (type.is<DT::BigInt>()) return "BIGINT";
  if (type.is<DT::Double>()) return "DOUBLE";
  if (type.is<DT::Boolean>()) return "BOOLEAN";
  if (type.is<DT::Date>()) return "DATE";
  if (type.is<DT::Time>()) return "TIME";
  if (type.is<DT::Timestamp>()) return "TIMESTAMP";
  if (type.is<DT::Json>() || type.is<DT::JsonB>()) return "JSON";
  return rendered_type_text(type);
}

std::string last_name_part(const ast::TableRef& name) { return name.name.name; }

SchemaResult<SchemaDefinition> schema_from_ddl(std::string_view sql, SqlDialect dialect) {
  general_parser::ParseOptions options;
  // Each dialect's DDL is read with the library's reader of that dialect, so the forms only it
  // writes (Teradata's MULTISET tables and indexes, Doris' DISTRIBUTED BY, Oracle's storage
  // clauses) are read rather than refused by a neighbouring family's reader.
  options.dialect = to_dialect_type(dialect);
  SchemaResult<SchemaDefinition> result = ddl_failure("No CREATE TABLE statements found in DDL");
  // Parsing and reading the trees recurse: both run on the big-stack helper thread.
  auto ran = general_parser::run_on_big_stack("ddl-import", [&] {
    auto statements = general_parser::parse_statements(sql, options);
    if (!statements) {
      result = ddl_failure(with_position(std::move(statements.error()), sql, options.dialect));
      return;
    }
    SchemaDefinition schema;
    schema.dialect = dialect;
    for (const ast::Expression& statement : *statements) {
      if (!statement.is(ast::Kind::CreateTable)) continue;
      const ast::CreateTable& create = statement.get<ast::Kind::CreateTable>();
      schema.tables.insert_or_assign(table_key(create.name, dialect),
                                     import_table(create, dialect));
    }
    if (!schema.tables.empty()) result = std::move(schema);
  });
  if (!ran) return ddl_failure(std::move(ran.error()));
  return result;
}

}  // namespace quenlith
