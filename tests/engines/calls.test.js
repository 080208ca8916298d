'use strict';
// Calls spelt differently across dialects, transpiled and run on DuckDB, PostgreSQL and SQLite.
// Calls that read the clock (Oracle's SYSDATE without parentheses, MySQL's UTC values, T-SQL's
// GETDATE ...) must run, every value reading as a time after 2024 (or a time of day, or pi);
// date formats, T-SQL's CONVERT styles, regular expression matches, days added to the clock and
// string aggregation must return the rows written beside them.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileOrFail } = require('./transpile_tool');


const after2024 = (call) => `CASE WHEN ${call} > '2024-01-01' THEN 1 ELSE 0 END`;
const timeOfDay = (call) => `CASE WHEN ${call} >= '00:00:00' THEN 1 ELSE 0 END`;

// {read, checks}: every check is an expression that must give 1.
const CASES = [
  { read: 'oracle', checks: [after2024('SYSDATE'), after2024('SYSTIMESTAMP')] },
  {
    read: 'mysql',
    checks: [after2024('SYSDATE()'), after2024('NOW()'), after2024('UTC_TIMESTAMP()'),
      after2024('UTC_TIMESTAMP'), after2024('UTC_DATE()'), timeOfDay('UTC_TIME()'),
      after2024('CURDATE()')],
  },
  { read: 'tsql', checks: [after2024('GETDATE()'), after2024('SYSDATETIME()')] },
  { read: 'bigquery', checks: [after2024('CURRENT_DATETIME()')] },
  {
    read: 'postgres',
    checks: [after2024('LOCALTIMESTAMP'), timeOfDay('LOCALTIME'), after2024('CURRENT_TIMESTAMP(3)')],
  },
  { read: 'generic', checks: ['CASE WHEN PI > 3.14 THEN 1 ELSE 0 END'] },
];

const FIXTURE = [
  'CREATE TABLE ev (id INTEGER, d TIMESTAMP)',
  "INSERT INTO ev VALUES (1, '2024-03-05 14:07:00'), (2, '2024-11-20 08:30:00')",
];

