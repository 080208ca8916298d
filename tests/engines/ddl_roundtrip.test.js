'use strict';
// Table definitions carried between the engines' dialects: each schema's CREATE TABLE statements
// are written for PostgreSQL, SQLite, MySQL and DuckDB, each of those texts is written again for
// every engine's dialect, and the engine must create the tables. The TPC schemas must pass for
// every pair; the DDL fixtures' tables use features some engines lack, listed with the reason.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const ENGINES = require('./engines');
const { TOOL, transpileMany } = require('./transpile_tool');
const { schemaStatements } = require('./schema_order');

const FIXTURES = path.resolve(__dirname, '../fixtures');
const DIALECTS = ['postgres', 'sqlite', 'mysql', 'duckdb'];

// Drops the tables `statements` create, the last first; tables that were not made are skipped.
async function dropTables(db, statements) {
  for (const sql of [...statements].reverse()) await db.query(`DROP TABLE IF EXISTS ${tableName(sql)}`);
}

// Runs the CREATE TABLE `statements` on `db`: the errors, by statement index. All at once first;
// after a failure (which may leave some tables made) one by one, to find the failing ones.
async function createTables(db, statements) {
  try {
    await db.exec(statements);
    return {};
  } catch {
    await dropTables(db, statements);
  }
  const errors = {};
  for (const [i, sql] of statements.entries()) {
    const r = await db.query(sql);
    if (r.error) errors[i] = r.error.split('\n')[0];
  }
  return errors;
}

// The name of the table a CREATE TABLE statement makes.
function tableName(sql) {
  return sql.match(/create\s+(?:\w+\s+)*?table\s+(?:if\s+not\s+exists\s+)?([`"\w.]+)/i)[1];
}

// The schema's statements read as `read`, written for `via`, then for `engine`'s dialect.
function writeTwice(statements, read, via, engine) {
  const first = transpileMany(read, via, statements);
  const ok = first.filter((t) => t.sql);
  assert.deepStrictEqual(first.filter((t) => t.error), [], `${read} -> ${via}`);
  const second = transpileMany(via, engine.dialect, ok.map((t) => t.sql));
  assert.deepStrictEqual(second.filter((t) => t.error), [], `${via} -> ${engine.dialect}`);
  return second.map((t) => t.sql);
}

function engines() {
  const usable = ENGINES.filter((e) => e.available());
  assert.deepStrictEqual(ENGINES.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  return usable;
}

for (const set of ['tpch', 'tpcds']) {
  test(`${set} schema through every pair of the engines' dialects`, { timeout: 900000 }, async (t) => {
    assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
    const statements = schemaStatements(fs.readFileSync(path.join(FIXTURES, set, 'schema.sql'), 'utf8'));
    const failures = [];
    for (const engine of engines()) {
      const db = await engine.start();
      try {
        for (const via of DIALECTS) {
          const written = writeTwice(statements, 'generic', via, engine);
          const errors = await createTables(db, written);
          for (const [i, error] of Object.entries(errors))
            failures.push(`${via} -> ${engine.name}: ${error}\n  ${written[i]}`);
          // The next dialect's tables take the same names.
          if (Object.keys(errors).length) await dropTables(db, written);
          else await db.exec(written.map((sql) => `DROP TABLE ${tableName(sql)}`).reverse());
        }
      } finally {
        await db.stop();
      }
    }
    t.diagnostic(`${statements.length} tables, ${DIALECTS.length} dialects, ${ENGINES.length} engines`);
    assert.deepStrictEqual(failures, []);
  });
}

// The DDL fixtures' schema, sequence and table statements, written from their own dialect for
// each engine. Every table is made on the fixture's own engine; on the others the tables whose
// features the engine lacks, or that the writer does not carry over yet, are listed with why.
const FIXTURE_SETUP = { postgres: ['CREATE ROLE app_owner'] };
const KNOWN = require('./ddl_known_failures');

for (const [fixture, read] of [['postgres.sql', 'postgres'], ['mysql.sql', 'mysql']]) {
  test(`DDL fixture ${fixture} on every engine`, { timeout: 900000 }, async (t) => {
    const statements = fs.readFileSync(path.join(FIXTURES, 'ddl', fixture), 'utf8')
      .split(/;\s*\n/).map((s) => s.replace(/^--.*\n/gm, '').trim())
      .filter((s) => /^CREATE\s+(SCHEMA|SEQUENCE|DATABASE|(\w+\s+)?TABLE)\b/i.test(s));
    const failures = [];
    const made = {};
    for (const engine of engines()) {
      const written = transpileMany(read, engine.dialect, statements);
      const db = await engine.start();
      try {
        await runAll(db, FIXTURE_SETUP[engine.dialect] || []);
        made[engine.name] = 0;
        for (const [i, w] of written.entries()) {
          if (!/TABLE/i.test(statements[i].split('(')[0])) {
            if (w.sql) await db.query(w.sql);
            continue;
          }
          const name = tableName(statements[i]).replace(/[`"]/g, '');
          const r = w.error ? { error: `transpile: ${w.error}` } : await db.query(w.sql);
          if (!r.error) made[engine.name]++;
          const known = KNOWN[fixture]?.[engine.name]?.[name];
          if (r.error && !known) failures.push(`${engine.name} ${name}: ${r.error.split('\n')[0]}`);
          if (!r.error && known) t.diagnostic(`${engine.name} ${name} now made (listed: ${known})`);
        }
      } finally {
        await db.stop();
      }
    }
    t.diagnostic(`tables made of the fixture's: ${JSON.stringify(made)}`);
    assert.deepStrictEqual(failures, []);
  });
}

async function runAll(db, statements) {
  for (const sql of statements) await db.query(sql);
}
