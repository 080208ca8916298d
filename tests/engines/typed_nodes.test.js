'use strict';
// Every call the parser reads into a typed node (tests/fixtures/typed_nodes.sql), written for
// each engine and run there over an empty table: the engine must accept what the transpiler
// writes, and a form the engine lacks must be the transpiler's unsupported error, never a call
// the engine does not have.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const ENGINES = require('./engines');
const { TOOL, transpileMany } = require('./transpile_tool');

const FIXTURE_FILE = path.resolve(__dirname, '../fixtures/typed_nodes.sql');

// The fixture's table t in each engine's types; an engine without arrays, maps or JSON holds
// those columns as text (JSON documents in MariaDB).
const TABLES = {
  duckdb: 'CREATE TABLE t (i INTEGER, x DOUBLE, s VARCHAR, d DATE, ts TIMESTAMP, arr INTEGER[], '
    + 'm MAP(VARCHAR, INTEGER), j JSON)',
  postgres: 'CREATE TABLE t (i INTEGER, x DOUBLE PRECISION, s TEXT, d DATE, ts TIMESTAMP, '
    + 'arr INTEGER[], m JSONB, j JSON)',
  sqlite: 'CREATE TABLE t (i INTEGER, x REAL, s TEXT, d DATE, ts TIMESTAMP, arr TEXT, m TEXT, j TEXT)',
  mariadb: 'CREATE TABLE t (i INTEGER, x DOUBLE, s TEXT, d DATE, ts DATETIME, arr JSON, m JSON, '
    + 'j JSON)',
};

// Statements an engine cannot run as written, with the reason: {engine: {statement: reason}}.
const PG16 = 'written for PostgreSQL 16 or later; the test server is older';
const PG17 = 'written for PostgreSQL 17 or later; the test server is older';
const KNOWN = {
  duckdb: {},
  postgres: {
    'SELECT ANY_VALUE(s) FROM t': PG16,
    "SELECT JSON_QUERY(j, '$.a') FROM t": PG17,
    "SELECT JSON_VALUE(j, '$.a') FROM t": PG17,
    "SELECT JSON_EXISTS(j, '$.a') FROM t": PG17,
    'SELECT JSON_ARRAY(i, s) FROM t': PG16,
    "SELECT JSON_OBJECT('a', i) FROM t": PG16,
    'SELECT JSON_ARRAYAGG(i) FROM t': PG16,
    'SELECT JSON_OBJECTAGG(s, i) FROM t': PG16,
  },
  sqlite: {},
  mariadb: {
    'SELECT ANY_VALUE(s) FROM t': 'MySQL has ANY_VALUE; MariaDB, the test server, has not',
  },
};

function fixture() {
  const byRead = new Map();
  for (const line of fs.readFileSync(FIXTURE_FILE, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('--')) continue;
    const [read, sql] = line.split('\t');
    if (!byRead.has(read)) byRead.set(read, []);
    byRead.get(read).push(sql);
  }
  return byRead;
}

test('typed calls written for each engine run there or are refused', { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  assert.deepStrictEqual(ENGINES.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const byRead = fixture();
  const failures = [];
  for (const engine of ENGINES) {
    const db = await engine.start();
    try {
      await db.exec([TABLES[engine.name]]);
      for (const [read, statements] of byRead) {
        const written = transpileMany(read, engine.dialect, statements);
        statements.forEach((sql, i) => {
          const where = `${engine.name} ${read}: ${sql}`;
          const { sql: out, error } = written[i];
          if (error !== undefined) {
            if (!error.startsWith('Unsupported: ')) failures.push(`${where}: ${error}`);
            return;
          }
          written[i].run = out;
        });
        for (let i = 0; i < statements.length; i++) {
          const out = written[i].run;
          if (out === undefined || KNOWN[engine.name][statements[i]]) continue;
          const result = await db.query(out);
          if (result.error) {
            failures.push(`${engine.name} ${read}: ${statements[i]} -> ${out}: `
              + result.error.split('\n')[0]);
          }
        }
      }
    } finally {
      await db.stop();
    }
  }
  assert.ok(failures.length === 0, `${failures.length} failures:\n${failures.join('\n')}`);
});
