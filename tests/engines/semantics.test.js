'use strict';
// Queries whose text means different things in different dialects (the quotient of `/`, where
// NULL sorts when an ORDER BY item does not say, date calls with bare unit words), transpiled
// from their dialect to each engine and run over a small fixture: each must return the rows
// checked by hand beside it, as the source dialect computes them. A case an engine cannot run as
// written carries the reason in `known`; it must then fail with an error, never with other rows.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileMany } = require('./transpile_tool');

// x holds a NULL; the dates cross month and year ends and a leap day.
const FIXTURE = [
  'CREATE TABLE n (id INTEGER, a INTEGER, b INTEGER, x INTEGER, d DATE, s DATE)',
  "INSERT INTO n VALUES (1, 7, 2, 10, '2024-01-31', '2024-02-01'), " +
    "(2, -7, 2, NULL, '2023-12-31', '2024-03-15'), (3, 9, 4, 5, '2024-02-29', '2024-02-29')",
];

// {read, sql, rows, known: {engine: reason}}; every query orders its rows.
const CASES = [
  // Division: exact where the source divides exactly, truncated where it truncates integers.
  { read: 'bigquery', sql: 'SELECT id, a / b FROM n ORDER BY id', rows: [[1, 3.5], [2, -3.5], [3, 2.25]] },
  { read: 'mysql', sql: 'SELECT SUM(x) / COUNT(x) FROM n', rows: [[7.5]] },
  { read: 'snowflake', sql: 'SELECT COUNT(*) / 2 FROM n', rows: [[1.5]] },
  { read: 'postgres', sql: 'SELECT 7 / 2, COUNT(*) / 2, -7 / 2 FROM n', rows: [[3, 1, -3]] },
  { read: 'postgres', sql: 'SELECT SUM(CAST(x AS INT)) / COUNT(x) FROM n', rows: [[7]] },
  { read: 'tsql', sql: 'SELECT COUNT(*) / 2 FROM n', rows: [[1]] },
  { read: 'sqlite', sql: 'SELECT 7 / 2, 7.0 / 2', rows: [[3, 3.5]] },
  // Spark counts subscripts from 0, DuckDB and PostgreSQL from 1.
  {
    read: 'spark',
    sql: 'WITH a AS (SELECT ARRAY(10, 20, 30) AS v) SELECT v[1], v[id - 1] FROM a, n WHERE id = 3',
    rows: [[20, 30]],
    known: { sqlite: 'SQLite has no arrays', mariadb: 'MariaDB has no arrays' },
  },
  // A decimal divides exactly, though SQLite holds a whole one as an integer.
  { read: 'postgres', sql: 'SELECT id, a / CAST(b AS DECIMAL) FROM n ORDER BY id', rows: [[1, 3.5], [2, -3.5], [3, 2.25]] },
  // A backslash escapes in a Spark LIKE pattern; DuckDB's and SQLite's LIKE have none unless told.
  { read: 'spark', sql: "SELECT COUNT(*) FROM n WHERE 'a%' LIKE 'a\\%' AND NOT 'ab' LIKE 'a\\%'", rows: [[3]] },
  // NULL order: small in MySQL and T-SQL, large in PostgreSQL, last both ways in DuckDB.
  { read: 'postgres', sql: 'SELECT id FROM n ORDER BY x', rows: [[3], [1], [2]] },
  { read: 'postgres', sql: 'SELECT id FROM n ORDER BY x DESC', rows: [[2], [1], [3]] },
  { read: 'mysql', sql: 'SELECT id FROM n ORDER BY x', rows: [[2], [3], [1]] },
  { read: 'mysql', sql: 'SELECT id FROM n ORDER BY x DESC', rows: [[1], [3], [2]] },
  { read: 'duckdb', sql: 'SELECT id FROM n ORDER BY x DESC', rows: [[1], [3], [2]] },
  {
    read: 'postgres',
    sql: 'SELECT x FROM n WHERE id < 3 UNION SELECT x FROM n WHERE id = 3 ORDER BY x',
    rows: [[5], [10], [null]],
  },
  {
    read: 'tsql',
    sql: 'SELECT id, ROW_NUMBER() OVER (ORDER BY x) AS r FROM n ORDER BY id',
    rows: [[1, 3], [2, 1], [3, 2]],
  },
  {
    read: 'postgres',
    sql: 'SELECT id, ROW_NUMBER() OVER (ORDER BY x) AS r FROM n ORDER BY id',
    rows: [[1, 2], [2, 3], [3, 1]],
  },
  // Date units are words, never columns; differences count the boundaries crossed.
  {
    read: 'tsql',
    sql: 'SELECT id, DATEDIFF(day, d, s), DATEPART(year, d) FROM n ORDER BY id',
    rows: [[1, 1, 2024], [2, 75, 2023], [3, 0, 2024]],
  },
  {
    read: 'bigquery',
    sql: 'SELECT id, DATE_DIFF(s, d, DAY) FROM n ORDER BY id',
    rows: [[1, 1], [2, 75], [3, 0]],
  },
  {
    read: 'tsql',
    sql: 'SELECT id, DATEDIFF(yy, d, s), DATEDIFF(month, d, s) FROM n ORDER BY id',
    rows: [[1, 0, 1], [2, 1, 3], [3, 0, 0]],
  },
  {
    read: 'bigquery',
    sql: 'SELECT id, DATE_DIFF(s, d, MONTH) FROM n ORDER BY id',
    rows: [[1, 1], [2, 3], [3, 0]],
  },
  {
    read: 'bigquery',
    sql: 'SELECT CAST(LAST_DAY(d, MONTH) AS STRING) FROM n WHERE id = 3',
    rows: [['2024-02-29']],
    known: { sqlite: 'SQLite has no LAST_DAY' },
  },
  {
    read: 'snowflake',
    sql: 'SELECT DATE_PART(quarter, s), DATE_PART(month, s) FROM n WHERE id = 2',
    rows: [[1, 3]],
    known: { sqlite: 'SQLite has no quarter field' },
  },
];

test('queries that mean different things per dialect keep their meaning on four engines', { timeout: 300000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  assert.deepStrictEqual(ENGINES.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  const counts = {};
  for (const engine of ENGINES) {
    counts[engine.name] = 0;
    const db = await engine.start();
    try {
      await db.exec(FIXTURE);
      for (const c of CASES) {
        const [written] = transpileMany(c.read, engine.dialect, [c.sql]);
        const result = written.error ? { error: `transpile: ${written.error}` } : await db.query(written.sql);
        const wrong = result.error ? undefined : compareRows(result.rows, c.rows, true);
        const reason = c.known?.[engine.name];
        const label = `${engine.name} ${c.read}: ${c.sql} -> ${written.sql ?? ''}`;
        if (!result.error && !wrong) counts[engine.name]++;
        // Other rows are a wrong answer, listed or not; an error is allowed only where listed.
        if (wrong) failures.push(`${label}: wrong answer: ${wrong}`);
        else if (result.error && !reason) failures.push(`${label}: ${result.error.split('\n')[0]}`);
        else if (!result.error && reason) t.diagnostic(`now passes (listed: ${reason}): ${label}`);
      }
    } finally {
      await db.stop();
    }
  }
  t.diagnostic(`passing of ${CASES.length}: ${JSON.stringify(counts)}`);
  assert.deepStrictEqual(failures, []);
});
