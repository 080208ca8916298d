'use strict';
// Calls DuckDB lacks, written in another dialect, transpiled for DuckDB and run there: each must
// return the rows the source dialect gives (worked out by hand beside each case).
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileOrFail } = require('./transpile_tool');

// [read, sql, rows]
const CASES = [
  // Dates and times built, parsed and moved between zones.
  ['snowflake', "SELECT TRY_TO_DATE('2024-01-02'), TRY_TO_DATE('not a date')", [['2024-01-02', null]]],
  ['snowflake', "SELECT TRY_TO_DATE('02/01/2024', 'DD/MM/YYYY'), TRY_TO_DATE('x', 'DD/MM/YYYY')",
    [['2024-01-02', null]]],
  ['snowflake', "SELECT TRY_TO_TIME('12:34', 'HH24:MI'), TRY_TO_TIME('25:99', 'HH24:MI')",
    [['12:34:00', null]]],
  ['snowflake', "SELECT TO_CHAR(TRY_TO_TIMESTAMP('2024-01-02 03:04', 'YYYY-MM-DD HH24:MI'), " +
    "'YYYY-MM-DD HH24:MI:SS')", [['2024-01-02 03:04:00']]],
  // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 UTC.
  ['snowflake', "SELECT TO_CHAR(TO_TIMESTAMP(1700000000123, 3), 'YYYY-MM-DD HH24:MI:SS.FF6')",
    [['2023-11-14 22:13:20.123000']]],
  // Month 14 of 2024 is February 2025; day 0 of March is the last day of February.
  ['snowflake', 'SELECT DATE_FROM_PARTS(2024, 14, 1), DATE_FROM_PARTS(2024, 3, 0)',
    [['2025-02-01', '2024-02-29']]],
  ['generic', "SELECT UNIX_DATE(CAST('1970-01-11' AS DATE))", [[10]]],
  ['snowflake', "SELECT TO_CHAR(TIMESTAMP_FROM_PARTS(2024, 1, 2, 3, 4, 5), 'YYYY-MM-DD HH24:MI:SS')",
    [['2024-01-02 03:04:05']]],
  ['snowflake', "SELECT TO_CHAR(TIMESTAMP_NTZ_FROM_PARTS(TO_DATE('2024-01-02'), " +
    "TO_TIME('03:04:05')), 'YYYY-MM-DD HH24:MI:SS')", [['2024-01-02 03:04:05']]],
  // New York is five hours behind UTC in January.
  ['snowflake', "SELECT TO_CHAR(CONVERT_TIMEZONE('UTC', 'America/New_York', '2024-01-02 12:00:00'), " +
    "'YYYY-MM-DD HH24:MI:SS')", [['2024-01-02 07:00:00']]],
  ['snowflake', "SELECT TO_CHAR(CONVERT_TIMEZONE('America/New_York', " +
    "'2024-01-02 12:00:00+00:00'), 'YYYY-MM-DD HH24:MI:SS')", [['2024-01-02 07:00:00']]],
  ['snowflake', 'SELECT TIME_FROM_PARTS(12, 30, 15), TIME_FROM_PARTS(25, 0, 0)',
    [['12:30:15', '01:00:00']]],
  // Date arithmetic and calendars: quarters are three months, month ends stay month ends,
  // 2024-01-03 is a Wednesday.
  ['snowflake', "SELECT TO_CHAR(DATEADD(qtr, 1, TO_DATE('2024-01-31')), 'YYYY-MM-DD')",
    [['2024-04-30']]],
  ['snowflake', "SELECT ADD_MONTHS('2024-02-29'::DATE, 1), ADD_MONTHS('2024-01-15'::DATE, 1)",
    [['2024-03-31', '2024-02-15']]],
  ['snowflake', "SELECT NEXT_DAY(TO_DATE('2024-01-03'), 'friday'), " +
    "PREVIOUS_DAY(TO_DATE('2024-01-03'), 'mo')", [['2024-01-05', '2024-01-01']]],
  ['snowflake', "SELECT LAST_DAY(TO_DATE('2024-05-15'), year), LAST_DAY(TO_DATE('2024-05-15'), " +
    'quarter)', [['2024-12-31', '2024-06-30']]],
  ['snowflake', "SELECT DATEDIFF(month, '2024-01-31', '2024-02-01')", [[1]]],
  ['snowflake', "SELECT TO_CHAR(TIME_SLICE(TO_TIMESTAMP('2024-01-02 10:17:00'), 15, 'MINUTE'), " +
    "'HH24:MI')", [['10:15']]],
  // Numbers, booleans and NULLs.
  ['snowflake', 'SELECT DIV0(1, 0), DIV0(NULL, 0), DIV0(6, 3), DIV0NULL(5, NULL)',
    [[0, null, 2, 0]]],
  ['generic', 'SELECT SAFE_DIVIDE(1, 0), SAFE_DIVIDE(6, 3)', [[null, 2]]],
  ['snowflake', 'SELECT ZEROIFNULL(NULL), NULLIFZERO(0), NULLIFZERO(4)', [[0, null, 4]]],
  ['snowflake', 'SELECT BOOLAND(1, 0), BOOLOR(0, 2), BOOLNOT(0)', [[false, true, true]]],
  ['snowflake', "SELECT TO_BOOLEAN('on'), TO_BOOLEAN('off'), TRY_TO_BOOLEAN('maybe')",
    [[true, false, null]]],
  ['snowflake', "SELECT ROUND(2.5, 0, 'HALF_TO_EVEN'), ROUND(3.5, 0, 'HALF_TO_EVEN'), ROUND(2.5, 0)",
    [[2, 4, 3]]],
  ['snowflake', "SELECT ROUND(EXPR => 2.5, ROUNDING_MODE => 'HALF_TO_EVEN')", [[2]]],
  ['snowflake', 'SELECT FLOOR(123.456, 1), CEIL(123.451, 2), FLOOR(-1.25, 1)', [[123.4, 123.46, -1.3]]],
  ['snowflake', 'SELECT BITSHIFTLEFT(1, 3), BITAND(12, 10), BITOR(12, 10), BITXOR(12, 10)',
    [[8, 8, 14, 6]]],
  ['snowflake', 'SELECT GREATEST_IGNORE_NULLS(1, NULL, 3), LEAST_IGNORE_NULLS(NULL, 2, 5)', [[3, 2]]],
  ['snowflake', "SELECT TO_DOUBLE('1.5'), TRY_TO_NUMBER('abc'), SQUARE(3)", [[1.5, null, 9]]],
  ['snowflake', "SELECT DECODE(2, 1, 'a', 2, 'b', 'z'), DECODE(NULL, NULL, 'n', 'z'), " +
    "IFF(1 > 2, 'x', 'y'), NVL2(NULL, 1, 2), EQUAL_NULL(NULL, NULL)", [['b', 'n', 'y', 2, true]]],
  // Strings, regular expressions, JSON paths and objects.
  ['snowflake', "SELECT REGEXP_REPLACE('aaa', 'a', 'b', 1), REGEXP_REPLACE('aAa', 'a', 'x', 1, 0, " +
    "'i'), REGEXP_REPLACE('aaa', 'a', 'b', 1, 1), REGEXP_REPLACE('abc', 'b')", [['bbb', 'xxx', 'baa', 'ac']]],
  ['snowflake', "SELECT BASE64_ENCODE('abc'), BASE64_ENCODE('aaaaaa', 4)", [['YWJj', 'YWFh\nYWFh']]],
  ['snowflake', "SELECT GET_PATH(PARSE_JSON('{\"a\": {\"b\": 1}}'), 'a.b'), " +
    "GET_PATH(PARSE_JSON('{\"a\": [5, 6]}'), 'a[1]')", [[1, 6]]],
  ['snowflake', "SELECT v:a.b FROM (SELECT PARSE_JSON('{\"a\": {\"b\": 2}}') AS v)", [[2]]],
  ['snowflake', "SELECT OBJECT_INSERT(OBJECT_CONSTRUCT('a', 1), 'b', 2)['b']", [[2]]],
  ['snowflake', "SELECT EDITDISTANCE('kitten', 'sitting'), EDITDISTANCE('kitten', 'sitting', 2)",
    [[3, 2]]],
  // Bytes written as literals.
  ['bigquery', "SELECT TO_HEX(b'ab'), TO_HEX(b'\\\\')", [['6162', '5c']]],
  ['mysql', "SELECT HEX(X'0A1B')", [['0A1B']]],
  // Sequences, row generators and random values.
  ['snowflake', 'SELECT COUNT(*) FROM TABLE(GENERATOR(ROWCOUNT => 10))', [[10]]],
  ['snowflake', 'SELECT SEQ4() AS s FROM TABLE(GENERATOR(ROWCOUNT => 3)) ORDER BY s', [[0], [1], [2]]],
  ['snowflake', 'SELECT UNIFORM(1, 10, RANDOM()) BETWEEN 1 AND 10, UNIFORM(5, 5, 42)', [[true, 5]]],
  ['snowflake', 'SELECT LENGTH(RANDSTR(5, RANDOM())), LENGTH(RANDSTR(3, 42))', [[5, 3]]],
  ['snowflake', 'SELECT ZIPF(1, 10, RANDOM()) BETWEEN 1 AND 10, ZIPF(1, 1, 7)', [[true, 1]]],
];

test('calls DuckDB lacks give the source dialect\'s rows on DuckDB', { timeout: 120000 }, async () => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const duckdb = ENGINES.find((e) => e.name === 'duckdb');
  assert.ok(duckdb.available(), 'DuckDB missing: run scripts/setup.sh');
  const db = await duckdb.start();
  const failures = [];
  try {
    await db.exec(["SET TimeZone = 'UTC'"]);
    for (const [read, sql, rows] of CASES) {
      const written = transpileOrFail(read, 'duckdb', sql);
      const result = await db.query(written);
      const problem = result.error || compareRows(result.rows, rows, true);
      if (problem) failures.push(`${read}: ${sql}\n  ${written}\n  ${problem}`);
    }
  } finally {
    await db.stop();
  }
  assert.deepStrictEqual(failures, []);
});
