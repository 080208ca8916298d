// Writers on trees built directly: the per-dialect forms that a round trip cannot show.
#include <gtest/gtest.h>

#include "ast/all.h"
#include "generator/date_formats.h"
#include "generator/generator.h"
#include "tessoran/dialect.h"
#include "tessoran/generate.h"

namespace tessoran {
namespace writers_test {

using ast::Expression;
using ast::Kind;
using D = DialectType;

// Sets the name alone, so the other fields of the Column keep their defaults and the writers have
// no table qualifier to print.
Expression col(std::string_view name) {
  return Expression::make<Kind::Column>(ast::Column{.name = ast::Identifier::new_(name)});
}
// Keeps the text exactly as given, sign included, so a test can hand the writers and parsers
// malformed numbers such as "-" or "". A negative number built here is one literal, not a Neg node
// over a positive one.
Expression num(std::string_view text) {
  return Expression::make<Kind::Literal>(ast::Literal::number(std::string(text)));
}
// The text is the raw value without quotes or escapes; the writer adds both, in the style of the
// dialect.
Expression str(std::string_view text) {
  return Expression::make<Kind::Literal>(ast::Literal::string(std::string(text)));
}
// K must be a kind whose payload is ast::BinaryOp. IntDiv and ModFunc carry ast::BinaryFunc
// instead, which is why the tests build those two by hand. Both operands are taken by value and
// moved in, so passing a named tree leaves the caller its own copy unless it is moved.
template <Kind K>
Expression binary(Expression l, Expression r) {
  return Expression::make<K>(ast::BinaryOp{.left = std::move(l), .right = std::move(r)});
}

// Without a dialect the tree is rendered under a default-constructed GeneratorConfig, the generic
// form that many expectations below rely on. The tweak runs after the dialect's settings are
// loaded, so it overrides them.
std::string sql(const Expression& e, std::optional<D> dialect = std::nullopt,
                void (*tweak)(GeneratorConfig&) = nullptr) {
  // The config is a local copy, so a tweak in one test cannot leak into the dialect's own settings
  // or into another test.
  GeneratorConfig config = dialect ? Dialect::get(*dialect).generator_config : GeneratorConfig{};
  if (tweak) tweak(config);
  // A failed render becomes readable text instead of a dereferenced empty result, so the reason
  // shows up in the EXPECT_EQ message and cannot be mistaken for SQL.
  auto text = Generator::render(config, e);
  return text ? *text : "<error: " + text.error().to_string() + ">";
}

TEST(Primitives, KeywordAndFunctionNameCase) {
  GeneratorConfig config;
  config.uppercase_keywords = false;
  Generator g(config);
  // write_keyword applies the keyword case, while the plain write below copies its text unchanged.
  // The same word goes through both to tell them apart.
  g.write_keyword("CURRENT_DATE");
  g.write(" CURRENT_DATE ");
  // Level 3 indents by six spaces, two per level. With the space that ends the previous write, the
  // expected text closes with seven.
  g.indent_level = 3;
  g.write_indent();
  EXPECT_EQ(g.output, "current_date CURRENT_DATE       ");

  // The element type of the list is deduced from its first entry, so that one must spell out
  // std::pair; the braced entries then convert to it.
  for (auto [mode, expected] : {std::pair{FunctionNameCase::Upper, "COUNT_DISTINCT"},
                                {FunctionNameCase::Lower, "count_distinct"},
                                {FunctionNameCase::AsIs, "Count_Distinct"}}) {
    GeneratorConfig c;
    c.function_name_case = mode;
    Generator h(c);
    h.write_function_name("Count_Distinct");
    EXPECT_EQ(h.output, expected);
  }
}

TEST(Primitives, IntegerLiteralTest) {
  // The accepted form is an optional sign followed by digits whose value fits a signed 64-bit
  // integer. The range is not symmetric: 9223372036854775808 fails, but the same digits with a
  // minus sign pass. A lone sign, empty text, a fraction, an exponent and a leading space are all
  // refused.
  for (auto [text, expected] :
       std::initializer_list<std::pair<const char*, bool>>{{"42", true},
                                                           {"+0", true},
                                                           {"-7", true},
                                                           {"9223372036854775807", true},
                                                           {"-9223372036854775808", true},
                                                           {"9223372036854775808", false},
                                                           {"-9223372036854775809", false},
                                                           {"-", false},
                                                           {"", false},
                                                           {"1.0", false},
                                                           {"1e3", false},
                                                           {" 1", false}}) {
    EXPECT_EQ(is_integer_number_literal(num(text)), expected) << text;
  }
  // The literal's kind counts as well as its text: a quoted 42 is not a number.
  EXPECT_FALSE(is_integer_number_literal(str("42")));
  // The name is compared without regard to case and dropped when it matches. Another name comes
  // back unchanged, and an absent one stays absent.
  EXPECT_EQ(reject_array_agg_name(std::string("array_Agg")), std::nullopt);
  EXPECT_EQ(reject_array_agg_name(std::string("list")), "list");
  EXPECT_EQ(reject_array_agg_name(std::nullopt), std::nullopt);
}

TEST(Primitives, ConstantFolding) {
  // Evaluates 10 * (2 + 3): the folder must look through the Paren node, giving 10 * 5 = 50.
  const auto ten_times = binary<Kind::Mul>(
      num("10"),
      Expression::make<Kind::Paren>(ast::Paren{.this_ = binary<Kind::Add>(num("2"), num("3"))}));
  EXPECT_EQ(eval_integer_constant(ten_times), 50);
  // Division by zero yields no value, so a caller has to leave the expression as written.
  EXPECT_EQ(eval_integer_constant(binary<Kind::Div>(num("7"), num("0"))), std::nullopt);
  // Division truncates toward zero as in C++: -7 / 2 is -3, not the -4 that rounding down would
  // give.
  EXPECT_EQ(eval_integer_constant(binary<Kind::Div>(num("-7"), num("2"))), -3);
  // The true quotient is 9223372036854775808, one more than int64 can hold, and dividing these two
  // directly is undefined behaviour in C++. The result is pinned to the wrapped value, the minimum
  // itself.
  EXPECT_EQ(eval_integer_constant(binary<Kind::Div>(num("-9223372036854775808"), num("-1"))),
            std::numeric_limits<std::int64_t>::min());
  // A literal too large for int64 gives no value rather than a clamped one.
  EXPECT_EQ(eval_integer_constant(num("99999999999999999999")), std::nullopt);

  // LIMIT 10 + 20 folds only where the dialect asks for it.
  ast::Select s;
  s.expressions.push_back(col("a"));
  s.limit = ast::Limit{.this_ = binary<Kind::Add>(num("10"), num("20"))};
  const Expression q = Expression::make<Kind::Select>(std::move(s));
  // 10 + 20 is replaced by its value 30 here, whereas PostgreSQL below keeps the expression
  // because it accepts one in LIMIT.
  EXPECT_EQ(sql(q, D::MySql), "SELECT a LIMIT 30");
  EXPECT_EQ(sql(q, D::Postgres), "SELECT a LIMIT 10 + 20");
}

TEST(Identifiers, QuotingRules) {
  // Fills the Identifier directly and leaves quoted false by default, so any quotes in the output
  // come from the writer's own decision.
  const auto id = [](std::string_view name, bool quoted = false) {
    return Expression::make<Kind::Identifier>(
        ast::Identifier{.name = std::string(name), .quoted = quoted});
  };
  // Two causes force quotes on a name not marked as quoted: it is a reserved word, or it starts
  // with a digit. The digit rule also holds without a dialect.
  EXPECT_EQ(sql(id("select"), D::Postgres), "\"select\"");
  EXPECT_EQ(sql(id("select"), D::Snowflake), "\"select\"");
  EXPECT_EQ(sql(id("1abc"), D::Postgres), "\"1abc\"");
  EXPECT_EQ(sql(id("1abc")), "\"1abc\"");
  // Z is no hex digit, so this text is a name and gets backticks. The Number row with the same
  // text in PerDialectForms expects the same result.
  EXPECT_EQ(sql(id("0xZZ"), D::MySql), "`0xZZ`");
  // The closing quote character is doubled inside the name; otherwise a"b would end the identifier
  // after the a.
  EXPECT_EQ(sql(id("a\"b", true)), "\"a\"\"b\"");
  // A name is written whole: only an index key column keeps its length and order outside.
  EXPECT_EQ(sql(id("col(10)", true)), "\"col(10)\"");
  EXPECT_EQ(sql(id("k DESC", true)), "\"k DESC\"");
  // With brackets only the closing one needs doubling, so a]b becomes a]]b between the delimiters.
  EXPECT_EQ(sql(id("a]b", true), D::TSql), "[a]]b]");
  // Exasol folds unquoted names to upper case, so a name that gains quotes must be upper-cased
  // too, or it would refer to a different object.
  EXPECT_EQ(sql(id("select"), D::Exasol), "\"SELECT\"");
}

TEST(Literals, PerDialectForms) {
  // Takes a std::string because a payload may hold a NUL. The dollar string below is tag, NUL,
  // it's: 8 bytes, whose length must be passed explicitly since a C string would end after tag.
  const auto lit = [](ast::LiteralKind k, std::string text) {
    return Expression::make<Kind::Literal>(ast::Literal::make(k, std::move(text)));
  };
  using LK = ast::LiteralKind;
  struct Row {
    LK kind;
    // In a ByteString each character of the UTF-8 text stands for one byte. The bytes C3 BF encode
    // U+00FF, so that row expects the single byte FF: a, newline, U+00FF become 61 0A FF.
    const char* text;
    // No value selects the generic default config, not some default dialect.
    std::optional<D> dialect;
    // In escape strings a backslash is paired with the character after it before quotes are
    // considered. In a\'b the quote belongs to the pair and stays as it is; in \\'2 the two
    // backslashes form a pair of their own, so the quote after them is a plain one and is doubled.
    const char* expected;
  };
  // Hex text is converted to decimal where the target gets no hex form: FF is 15 * 16 + 15 = 255
  // and +10 is 16. Text that does not convert, such as -1 or a value past 64 bits, falls back to
  // the 0x spelling. For Trino a zone name at the end of a timestamp selects TIMESTAMP WITH TIME
  // ZONE. Redshift keeps the typed literal for the exact lower-case word epoch and casts EPOCH
  // like other text.
  const Row rows[] = {
      {LK::Number, "-.5", std::nullopt, "-0.5"},
      {LK::Number, ".5", std::nullopt, "0.5"},
      {LK::Number, "0xZZ", D::MySql, "`0xZZ`"},
      {LK::Number, "0x", D::MySql, "0x"},
      {LK::HexNumber, "FF", D::Postgres, "255"},
      {LK::HexNumber, "FF", D::BigQuery, "0xFF"},
      {LK::HexNumber, "+10", std::nullopt, "16"},
      {LK::HexNumber, "-1", std::nullopt, "0x-1"},
      {LK::HexNumber, "1FFFFFFFFFFFFFFFF", std::nullopt, "0x1FFFFFFFFFFFFFFFF"},
      {LK::ByteString, "a\nb", D::BigQuery, "b'a\\x0ab'"},
      // MySQL's and SQLite's hex literal is bytes (a binary string, a BLOB), any byte included.
      {LK::ByteString, "a\n\xC3\xBF", D::MySql, "x'610AFF'"},
      {LK::ByteString, "", D::Sqlite, "x''"},
      {LK::Date, "2020-01-01", D::Oracle, "TO_DATE('2020-01-01', 'YYYY-MM-DD')"},
      {LK::Date, "2020-01-01", D::Postgres, "CAST('2020-01-01' AS DATE)"},
      {LK::Timestamp, "2020-01-01 America/New_York", D::Trino,
       "CAST('2020-01-01 America/New_York' AS TIMESTAMP WITH TIME ZONE)"},
      {LK::Timestamp, "2020-01-01 UTC", D::Trino,
       "CAST('2020-01-01 UTC' AS TIMESTAMP WITH TIME ZONE)"},
      {LK::Timestamp, "2020-01-01 10:00:00", D::Trino, "CAST('2020-01-01 10:00:00' AS TIMESTAMP)"},
      {LK::Timestamp, "epoch", D::Redshift, "TIMESTAMP 'epoch'"},
      {LK::Timestamp, "EPOCH", D::Redshift, "CAST('EPOCH' AS TIMESTAMP)"},
      {LK::EscapeString, "a\\'b", D::Postgres, "e'a\\'b'"},
      {LK::EscapeString, R"('1 \\'2')", D::Postgres, R"(e'''1 \\''2''')"},
      // MySQL's plain strings read the backslash sequences: quoted, never bare.
      {LK::EscapeString, "a\\'b", D::MySql, "'a''b'"},
      {LK::EscapeString, "a\\nb", D::TiDb, "'a\\nb'"},
      {LK::String, "it's", D::Redshift, "'it\\'s'"},
      {LK::String, "a\\b\n", D::MySql, "'a\\\\b\\n'"},
      {LK::String, "a\\b\n", D::Postgres, "'a\\b\n'"},
  };
  // The source text is streamed so that a failure names its row; texts shared by several rows
  // still need the expected value to tell them apart.
  for (const Row& r : rows) EXPECT_EQ(sql(lit(r.kind, r.text), r.dialect), r.expected) << r.text;

  // A tagged dollar string keeps only its body.
  EXPECT_EQ(sql(lit(LK::DollarString, std::string("tag\0it's", 8))), "'it''s'");
  // The quote character is part of the literal, so the writer repeats the stored one three times
  // on each side.
  EXPECT_EQ(sql(Expression::make<Kind::Literal>(ast::Literal::triple_quoted("x", U'"'))),
            "\"\"\"x\"\"\"");
  // Typed literal keywords follow the keyword case; cast texts do not.
  EXPECT_EQ(sql(lit(LK::Date, "d"), std::nullopt,
                [](GeneratorConfig& c) { c.uppercase_keywords = false; }),
            "date 'd'");
}

TEST(Operators, ChainsUnaryAndDialectForms) {
  // A left-deep chain is written flat.
  const auto concat = binary<Kind::Concat>(binary<Kind::Concat>(col("a"), col("b")), col("c"));
  EXPECT_EQ(sql(concat), "a || b || c");
  // Two nested negations need a space between the signs, because -- would start a comment and
  // swallow the rest of the line.
  const auto neg = Expression::make<Kind::Neg>(
      ast::UnaryOp{.this_ = Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = col("x")})});
  EXPECT_EQ(sql(neg), "- -x");
  // The same node is an infix keyword, another symbol or a function call depending on the target.
  // PostgreSQL uses # for exclusive or because ^ is exponentiation there.
  EXPECT_EQ(sql(binary<Kind::Mod>(col("a"), col("b")), D::Teradata), "a MOD b");
  EXPECT_EQ(sql(binary<Kind::BitwiseXor>(col("a"), col("b")), D::Postgres), "a # b");
  EXPECT_EQ(sql(binary<Kind::BitwiseAnd>(col("a"), col("b")), D::Trino), "BITWISE_AND(a, b)");
  // IntDiv holds a BinaryFunc with this_ and expression, so the binary helper does not fit it.
  const auto int_div =
      Expression::make<Kind::IntDiv>(ast::BinaryFunc{.this_ = col("a"), .expression = col("b")});
  EXPECT_EQ(sql(int_div, D::Hive), "a DIV b");
  EXPECT_EQ(sql(int_div, D::DuckDb), "a // b");
  EXPECT_EQ(sql(int_div), "DIV(a, b)");

