'use strict';
// Everyday queries of twelve dialects (everyday_cases.js), transpiled to PostgreSQL, SQLite, MySQL
// (run on MariaDB) and DuckDB and run there over one fixture. Each (query, engine) pair must return
// the rows written beside the query, or be refused with the library's unsupported error: a wrong
// answer fails, and so does an engine error not listed in everyday_known.js. A listed case that
// passes is reported, so the lists shrink. The rates per engine are printed.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { compareRows } = require('./compare');
const { TOOL, transpileMany } = require('./transpile_tool');
const { FIXTURE, CASES } = require('./everyday_cases');
const KNOWN = require('./everyday_known');

const UNSUPPORTED = 'Unsupported: ';

// Engines show a boolean as true, 1 or 't': the cell as 1 or 0 where the expected cell is a boolean.
function asBoolean(value, expected) {
  if (typeof expected !== 'boolean' || value === null) return value;
  return ['t', 'true', '1', true, 1].includes(typeof value === 'string' ? value.toLowerCase() : value) ? 1 : 0;
}

// 'equal' | 'refused' | 'engine error' | 'wrong', with the detail of the last two.
async function outcome(db, written, c) {
  if (written.error?.startsWith(UNSUPPORTED)) return { kind: 'refused' };
  if (written.error) return { kind: 'engine error', detail: `transpile: ${written.error}` };
  const result = await db.query(written.sql);
  if (result.error) return { kind: 'engine error', detail: result.error.split('\n')[0] };
  const diff = compareRows(result.rows.map((row) => row.map((v, j) => asBoolean(v, c.rows[0]?.[j]))), c.rows,
    !c.unordered);
  return diff ? { kind: 'wrong', detail: diff } : { kind: 'equal' };
}

test('everyday queries of twelve dialects on four engines', { timeout: 600000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['postgres', 'sqlite', 'mariadb', 'duckdb'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  const rates = {};
  for (const engine of engines) {
    const tally = { equal: 0, refused: 0, 'engine error': 0, wrong: 0 };
    const db = await engine.start();
    try {
      await db.exec(FIXTURE);
      for (const [read, cases] of Object.entries(CASES)) {
        const written = transpileMany(read, engine.dialect, cases.map((c) => c.sql));
        for (const [i, c] of cases.entries()) {
          const { kind, detail } = await outcome(db, written[i], c);
          tally[kind]++;
          const reason = KNOWN[`${read} ${i}`]?.[engine.name];
          const label = `${engine.name} ${read}: ${c.sql}`;
          if (detail && !reason) failures.push(`${kind}: ${label} -> ${written[i].sql ?? ''}: ${detail}`);
          if (!detail && reason) t.diagnostic(`now ${kind} (listed: ${reason}): ${label}`);
        }
      }
    } finally {
      await db.stop();
    }
    rates[engine.name] = tally;
  }
  const total = Object.values(CASES).reduce((n, cases) => n + cases.length, 0);
  for (const [name, tally] of Object.entries(rates)) t.diagnostic(`${name} of ${total}: ${JSON.stringify(tally)}`);
  assert.deepStrictEqual(failures, []);
});
