// Numbers computed as the reader computes them: ROUND's negative digits and halves, casts of text
// to whole numbers, bitwise results' sign and width, and quotients and remainders by zero.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace number_meanings_test {

constexpr const char* kUnsignedXor =
    "SELECT CASE WHEN (~(a & b)) < 0 THEN CAST(~(a & b) AS INT128) + 18446744073709551616 "
    "ELSE (~(a & b)) END";

// DuckDB's a / b for PostgreSQL, a DOUBLE as ROUND takes it (the DECIMAL of its text): an
// infinity where b is 0, signed as a is.
constexpr const char* kDuckQuotient =
    "CAST(CAST(CASE WHEN b = 0 THEN CAST(SIGN(CAST(a AS DOUBLE PRECISION)) AS DOUBLE PRECISION) * "
    "CAST('Infinity' AS DOUBLE PRECISION) ELSE CAST(a AS DOUBLE PRECISION) / b END AS TEXT) AS "
    "DECIMAL)";

TEST(NumberMeanings, RoundingDigitsBelowZero) {
  check_all({
      // SQLite reads negative digits as 0: the reader's tens through a quotient of fractions.
      Case{"SELECT ROUND(x, -2), ROUND(x, 2), -ROUND(a + 1, -1)", D::Postgres, D::Sqlite,
           "SELECT (ROUND((x) / 100.0) * 100), ROUND(x, 2), -(ROUND((a + 1) / 10.0) * 10)"},
      Case{"SELECT ROUND(x, -2)", D::Sqlite, D::Postgres,
           "SELECT ROUND(CAST(CAST(x AS TEXT) AS DECIMAL), 0)"},
      Case{"SELECT ROUND(CAST(x AS DECIMAL(10, 2)), -2)", D::MySql, D::DuckDb,
           "SELECT ROUND(CAST(x AS DECIMAL(10, 2)), -2)"},
  });
  check_all({
      Refusal{"SELECT ROUND(x, d)", D::Postgres, D::Sqlite,
              "Unsupported: ROUND with computed digits is not supported in sqlite"},
      Refusal{"SELECT ROUND(x, d)", D::Sqlite, D::DuckDb,
              "Unsupported: ROUND with computed digits is not supported in duckdb"},
  });
}

TEST(NumberMeanings, RoundingHalves) {
  // A DECIMAL's halves go away from zero everywhere; a DOUBLE's to the even neighbour in
  // PostgreSQL and MySQL, away from zero in DuckDB and SQLite.
  check_all({
      Case{"SELECT ROUND(CAST(x AS DOUBLE PRECISION)), ROUND(x, 1), ROUND(2.5), ROUND(CAST(a AS "
           "INT) + 0.5)",
           D::Postgres, D::DuckDb,
           "SELECT ROUND_EVEN(CAST(x AS DOUBLE), 0), ROUND(x, 1), ROUND(2.5), ROUND(CAST(a AS INT) "
           "+ 0.5)"},
      // Away from zero: any number as an exact decimal (PostgreSQL's of a DOUBLE PRECISION's
      // text, which keeps all its digits where the cast keeps 15).
      Case{
          "SELECT ROUND(x), ROUND(x, 2)", D::DuckDb, D::Postgres,
          "SELECT ROUND(CAST(CAST(x AS TEXT) AS DECIMAL)), ROUND(CAST(CAST(x AS TEXT) AS DECIMAL), "
          "2)"},
      Case{"SELECT ROUND(x)", D::Sqlite, D::MySql, "SELECT ROUND(CAST(x AS DECIMAL(65, 30)))"},
      Case{"SELECT ROUND(x)", D::Postgres, D::MySql, "SELECT ROUND(x)"},
  });
  check_all({
      Refusal{"SELECT ROUND(x)", D::Postgres, D::DuckDb,
              "Unsupported: ROUND of a value that may be a floating-point number is not "
              "supported in duckdb"},
      Refusal{"SELECT ROUND(CAST(x AS DOUBLE))", D::MySql, D::Sqlite,
              "Unsupported: ROUND of a floating-point number's halves is not supported in sqlite"},
  });
}