  // A long chain needs no stack per term.
  Expression chain = col("x0");
  // Each round moves the whole tree into the left side of a new Add, so the finished tree is 99999
  // levels deep. A writer that recursed once per level could exhaust the call stack here.
  for (int i = 1; i < 100000; ++i) chain = binary<Kind::Add>(std::move(chain), num("1"));
  // Each added term contributes the four characters of " + 1", so the length is 2 + 99999 * 4 =
  // 399998. Comparing sizes keeps a failure from printing the whole text.
  EXPECT_EQ(sql(chain).size(), std::string("x0").size() + 99999 * 4);
}

// A rewrite may put an operator bare under another (MOD(b, c) becoming b % c as the right operand
// of %): the writer parenthesises it so that it is read as the tree holds it on every target.
TEST(Operators, OperandsThatWouldBindOtherwiseAreParenthesised) {
  // Each call returns a fresh column, so every tree in the table owns its operands.
  const auto a = [] { return col("a"); };
  const auto b = [] { return col("b"); };
  const auto c = [] { return col("c"); };
  const auto int_div =
      Expression::make<Kind::IntDiv>(ast::BinaryFunc{.this_ = b(), .expression = c()});
  // Takes whole expressions rather than names so that calls can nest, as in the last case where a
  // MOD is the left operand of another.
  const auto mod_call = [](Expression x, Expression y) {
    return Expression::make<Kind::ModFunc>(
        ast::BinaryFunc{.this_ = std::move(x), .expression = std::move(y)});
  };
  // A looser operand is parenthesised on either side, and an equally tight one on the right, since
  // the operators group to the left. For a % (b % c) with 10, 7 and 4 the tree means 10 % 3 = 1,
  // while the bare text would be read as 3 % 4 = 3. Nested + on the right is the exception and is
  // written flat.
  const std::pair<Expression, const char*> cases[] = {
      {binary<Kind::Mod>(a(), binary<Kind::Mod>(b(), c())), "a % (b % c)"},
      {binary<Kind::Mul>(binary<Kind::Add>(a(), b()), c()), "(a + b) * c"},
      {binary<Kind::Sub>(a(), binary<Kind::Sub>(b(), c())), "a - (b - c)"},
      {binary<Kind::Div>(a(), binary<Kind::Mul>(b(), c())), "a / (b * c)"},
      {binary<Kind::Sub>(binary<Kind::Add>(a(), b()), c()), "a + b - c"},
      {binary<Kind::Add>(a(), binary<Kind::Add>(b(), c())), "a + b + c"},
      {binary<Kind::Add>(a(), binary<Kind::Mul>(b(), c())), "a + b * c"},
      // Bitwise operators and || bind in an order that differs between dialects.
      {binary<Kind::Concat>(a(), binary<Kind::Add>(b(), c())), "a || (b + c)"},
      {binary<Kind::Add>(binary<Kind::Concat>(a(), b()), c()), "(a || b) + c"},
      {binary<Kind::BitwiseOr>(a(), binary<Kind::BitwiseAnd>(b(), c())), "a | (b & c)"},
      {binary<Kind::BitwiseAnd>(binary<Kind::Add>(a(), b()), c()), "(a + b) & c"},
      {binary<Kind::Eq>(binary<Kind::BitwiseAnd>(a(), b()), c()), "a & b = c"},
      // A comparison is no operand of another in PostgreSQL.
      {binary<Kind::Eq>(binary<Kind::Lt>(a(), b()), c()), "(a < b) = c"},
      {binary<Kind::And>(binary<Kind::Or>(a(), b()), c()), "(a OR b) AND c"},
      {binary<Kind::Mul>(a(), int_div.clone()), "a * (b // c)"},
      // MOD(x, y) is written x % y.
      {binary<Kind::Mul>(a(), mod_call(b(), c())), "a * (b % c)"},
      {mod_call(binary<Kind::Add>(a(), b()), c()), "(a + b) % c"},
      {mod_call(mod_call(a(), b()), c()), "a % b % c"},
  };
  // One dialect serves for the whole table, which fixes the spellings // for integer division and
  // % for MOD.
  for (const auto& [tree, expected] : cases) EXPECT_EQ(sql(tree, D::DuckDb), expected);

  // Builds a Neg and then changes only its kind tag, so the kind passed in must also use the
  // ast::UnaryOp payload, as BitwiseNot and Not do here.
  const auto prefix = [](Kind kind, Expression operand) {
    Expression op = Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = std::move(operand)});
    op.retag(kind);
    return op;
  };
  // Without parentheses a prefix operator would take only the first operand: with a = 1 and b = 2,
  // -(a + b) is -3 but -a + b is 1.
  EXPECT_EQ(sql(prefix(Kind::BitwiseNot, binary<Kind::Mod>(a(), b()))), "~(a % b)");
  EXPECT_EQ(sql(prefix(Kind::Neg, binary<Kind::Add>(a(), b()))), "-(a + b)");
  EXPECT_EQ(sql(prefix(Kind::Not, binary<Kind::And>(a(), b()))), "NOT (a AND b)");
  // NOT binds looser than a comparison, so the bare text already negates the whole of a = b.
  EXPECT_EQ(sql(prefix(Kind::Not, binary<Kind::Eq>(a(), b()))), "NOT a = b");
}

