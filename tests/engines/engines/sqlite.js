'use strict';
// SQLite through its command-line shell: one database file in a temporary directory.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseCsv } = require('./csv');
const { markedScript, splitMarked } = require('./marked');

const NULL_TEXT = '\u0001NULL';

function available() {
  try { execFileSync('sqlite3', ['-version'], { stdio: 'ignore' }); return true; } catch { return false; }
}

async function start() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'engine-sqlite-'));
  const file = path.join(dir, 'db.sqlite');
  // Without `lenient` a failed statement stops the shell (-bail) and throws; with it the shell
  // goes on and its output is returned (see marked.js).
  const run = (sql, lenient = false) => {
    try {
      return execFileSync('sqlite3', [...(lenient ? [] : ['-bail']), '-csv', '-cmd', `.nullvalue ${NULL_TEXT}`, file],
        { input: sql, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'] });
    } catch (e) {
      if (!lenient) throw e;
      return String(e.stdout || '');
    }
  };
  return {
    async queryMany(sqls) { return splitMarked(parseCsv(run(markedScript(sqls), true), NULL_TEXT), sqls.length); },
    async exec(statements) { run(`BEGIN;\n${statements.join(';\n')};\nCOMMIT;\n`); },
    async query(sql) {
      try { return { rows: parseCsv(run(`${sql};\n`), NULL_TEXT) }; }
      catch (e) { return { error: String(e.stderr || e.message).trim() }; }
    },
    async stop() { fs.rmSync(dir, { recursive: true, force: true }); },
  };
}

module.exports = { name: 'sqlite', dialect: 'sqlite', available, start };