TEST(NumberMeanings, TextCastToWholeNumber) {
  // '2.5' as an integer: 2 in MySQL and SQLite, 3 in DuckDB and Oracle, an error in PostgreSQL.
  check_all({
      Case{"SELECT CAST('2.5' AS SIGNED), CAST(' -2.7 ' AS SIGNED), CAST('x' AS SIGNED)", D::MySql,
           D::DuckDb, "SELECT CAST('2' AS BIGINT), CAST('-2' AS BIGINT), CAST('x' AS BIGINT)"},
      Case{"SELECT CAST('2.5' AS INTEGER), CAST('-9.5' AS INTEGER), CAST('.4' AS INTEGER)",
           D::Oracle, D::Postgres, "SELECT CAST('3' AS INT), CAST('-10' AS INT), CAST('0' AS INT)"},
      Case{"SELECT CAST('2.5' AS INT)", D::Postgres, D::DuckDb, "SELECT CAST('2.5' AS INT)"},
  });
  check_all({
      Refusal{"SELECT CAST(CAST(x AS VARCHAR) AS INT)", D::DuckDb, D::Sqlite,
              "Unsupported: a cast of a text with a fraction to a whole number is not supported "
              "in sqlite"},
  });
}

TEST(NumberMeanings, CallsOtherDialectsLack) {
  check_all({
      // Oracle's MOD(m, 0) is m.
      Case{"SELECT MOD(a, 0), MOD(a, b)", D::Oracle, D::Postgres,
           "SELECT (a), CASE WHEN b = 0 THEN a ELSE a % NULLIF(b, 0) END"},
      // PostgreSQL's DIV(a, b) truncates any quotient.
      Case{"SELECT DIV(a, b)", D::Postgres, D::MySql, "SELECT a DIV b"},
      Case{"SELECT DIV(a, b)", D::Postgres, D::DuckDb,
           "SELECT CAST(TRUNC((a) / (NULLIF(b, 0))) AS BIGINT)"},
      // A truth value is a number in MySQL.
      Case{"SELECT SUM(a > 1), AVG(NOT b), SUM(a)", D::MySql, D::Postgres,
           "SELECT SUM(CAST(a > 1 AS INT)), AVG(CAST(NOT b AS INT)), SUM(a)"},
  });
}

TEST(NumberMeanings, BitwiseSignedness) {
  check_all({
      // MySQL's results are unsigned 64-bit numbers: a negative signed result plus 2^64, once
      // for a whole chain. A mask written out keeps the result non-negative.
      Case{"SELECT ~(a & b), a & 255, 5 | 3", D::MySql, D::DuckDb,
           (std::string(kUnsignedXor) + ", a & 255, 5 | 3").c_str()},
      // Signed results read back from MySQL's bits; a right shift of a negative number brings in
      // its sign bits.
      Case{"SELECT ~a, a & 255, -1 | b, a >> 2, 8 >> a", D::Postgres, D::MySql,
           "SELECT CAST((~a) AS SIGNED), a & 255, CAST((-1 | b) AS SIGNED), CAST((CASE WHEN (a) < "
           "0 THEN ~((~(a) >> 2)) ELSE a >> 2 END) AS SIGNED), 8 >> a"},
      Case{"SELECT a & b, ~a", D::Postgres, D::Sqlite, "SELECT a & b, ~a"},
  });
  check_all({
      Refusal{"SELECT a | b", D::MySql, D::Sqlite,
              "Unsupported: bitwise results as unsigned 64-bit integers is not supported in "
              "sqlite"},
      Refusal{"SELECT a << 2", D::MySql, D::Postgres,
              "Unsupported: a bit shift of an unsigned 64-bit integer is not supported in "
              "postgres"},
  });
}