TEST(Predicates, InForms) {
  const auto in = [](std::vector<Expression> items) {
    return Expression::make<Kind::In>(ast::In{.this_ = col("x"), .expressions = std::move(items)});
  };
  std::vector<Expression> one;
  one.push_back(col("c"));
  // A single bare column stays without parentheses in DuckDB, where x IN c tests membership in the
  // list value c. PostgreSQL below gets an ordinary one-item list.
  EXPECT_EQ(sql(in(std::move(one)), D::DuckDb), "x IN c");
  // A second vector is needed because the first was moved into its node.
  std::vector<Expression> one_pg;
  one_pg.push_back(col("c"));
  EXPECT_EQ(sql(in(std::move(one_pg)), D::Postgres), "x IN (c)");
  // When the one item is an array literal, ClickHouse gets its elements as the list itself, so the
  // array brackets disappear.
  std::vector<Expression> array;
  std::vector<Expression> elems;
  elems.push_back(num("1"));
  elems.push_back(num("2"));
  array.push_back(Expression::make<Kind::Array>(ast::Array{.expressions = std::move(elems)}));
  EXPECT_EQ(sql(in(std::move(array)), D::ClickHouse), "x IN (1, 2)");
  // An empty list keeps its parentheses; without them the predicate would have no right side at
  // all.
  EXPECT_EQ(sql(in({})), "x IN ()");
}

