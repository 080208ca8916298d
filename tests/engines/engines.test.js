'use strict';
// Transpiled SQL on real engines: the TPC-H queries, read as generic SQL, are written for each
// engine's dialect, run on DuckDB, PostgreSQL, SQLite and MariaDB over the same generated data,
// and must return the same rows; the TPC-DS queries likewise.
// Failures the engines cannot avoid are listed with their reason in `known_failures.js`; every
// other query must pass, and the pass counts per engine are printed.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const ENGINES = require('./engines');
const { insertStatements } = require('./engines/sql_values');
const { compareRows, hasOrderBy } = require('./compare');
const KNOWN = require('./known_failures');
const { TOOL, transpileFiles } = require('./transpile_tool');
const { schemaStatements } = require('./schema_order');

const ROOT = path.resolve(__dirname, '../..');
const FIXTURES = path.join(ROOT, 'tests/fixtures');

function queryFiles(set) {
  const dir = path.join(FIXTURES, set, 'queries');
  return fs.readdirSync(dir).filter((f) => f.endsWith('.sql')).sort().map((f) => path.join(dir, f));
}

// Runs every query of `set` on each engine; returns {engine: {query: {rows} | {error}}}.
async function runSet(engines, set, data) {
  const files = queryFiles(set);
  const results = {};
  for (const engine of engines) {
    const db = await engine.start();
    try {
      await db.exec(schemaStatements(fs.readFileSync(path.join(FIXTURES, set, 'schema.sql'), 'utf8')));
      const inserts = [];
      for (const [table, rows] of Object.entries(data)) inserts.push(...insertStatements(table, rows));
      await db.exec(inserts);
      const written = transpileFiles('generic', engine.dialect, files);
      results[engine.name] = {};
      for (const file of files) {
        const name = path.basename(file, '.sql');
        const t = written[file];
        results[engine.name][name] = t.error ? { error: `transpile: ${t.error}` } : await db.query(t.sql);
      }
    } finally {
      await db.stop();
    }
  }
  return { files, results };
}

// A query passes on an engine when it runs there and its rows equal those of another engine that
// ran it (so one engine's wrong answer does not fail the others); an engine that ran it alone
// passes.
function judge(engines, files, results, known) {
  const failures = [];
  const counts = {};
  for (const e of engines) counts[e.name] = 0;
  for (const file of files) {
    const name = path.basename(file, '.sql');
    const ordered = hasOrderBy(fs.readFileSync(file, 'utf8'));
    for (const e of engines) {
      const mine = results[e.name][name];
      let problem = mine.error;
      if (!problem) {
        const diffs = engines.filter((o) => o !== e && !results[o.name][name].error)
          .map((o) => [o.name, compareRows(mine.rows, results[o.name][name].rows, ordered)]);
        if (diffs.length && diffs.every(([, d]) => d)) {
          problem = diffs.map(([other, d]) => `differs from ${other}: ${d}`).join('; ');
        }
      }
      if (!problem) counts[e.name]++;
      const reason = known[e.name]?.[name];
      if (problem && !reason) failures.push(`${e.name} ${name}: ${problem.split('\n')[0]}`);
      if (!problem && reason) console.log(`# ${e.name} ${name} now passes (listed: ${reason})`);
    }
  }
  // How many queries returned rows at all (on the first engine), so empty agreement is visible.
  const nonEmpty = files.filter((f) => results[engines[0].name][path.basename(f, '.sql')].rows?.length).length;
  return { failures, counts, nonEmpty };
}

function usable(names) {
  const engines = ENGINES.filter((e) => names.includes(e.name));
  const missing = engines.filter((e) => !e.available()).map((e) => e.name);
  return { engines: engines.filter((e) => e.available()), missing };
}

test('TPC-H on DuckDB, PostgreSQL, SQLite and MariaDB', { timeout: 600000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const { engines, missing } = usable(['duckdb', 'postgres', 'sqlite', 'mariadb']);
  assert.deepStrictEqual(missing, [], 'engines missing: run scripts/setup.sh');
  const { files, results } = await runSet(engines, 'tpch', require('./tpch_data').generate());
  const { failures, counts, nonEmpty } = judge(engines, files, results, KNOWN.tpch);
  t.diagnostic(`TPC-H passes of ${files.length}: ${JSON.stringify(counts)}; ${nonEmpty} return rows`);
  assert.deepStrictEqual(failures, []);
});

test('TPC-DS on DuckDB, PostgreSQL, SQLite and MariaDB', { timeout: 600000 }, async (t) => {
  const { engines, missing } = usable(['duckdb', 'postgres', 'sqlite', 'mariadb']);
  assert.deepStrictEqual(missing, [], 'engines missing: run scripts/setup.sh');
  const script = fs.readFileSync(path.join(FIXTURES, 'tpcds/schema.sql'), 'utf8');
  const { files, results } = await runSet(engines, 'tpcds', require('./tpcds_data').generate(script));
  const { failures, counts, nonEmpty } = judge(engines, files, results, KNOWN.tpcds);
  t.diagnostic(`TPC-DS passes of ${files.length}: ${JSON.stringify(counts)}; ${nonEmpty} return rows`);
  assert.deepStrictEqual(failures, []);
});
