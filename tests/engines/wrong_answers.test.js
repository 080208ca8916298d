'use strict';
// Forms that two dialects spell alike but read otherwise (LIMIT n BY, T-SQL's bracket classes in
// LIKE, SQLite's LIKE and group_concat, CONCAT and GREATEST over NULL, casts to whole numbers and
// decimals, TO_DATE's format, substrings from the end, replacement group references, TRY_CAST,
// DATEDIFF by unit), transpiled to the four engines and run over a small fixture: each answer is
// the rows written beside it, checked by hand as the source dialect reads the query, or the
// library's unsupported error where the engine is listed in `refused`. An engine listed in `known`
// fails on the engine for a reason outside these forms (a call it lacks); it must still never
// return other rows.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileOne } = require('./transpile_tool');

const FIXTURE = [
  'CREATE TABLE w (id INTEGER, grp VARCHAR(5), name VARCHAR(20), tag VARCHAR(10), a INTEGER, ' +
    'b INTEGER, x DECIMAL(10, 2), d1 DATE, d2 DATE)',
  "INSERT INTO w VALUES (1, 'x', 'apple', 'A1', 3, NULL, 2.70, '2023-12-31', '2024-02-01'), " +
    "(2, 'x', 'banana', NULL, 5, 2, -2.70, '2024-01-15', '2024-01-16'), " +
    "(3, 'y', 'cherry', 'C3', NULL, 7, 1.25, '2024-03-01', '2024-03-01'), " +
    "(4, 'y', 'date', 'D4', 4, 4, 0.45, '2024-01-01', '2025-01-01')",
];

const NO_GREATEST = 'SQLite has GREATEST only as MAX of several arguments';

// {read, sql, rows, refused: [engine], known: {engine: reason}}; every query orders its rows.
const CASES = [
  {
    read: 'clickhouse',
    sql: 'SELECT grp, id FROM w ORDER BY grp, id DESC LIMIT 1 BY grp',
    rows: [['x', 2], ['y', 4]],
  },
  {
    read: 'clickhouse',
    sql: 'SELECT grp, id AS n FROM w ORDER BY n LIMIT 1 BY grp',
    rows: [['x', 1], ['y', 3]],
  },
  {
    read: 'tsql',
    sql: "SELECT id FROM w WHERE name LIKE '[a-c]%' ORDER BY id",
    rows: [[1], [2], [3]],
    refused: ['sqlite'],
  },
  {
    read: 'tsql',
    sql: "SELECT id FROM w WHERE tag LIKE '_[0-9]' AND name NOT LIKE '[^a-c]%' ORDER BY id",
    rows: [[1], [3]],
    refused: ['sqlite'],
  },
  {
    read: 'sqlite',
    sql: "SELECT grp, group_concat(grp, ' + ') FROM w GROUP BY grp ORDER BY grp",
    rows: [['x', 'x + x'], ['y', 'y + y']],
  },
  {
    read: 'sqlite',
    sql: "SELECT id FROM w WHERE name LIKE 'A%' OR tag LIKE 'd_' ORDER BY id",
    rows: [[1], [4]],
  },
  {
    read: 'tsql',
    sql: "SELECT CONCAT(name, '-', tag) FROM w ORDER BY id",
    rows: [['apple-A1'], ['banana-'], ['cherry-C3'], ['date-D4']],
  },
  {
    read: 'mysql',
    sql: "SELECT CONCAT(name, '-', tag) FROM w ORDER BY id",
    rows: [['apple-A1'], [null], ['cherry-C3'], ['date-D4']],
  },
  {
    read: 'mysql',
    sql: 'SELECT GREATEST(a, b), LEAST(a, b) FROM w ORDER BY id',
    rows: [[null, null], [5, 2], [null, null], [4, 4]],
    known: { sqlite: NO_GREATEST },
  },
  {
    read: 'postgres',
    sql: 'SELECT GREATEST(a, b), LEAST(a, b) FROM w ORDER BY id',
    rows: [[3, 3], [5, 2], [7, 7], [4, 4]],
    known: { sqlite: NO_GREATEST },
  },
  {
    read: 'spark',
    sql: 'SELECT CAST(x AS INT) FROM w ORDER BY id',
    rows: [[2], [-2], [1], [0]],
  },
  {
    read: 'postgres',
    sql: 'SELECT CAST(x AS INT) FROM w ORDER BY id',
    rows: [[3], [-3], [1], [0]],
  },
  {
    read: 'postgres',
    sql: 'SELECT CAST(x * 3 AS DECIMAL(10, 1)) FROM w ORDER BY id',
    rows: [[8.1], [-8.1], [3.8], [1.4]],
  },
  {
    read: 'oracle',
    sql: "SELECT id FROM w WHERE d1 = TO_DATE('15/01/2024', 'DD/MM/YYYY') ORDER BY id",
    rows: [[2]],
    known: { sqlite: 'SQLite has no TO_DATE' },
  },
  {
    read: 'presto',
    sql: 'SELECT SUBSTRING(name, -3), SUBSTRING(name, -3, 2), SUBSTRING(tag, -3) FROM w ORDER BY id',
    rows: [['ple', 'pl', ''], ['ana', 'an', null], ['rry', 'rr', ''], ['ate', 'at', '']],
  },
  {
    read: 'spark',
    sql: 'SELECT SUBSTRING(tag, -3), SUBSTRING(name, -2) FROM w ORDER BY id',
    rows: [['A1', 'le'], [null, 'na'], ['C3', 'ry'], ['D4', 'te']],
  },
  {
    read: 'trino',
    sql: "SELECT REGEXP_REPLACE(name, '(a)(n)', '$2$1') FROM w WHERE id = 2",
    rows: [['bnanaa']],
    refused: ['mariadb', 'sqlite'],
  },
  {
    read: 'duckdb',
    sql: 'SELECT TRY_CAST(tag AS INTEGER) FROM w ORDER BY id',
    rows: [[null], [null], [null], [null]],
    refused: ['mariadb', 'sqlite', 'postgres'],
  },
  {
    read: 'duckdb',
    sql: 'SELECT TRY_CAST(name AS VARCHAR) FROM w WHERE id = 1',
    rows: [['apple']],
  },
  {
    read: 'duckdb',
    sql: 'SELECT TRY_CAST(tag AS DATE) FROM w WHERE id = 1',
    rows: [[null]],
    refused: ['postgres', 'sqlite'],
  },
  {
    read: 'snowflake',
    sql: "SELECT DATEDIFF('day', d1, d2) FROM w ORDER BY id",
    rows: [[32], [1], [0], [366]],
  },
  // Rewrites reach the arguments of aggregates as they reach the select list.
  {
    read: 'postgres',
    sql: "SELECT COUNT(DISTINCT name || '-' || tag), MAX(name || grp) FROM w",
    rows: [[3, 'datey']],
  },
  {
    read: 'oracle',
    sql: 'SELECT SUM(NVL2(a, 1, 0)), SUM(NVL2(b, 10, 1)) FROM w',
    rows: [[3, 31]],
  },
  {
    read: 'postgres',
    sql: "SELECT SUM(CASE WHEN name ILIKE 'A%' OR tag ILIKE 'c_' THEN 1 ELSE 0 END) FROM w",
    rows: [[2]],
  },
];