TEST(Misc, BooleansAndOrderedNulls) {
  const Expression t = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true});
  // T-SQL has no boolean literal, so true is written as the number 1.
  EXPECT_EQ(sql(t, D::TSql), "1");
  EXPECT_EQ(sql(t, D::Postgres), "TRUE");
  const auto ordered = [](bool desc, bool nulls_first) {
    return Expression::make<Kind::Ordered>(
        ast::Ordered{.this_ = col("x"), .desc = desc, .nulls_first = nulls_first});
  };
  // PostgreSQL sorts nulls first under DESC, so nulls last has to be spelled out. DuckDB puts them
  // last by default, so the clause would add nothing and is left out.
  EXPECT_EQ(sql(ordered(true, false), D::Postgres), "x DESC NULLS LAST");
  EXPECT_EQ(sql(ordered(true, false), D::DuckDb), "x DESC");
  // Ascending order reverses the need: nulls last is already PostgreSQL's default, while MySQL
  // sorts nulls first and therefore gets the explicit clause.
  EXPECT_EQ(sql(ordered(false, false), D::Postgres), "x");
  EXPECT_EQ(sql(ordered(false, false), D::MySql), "x NULLS LAST");
}

TEST(DataTypes, PerDialectNames) {
  using T = ast::DataType;
  const auto type = [](T t) { return Expression::make<Kind::DataType>(std::move(t)); };
  struct Row {
    // Held by value and copied for each check, as the table is const and the type lambda takes its
    // argument by value.
    T type;
    std::optional<D> dialect;
    const char* expected;
  };
  // Optional parts are printed only where they make sense: a scale without a precision is dropped,
  // and INT(11) loses its width on BigQuery and ClickHouse. VARCHAR without a length becomes TEXT
  // on MySQL, which requires a length there. A custom name is matched apart from its arguments, so
  // nvarchar(20) keeps the 20 when PostgreSQL renames it and stays as spelled on T-SQL.
  const Row rows[] = {
      {T::Int{.length = 11}, D::MySql, "INT(11)"},
      {T::Int{.length = 11}, D::BigQuery, "INT64"},
      {T::Int{.length = 11}, D::ClickHouse, "Int32"},
      {T::Decimal{.scale = 2}, std::nullopt, "DECIMAL"},
      {T::Decimal{.precision = 10, .scale = 2}, std::nullopt, "DECIMAL(10, 2)"},
      {T::Float{.precision = 24}, D::MySql, "FLOAT(24)"},
      {T::Float{.precision = 24}, D::Postgres, "REAL(24)"},
      {T::Float{.precision = 24}, D::Hive, "FLOAT"},
      {T::Timestamp{.timezone = true}, D::Postgres, "TIMESTAMPTZ"},
      {T::Timestamp{.timezone = true}, D::BigQuery, "TIMESTAMP"},
      {T::Timestamp{.timezone = true}, D::TSql, "DATETIMEOFFSET"},
      {T::Timestamp{.timezone = true}, D::ClickHouse, "DateTime"},
      {T::VarChar{}, D::MySql, "TEXT"},
      {T::VarChar{}, D::Spark, "STRING"},
      {T::VarChar{}, D::Postgres, "VARCHAR"},
      {T::Array{.element_type = T::Int{}}, D::Postgres, "INT[]"},
      {T::Array{.element_type = T::Int{}}, D::Trino, "ARRAY(INTEGER)"},
      {T::Array{.element_type = T::Int{}}, D::ClickHouse, "Array(Int32)"},
      {T::Array{.element_type = T::Int{}}, D::Spark, "ARRAY<INT>"},
      {T::Array{.element_type = T::Int{}}, D::MySql, "JSON"},
      {T::Map{.key_type = T::Text{}, .value_type = T::Int{}}, D::Materialize, "MAP[TEXT => INT]"},
      {T::Custom{.name = "nvarchar(20)"}, D::Postgres, "VARCHAR(20)"},
      {T::Custom{.name = "nvarchar(20)"}, D::TSql, "nvarchar(20)"},
      {T::Custom{.name = "uint8(3)"}, D::ClickHouse, "UInt8(3)"},
      {T::Custom{.name = "UInt64"}, D::ClickHouse, "UInt64"},
      {T::Nullable{.inner = T::Custom{.name = "DateTime"}}, D::Postgres, "TIMESTAMP"},
      {T::Geography{}, D::MySql, "GEOMETRY SRID 4326"},
      {T::Vector{.element_type = T::Float{}, .dimension = 3}, D::SingleStore, "VECTOR(3, F32)"},
      {T::Vector{.element_type = T::Float{}, .dimension = 3}, D::Postgres, "VECTOR(REAL, 3)"},
  };
  for (const Row& r : rows) EXPECT_EQ(sql(type(r.type), r.dialect), r.expected) << r.expected;

  // Passed to the lambda by copy twice below, so both dialects render the same two fields.
  T::Struct st;
  st.fields.push_back(ast::StructField{.name = "a", .data_type = T::Int{}});
  st.fields.push_back(ast::StructField{.name = "b", .data_type = T::String{}});
  EXPECT_EQ(sql(type(st), D::Trino), "ROW(a INTEGER, b VARCHAR)");
  // The tweak replaces the separator between field name and type, so a INT turns into a:INT; the
  // comma between fields is not affected.
  EXPECT_EQ(sql(type(st), D::Spark, [](GeneratorConfig& c) { c.struct_field_separator = ":"; }),
            "STRUCT<a:INT, b:STRING>");
}