// {read, sql, rows, engines (all three when absent)}
const ROW_CASES = [
  { read: 'sqlite', sql: "SELECT STRFTIME('%Y-%m-%d %H:%M', d) FROM ev ORDER BY id",
    rows: [['2024-03-05 14:07'], ['2024-11-20 08:30']] },
  { read: 'duckdb', sql: "SELECT STRFTIME(d, '%d.%m.%Y') FROM ev ORDER BY id",
    rows: [['05.03.2024'], ['20.11.2024']] },
  { read: 'mysql', sql: "SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i') FROM ev ORDER BY id",
    rows: [['2024-03-05 14:07'], ['2024-11-20 08:30']], engines: ['duckdb', 'postgres'] },
  // GROUP_CONCAT takes numbers; SQLite's shell predates ORDER BY inside aggregates.
  { read: 'mysql', sql: "SELECT GROUP_CONCAT(id ORDER BY id DESC SEPARATOR ';') FROM ev",
    rows: [['2;1']], engines: ['duckdb', 'postgres'] },
  { read: 'mysql', sql: 'SELECT GROUP_CONCAT(DISTINCT id * 0) FROM ev', rows: [['0']] },
  // T-SQL's date styles as format models or strftime codes.
  { read: 'tsql', sql: 'SELECT CONVERT(VARCHAR(10), d, 112), CONVERT(VARCHAR(10), d, 103), '
      + "CONVERT(DATE, '20.11.2024', 104) FROM ev ORDER BY id",
    rows: [['20240305', '05/03/2024', '2024-11-20'], ['20241120', '20/11/2024', '2024-11-20']],
    engines: ['duckdb', 'postgres'] },
  // Other dialects' regular expression matches find the pattern anywhere; flags choose the case.
  { read: 'postgres', sql: "SELECT CASE WHEN 'abc' ~ 'b' AND 'ABC' ~* 'b' AND NOT 'abc' ~ '^b' "
      + 'THEN 1 ELSE 0 END', rows: [['1']], engines: ['duckdb', 'postgres'] },
  // REGEXP_LIKE, REGEXP_CONTAINS and RLIKE written as calls search anywhere too.
  { read: 'mysql', sql: "SELECT CASE WHEN REGEXP_LIKE('abc', 'b') AND REGEXP_LIKE('ABC', 'b', 'i') "
      + "AND NOT REGEXP_LIKE('abc', '^b') THEN 1 ELSE 0 END", rows: [['1']],
    engines: ['duckdb', 'postgres'] },
  { read: 'bigquery', sql: "SELECT CASE WHEN REGEXP_CONTAINS('abc', 'b') "
      + "AND NOT REGEXP_CONTAINS('abc', '^b') THEN 1 ELSE 0 END", rows: [['1']],
    engines: ['duckdb', 'postgres'] },
  { read: 'hive', sql: "SELECT CASE WHEN RLIKE('abc', 'b') AND NOT RLIKE('abc', 'b$') THEN 1 ELSE 0 END",
    rows: [['1']], engines: ['duckdb', 'postgres'] },
  // Snowflake's REGEXP_LIKE and RLIKE match the whole text.
  { read: 'snowflake', sql: "SELECT CASE WHEN RLIKE('ABC', 'a.c', 'i') AND NOT RLIKE('ABC', 'b', 'i') "
      + "AND NOT REGEXP_LIKE('ABC', 'a.c', 'c') AND 'abc' RLIKE 'a|x' = FALSE THEN 1 ELSE 0 END",
    rows: [['1']], engines: ['duckdb', 'postgres'] },
  // Date arithmetic spelt as calls, in weeks, months and days.
  { read: 'trino', sql: "SELECT CAST(DATE_ADD('week', 1, d) AS DATE), "
      + "CAST(DATE_ADD('month', id, d) AS DATE), CAST(DATE_SUB('day', 2, d) AS DATE) FROM ev ORDER BY id",
    rows: [['2024-03-12', '2024-04-05', '2024-03-03'], ['2024-11-27', '2025-01-20', '2024-11-18']],
    engines: ['duckdb', 'postgres'] },
  { read: 'tsql', sql: 'SELECT CAST(DATEADD(week, 2, d) AS DATE), CAST(DATEADD(qq, 1, d) AS DATE) '
      + 'FROM ev ORDER BY id',
    rows: [['2024-03-19', '2024-06-05'], ['2024-12-04', '2025-02-20']], engines: ['duckdb', 'postgres'] },
  { read: 'bigquery', sql: 'SELECT CAST(DATE_ADD(d, INTERVAL 2 WEEK) AS DATE) FROM ev ORDER BY id',
    rows: [['2024-03-19'], ['2024-12-04']], engines: ['duckdb', 'postgres'] },
  { read: 'spark', sql: 'SELECT DATE_SUB(d, 2) FROM ev ORDER BY id',
    rows: [['2024-03-03'], ['2024-11-18']], engines: ['duckdb', 'postgres'] },
  // Oracle and T-SQL count a number added to the clock in days.
  { read: 'oracle', sql: 'SELECT CASE WHEN SYSDATE - 7 < SYSDATE - 6 AND SYSDATE + 0.5 > SYSDATE '
      + 'AND TRUNC(SYSDATE) - 1 < TRUNC(SYSDATE) AND TRUNC(SYSDATE) <= SYSDATE THEN 1 ELSE 0 END',
    rows: [['1']], engines: ['duckdb', 'postgres'] },
  { read: 'tsql', sql: "SELECT CASE WHEN CAST(GETDATE() - 1 AS DATE) < CAST(GETDATE() AS DATE) "
      + 'THEN 1 ELSE 0 END', rows: [['1']], engines: ['duckdb', 'postgres'] },
  // Block comments nest in PostgreSQL and DuckDB, not in MySQL or SQLite.
  { read: 'mysql', sql: 'SELECT id /* a /* b */ FROM ev WHERE id = 1', rows: [['1']] },
  { read: 'postgres', sql: 'SELECT id /* a /* b */ */ FROM ev WHERE id = 1', rows: [['1']] },
  // Oracle's TRUNC of a date to a format model: the period's first day (or hour).
  { read: 'oracle', sql: "SELECT TRUNC(d, 'MM'), TRUNC(d, 'YYYY'), TRUNC(d, 'Q'), TRUNC(d, 'IW'), "
      + "TRUNC(d, 'HH24') FROM ev ORDER BY id",
    rows: [['2024-03-01', '2024-01-01', '2024-01-01', '2024-03-04', '2024-03-05 14:00:00'],
      ['2024-11-01', '2024-01-01', '2024-10-01', '2024-11-18', '2024-11-20 08:00:00']],
    engines: ['duckdb', 'postgres'] },
  { read: 'oracle', sql: "SELECT CASE WHEN TRUNC(SYSDATE, 'MM') <= SYSDATE THEN 1 ELSE 0 END "
      + 'FROM ev WHERE id = 1', rows: [['1']], engines: ['duckdb', 'postgres'] },
  // Truncation with the unit first or (BigQuery) last; a week starts on Monday.
  { read: 'bigquery', sql: 'SELECT CAST(DATE_TRUNC(d, MONTH) AS DATE), CAST(DATE_TRUNC(d, YEAR) AS DATE), '
      + 'CAST(DATE_TRUNC(d, DAY) AS DATE) FROM ev ORDER BY id',
    rows: [['2024-03-01', '2024-01-01', '2024-03-05'], ['2024-11-01', '2024-01-01', '2024-11-20']] },
  { read: 'bigquery', sql: 'SELECT CAST(DATE_TRUNC(d, ISOWEEK) AS DATE), CAST(DATE_TRUNC(d, WEEK(MONDAY)) '
      + 'AS DATE), CAST(TIMESTAMP_TRUNC(d, HOUR) AS VARCHAR) FROM ev ORDER BY id',
    rows: [['2024-03-04', '2024-03-04', '2024-03-05 14:00:00'],
      ['2024-11-18', '2024-11-18', '2024-11-20 08:00:00']], engines: ['duckdb', 'postgres'] },
  { read: 'snowflake', sql: 'SELECT CAST(DATE_TRUNC(week, d) AS DATE), CAST(DATE_TRUNC(quarter, d) AS DATE) '
      + 'FROM ev ORDER BY id', rows: [['2024-03-04', '2024-01-01'], ['2024-11-18', '2024-10-01']],
    engines: ['duckdb', 'postgres'] },
  { read: 'tsql', sql: 'SELECT CAST(DATETRUNC(month, d) AS DATE), CAST(DATETRUNC(iso_week, d) AS DATE) '
      + 'FROM ev ORDER BY id', rows: [['2024-03-01', '2024-03-04'], ['2024-11-01', '2024-11-18']],
    engines: ['duckdb', 'postgres'] },
  // Oracle's TRUNC of a date to a format, where TRUNC takes only numbers.
  { read: 'oracle', sql: "SELECT TRUNC(d, 'MM'), TRUNC(d, 'YYYY') FROM ev ORDER BY id",
    rows: [['2024-03-01', '2024-01-01'], ['2024-11-01', '2024-01-01']] },
  // REAL stays a four-byte float; MySQL's CONVERT(value, type) is a cast.
  { read: 'postgres', sql: 'SELECT CASE WHEN CAST(CAST(0.1 AS REAL) AS DOUBLE PRECISION) <> 0.1 '
      + "AND CAST(float4 '0.1' AS DOUBLE PRECISION) <> 0.1 THEN 1 ELSE 0 END",
    rows: [['1']], engines: ['duckdb', 'postgres'] },
  { read: 'mysql', sql: 'SELECT CONVERT(id, DECIMAL(10, 2)) * 2 FROM ev ORDER BY id',
    rows: [['2'], ['4']], engines: ['duckdb', 'postgres'] },
  // MySQL's CHAR cast keeps the whole text and SIGNED is 64 bits wide.
  { read: 'mysql', sql: "SELECT CAST(id * 1000 AS CHAR), CONVERT('abc', CHAR), "
      + 'CAST(5000000000 + id AS SIGNED), CAST(id AS UNSIGNED) FROM ev ORDER BY id',
    rows: [['1000', 'abc', '5000000001', '1'], ['2000', 'abc', '5000000002', '2']],
    engines: ['duckdb', 'postgres'] },
  // Searches from a start (the first match after it); a count of 1 is the first match.
  { read: 'oracle', sql: "SELECT INSTR('banana', 'an', 3), INSTR('banana', 'an', 1, 1), "
      + "INSTR('banana', 'x', 2), INSTR('banana', 'an', 5)", rows: [['4', '2', '0', '0']] },
  { read: 'tsql', sql: "SELECT CHARINDEX('an', 'banana', 3), CHARINDEX('an', 'banana')",
    rows: [['4', '2']] },
  // Samples of a share of the rows: all of them, or none.
  { read: 'tsql', sql: 'SELECT COUNT(*) FROM ev TABLESAMPLE (100 PERCENT)', rows: [['2']],
    engines: ['duckdb', 'postgres'] },
  { read: 'duckdb', sql: 'SELECT id FROM ev USING SAMPLE 100%', rows: [['1'], ['2']],
    engines: ['duckdb', 'postgres'] },
  { read: 'clickhouse', sql: 'SELECT COUNT(*) FROM ev SAMPLE 1/1', rows: [['2']],
    engines: ['duckdb', 'postgres'] },
  { read: 'trino', sql: 'SELECT COUNT(*) FROM ev TABLESAMPLE BERNOULLI (0)', rows: [['0']],
    engines: ['duckdb', 'postgres'] },
  // Oracle's one-row table, where the target has none.
  { read: 'oracle', sql: 'SELECT 1 + 1 FROM dual', rows: [['2']] },
  // Maps built by splitting text and from a key and a value array.
  { read: 'spark', sql: "SELECT STR_TO_MAP('a:1,b:2', ',', ':')['b'], STR_TO_MAP('x:7')['x']",
    rows: [['2', '7']], engines: ['duckdb'] },
  { read: 'trino', sql: "SELECT MAP(ARRAY['a', 'b'], ARRAY[1, 2])['b']", rows: [['2']],
    engines: ['duckdb'] },
];