const refusedOn = (c, engine) => (c.refused ?? []).includes(engine.name);

test('forms read otherwise elsewhere give the same rows or a refusal', { timeout: 300000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  assert.deepStrictEqual(ENGINES.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  const tally = {};
  for (const engine of ENGINES) {
    const count = (tally[engine.name] = { equal: 0, refused: 0, failed: 0, wrong: 0 });
    const db = await engine.start();
    try {
      await db.exec(FIXTURE);
      for (const c of CASES) {
        const label = `${engine.name} ${c.read}: ${c.sql}`;
        const written = transpileOne(c.read, engine.dialect, c.sql);
        if (written.error) {
          const refusal = written.error.startsWith('Unsupported: ');
          if (refusal) count.refused++;
          else count.failed++;
          if (!refusal || !refusedOn(c, engine)) failures.push(`${label}: ${written.error}`);
          continue;
        }
        if (refusedOn(c, engine)) failures.push(`${label}: written, not refused: ${written.sql}`);
        const result = await db.query(written.sql);
        if (result.error) {
          count.failed++;
          if (!c.known?.[engine.name]) failures.push(`${label} -> ${written.sql}: ${result.error}`);
          continue;
        }
        const difference = compareRows(result.rows, c.rows, true);
        if (difference) {
          count.wrong++;
          failures.push(`${label} -> ${written.sql}: wrong answer: ${difference}`);
        } else {
          count.equal++;
          if (c.known?.[engine.name]) t.diagnostic(`now passes (listed: ${c.known[engine.name]}): ${label}`);
        }
      }
    } finally {
      await db.stop();
    }
  }
  t.diagnostic(`outcomes of ${CASES.length} queries per engine: ${JSON.stringify(tally)}`);
  assert.deepStrictEqual(failures, []);
});
