// Snowflake output through `transpile_sql`.
#include "ast/all.h"
#include "rewrites/snowflake/snowflake_dates.h"
#include "rewrites/snowflake/snowflake_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace snowflake_test {

// Checks the SQL text written for Snowflake, and for some forms the text written from it. Most
// tests are tables whose rows hold the input, the dialect it is read in, the dialect it is written
// in and the expected output, and `check_all` runs them. Refusal rows have the same shape but end
// in the expected error message. The remaining tests call the date part, format model and table
// property helpers directly, and the rows further down reach the same conversions from whole
// statements. Each test builds its own data, so their order does not matter.
TEST(SnowflakeRewrites, NodesAndCalls) {
  // Several rows pin a rewrite whose NULL handling matters. In the SAFE_DIVIDE row a zero `b`
  // fails the test `b <> 0`, and a NULL `b` makes that test NULL, so both take the last branch of
  // IFF and give NULL instead of a division error. STRTOK with one argument gets its delimiter and
  // part number written out, because SPLIT_PART needs all three arguments. `NOT x IN (1, 2)` means
  // the same as `x NOT IN (1, 2)`, since NOT binds more loosely than IN.
  const Case cases[] = {
      {"SELECT DATE '2020-01-01'", D::Generic, D::Snowflake, "SELECT CAST('2020-01-01' AS DATE)"},
      {"SELECT a::INT", D::Postgres, D::Snowflake, "SELECT CAST(a AS INT)"},
      // Snowflake's binary type has no BLOB name.
      {"SELECT CAST(a AS BLOB)", D::MySql, D::Snowflake, "SELECT CAST(a AS VARBINARY)"},
      {"SELECT a FROM t ORDER BY a, b DESC", D::Generic, D::Snowflake,
       "SELECT a FROM t ORDER BY a, b DESC"},
      {"SELECT a & b, a | b", D::Generic, D::Snowflake, "SELECT BITAND(a, b), BITOR(a, b)"},
      {"SELECT x NOT IN (1, 2)", D::Generic, D::Snowflake, "SELECT NOT x IN (1, 2)"},
      {"SELECT EXTRACT(YEAR FROM d)", D::Generic, D::Snowflake, "SELECT DATE_PART(YEAR, d)"},
      {"SELECT NVL(a, b)", D::Generic, D::Snowflake, "SELECT COALESCE(a, b)"},
      {"SELECT ZEROIFNULL(x)", D::Generic, D::Snowflake, "SELECT IFF(x IS NULL, 0, x)"},
      {"SELECT SAFE_DIVIDE(a, b)", D::BigQuery, D::Snowflake, "SELECT IFF(b <> 0, a / b, NULL)"},
      {"SELECT LEVENSHTEIN(a, b)", D::Generic, D::Snowflake, "SELECT EDITDISTANCE(a, b)"},
      {"SELECT STRTOK(s)", D::Generic, D::Snowflake, "SELECT SPLIT_PART(s, ' ', 1)"},
      {"SELECT SKEWNESS(x)", D::Generic, D::Snowflake, "SELECT SKEW(x)"},
      {"SELECT CAST(a AS TIMESTAMP_TZ)", D::Generic, D::Snowflake, "SELECT CAST(a AS TIMESTAMPTZ)"},
      {"SELECT INTERVAL '2 days'", D::Postgres, D::Snowflake, "SELECT INTERVAL '2 DAY'"},
      // A match anywhere, and Snowflake's own whole-text RLIKE with flags.
      {"SELECT RLIKE(s, 'a'), RLIKE(s, 'a', 'i')", D::Generic, D::Snowflake,
       "SELECT REGEXP_INSTR(s, 'a') > 0, REGEXP_LIKE(s, 'a', 'i')"},
  };
  check_all(cases);
}

