'use strict';
// SQL functions defined in one dialect, written for DuckDB and PostgreSQL, created there and
// called: each call must return the rows written beside it.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileOrFail } = require('./transpile_tool');


// {read, sql: [definition, call], rows}
const CASES = [
  {
    read: 'postgres',
    sql: ["CREATE FUNCTION add_one(x INTEGER) RETURNS INTEGER AS 'SELECT x + 1' LANGUAGE sql",
      'SELECT add_one(41)'],
    rows: [[42]],
  },
  {
    read: 'postgres',
    sql: ['CREATE FUNCTION twice(x INTEGER) RETURNS INTEGER AS $$ SELECT x * 2 $$ LANGUAGE sql',
      'SELECT twice(21)'],
    rows: [[42]],
  },
  {
    read: 'postgres',
    sql: ['CREATE FUNCTION pairs(n INTEGER) RETURNS TABLE (a INTEGER, b TEXT) AS $$ SELECT n, ' +
      "'x' UNION ALL SELECT n + 1, 'y' $$ LANGUAGE sql", 'SELECT a, b FROM pairs(1) ORDER BY a'],
    rows: [[1, 'x'], [2, 'y']],
  },
  {
    read: 'postgres',
    sql: ['CREATE FUNCTION plus(x INTEGER, y INTEGER) RETURNS INTEGER RETURN x + y',
      'SELECT plus(40, 2)'],
    rows: [[42]],
  },
  {
    read: 'bigquery',
    sql: ['CREATE FUNCTION add_two(x INT64) RETURNS INT64 AS (x + 2)', 'SELECT add_two(40)'],
    rows: [[42]],
  },
];

test('SQL functions created and called on DuckDB and PostgreSQL', { timeout: 120000 }, async () => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['duckdb', 'postgres'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  for (const engine of engines) {
    const db = await engine.start();
    try {
      for (const c of CASES) {
        const [definition, call] = c.sql.map((s) => transpileOrFail(c.read, engine.dialect, s));
        const created = await db.query(definition);
        const result = created.error ? created : await db.query(call);
        const problem = result.error || compareRows(result.rows, c.rows, true);
        if (problem) failures.push(`${engine.name} ${c.read}: ${definition}: ${problem}`);
      }
    } finally {
      await db.stop();
    }
  }
  assert.deepStrictEqual(failures, []);
});