TEST(Functions, NamedCallForms) {
  // Builds a plain function node by name, so what the dialects change below depends on that name
  // and the arguments alone.
  const auto call = [](std::string_view name, std::vector<Expression> args) {
    return Expression::make<Kind::Function>(
        ast::Function{.name = std::string(name), .args = std::move(args)});
  };
  std::vector<Expression> part;
  part.push_back(str("year"));
  part.push_back(col("d"));
  const Expression date_part = call("DATE_PART", std::move(part));
  // The string argument turns into a bare upper-case field name, because EXTRACT takes a keyword
  // in that place and not a text value.
  EXPECT_EQ(sql(date_part, D::Postgres), "EXTRACT(YEAR FROM d)");
  EXPECT_EQ(sql(date_part, D::TSql), "DATEPART('year', d)");
  EXPECT_EQ(sql(date_part), "DATE_PART('year', d)");

  // Long argument lists break one per line in pretty mode, past the line width only.
  const auto wide = [&](size_t width) {
    std::vector<Expression> args;
    // Gives three names of equal width made of a, b and c, so the expected text shows the order of
    // the arguments as well as the breaks.
    for (int i = 0; i < 3; ++i) args.push_back(col(std::string(width, 'a' + i)));
    return call("F", std::move(args));
  };
  const auto pretty = [](GeneratorConfig& c) { c.pretty = true; };
  // Three names of 27 characters total 81 and are broken up; the three of 26 below total 78 and
  // stay on one line.
  EXPECT_EQ(sql(wide(27), std::nullopt, pretty), "F(\n  " + std::string(27, 'a') + ",\n  " +
                                                     std::string(27, 'b') + ",\n  " +
                                                     std::string(27, 'c') + "\n)");
  const std::string narrow = sql(wide(26), std::nullopt, pretty);
  EXPECT_EQ(narrow.find('\n'), std::string::npos) << narrow;

  // Measuring the arguments of nested calls must not re-measure each level below it.
  Expression nested = col("x");
  // If each level rendered its arguments once to measure and once to write, the work would double
  // per level, and 60 levels would need about 2^60 steps. The real check is that this test
  // finishes at all.
  for (int i = 0; i < 60; ++i) {
    std::vector<Expression> args;
    args.push_back(std::move(nested));
    args.push_back(col("y"));
    nested = call("COALESCE_FN", std::move(args));
  }
  // The layout is left open on purpose of the check: any output holding the function name passes.
  EXPECT_NE(sql(nested, std::nullopt, pretty).find("COALESCE_FN("), std::string::npos);
}

// Collects a braced-list-like argument pack by moving. A vector built from an initializer list
// would copy each Expression, since the elements of such a list are const. The comma fold keeps
// the arguments in order.
template <class... E>
std::vector<Expression> exprs(E... items) {
  std::vector<Expression> out;
  (out.push_back(std::move(items)), ...);
  return out;
}

TEST(MatchRecognize, PrettyLayoutAndKeywordCase) {
  ast::MatchRecognize m{.this_ = col("t")};
  // An engaged list counts as a present clause. The bare case further down sets the same field to
  // an empty vector, and no PARTITION BY is printed for it.
  m.partition_by = exprs(col("a"));
  m.order_by = std::vector<ast::Ordered>{{.this_ = col("b")}, {.this_ = col("c"), .desc = true}};
  m.measures = std::vector<ast::MatchRecognizeMeasure>{
      {.this_ = col("x"), .window_frame = ast::MatchRecognizeSemantics::Final}};
  m.after = ast::MatchRecognizeAfter{ast::MatchRecognizeAfter::ToFirst{ast::Identifier::new_("v")}};
  m.pattern = "v+";
  // The optional list must be created first; reaching through -> while it is empty would be
  // undefined behaviour.
  m.define.emplace();
  m.define->emplace_back(ast::Identifier::new_("v"), binary<Kind::Gt>(col("c"), num("0")));
  const Expression e = Expression::make<Kind::MatchRecognize>(std::move(m));
  // Pretty mode treats the clauses differently: the single partition column stays beside its
  // keyword, while ORDER BY, MEASURES and DEFINE put each item on a line of its own, one level
  // deeper.
  EXPECT_EQ(sql(e, D::Snowflake, [](GeneratorConfig& c) { c.pretty = true; }),
            "t\n"
            "MATCH_RECOGNIZE (\n"
            "  PARTITION BY a\n"
            "  ORDER BY\n"
            "    b,\n"
            "    c DESC\n"
            "  MEASURES\n"
            "    FINAL x\n"
            "  AFTER MATCH SKIP TO FIRST v\n"
            "  PATTERN (v+)\n"
            "  DEFINE\n"
            "    v AS c > 0\n"
            ")");
  // An empty clause list; FINAL follows the keyword case inside the clause only.
  const Expression bare = Expression::make<Kind::MatchRecognize>(
      ast::MatchRecognize{.partition_by = std::vector<Expression>{}});
  // The leading space separates the clause from its source table. With no table set nothing stands
  // before it, so the space remains at the start.
  EXPECT_EQ(sql(bare, D::Oracle), " MATCH_RECOGNIZE ()");
  const auto lower = [](GeneratorConfig& c) { c.uppercase_keywords = false; };
  const Expression measure = Expression::make<Kind::MatchRecognizeMeasure>(
      ast::MatchRecognizeMeasure{col("x"), ast::MatchRecognizeSemantics::Final});
  EXPECT_EQ(sql(measure, D::Trino, lower), "FINAL x");
  // The same tree is rendered again without pretty mode, so the clause keyword and its measure sit
  // on one line with a single space between them.
  EXPECT_NE(sql(e, D::Trino, lower).find("measures final x"), std::string::npos);
}

TEST(Sampling, BareClauseForms) {
  // No table is attached to the sample, so the clause is written by itself, starting directly with
  // TABLESAMPLE.
  ast::TableSample bucket{.method = "SYSTEM"};
  bucket.bucket_numerator = num("1");
  bucket.bucket_denominator = num("4");
  bucket.bucket_field = col("id");
  EXPECT_EQ(sql(Expression::make<Kind::TableSample>(std::move(bucket))),
            "TABLESAMPLE SYSTEM BUCKET 1 OUT OF 4 ON id");
  // No sampling method is set here; the expected BERNOULLI is supplied by the writer.
  ast::TableSample percent;
  percent.percent = num("5");
  EXPECT_EQ(sql(Expression::make<Kind::TableSample>(std::move(percent)), D::Snowflake),
            "TABLESAMPLE BERNOULLI (5 PERCENT)");
}