function threeEngines() {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['duckdb', 'postgres', 'sqlite'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  return engines;
}

test('clock calls run on DuckDB, PostgreSQL and SQLite', { timeout: 120000 }, async () => {
  const engines = threeEngines();
  const failures = [];
  for (const engine of engines) {
    const db = await engine.start();
    try {
      for (const { read, checks } of CASES) {
        const sql = transpileOrFail(read, engine.dialect, `SELECT ${checks.join(', ')}`);
        const result = await db.query(sql);
        if (result.error) failures.push(`${engine.name} ${read}: ${sql}: ${result.error.split('\n')[0]}`);
        else if (!result.rows[0].every((v) => Number(v) === 1)) {
          failures.push(`${engine.name} ${read}: ${sql}: ${JSON.stringify(result.rows)}`);
        }
      }
    } finally {
      await db.stop();
    }
  }
  assert.deepStrictEqual(failures, []);
});

// Each case transpiled for each engine (or the engines it names) over FIXTURE, and run there: the
// failures, one line each.
async function rowCaseFailures(engines, cases) {
  const failures = [];
  for (const engine of engines) {
    const db = await engine.start();
    try {
      await db.exec(FIXTURE);
      for (const c of cases) {
        if (c.engines && !c.engines.includes(engine.name)) continue;
        const sql = transpileOrFail(c.read, engine.dialect, c.sql);
        const result = await db.query(sql);
        const problem = result.error || compareRows(result.rows, c.rows, true);
        if (problem) failures.push(`${engine.name} ${c.read}: ${sql}: ${problem}`);
      }
    } finally {
      await db.stop();
    }
  }
  return failures;
}

test('date formats and string aggregation give the same rows', { timeout: 120000 }, async () => {
  assert.deepStrictEqual(await rowCaseFailures(threeEngines(), ROW_CASES), []);
});

// `||` and `&&`: concatenation and array overlap in PostgreSQL, the logical OR and AND in MySQL
// (MariaDB's default mode). Each side's meaning must survive the trip to the other engines, as
// must a date format model's.
const LOGICAL_CASES = [
  { read: 'postgres', sql: "SELECT 'n' || id || 'x' FROM ev ORDER BY id", rows: [['n1x'], ['n2x']] },
  { read: 'mysql', sql: 'SELECT id FROM ev WHERE id = 1 || id = 2 && id > 5 ORDER BY id',
    rows: [['1']] },
  // TO_CHAR's format model in MySQL's DATE_FORMAT codes.
  { read: 'oracle', sql: "SELECT TO_CHAR(d, 'DD.MM.YYYY HH24:MI') FROM ev ORDER BY id",
    rows: [['05.03.2024 14:07'], ['20.11.2024 08:30']] },
];

test('||, && and format models keep their meaning on MariaDB, PostgreSQL and DuckDB',
  { timeout: 120000 },
  async () => {
    assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
    const engines = ENGINES.filter((e) => ['mariadb', 'postgres', 'duckdb'].includes(e.name));
    assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
      'engines missing: run scripts/setup.sh');
    assert.deepStrictEqual(await rowCaseFailures(engines, LOGICAL_CASES), []);
  });
