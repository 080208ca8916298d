// Data types read by CAST (the column type reader) and by `::` (the cast type reader), shown
// through their short text form.
#include <gtest/gtest.h>

#include "core_support.h"

namespace tessoran {
namespace core_types_test {

using D = DialectType;

// Reads type spellings through two syntaxes and compares the type found with a short text form.
// column_type puts the spelling inside CAST(x AS ...), cast_type puts it after x::, and both parse
// one statement, require a Cast node and print its target type. Parse failures and unexpected
// nodes come back as strings too, so a row can expect an error text in the same field as a type.
// Each parameterized suite feeds its own table to one of the two functions. The last test looks
// into the type nodes for details that it compares directly, such as comments and enum
// assignments.
struct TypeCase {
  const char* type_sql;
  std::optional<DialectType> dialect;
  const char* expected;  // data_type_to_text of the type read ("?": no fixed spelling)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypeCase; a failing row is then named by its SQL rather than by a dump of bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.type_sql; }

// The target type of CAST(x AS <type>), or the error text.
std::string column_type(const TypeCase& c) {
  std::string sql = std::string("CAST(x AS ") + c.type_sql + ")";
  auto e = test::parse_single(sql, c.dialect);
  if (!e) return "error: " + e.error().to_string();
  // The kind is checked before get, so that a spelling which parses as something else shows the
  // rendered tree in the failure message.
  if (!e->is(ast::Kind::Cast)) return "not a cast: " + test::render(*e);
  return data_type_to_text(e->get<ast::Kind::Cast>().to, "?");
}

// The spelling ends the input here, with no closing parenthesis after it, so whatever the cast
// type reader leaves over must be handled by the rest of the expression parser.
std::string cast_type(const TypeCase& c) {
  auto e = test::parse_single(std::string("x::") + c.type_sql, c.dialect);
  if (!e) return "error: " + e.error().to_string();
  if (!e->is(ast::Kind::Cast)) return "not a cast: " + test::render(*e);
  return data_type_to_text(e->get<ast::Kind::Cast>().to, "?");
}

class ColumnTypes : public testing::TestWithParam<TypeCase> {};
TEST_P(ColumnTypes, Read) { EXPECT_EQ(column_type(GetParam()), GetParam().expected); }

// Each bracket suffix wraps the type once more and its size is not shown: INT[3][4] becomes
// ARRAY(ARRAY(INT)). The same text can differ by dialect: NVARCHAR(10) is VARCHAR(10) in Postgres
// but stays NVARCHAR(10) in T-SQL. 4294967297 is 2^32 + 1, and the expected length 1 is that
// number modulo 2^32.
INSTANTIATE_TEST_SUITE_P(
    Spellings, ColumnTypes,
    testing::Values(
        TypeCase{"int", {}, "INT"}, TypeCase{"Integer(11)", {}, "INTEGER(11)"},
        TypeCase{"NUMERIC", {}, "DECIMAL"}, TypeCase{"DECIMAL(10, 2)", {}, "DECIMAL(10, 2)"},
        TypeCase{"DOUBLE PRECISION", {}, "DOUBLE"}, TypeCase{"REAL(5)", {}, "FLOAT(5)"},
        TypeCase{"VARCHAR(MAX)", {}, "VARCHAR(MAX)"}, TypeCase{"VARCHAR((20))", {}, "VARCHAR(20)"},
        TypeCase{"VARCHAR()", {}, "VARCHAR"}, TypeCase{"NVARCHAR(10)", D::Postgres, "VARCHAR(10)"},
        TypeCase{"NVARCHAR(10)", D::TSql, "NVARCHAR(10)"},
        TypeCase{"CHARACTER VARYING(30)", {}, "VARCHAR(30)"},
        TypeCase{"TIMESTAMP(3) WITH TIME ZONE", {}, "TIMESTAMPTZ(3)"},
        TypeCase{"TIMESTAMP WITH LOCAL TIME ZONE", {}, "TIMESTAMPLTZ"},
        TypeCase{"TIMESTAMP_LTZ(9)", {}, "TIMESTAMPLTZ(9)"},
        TypeCase{"ARRAY<INT>[]", {}, "ARRAY(ARRAY(INT))"},
        TypeCase{"INT[3][4]", {}, "ARRAY(ARRAY(INT))"},
        TypeCase{"my_schema.MyType", {}, "my_schema.MyType"},
        TypeCase{"number(10,2)", {}, "NUMBER(10, 2)"},
        TypeCase{"VARCHAR2(10 CHAR)", {}, "VARCHAR2(10 CHAR)"},
        TypeCase{"LowCardinality(String)", D::ClickHouse, "LOWCARDINALITY(String)"},
        TypeCase{"Nullable(Int32)", D::ClickHouse, "Nullable(Int32)"},
        TypeCase{"Enum8('a' = 1, 'b' = 2)", D::ClickHouse, "Enum8('a' = 1, 'b' = 2)"},
        TypeCase{"UNSIGNED INTEGER", {}, "UNSIGNED"},
        TypeCase{"VARCHAR(4294967297)", {}, "VARCHAR(1)"},
        TypeCase{
            "STRUCT<DECIMAL(10, 2)>", {}, "error: Parse error: Expected identifier, got LParen"},
        TypeCase{"STRUCT<a INT,>", {}, "error: Parse error: Expected identifier, got Gt"}));

class CastTypes : public testing::TestWithParam<TypeCase> {};
TEST_P(CastTypes, Read) { EXPECT_EQ(cast_type(GetParam()), GetParam().expected); }

// An unquoted unknown name is expected in upper case, mytype as MYTYPE, while the quoted one keeps
// its case and quotes. The column reader differs: it keeps my_schema.MyType as written.
INSTANTIATE_TEST_SUITE_P(
    Spellings, CastTypes,
    testing::Values(
        TypeCase{"int", {}, "INT"}, TypeCase{"integer(8)", {}, "INTEGER(8)"},
        TypeCase{"string", {}, "TEXT"}, TypeCase{"mytype", {}, "MYTYPE"},
        TypeCase{"\"mytype\"", {}, "\"mytype\""}, TypeCase{"varchar(max)", {}, "VARCHAR(MAX)"},
        TypeCase{"character varying(20)", {}, "VARCHAR(20)"},
        TypeCase{"decimal(10, 2)", {}, "DECIMAL(10, 2)"},
        TypeCase{"timestamp with local time zone", {}, "TIMESTAMPLTZ"},
        TypeCase{"int[]", D::Postgres, "ARRAY(INT)"},
        TypeCase{"nullable int",
                 {},
                 "error: Parse error: Expected LParen, got Var ('int') near [x::nullable int]"}));

TEST(DataTypes, FieldsAndFlags) {
  auto e = test::parse_single("CAST(x AS STRUCT<a INT COMMENT 'x', b ARRAY<TEXT>>)");
  ASSERT_TRUE(e.has_value()) << e.error().to_string();
  const auto& to = e->get<ast::Kind::Cast>().to;
  const auto* s = to.if_<ast::DataType::Struct>();
  // if_ yields a null pointer when the type is not a struct, so the test has to stop here before s
  // is used.
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->fields.size(), 2u);
  EXPECT_EQ(s->fields[0].name, "a");
  EXPECT_EQ(s->fields[0].comment, "x");
  EXPECT_FALSE(s->nested);

  auto enum_type = test::parse_single("CAST(x AS ENUM('a' = 1, 'b'))");
  ASSERT_TRUE(enum_type.has_value());
  const auto& en = enum_type->get<ast::Kind::Cast>().to.get<ast::DataType::Enum>();
  // values and assignments run in parallel: entry 0 is 'a' with "1", and entry 1 is 'b' with an
  // empty optional because no number was written.
  EXPECT_EQ(en.values, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(en.assignments.size(), 2u);
  EXPECT_EQ(en.assignments[0], "1");
  EXPECT_FALSE(en.assignments[1].has_value());

  // Each list suffix wraps what was read before it, so int list list is a list whose elements are
  // lists of int.
  auto materialize = test::parse_single("x::int list list", DialectType::Materialize);
  ASSERT_TRUE(materialize.has_value()) << materialize.error().to_string();
  const auto& outer = materialize->get<ast::Kind::Cast>().to;
  ASSERT_TRUE(outer.is<ast::DataType::List>());
  EXPECT_TRUE(outer.get<ast::DataType::List>().element_type->is<ast::DataType::List>());
}

}  // namespace core_types_test
}  // namespace tessoran