// Forms Snowflake reads or computes otherwise than other dialects spelling them alike.
TEST(SnowflakeRewrites, OwnMeanings) {
  // The bounds of UNIFORM are cast to DOUBLE because with whole-number bounds it draws whole
  // numbers, here just 0 or 1. A seed moves into the inner RANDOM, as in RAND(5). For FILTER, a
  // CASE without ELSE gives NULL for the dropped rows; COUNT(*) has no argument to wrap, so it
  // counts a 1 instead. With DISTINCT the CASE goes after the keyword, and in LISTAGG it wraps the
  // value but not the separator.
  const Case cases[] = {
      // ARRAY_CONTAINS takes the value first in Snowflake only.
      {"SELECT ARRAY_CONTAINS(1, arr)", D::Snowflake, D::DuckDb, "SELECT ARRAY_CONTAINS(arr, 1)"},
      {"SELECT ARRAY_CONTAINS(arr, 1)", D::DuckDb, D::Snowflake, "SELECT ARRAY_CONTAINS(1, arr)"},
      {"SELECT ARRAY_CONTAINS(x + 1, a)", D::Snowflake, D::Snowflake,
       "SELECT ARRAY_CONTAINS(x + 1, a)"},
      {"SELECT ARRAY_CONTAINS(1, arr)", D::Snowflake, D::Postgres, "SELECT 1 = ANY(arr)"},
      // RANDOM draws 64-bit integers: another reader's fraction in [0, 1) is UNIFORM over
      // floats; Snowflake's own RANDOM(n) and a generic RANDOM() stay.
      {"SELECT RAND(), RAND(5)", D::MySql, D::Snowflake,
       "SELECT UNIFORM(CAST(0 AS DOUBLE), CAST(1 AS DOUBLE), RANDOM()), UNIFORM(CAST(0 AS "
       "DOUBLE), CAST(1 AS DOUBLE), RANDOM(5))"},
      {"SELECT RANDOM()", D::Postgres, D::Snowflake,
       "SELECT UNIFORM(CAST(0 AS DOUBLE), CAST(1 AS DOUBLE), RANDOM())"},
      {"SELECT RANDOM(), RANDOM(5)", D::Snowflake, D::Snowflake, "SELECT RANDOM(), RANDOM(5)"},
      {"SELECT RAND()", D::Generic, D::Snowflake,
       "SELECT UNIFORM(CAST(0 AS DOUBLE), CAST(1 AS DOUBLE), RANDOM())"},
      // No FILTER clause: the rows it drops become NULLs the aggregate skips.
      {"SELECT SUM(x) FILTER (WHERE y > 0), COUNT(*) FILTER (WHERE y), BOOL_OR(b) FILTER (WHERE "
       "c), COUNT(DISTINCT x) FILTER (WHERE c), STRING_AGG(s, ',') FILTER (WHERE c) FROM t",
       D::Postgres, D::Snowflake,
       "SELECT SUM(CASE WHEN y > 0 THEN x END), COUNT(CASE WHEN y THEN 1 END), "
       "BOOLOR_AGG(CASE WHEN c THEN b END), COUNT(DISTINCT CASE WHEN c THEN x END), "
       "LISTAGG(CASE WHEN c THEN s END, ',') FROM t"},
      // DAYNAME gives 'Mon' here and 'Monday' in MySQL and DuckDB.
      {"SELECT DAYNAME(d)", D::MySql, D::Snowflake,
       "SELECT CASE DAYNAME(d) WHEN 'Mon' THEN 'Monday' WHEN 'Tue' THEN 'Tuesday' WHEN 'Wed' THEN "
       "'Wednesday' WHEN 'Thu' THEN 'Thursday' WHEN 'Fri' THEN 'Friday' WHEN 'Sat' THEN "
       "'Saturday' WHEN 'Sun' THEN 'Sunday' END"},
      {"SELECT DAYNAME(d)", D::Snowflake, D::DuckDb, "SELECT LEFT(DAYNAME(d), 3)"},
      {"SELECT DAYNAME(d)", D::Snowflake, D::Snowflake, "SELECT DAYNAME(d)"},
      // Its own forms read back: a lower-case unit, an aggregate over distinct values.
      {"SELECT TIMESTAMPDIFF(hour, a, b)", D::Snowflake, D::Snowflake,
       "SELECT DATEDIFF(HOUR, a, b)"},
      {"SELECT BOOLOR_AGG(DISTINCT b), BOOLAND_AGG(b) FROM t", D::Snowflake, D::Snowflake,
       "SELECT BOOLOR_AGG(DISTINCT b), BOOLAND_AGG(b) FROM t"},
      {"SELECT BOOLOR_AGG(DISTINCT b) FROM t", D::Snowflake, D::Postgres,
       "SELECT BOOL_OR(DISTINCT CAST(b AS BOOLEAN)) FROM t"},
  };
  check_all(cases);
  // DISTINCT is refused for SKEW because dropping it would silently change the result: the values
  // 1, 1, 9 are not the set 1, 9. The message uses the target's function name, SKEW, not the
  // SKEWNESS of the input.
  const Refusal refusals[] = {
      {"SELECT SKEWNESS(DISTINCT x) FROM t", D::DuckDb, D::Snowflake,
       "Unsupported: SKEW(DISTINCT ...) is not supported in snowflake"},
      // Several arguments or an ordered set: no argument to carry the filter.
      {"SELECT MAX_BY(a, b) FILTER (WHERE c) FROM t", D::Postgres, D::Snowflake,
       "Unsupported: FILTER is not supported in snowflake"},
      {"SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FILTER (WHERE c) FROM t", D::Postgres,
       D::Snowflake, "Unsupported: FILTER is not supported in snowflake"},
  };
  check_all(refusals);
}