TEST(NumberMeanings, DivisionByZero) {
  check_all({
      // NULL in MySQL and SQLite, where PostgreSQL fails: the divisor made NULL at zero.
      Case{"SELECT a / b, a % b, a / 2", D::Sqlite, D::Postgres,
           "SELECT a / NULLIF(b, 0), a % NULLIF(b, 0), a / 2"},
      Case{"SELECT a DIV b, MOD(a, b)", D::MySql, D::Postgres,
           "SELECT DIV(a, NULLIF(b, 0)), a % NULLIF(b, 0)"},
      // MySQL's DIV truncates fractions too, DuckDB's // only integers.
      Case{"SELECT a DIV b, 7 DIV 2", D::MySql, D::DuckDb,
           "SELECT CAST(TRUNC((a) / (NULLIF(b, 0))) AS BIGINT), 7 // 2"},
      // Unsigned bitwise results as 128-bit integers, which // divides as MySQL's DIV does.
      Case{"SELECT (~a) DIV 2", D::MySql, D::DuckDb,
           "SELECT (CASE WHEN (~a) < 0 THEN CAST(~a AS INT128) + 18446744073709551616 ELSE (~a) "
           "END) // 2"},
      // DuckDB's `/` gives the infinities (NaN for 0 / 0), its `%` NULL.
      Case{"SELECT a / b, a % b", D::DuckDb, D::Postgres,
           "SELECT CASE WHEN b = 0 THEN CAST(SIGN(CAST(a AS DOUBLE PRECISION)) AS DOUBLE "
           "PRECISION) * CAST('Infinity' AS DOUBLE PRECISION) ELSE CAST(a AS DOUBLE PRECISION) / b "
           "END, a % NULLIF(b, 0)"},
      // DuckDB's ROUND to tens of an infinity or NaN is 0.
      Case{"SELECT ROUND(a / b, -1), ROUND(a / 2, -1)", D::DuckDb, D::Postgres,
           (std::string("SELECT CASE WHEN (") + kDuckQuotient + ") - (" + kDuckQuotient +
            ") <> 0 THEN 0 ELSE ROUND(" + kDuckQuotient +
            ", -1) END, ROUND(CAST(CAST(CAST(a AS DOUBLE PRECISION) / 2 AS TEXT) AS DECIMAL), -1)")
               .c_str()},
      // DuckDB's // gives a quotient of fractions exactly, of integers truncated.
      Case{"SELECT 7.5 // 2, CAST(a AS INT) // 2", D::DuckDb, D::MySql,
           "SELECT 7.5 / 2, CAST(a AS SIGNED) DIV 2"},
      // A divisor that is never zero keeps the quotient as it is.
      Case{"SELECT a / NULLIF(b, 0), a / 2.5", D::DuckDb, D::MySql,
           "SELECT a / NULLIF(b, 0), a / 2.5"},
      // The same meaning already, and a source that fails: left as they are.
      Case{"SELECT a % b", D::MySql, D::Sqlite, "SELECT a % b"},
      Case{"SELECT a % b", D::Postgres, D::MySql, "SELECT a % b"},
  });
}

TEST(NumberMeanings, MySqlQuotientsTruncatedInArithmetic) {
  // MySQL's quotient lies toward zero of the exact one in further arithmetic: truncated by DIV on
  // PostgreSQL, by 128-bit integer division of integers on DuckDB; a divisor of twos and fives
  // and a bare quotient keep theirs.
  check_all({
      Case{"SELECT CAST((n - a) * (a / b) AS SIGNED), (a / 4) * 2, a / b", D::MySql, D::Postgres,
           "SELECT CAST((n - a) * (DIV(CAST(a AS DECIMAL) * 1000000000000000000000000000000, "
           "NULLIF(b, 0)) * 0.000000000000000000000000000001) AS BIGINT), (CAST(a AS DECIMAL) / 4) "
           "* 2, CAST(a AS DECIMAL) / NULLIF(b, 0)"},
      Case{"SELECT (1 / 3) * x", D::MySql, D::DuckDb,
           "SELECT (CAST(CAST(1 AS INT128) * 1000000000000000000 // 3 AS DECIMAL(38, 0)) * "
           "0.000000000000000001) * x"},
      Case{"SELECT (a / b) * 2 > 1", D::MySql, D::DuckDb, "SELECT (a / NULLIF(b, 0)) * 2 > 1"},
      // Divisors written with a fraction whose digits are twos and fives end early too, among
      // them the one SQLite's random number is divided by.
      Case{"SELECT FLOOR((a / 2.5) * 3), FLOOR(RAND() * 5)", D::MySql, D::Sqlite,
           "SELECT FLOOR((a / 2.5) * 3), FLOOR(ABS(RANDOM() % 9007199254740992) / "
           "9007199254740992.0 * 5)"},
      // A comparison takes MySQL's result rounded to its scale: the truncated one rounded.
      Case{"SELECT (1 / 3) * 3 = 1", D::MySql, D::DuckDb,
           "SELECT ROUND((CAST(CAST(1 AS INT128) * 1000000000000000000 // 3 AS DECIMAL(38, 0)) * "
           "0.000000000000000001) * 3, 15) = 1"},
  });
  // Elsewhere a step that sees the side of a whole number or a half is refused above such a
  // quotient in arithmetic; arithmetic and comparisons alone keep it.
  check_all({
      Refusal{"SELECT CAST((a / b) * 2 AS SIGNED)", D::MySql, D::DuckDb,
              "Unsupported: a quotient of values that may be fractions in further arithmetic is "
              "not supported in duckdb"},
      // A divisor in the NULLIF that keeps MySQL's NULL for a zero divisor.
      Refusal{"SELECT CEIL(100.00 / (a / b))", D::MySql, D::DuckDb,
              "Unsupported: a quotient of values that may be fractions in further arithmetic is "
              "not supported in duckdb"},
      Refusal{"SELECT FLOOR(-(1 / 3))", D::MySql, D::Sqlite,
              "Unsupported: a quotient of exact numbers in further arithmetic is not supported in "
              "sqlite"},
      // A DOUBLE keeps too few digits of a quotient of 64-bit integers.
      Refusal{"SELECT (~a) / b", D::MySql, D::DuckDb,
              "Unsupported: a quotient of unsigned 64-bit integers is not supported in duckdb"},
  });
}