TEST(Json, ClausesAndDialectForms) {
  const Expression one_path = Expression::make<Kind::JsonExtractPath>(
      ast::JsonPathFunc{.this_ = col("j"), .paths = exprs(str("a"))});
  const Expression two_paths = Expression::make<Kind::JsonExtractPath>(
      ast::JsonPathFunc{.this_ = col("j"), .paths = exprs(str("a"), str("b"))});
  // One path segment is passed as a plain string, and two or more are gathered into an ARRAY
  // because the operator takes a single right operand. MySQL's expected text keeps the function
  // call with separate arguments.
  EXPECT_EQ(sql(one_path, D::Postgres), "j #> 'a'");
  EXPECT_EQ(sql(two_paths, D::Postgres), "j #> ARRAY['a', 'b']");
  EXPECT_EQ(sql(two_paths, D::MySql), "JSON_EXTRACT_PATH(j, 'a', 'b')");

  // FORMAT JSON and ENCODING belong to the RETURNING clause.
  ast::JsonObjectFunc object{.format_json = true};
  object.pairs.emplace_back(str("a"), num("1"));
  // The format_json flag is set but there is no RETURNING clause to carry it, so it leaves no
  // trace. The node is built from a copy, which lets BigQuery below render the same object with a
  // comma in place of the colon.
  EXPECT_EQ(sql(Expression::make<Kind::JsonObject>(object)), "JSON_OBJECT('a': 1)");
  EXPECT_EQ(sql(Expression::make<Kind::JsonObject>(object), D::BigQuery), "JSON_OBJECT('a', 1)");

  ast::JsonObjectAggFunc agg{
      .key = col("k"), .value = col("v"), .null_handling = ast::JsonNullHandling::AbsentOnNull};
  // The filter belongs after the closing parenthesis of the call, while the null handling is
  // written inside it.
  agg.filter = binary<Kind::Gt>(col("v"), num("0"));
  EXPECT_EQ(sql(Expression::make<Kind::JsonObjectAgg>(std::move(agg)), D::Postgres),
            "JSON_OBJECTAGG(k: v ABSENT ON NULL) FILTER(WHERE v > 0)");

  // Only the null part is set, so the parts for other conditions must not appear, nor any space
  // left over from them.
  ast::OnCondition only_null;
  only_null.null = Expression::make<Kind::Null>(ast::Null{});
  EXPECT_EQ(sql(Expression::make<Kind::OnCondition>(std::move(only_null))), "NULL ON NULL");
  ast::JSONObjectAgg keys{.expressions = exprs(col("k"), col("v"))};
  // The flag is a node and not a bool, which gives three states: absent prints nothing, and a
  // false literal as used here prints WITHOUT UNIQUE KEYS.
  keys.unique_keys = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = false});
  EXPECT_EQ(sql(Expression::make<Kind::JSONObjectAgg>(std::move(keys))),
            "JSON_OBJECTAGG(k, v WITHOUT UNIQUE KEYS)");
}

TEST(Documents, XmlTableLayouts) {
  // An alias stands for a prefixed namespace. A bare string in the same tuple is the default
  // namespace and is written with DEFAULT.
  const auto uri_as = [](std::string_view uri, std::string_view prefix) {
    return Expression::make<Kind::Alias>(
        ast::Alias{.this_ = str(uri), .alias = ast::Identifier::new_(prefix)});
  };
  ast::XMLTable x{.this_ = str("/r"), .columns = exprs(col("c1"), col("c2"))};
  x.namespaces =
      Expression::make<Kind::Tuple>(ast::Tuple{.expressions = exprs(uri_as("u", "p"), str("d"))});
  // The tuple is only a container here: its items are listed after PASSING without the parentheses
  // a tuple value would have.
  x.passing = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = exprs(col("x"), col("y"))});
  x.by_ref = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true});
  const Expression e = Expression::make<Kind::XMLTable>(std::move(x));
  EXPECT_EQ(sql(e),
            "XMLTABLE(XMLNAMESPACES('u' AS p, DEFAULT 'd'), '/r' PASSING x, y RETURNING "
            "SEQUENCE BY REF COLUMNS c1, c2)");
  // Namespaces and the row path share the first line, while PASSING and COLUMNS list one item per
  // line. The flag for BY REF fits on a single line and does not break.
  EXPECT_EQ(sql(e, std::nullopt, [](GeneratorConfig& c) { c.pretty = true; }),
            "XMLTABLE(\n"
            "  XMLNAMESPACES('u' AS p, DEFAULT 'd'), '/r'\n"
            "  PASSING\n"
            "    x,\n"
            "    y\n"
            "  RETURNING SEQUENCE BY REF\n"
            "  COLUMNS\n"
            "    c1,\n"
            "    c2\n"
            ")");
  ast::XMLElement element{.this_ = col("n"), .expressions = exprs(col("x"))};
  // The flag changes how the name operand is read: EVALNAME takes an expression computed for each
  // row instead of a fixed element name.
  element.evalname = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true});
  EXPECT_EQ(sql(Expression::make<Kind::XMLElement>(std::move(element))),
            "XMLELEMENT(EVALNAME n, x)");
}

TEST(Documents, JsonColumnsBreakPastTheLineWidth) {
  const auto column = [](std::string name) {
    return Expression::make<Kind::JSONColumnDef>(
        ast::JSONColumnDef{.this_ = col(name), .kind = "INT", .path = str("$.p")});
  };
  // The width is that of the first column's whole text and must be at least 15, since width - 15
  // is unsigned and would wrap to a huge length below that.
  const auto schema = [&](std::size_t width) {
    // Each column text is `name INT PATH '$.p'`: the name plus 15 bytes.
    return Expression::make<Kind::JSONSchema>(
        ast::JSONSchema{.expressions = exprs(column(std::string(width - 15, 'a')), column("b"))});
  };
  const auto pretty = [](GeneratorConfig& c) { c.pretty = true; };
  // The second column is 1 + 15 = 16 characters, so the texts total 64 + 16 = 80 and stay on one
  // line. One more character gives 81 and breaks the list.
  EXPECT_EQ(sql(schema(64), std::nullopt, pretty),
            "COLUMNS(" + std::string(49, 'a') + " INT PATH '$.p', b INT PATH '$.p')");
  EXPECT_EQ(sql(schema(65), std::nullopt, pretty),
            "COLUMNS(\n  " + std::string(50, 'a') + " INT PATH '$.p',\n  b INT PATH '$.p'\n)");
}

TEST(DateFormats, FormatModelConversions) {
  // Tokens of different lengths share their first letters, so hh24 and mi must be matched whole: a
  // shorter match would leave stray digits or confuse minutes with the month.
  EXPECT_EQ(convert_format_model_to_strftime("yyyy-mm-DD hh24:mi:ss.ff6"), "%Y-%m-%d %H:%M:%S.%f");
  // Matching depends on case: DD is the day token, while lower-case dd passes through as plain
  // text.
  EXPECT_EQ(convert_format_model_to_strftime("yyyy-mm-dd"), "%Y-%m-dd");
  EXPECT_EQ(convert_format_model_to_strftime("mon dd hh12 pm"), "%b dd %I %p");
  // Spark patterns reverse the case of some tokens: months are MM and days dd. The digit in ff3
  // sets the number of fraction letters, giving SSS.
  EXPECT_EQ(convert_format_model_to_spark_pattern("yyyy-mm-DD hh24:mi:ss.ff3"),
            "yyyy-MM-dd HH:mm:ss.SSS");
}

