'use strict';
// The meaning tables (meaning_rows.js): each expression is read in its source dialect, written for
// PostgreSQL, SQLite, MySQL (run on MariaDB) and DuckDB, and evaluated there. Every pair must give
// the value written beside the expression or the library's unsupported error. The expressions of
// one engine are evaluated in one statement, each as a scalar subquery; only when that statement
// fails are they run apart (in one run of the engine's client), to name the ones that fail; rows
// listed as failing on an engine are evaluated apart from the others there. The row counts per
// source dialect and the equal and refused rates per engine are printed.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileMany } = require('./transpile_tool');
const { ROWS } = require('./meaning_rows');

const UNSUPPORTED = 'Unsupported: ';

// The values of `written` (statements of one row and one column) on `db`, or {error} per
// statement. When the one statement fails they run apart, in one run of the engine's client.
async function evaluate(db, written) {
  if (written.length === 0) return [];
  const batch = await db.query(`SELECT ${written.map((sql, i) => `(${sql}) AS c${i}`).join(', ')}`);
  if (!batch.error) return batch.rows[0].map((value) => ({ value }));
  const each = await db.queryMany(written);
  return each.map((result) => (result.error ? { error: result.error } : { value: result.rows[0][0] }));
}

// The engine's own message for a statement that failed.
async function failure(db, sql) {
  return (await db.query(sql)).error?.split('\n')[0] ?? 'it fails only among the others';
}

test('functions keep their source meaning on four engines', { timeout: 300000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['postgres', 'sqlite', 'mariadb', 'duckdb'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  const rates = {};
  for (const engine of engines) {
    const tally = (rates[engine.name] = { equal: 0, refused: 0, known: 0 });
    const db = await engine.start();
    try {
      for (const [read, rows] of Object.entries(ROWS)) {
        const written = transpileMany(read, engine.dialect, rows.map((r) => `SELECT ${r.sql} AS v`));
        const run = [];
        for (const [i, w] of written.entries()) {
          const label = `${engine.name} ${read}: ${rows[i].sql}`;
          if (rows[i].skip?.[engine.name]) continue;
          if (w.error?.startsWith(UNSUPPORTED)) tally.refused++;
          else if (w.error) failures.push(`${label}: transpile: ${w.error}`);
          else run.push({ row: rows[i], sql: w.sql, label });
        }
        // Rows listed as failing on this engine go apart, so the others stay one statement.
        const listed = (r) => Boolean(r.row.known?.[engine.name]);
        const values = new Map();
        for (const group of [run.filter((r) => !listed(r)), run.filter(listed)]) {
          const got = await evaluate(db, group.map((r) => r.sql));
          group.forEach((r, i) => values.set(r, got[i]));
        }
        for (const entry of run) {
          const { row, sql, label } = entry;
          const reason = row.known?.[engine.name];
          const { value, error } = values.get(entry);
          if (error) {
            if (reason) tally.known++;
            else failures.push(`${label} -> ${sql}: ${await failure(db, sql)}`);
            continue;
          }
          const difference = compareRows([[value]], [[row.value]], true);
          if (difference) failures.push(`${label} -> ${sql}: wrong value: ${difference}`);
          else tally.equal++;
          if (!difference && reason) t.diagnostic(`now equal (listed: ${reason}): ${label}`);
        }
      }
    } finally {
      await db.stop();
    }
  }
  const counts = Object.entries(ROWS).map(([read, rows]) => `${read} ${rows.length}`).join(', ');
  t.diagnostic(`rows per source dialect: ${counts}`);
  const total = Object.values(ROWS).reduce((n, rows) => n + rows.length, 0);
  for (const [name, tally] of Object.entries(rates)) {
    const percent = (n) => `${((100 * n) / total).toFixed(1)} %`;
    t.diagnostic(`${name} of ${total}: equal ${percent(tally.equal)}, refused ${percent(tally.refused)}, ` +
      `known engine errors ${tally.known}`);
  }
  assert.deepStrictEqual(failures, []);
});