TEST(NumberMeanings, QuotientsWithoutAForm) {
  // MySQL and SQLite have no infinity nor NaN for DuckDB's x / 0; DuckDB's // truncates integers
  // only, which the writer's integer division cannot tell from fractions.
  check_all({
      Refusal{"SELECT a / b", D::DuckDb, D::MySql,
              "Unsupported: a quotient that may be an infinity is not supported in mysql"},
      Refusal{"SELECT a / 0", D::DuckDb, D::Sqlite,
              "Unsupported: a quotient that may be an infinity is not supported in sqlite"},
      // Its infinity takes the sign of a floating-point zero, which PostgreSQL's exact zero has
      // not.
      Refusal{"SELECT a / (b / c)", D::DuckDb, D::Postgres,
              "Unsupported: a quotient by a floating-point value that may be a negative zero is "
              "not supported in postgres"},
      Refusal{"SELECT a // b", D::DuckDb, D::Postgres,
              "Unsupported: integer division of values that may be fractions is not supported "
              "in postgres"},
  });
}

TEST(NumberMeanings, BigQueryShifts) {
  // BigQuery shifts 64 bits, zeros in from the left, 0 from 64 places on; the engines' values are
  // in the meaning rows. A count the writer would read otherwise is refused.
  check_all({
      Refusal{"SELECT a >> b", D::BigQuery, D::DuckDb,
              "Unsupported: a bit shift by a computed count is not supported in duckdb"},
      Refusal{"SELECT a << b", D::BigQuery, D::Postgres,
              "Unsupported: a bit shift by a computed count is not supported in postgres"},
      Refusal{"SELECT a << -1", D::BigQuery, D::Sqlite,
              "Unsupported: a bit shift by a negative count is not supported in sqlite"},
  });
  check_all({
      Case{"SELECT a << b, a >> b", D::BigQuery, D::MySql,
           "SELECT CAST((a << b) AS SIGNED), CAST((a >> b) AS SIGNED)"},
      Case{"SELECT a << b", D::BigQuery, D::Sqlite, "SELECT a << b"},
  });
}

TEST(NumberMeanings, ExponentLiterals) {
  // A DOUBLE in MySQL, an exact NUMERIC of the digits written in PostgreSQL.
  check_all({
      Case{"SELECT 1e2, 1.50E+1, .5e-2, 0.0012e3, 12e-1", D::Postgres, D::DuckDb,
           "SELECT CAST(100 AS DECIMAL(3, 0)), 15.0, 0.005, 1.2, 1.2"},
      Case{"SELECT 1e2, 2", D::MySql, D::Postgres, "SELECT CAST(1e2 AS DOUBLE PRECISION), 2"},
      Case{"SELECT 1e2", D::MySql, D::DuckDb, "SELECT 1e2"},
  });
  check_all({Refusal{"SELECT 1e40", D::Postgres, D::MySql,
                     "Unsupported: an exact number of more than 38 digits written with an "
                     "exponent is not supported in mysql"}});
}