// FLATTEN yields six columns where UNNEST yields one, so the table alias has to list all six in
// order, and the caller's column name goes in the fifth place, that of the value. With `u(v)` the
// list becomes `seq, key, path, "index", v, this`, which is why `u.v` still resolves. An input
// without an alias gets a generated one, `_t0` from UNNEST and `_flattened` from Snowflake's own
// LATERAL FLATTEN.
TEST(SnowflakeRewrites, ObjectsFlattenAndTimestamps) {
  // Map keys and values are paired by position, so `['a', 'b'], [1, 2]` interleaves to `'a', 1,
  // 'b', 2`. In the TO_TIMESTAMP rows a lone text literal becomes a cast, while a number, or a
  // call with a second argument, stays a call. DATE_SUB is written as DATEADD with the amount
  // multiplied by -1, so 2 months back is `2 * -1`; the product is not folded.
  const Case cases[] = {
      {"SELECT {'a': 1, 'b': 2}", D::DuckDb, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT('a', 1, 'b', 2)"},
      {"SELECT MAP(['a', 'b'], [1, 2]), MAP {'c': 3}", D::DuckDb, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT('a', 1, 'b', 2), OBJECT_CONSTRUCT('c', 3)"},
      {"SELECT MAP('a', 1, 'b', 2)", D::Spark, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT('a', 1, 'b', 2)"},
      {"SELECT * FROM UNNEST(arr)", D::Postgres, D::Snowflake,
       "SELECT * FROM TABLE(FLATTEN(INPUT => arr)) AS _t0(seq, key, path, \"index\", value, this)"},
      // An alias names the table, and the values where no column alias does.
      {"SELECT x FROM UNNEST([1, 2]) AS x", D::BigQuery, D::Snowflake,
       "SELECT x FROM TABLE(FLATTEN(INPUT => [1, 2])) AS x(seq, key, path, \"index\", x, this)"},
      {"SELECT u.v FROM UNNEST(arr) AS u(v)", D::Postgres, D::Snowflake,
       "SELECT u.v FROM TABLE(FLATTEN(INPUT => arr)) AS u(seq, key, path, \"index\", v, this)"},
      {"SELECT f.value FROM t, LATERAL FLATTEN(input => t.arr) f", D::Snowflake, D::Snowflake,
       "SELECT f.value FROM t, LATERAL FLATTEN(input => t.arr) AS f(SEQ, KEY, PATH, INDEX, "
       "VALUE, THIS)"},
      {"SELECT * FROM t, LATERAL FLATTEN(input => t.arr)", D::Snowflake, D::Snowflake,
       "SELECT * FROM t, LATERAL FLATTEN(input => t.arr) AS _flattened(SEQ, KEY, PATH, INDEX, "
       "VALUE, THIS)"},
      {"SELECT TO_TIMESTAMP(1700000000), TO_TIMESTAMP('2024-01-01 10:00:00')", D::Postgres,
       D::Snowflake, "SELECT TO_TIMESTAMP(1700000000), CAST('2024-01-01 10:00:00' AS TIMESTAMP)"},
      {"SELECT TO_TIMESTAMP(x, 3), TRY_TO_TIMESTAMP('2024-01-01'), TO_TIMESTAMP_TZ('2024-01-01')",
       D::Snowflake, D::Snowflake,
       "SELECT TO_TIMESTAMP(x, 3), TRY_CAST('2024-01-01' AS TIMESTAMP), CAST('2024-01-01' AS "
       "TIMESTAMPTZ)"},
      {"SELECT NOW(), DATE_ADD(x, INTERVAL 1 DAY), DATE_SUB(x, INTERVAL 2 MONTH)", D::MySql,
       D::Snowflake, "SELECT CURRENT_TIMESTAMP(), DATEADD(DAY, 1, x), DATEADD(MONTH, 2 * -1, x)"},
      // Column defaults and added columns are rewritten like any expression and type.
      {"CREATE TABLE t (a INT DEFAULT IFNULL(x, 1))", D::MySql, D::Snowflake,
       "CREATE TABLE t (a INT DEFAULT COALESCE(x, 1))"},
      {"ALTER TABLE t ADD COLUMN c BYTEA", D::Postgres, D::Snowflake,
       "ALTER TABLE t ADD COLUMN c VARBINARY"},
      {"SELECT TIMESTAMP('2024-01-01'), TIMESTAMP('2024-01-01', 'UTC')", D::BigQuery, D::Snowflake,
       "SELECT CAST('2024-01-01' AS TIMESTAMPTZ), CONVERT_TIMEZONE('UTC', CAST('2024-01-01' AS "
       "TIMESTAMP))"},
  };
  check_all(cases);
  // Keys and values of different lengths have no pairing.
  const Refusal refusals[] = {
      {"SELECT MAP(['a', 'b'], [1])", D::DuckDb, D::Snowflake,
       "Unsupported: MAP_FROM_ARRAYS is not supported in snowflake"},
  };
  check_all(refusals);
}

}  // namespace snowflake_test
}  // namespace tessoran::rewrites_test

namespace tessoran::rewrites {
namespace snowflake_test {

// An empty result has two meanings that a caller cannot tell apart: the text is already a full
// name, such as YEAR, or it is not known at all, such as EPOCH. EPOCH_SECOND is an exception among
// the full names, as it is found and maps to itself.
TEST(SnowflakeDates, DatePartAliases) {
  // Letter case is ignored, as `yy` and `Yy` show. The two-letter forms are easy to mix up: MM is
  // the month, MI the minute and MS the millisecond.
  const std::pair<const char*, const char*> cases[] = {
      {"yy", "YEAR"},
      {"Yy", "YEAR"},
      {"dayofweek_iso", "DAYOFWEEKISO"},
      {"epoch_seconds", "EPOCH_SECOND"},
      {"EPOCH_SECOND", "EPOCH_SECOND"},
      {"MILLENIA", "MILLENNIUM"},
      {"MILLISECON", "MILLISECOND"},
      {"MM", "MONTH"},
      {"MI", "MINUTE"},
      {"MS", "MILLISECOND"},
      {"WY", "WEEK"},
      {"DY", "DAYOFYEAR"},
      {"DAY OF WEEK", "DAYOFWEEK"},
      {"TZH", "TIMEZONE_HOUR"},
  };
  for (const auto& [in, out] : cases) {
    auto found = snowflake_normalize_date_part(in);
    // ASSERT rather than EXPECT, because the next line dereferences the result. A missing alias
    // therefore ends the test, and the rows after it are not tried.
    ASSERT_TRUE(found) << in;
    EXPECT_EQ(*found, out) << in;
  }
  // Matching is on the whole text, with no trimming and no collapsing of spaces: `DAY OF WEEK` is
  // found above, but a doubled or leading space makes it miss. Near spellings are not guessed
  // either, so MILLENIA is an alias while MILLENNIA is not.
  for (const char* none : {"YEAR", "DAYOFWEEKISO", "EPOCH", "NSECS", "MILLENNIA", "MICROSECON", "M",
                           "DAY  OF WEEK", " DAY OF WEEK", "TIMEZONE_HOUR", ""})
    EXPECT_FALSE(snowflake_normalize_date_part(none)) << none;
}

// Recognised elements are written in lower case, except DD, which comes out in upper case whatever
// the input. Text that forms no element is copied with its case unchanged, so leftovers stay
// visible in the result.
TEST(SnowflakeDates, FormatModels) {
  // MONTH is read as MON followed by the plain letters TH, giving `monTH`, and YYY as YY and a
  // spare Y, giving `yyY`. FF without a digit gets the precision 9 written out, even when other
  // text follows, as in `FFx`. Double quotes around literal text are removed and the text is kept,
  // so `DD"T"HH24` becomes `DDThh24`.
  const std::pair<const char*, const char*> models[] = {
      {"YYYY-MM-DD", "yyyy-mm-DD"},
      {"yyyy-mm-dd hh24:mi:ss", "yyyy-mm-DD hh24:mi:ss"},
      {"DD/MON/YY", "DD/mon/yy"},
      {R"(YYYY-MM-DD"T"HH24:MI:SS.FF3TZH:TZM)", "yyyy-mm-DDThh24:mi:ss.ff3tzh:tzm"},
      {"MONTH", "monTH"},
      {"YYYYY", "yyyyY"},
      {"YYY", "yyY"},
      {"MMM", "mmM"},
      {"DDDD", "DDDD"},
      {"FF", "ff9"},
      {"FFx", "ff9x"},
      {"FF12", "ff12"},
      {"SSFF6", "ssff6"},
  };
  for (const auto& [in, out] : models) EXPECT_EQ(snowflake_normalize_format_model(in), out) << in;
  // One %-code may stand for several elements: %T expands to hours, minutes and seconds with their
  // colons.
  EXPECT_EQ(snowflake_date_format_to_format_model("%Y-%m-%d %T"), "yyyy-mm-DD hh24:mi:ss");
  // Percent signs that start no known code are copied as they are. A doubled one is not reduced to
  // one, and one at the very end, with no letter after it, is kept.
  EXPECT_EQ(snowflake_date_format_to_format_model("100%%x%"), "100%%x%");
}

// The key is put in upper case and joined to its value by `=` without spaces. The value is
// rewritten just for a parenthesised FILE_FORMAT; the second half checks that the transform
// applies this to tables marked EXTERNAL.
TEST(SnowflakeTableProperties, ExternalTableOptions) {
  using ast::Expression;
  using ast::Kind;
  EXPECT_EQ(snowflake_external_table_property("location", "'landing/logs/'"),
            "LOCATION='landing/logs/'");
  // Within the list the spaces around `=` go, while those separating options stay. The boolean is
  // put in upper case, but option names keep their case, as `skip_header` shows.
  EXPECT_EQ(snowflake_external_table_property(
                "FILE_FORMAT", "(TYPE = CSV skip_header=1 EMPTY_FIELD_AS_NULL = true)"),
            "FILE_FORMAT=(TYPE=CSV skip_header=1 EMPTY_FIELD_AS_NULL=TRUE)");
  EXPECT_EQ(snowflake_external_table_property("file_format", "(FORMAT_NAME = my_format)"),
            "FILE_FORMAT=(FORMAT_NAME=my_format)");
  EXPECT_EQ(snowflake_external_table_property("file_format", "my_format"), "FILE_FORMAT=my_format");
  // An empty value still gives the key and its equals sign.
  EXPECT_EQ(snowflake_external_table_property("file_format", ""), "FILE_FORMAT=");
  // The same word `true` became TRUE inside FILE_FORMAT above; under another key it is left in
  // lower case.
  EXPECT_EQ(snowflake_external_table_property("AUTO_REFRESH", "true"), "AUTO_REFRESH=true");

  // Both calls below build the same table apart from the modifier, so any difference in their
  // results comes from it.
  auto table_with = [](std::string modifier) {
    ast::CreateTable table;
    table.table_modifier = std::move(modifier);
    table.with_properties = {{"location", "@s"}, {"file_format", "(TYPE = CSV)"}};
    return Expression::make<Kind::CreateTable>(std::move(table));
  };
  auto out = snowflake_transform_expr(table_with("EXTERNAL"));
  ASSERT_TRUE(out);
  // This refers into `out`, which is assigned again below, so use it only for the checks before
  // that.
  const auto& external = out->get<Kind::CreateTable>();
  // The options must leave the WITH list when they move to `properties`, or the table would carry
  // them twice.
  EXPECT_TRUE(external.with_properties.empty());
  // The size is asserted because the next lines index both entries. They keep the order of the
  // WITH list, location first.
  ASSERT_EQ(external.properties.size(), 2u);
  EXPECT_EQ(external.properties[0].get<Kind::Raw>().sql, "LOCATION=@s");
  EXPECT_EQ(external.properties[1].get<Kind::Raw>().sql, "FILE_FORMAT=(TYPE=CSV)");
  // The modifier is compared as written.
  out = snowflake_transform_expr(table_with("external"));
  ASSERT_TRUE(out);
  // Nothing was converted: both entries are still in the WITH list, and no property was added.
  EXPECT_EQ(out->get<Kind::CreateTable>().with_properties.size(), 2u);
  EXPECT_TRUE(out->get<Kind::CreateTable>().properties.empty());
}

}  // namespace snowflake_test
}  // namespace tessoran::rewrites

namespace tessoran::rewrites_test {
namespace snowflake_test {

// The same aliases and format models as in the direct tests, reached through whole calls. A unit
// may be a bare word or a quoted text; on output DATEADD and DATEDIFF take it bare, DATE_TRUNC
// quoted.
TEST(SnowflakeRewrites, DateCalls) {
  // TO_DATE of a lone text literal becomes a cast, but with a format it has to stay a call, since
  // a cast has no place for the model. MySQL's `%Y-%m-%d` and Snowflake's `YYYY-MM-DD` both end up
  // as `yyyy-mm-DD`.
  const Case cases[] = {
      {"SELECT DATEADD(yy, 1, d)", D::Snowflake, D::Snowflake, "SELECT DATEADD(YEAR, 1, d)"},
      {"SELECT DATEDIFF('mins', a, b)", D::Snowflake, D::Snowflake,
       "SELECT DATEDIFF(MINUTE, a, b)"},
      {"SELECT DATE_TRUNC(mm, d)", D::Snowflake, D::Snowflake, "SELECT DATE_TRUNC('MONTH', d)"},
      {"SELECT TO_DATE('2020-01-01')", D::Snowflake, D::Snowflake,
       "SELECT CAST('2020-01-01' AS DATE)"},
      {"SELECT TO_DATE(s, 'YYYY-MM-DD')", D::Snowflake, D::Snowflake,
       "SELECT TO_DATE(s, 'yyyy-mm-DD')"},
      {"SELECT DATE_FORMAT(d, '%Y-%m-%d')", D::MySql, D::Snowflake,
       "SELECT TO_CHAR(d, 'yyyy-mm-DD')"},
      {"SELECT TIMESTAMPFROMPARTS(2020, 1, 1, 0, 0, 0)", D::Generic, D::Snowflake,
       "SELECT TIMESTAMP_FROM_PARTS(2020, 1, 1, 0, 0, 0)"},
  };
  check_all(cases);
}

// External tables read from SQL text: WITH properties become Snowflake's KEY=value options.
TEST(SnowflakeRewrites, ExternalTablesFromText) {
  // The commas of the WITH list do not survive: the options follow the column list separated by
  // spaces. In the last row the key stays in lower case, because the upper-casing belongs to the
  // external form.
  const Case cases[] = {
      {"CREATE EXTERNAL TABLE ext (a INT) WITH (location = 'landing/logs/', file_format = (TYPE "
       "= CSV skip_header=1 EMPTY_FIELD_AS_NULL = true))",
       D::Generic, D::Snowflake,
       "CREATE EXTERNAL TABLE ext (a INT) LOCATION='landing/logs/' FILE_FORMAT=(TYPE=CSV "
       "skip_header=1 EMPTY_FIELD_AS_NULL=TRUE)"},
      {"CREATE EXTERNAL TABLE ext (a INT) WITH (file_format = (FORMAT_NAME = my_format))",
       D::Generic, D::Snowflake,
       "CREATE EXTERNAL TABLE ext (a INT) FILE_FORMAT=(FORMAT_NAME=my_format)"},
      // Outside FILE_FORMAT the value is not normalised.
      {"CREATE EXTERNAL TABLE ext (a INT) WITH (file_format = my_format, AUTO_REFRESH = true)",
       D::Hive, D::Snowflake,
       "CREATE EXTERNAL TABLE ext (a INT) FILE_FORMAT=my_format AUTO_REFRESH=true"},
      // A table that is not external keeps its WITH list.
      {"CREATE TABLE t (a INT) WITH (location = 'x')", D::Generic, D::Snowflake,
       "CREATE TABLE t (a INT) WITH (location='x')"},
  };
  check_all(cases);
}

}  // namespace snowflake_test
}  // namespace tessoran::rewrites_test
