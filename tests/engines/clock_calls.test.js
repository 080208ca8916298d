'use strict';
// Calls that read the clock (Oracle's SYSDATE without parentheses, MySQL's UTC values, T-SQL's
// GETDATE ...), written for DuckDB, PostgreSQL and SQLite: each engine must run the transpiled
// query, and every value must read as a time after 2024 (or a time of day, or pi).
const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ENGINES = require('./engines');

const ROOT = path.resolve(__dirname, '../..');
const TOOL = path.join(ROOT, process.env.BUILD_DIR || 'build', 'tests/engines/tessoran_transpile');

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
  { read: 'postgres', checks: [after2024('LOCALTIMESTAMP'), timeOfDay('LOCALTIME')] },
  { read: 'generic', checks: ['CASE WHEN PI > 3.14 THEN 1 ELSE 0 END'] },
];

function transpile(read, write, sql) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'clock-calls-'));
  try {
    const file = path.join(dir, 'q.sql');
    fs.writeFileSync(file, sql);
    const out = execFileSync(TOOL, [read, write, file], { encoding: 'utf8' });
    const body = out.slice(out.indexOf('\n') + 1).trim();
    assert.ok(!body.startsWith('-- error: '), `${read} -> ${write}: ${body}`);
    return body.replace(/;$/, '');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('clock calls run on DuckDB, PostgreSQL and SQLite', { timeout: 120000 }, async () => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['duckdb', 'postgres', 'sqlite'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const failures = [];
  for (const engine of engines) {
    const db = await engine.start();
    try {
      for (const { read, checks } of CASES) {
        const sql = transpile(read, engine.dialect, `SELECT ${checks.join(', ')}`);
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