TEST(DateFormats, ParsingFormattingAndEpochWriters) {
  // The format here is in strftime style, and an absent one must leave the argument out instead of
  // writing an empty string.
  const auto str_to_date = [](std::optional<std::string> format) {
    return Expression::make<Kind::StrToDate>(ast::StrToDate{.this_ = col("x"), .format = format});
  };
  // This node is fed Oracle-style format models, unlike the two around it. Snowflake keeps the
  // model as it is, while Trino and BigQuery need it converted first.
  const auto str_to_time = [](std::string format) {
    return Expression::make<Kind::StrToTime>(ast::StrToTime{.this_ = col("x"), .format = format});
  };
  const auto time_to_str = [](std::string format) {
    return Expression::make<Kind::TimeToStr>(ast::TimeToStr{.this_ = col("x"), .format = format});
  };
  // The scale is a power of ten by which x is divided to get seconds: 3 means milliseconds, so
  // 1500 stands for 1.5 seconds.
  const auto unix_to_time = [](std::optional<std::int64_t> scale) {
    return Expression::make<Kind::UnixToTime>(ast::UnixToTime{.this_ = col("x"), .scale = scale});
  };
  const std::string full = "%Y-%m-%d %H:%M:%S";
  struct Row {
    Expression node;
    std::optional<D> dialect;
    std::string_view expected;
  };
  // BigQuery shortens a converted format, so %Y-%m-%d becomes %F and %H:%M:%S becomes %T. Unknown
  // directives such as %q and a lone % at the end are copied through. Scale 3 has dedicated
  // functions on BigQuery and DuckDB; scale 9 falls back to dividing by POWER(10, 9). A scale of 0
  // differs from an absent one: the generic form prints the 0, while Snowflake omits it.
  const Row rows[] = {
      {str_to_date(std::nullopt), D::Postgres, "TO_DATE(x)"},
      {str_to_date(std::nullopt), D::BigQuery, "PARSE_DATE(x)"},
      {str_to_date(std::nullopt), D::DuckDb, "CAST(STRPTIME(x) AS DATE)"},
      {str_to_date(std::nullopt), D::Teradata, "CAST(x AS DATE)"},
      {str_to_date(std::nullopt), D::MySql, "STR_TO_DATE(x)"},
      {str_to_date(full), D::Postgres, "TO_DATE(x, 'YYYY-MM-DD HH24:MI:SS')"},
      {str_to_date(full), D::Spark, "TO_DATE(x, 'yyyy-MM-dd HH:mm:ss')"},
      {str_to_date(full), D::BigQuery, "PARSE_DATE('%Y-%m-%d %H:%M:%S', x)"},
      {str_to_date("%d/%m/%Y"), D::Teradata, "CAST(x AS DATE FORMAT 'DD/MM/YYYY')"},
      {str_to_time("yyyy-mm-DD hh24:mi:ss"), D::BigQuery, "PARSE_TIMESTAMP('%F %T', x)"},
      {str_to_time("yyyy-mm-DD"), D::Trino, "DATE_PARSE(x, '%Y-%m-%d')"},
      {str_to_time("yyyy-mm-DD"), D::Snowflake, "TO_TIMESTAMP(x, 'yyyy-mm-DD')"},
      {time_to_str("%A %d %B %q %"), D::Postgres, "TO_CHAR(x, 'TMDay DD TMMonth %q %')"},
      {time_to_str("%Y"), D::MySql, "TIME_TO_STR(x, '%Y')"},
      // A quote inside a format text stays inside the literal.
      {time_to_str("%Y'"), D::Postgres, "TO_CHAR(x, 'YYYY''')"},
      {unix_to_time(3), D::BigQuery, "TIMESTAMP_MILLIS(x)"},
      {unix_to_time(3), D::DuckDb, "EPOCH_MS(x)"},
      {unix_to_time(3), D::Presto, "FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10, 3))"},
      {unix_to_time(3), D::Redshift,
       "(TIMESTAMP 'epoch' + (x / POWER(10, 3)) * INTERVAL '1 SECOND')"},
      {unix_to_time(3), D::Snowflake, "TO_TIMESTAMP(x, 3)"},
      {unix_to_time(0), D::Snowflake, "TO_TIMESTAMP(x)"},
      {unix_to_time(0), std::nullopt, "TO_TIMESTAMP(x, 0)"},
      {unix_to_time(std::nullopt), std::nullopt, "TO_TIMESTAMP(x)"},
      {unix_to_time(0), D::Spark, "CAST(FROM_UNIXTIME(x) AS TIMESTAMP)"},
      {unix_to_time(9), D::BigQuery, "TIMESTAMP_SECONDS(CAST(x / POWER(10, 9) AS INT64))"},
      {unix_to_time(9), D::DuckDb, "TO_TIMESTAMP(x / POWER(10, 9)) AT TIME ZONE 'UTC'"},
  };
  for (const Row& row : rows) EXPECT_EQ(sql(row.node, row.dialect), row.expected);
}

TEST(DateFunctions, UnitAndFormatTextsAreKept) {
  using U = std::optional<std::string>;
  // The first argument serves only to carry a type: decltype recovers the record type from it and
  // its value is ignored. It works for records that have this_, expression and unit, declared in
  // that order as designated initializers require.
  const auto arith = [](auto record_tag, U unit) {
    using R = decltype(record_tag);
    return R{.this_ = col("x"), .expression = num("1"), .unit = std::move(unit)};
  };
  struct Row {
    Expression node;
    std::string_view expected;
  };
  // Units are written bare, not as strings, since BigQuery takes them as keywords. TIMESTAMP_SUB
  // wraps its amount in INTERVAL and simply ends after the number when no unit is set. A unit
  // stored as text keeps its case, so day stays lower case. Where the operand is unset, as for
  // STR_TO_UNIX, no empty argument or stray comma is left.
  const Row rows[] = {
      {Expression::make<Kind::TimestampAdd>(arith(ast::TimestampAdd{}, "DAY")),
       "TIMESTAMP_ADD(x, 1, DAY)"},
      {Expression::make<Kind::TimestampSub>(arith(ast::TimestampSub{}, "DAY")),
       "TIMESTAMP_SUB(x, INTERVAL 1 DAY)"},
      {Expression::make<Kind::TimestampSub>(arith(ast::TimestampSub{}, std::nullopt)),
       "TIMESTAMP_SUB(x, INTERVAL 1)"},
      {Expression::make<Kind::DatetimeDiff>(arith(ast::DatetimeDiff{}, "MONTH")),
       "DATETIME_DIFF(x, 1, MONTH)"},
      {Expression::make<Kind::DatetimeTrunc>(ast::DatetimeTrunc{.this_ = col("x"), .unit = "WEEK"}),
       "DATETIME_TRUNC(x, WEEK)"},
      {Expression::make<Kind::TimeSlice>(
           ast::TimeSlice{.this_ = col("x"), .expression = num("4"), .unit = "MINUTE"}),
       "TIME_SLICE(x, 4, MINUTE)"},
      {Expression::make<Kind::StrToUnix>(ast::StrToUnix{.format = "%Y"}), "STR_TO_UNIX('%Y')"},
      {Expression::make<Kind::ParseTime>(ast::ParseTime{.this_ = col("x"), .format = "%H:%M"}),
       "PARSE_TIME('%H:%M', x)"},
      {Expression::make<Kind::ParseDatetime>(ast::ParseDatetime{.this_ = col("x")}),
       "PARSE_DATETIME(x)"},
      {Expression::make<Kind::IntervalOp>(ast::IntervalOp{.unit = "day", .expression = num("5")}),
       "INTERVAL 5 day"},
      {Expression::make<Kind::IntervalSpan>(
           ast::IntervalSpan{ast::IntervalUnit::Day, ast::IntervalUnit::Second}),
       "DAY TO SECOND"},
  };
  for (const Row& row : rows) EXPECT_EQ(sql(row.node, D::BigQuery), row.expected);
  const Expression span = Expression::make<Kind::IntervalSpan>(
      ast::IntervalSpan{ast::IntervalUnit::Day, ast::IntervalUnit::Second});
  // Only the joining word TO follows the keyword case; the unit names come from an enum and stay
  // in upper case.
  EXPECT_EQ(sql(span, std::nullopt, [](GeneratorConfig& c) { c.uppercase_keywords = false; }),
            "DAY to SECOND");
}