TEST(NumberMeanings, PostgresFractionalParts) {
  // PostgreSQL's EXTRACT is a NUMERIC and its SIGN a DOUBLE PRECISION: their quotients are exact
  // where the writer computes them as integers, and never become integer divisions.
  check_all({
      Case{"SELECT EXTRACT(DAY FROM d) / j, SIGN(j) / 2", D::Postgres, D::Sqlite,
           "SELECT CAST(CAST(STRFTIME('%d', d) AS INTEGER) AS DOUBLE) / j, CAST(SIGN(j) AS DOUBLE) "
           "/ 2"},
      Case{"SELECT EXTRACT(DAY FROM d) / j, a / b", D::Postgres, D::DuckDb,
           "SELECT EXTRACT(DAY FROM d) / j, a // b"},
  });
}

TEST(NumberMeanings, PostgresSignAndExtractTypes) {
  // SIGN has its argument's type, an integer's a DOUBLE PRECISION (halves to even), a NUMERIC's a
  // NUMERIC; EXTRACT is a NUMERIC, whose quotient's halves go away from zero everywhere.
  check_all({
      Case{"SELECT ROUND(SIGN(CAST(a AS INT)) / 2), SIGN(2.5) / 2, ROUND(EXTRACT(DAY FROM d) / 2)",
           D::Postgres, D::MySql,
           "SELECT ROUND(CAST(SIGN(CAST(a AS SIGNED)) AS DOUBLE) / 2), SIGN(2.5) / 2, "
           "ROUND(EXTRACT(DAY FROM d) / 2)"},
      Case{"SELECT ROUND(SIGN(1) * 0.5)", D::Postgres, D::DuckDb,
           "SELECT ROUND_EVEN(CAST(SIGN(1) AS DOUBLE) * 0.5, 0)"},
  });
  // SIGN of a column is either type: its halves have no one form where the writer's SIGN is an
  // integer.
  check_all({
      Refusal{"SELECT ROUND(SIGN(a) * 0.5)", D::Postgres, D::MySql,
              "Unsupported: ROUND of a value computed with SIGN of a value of unknown type is not "
              "supported in mysql"},
      Refusal{"SELECT CAST(SIGN(a) / 2 AS INT)", D::Postgres, D::MySql,
              "Unsupported: a cast to a whole number of SIGN of a value of unknown type is not "
              "supported in mysql"},
      // An exact quotient is a DOUBLE in DuckDB, whose ROUND of 0.285 to 2 places is 0.28.
      Refusal{"SELECT ROUND(EXTRACT(DAY FROM d) / 2)", D::Postgres, D::DuckDb,
              "Unsupported: ROUND of a value that may be a floating-point number is not supported "
              "in duckdb"},
      Refusal{"SELECT CAST(SIGN(1) / 2 AS INT)", D::Postgres, D::Sqlite,
              "Unsupported: a cast to a whole number of a floating-point number's halves is not "
              "supported in sqlite"},
  });
}

TEST(NumberMeanings, QuotientCastToWholeNumber) {
  // A quotient's half cast to a whole number: to even from DuckDB's DOUBLE, away from zero from
  // an exact quotient (DuckDB's // of fractions is one).
  check_all({
      Case{"SELECT CAST(a / 2 AS INT)", D::DuckDb, D::MySql,
           "SELECT CAST(CAST(a / 2 AS DOUBLE) AS SIGNED)"},
      // DuckDB's quotient is a DOUBLE on PostgreSQL too, whose cast takes halves to even; its
      // remainder is taken of it as a DECIMAL, which PostgreSQL's `%` takes.
      Case{"SELECT CAST(a / 2 AS INT), (a / 2) % 2", D::DuckDb, D::Postgres,
           "SELECT CAST(CAST(a AS DOUBLE PRECISION) / 2 AS INT), CAST((CAST(a AS DOUBLE PRECISION) "
           "/ 2) AS DECIMAL) % 2"},
      Case{"SELECT CAST(CASE WHEN b THEN x ELSE x / y END AS INT)", D::Postgres, D::DuckDb,
           "SELECT CAST(ROUND(CASE WHEN b THEN x ELSE x // y END) AS INT)"},
  });
  check_all({Refusal{"SELECT CAST(a / 2 AS INT)", D::DuckDb, D::Sqlite,
                     "Unsupported: a cast to a whole number of a floating-point number's halves "
                     "is not supported in sqlite"}});
}

}  // namespace number_meanings_test
}  // namespace tessoran::rewrites_test
