'use strict';
// Idiomatic queries of the dialects with their own idioms (T-SQL, Spark, ClickHouse, Oracle,
// MySQL), transpiled to PostgreSQL and DuckDB and run there over a small fixture: each must
// return the rows written beside it. Cases an engine cannot run as transpiled carry the reason in
// `known`; a listed case that passes is reported, so the list shrinks as the rewrites grow.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileOne } = require('./transpile_tool');


const FIXTURE = [
  'CREATE TABLE items (id INTEGER, name VARCHAR(20), code VARCHAR(5), price DECIMAL(10, 2), ' +
    'note VARCHAR(20))',
  "INSERT INTO items VALUES (1, 'apple', 'A1', 5.00, NULL), (2, 'banana', 'B2', 12.50, 'ripe'), " +
    "(3, 'cherry', 'C3', 20.00, NULL)",
  'CREATE TABLE sales (id INTEGER, item_id INTEGER, sold_on DATE, qty INTEGER)',
  "INSERT INTO sales VALUES (1, 1, '2024-01-15', 3), (2, 1, '2024-02-01', 1), (3, 3, '2024-02-10', 2)",
];

const NONE_RIPE_NONE = [['none'], ['ripe'], ['none']];

// {read, sql, rows, known: {engine: reason}}
const CASES = [
  { read: 'tsql', sql: 'SELECT TOP 2 id FROM items ORDER BY id', rows: [[1], [2]] },
  {
    read: 'tsql',
    sql: 'SELECT i.id, x.n FROM items AS i CROSS APPLY (SELECT COUNT(*) AS n FROM sales AS s ' +
      'WHERE s.item_id = i.id) AS x ORDER BY i.id',
    rows: [[1, 2], [2, 0], [3, 1]],
  },
  {
    read: 'tsql',
    sql: 'SELECT i.id, x.qty FROM items AS i OUTER APPLY (SELECT TOP 1 s.qty FROM sales AS s ' +
      'WHERE s.item_id = i.id ORDER BY s.id) AS x ORDER BY i.id',
    rows: [[1, 3], [2, null], [3, 2]],
  },
  { read: 'tsql', sql: "SELECT ISNULL(note, 'none') FROM items ORDER BY id", rows: NONE_RIPE_NONE },
  {
    read: 'tsql',
    sql: 'SELECT CAST(DATEADD(day, 1, sold_on) AS DATE) FROM sales WHERE id = 1',
    rows: [['2024-01-16']],
  },
  {
    read: 'tsql',
    sql: "SELECT name + '-' + code FROM items ORDER BY id",
    rows: [['apple-A1'], ['banana-B2'], ['cherry-C3']],
  },
  {
    read: 'tsql',
    sql: "SELECT LEN(name), CHARINDEX('a', name), DATEDIFF(day, '2024-01-01', sold_on) " +
      'FROM items, sales WHERE items.id = 1 AND sales.id = 1',
    rows: [[5, 1, 14]],
  },
  { read: 'tsql', sql: "SELECT CHARINDEX('a', name, 3) FROM items WHERE id = 2", rows: [[4]] },
  {
    read: 'spark',
    sql: 'SELECT id, x FROM items LATERAL VIEW EXPLODE(ARRAY(1, 2)) t AS x WHERE id = 1 ORDER BY x',
    rows: [[1, 1], [1, 2]],
  },
  {
    read: 'hive',
    sql: 'SELECT i.id, x FROM items i LATERAL VIEW OUTER EXPLODE(ARRAY(i.id)) t AS x ' +
      'WHERE i.id < 3 ORDER BY i.id',
    rows: [[1, 1], [2, 2]],
  },
  {
    read: 'spark',
    sql: "SELECT NVL(note, 'none') FROM items ORDER BY id",
    rows: NONE_RIPE_NONE,
  },
  {
    read: 'spark',
    sql: "SELECT date_format(sold_on, 'yyyy-MM') FROM sales ORDER BY id",
    rows: [['2024-01'], ['2024-02'], ['2024-02']],
  },
  {
    read: 'clickhouse',
    sql: 'SELECT arrayJoin([1, 2, 3]) AS x ORDER BY x',
    rows: [[1], [2], [3]],
  },
  { read: 'clickhouse', sql: "SELECT toDate('2024-01-05')", rows: [['2024-01-05']] },
  { read: 'clickhouse', sql: 'SELECT countIf(price > 10) FROM items', rows: [[2]] },
  {
    read: 'oracle',
    sql: "SELECT NVL(note, 'none') FROM items ORDER BY id",
    rows: NONE_RIPE_NONE,
  },
  {
    read: 'oracle',
    sql: "SELECT DECODE(id, 1, 'one', 2, 'two', 'many') FROM items ORDER BY id",
    rows: [['one'], ['two'], ['many']],
  },
  { read: 'oracle', sql: "SELECT DECODE(note, NULL, 'none', note) FROM items ORDER BY id", rows: NONE_RIPE_NONE },
  // Oracle numbers the rows before it sorts them: any two rows, sorted, are a right answer.
  { read: 'oracle', sql: 'SELECT id FROM items WHERE ROWNUM <= 2 ORDER BY id', rows: [[1], [2]] },
  { read: 'oracle', sql: 'SELECT id FROM items WHERE price > 10 AND ROWNUM < 2', rows: [[2]] },
  { read: 'oracle', sql: 'SELECT LEVEL AS n FROM dual CONNECT BY LEVEL <= 3', rows: [[1], [2], [3]] },
  { read: 'oracle', sql: "SELECT SUBSTR(name, 1, 2) || 'x' FROM items WHERE id = 1", rows: [['apx']] },
  {
    read: 'oracle',
    sql: "SELECT TO_CHAR(sold_on, 'YYYY-MM') FROM sales WHERE id = 1",
    rows: [['2024-01']],
  },
  { read: 'mysql', sql: "SELECT IFNULL(`note`, 'none') FROM `items` ORDER BY `id`", rows: NONE_RIPE_NONE },
  { read: 'mysql', sql: 'SELECT id FROM items ORDER BY id LIMIT 1, 2', rows: [[2], [3]] },
  {
    read: 'mysql',
    sql: "SELECT DATE_FORMAT(sold_on, '%Y-%m') FROM sales ORDER BY id",
    rows: [['2024-01'], ['2024-02'], ['2024-02']],
  },
  {
    read: 'mysql',
    sql: "SELECT GROUP_CONCAT(name ORDER BY id DESC SEPARATOR ';') FROM items",
    rows: [['cherry;banana;apple']],
  },
];

test('idiomatic queries of five dialects on PostgreSQL and DuckDB', { timeout: 300000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['duckdb', 'postgres'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  const counts = {};
  for (const engine of engines) {
    counts[engine.name] = 0;
    const db = await engine.start();
    try {
      await db.exec(FIXTURE);
      for (const c of CASES) {
        const written = transpileOne(c.read, engine.dialect, c.sql);
        const result = written.error ? { error: `transpile: ${written.error}` } : await db.query(written.sql);
        const problem = result.error ?? compareRows(result.rows, c.rows, true);
        const reason = c.known?.[engine.name];
        const label = `${engine.name} ${c.read}: ${c.sql}`;
        if (!problem) counts[engine.name]++;
        if (problem && !reason) failures.push(`${label} -> ${written.sql ?? ''}: ${problem.split('\n')[0]}`);
        if (!problem && reason) t.diagnostic(`now passes (listed: ${reason}): ${label}`);
      }
    } finally {
      await db.stop();
    }
  }
  t.diagnostic(`idioms passing of ${CASES.length}: ${JSON.stringify(counts)}`);
  assert.deepStrictEqual(failures, []);
});