TEST(CallForms, StoredNumbersMethodsAndSetOperations) {
  // No start is set at first, so the call closes up to three arguments with no gap. The length is
  // a stored integer and is printed as a bare number.
  ast::Stuff stuff{.this_ = col("s"), .length = 3, .expression = str("x")};
  EXPECT_EQ(sql(Expression::make<Kind::Stuff>(stuff)), "STUFF(s, 3, 'x')");
  // The same record is reused with a start added, which works because the first node was built
  // from a copy.
  stuff.start = num("2");
  EXPECT_EQ(sql(Expression::make<Kind::Stuff>(stuff)), "STUFF(s, 2, 3, 'x')");
  // The method is plain text in the record, so the writer must quote it to make it a string
  // argument.
  EXPECT_EQ(sql(Expression::make<Kind::DecompressString>(
                ast::DecompressString{.this_ = col("x"), .method = "zlib"})),
            "DECOMPRESS(x, 'zlib')");
  EXPECT_EQ(
      sql(Expression::make<Kind::SHA2Digest>(ast::SHA2Digest{.this_ = col("x"), .length = 256})),
      "SHA2_DIGEST(x, 256)");
  EXPECT_EQ(
      sql(Expression::make<Kind::NumberToStr>(ast::NumberToStr{.this_ = col("x"), .format = "N2"})),
      "FORMAT(x, 'N2')");

  ast::DecodeFunc decode{.this_ = col("x")};
  // Search and result pairs are flattened in insertion order, and the default comes last. An even
  // number of arguments after x would mean there is no default.
  decode.search_results.emplace_back(num("1"), str("one"));
  decode.search_results.emplace_back(num("2"), str("two"));
  decode.default_ = str("other");
  EXPECT_EQ(sql(Expression::make<Kind::Decode>(std::move(decode))),
            "DECODE(x, 1, 'one', 2, 'two', 'other')");
  ast::DateBin bin{.this_ = col("i"), .expression = col("t"), .unit = "DAY"};
  bin.zone = str("UTC");
  EXPECT_EQ(sql(Expression::make<Kind::DateBin>(bin)), "DATE_BIN(i, t)");
  ast::JSON json{.unique = true};
  json.this_ = col("x");
  // A false literal asks for WITHOUT; together with the unique flag it gives WITHOUT UNIQUE KEYS.
  // A record with nothing set below reduces to the keyword alone.
  json.with_ = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = false});
  EXPECT_EQ(sql(Expression::make<Kind::JSON>(std::move(json))), "JSON x WITHOUT UNIQUE KEYS");
  EXPECT_EQ(sql(Expression::make<Kind::JSON>(ast::JSON{})), "JSON");

  ast::SetOperation set{.this_ = col("a"), .expression = col("b"), .kind = "UNION"};
  // BY NAME comes from a true literal. Nothing here asks for duplicates to be removed, so ALL is
  // written out.
  set.by_name = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true});
  EXPECT_EQ(sql(Expression::make<Kind::SetOperation>(set)), "a UNION ALL BY NAME b");
  EXPECT_EQ(sql(Expression::make<Kind::TableFromRows>(
                ast::TableFromRows{.this_ = col("f"), .alias = "x"})),
            "TABLE(f) AS x");
}

TEST(OptionLists, KeyValueItems) {
  GeneratorConfig config;
  config.uppercase_keywords = false;
  Generator g(config);
  std::vector<Expression> items;
  // An equality in an option list is a key and its value, so it is written without the spaces that
  // an Eq has as an ordinary condition. An item that is not an equality, such as flag, is written
  // by itself.
  items.push_back(binary<Kind::Eq>(col("description"), str("x")));
  items.push_back(col("flag"));
  // The clause writers append to g.output and return only success or failure. ASSERT stops the
  // test at a failure, since the comparison at the end would then be of half-written text.
  ASSERT_TRUE(g.generate_properties_clause(items).has_value());
  g.write(' ');
  // An empty option list still writes its keyword and parentheses.
  ASSERT_TRUE(g.generate_options_clause({}).has_value());
  EXPECT_EQ(g.output, "properties (description='x', flag) options ()");
}

TEST(Dispatch, CommentForKindsWithoutSqlForm) {
  const Expression join = Expression::make<Kind::Join>(ast::Join{.this_ = col("t")});
  // Rendering such a kind succeeds and yields a SQL comment; an error would make the helper return
  // text starting with <error: instead. Only the two ends are checked, so the wording between them
  // may change.
  const std::string text = sql(join);
  EXPECT_TRUE(text.starts_with("/* unimplemented: Join")) << text;
  EXPECT_TRUE(text.ends_with(" */")) << text;
}

TEST(Dispatch, StatementsWithoutWriterAreUnsupported) {
  // A command carries its statement as raw text, which is written unchanged.
  const Expression stmt = Expression::make<Kind::Command>(ast::Command{.this_ = "VACUUM"});
  EXPECT_EQ(sql(stmt), "VACUUM");
  const Expression create = Expression::make<Kind::Clone>(ast::Clone{});
  auto text = try_generate_sql(create, D::Postgres);
  // Stops the test here if a value came back, because the error is only there to be read when
  // rendering failed.
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error().kind, SqlError::Kind::Unsupported);
  // The plain string form of the call has no way to report the cause: the same failure comes back
  // as empty text, so callers who need the reason use try_generate_sql.
  EXPECT_EQ(generate_sql(create, D::Postgres), "");
}

// A hand-built tree may hold a node that was never set: an error, not a crash.
TEST(Dispatch, EmptyNodeIsAnError) {
  // The record is default-constructed, so its inner expression is the empty node.
  const Expression measure =
      Expression::make<Kind::MatchRecognizeMeasure>(ast::MatchRecognizeMeasure{});
  auto text = try_generate_sql(measure, D::Snowflake);
  ASSERT_FALSE(text.has_value());
  // The kind sets this apart from the unsupported statement above: here the writer exists, but the
  // tree it was given is incomplete.
  EXPECT_EQ(text.error().kind, SqlError::Kind::Generate);
}

TEST(EntryPoints, GenericAddsTerminator) {
  ast::Select s;
  s.expressions.push_back(num("1"));
  const Expression q = Expression::make<Kind::Select>(std::move(s));
  // This entry point also turns pretty mode on, which is why the column stands on its own indented
  // line before the semicolon.
  EXPECT_EQ(generate_sql_generic(q).value(), "SELECT\n  1;");
  EXPECT_EQ(
      generate_sql_generic(Expression::make<Kind::Command>(ast::Command{.this_ = "X;"})).value(),
      "X;");
  // The terminator is added when the text does not already end in one: X; above is left alone,
  // while an empty command becomes a lone semicolon.
  EXPECT_EQ(generate_sql_generic(Expression::make<Kind::Command>(ast::Command{})).value(), ";");
}

}  // namespace writers_test
}  // namespace tessoran
