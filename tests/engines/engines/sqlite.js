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
  const run = (sql) => execFileSync('sqlite3', ['-bail', '-csv', '-cmd', `.nullvalue ${NULL_TEXT}`, file],
    { input: sql, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'] });
  // Without -bail the shell goes on after a failed statement (see marked.js).
  const runLenient = (sql) => {
    try {
      return execFileSync('sqlite3', ['-csv', '-cmd', `.nullvalue ${NULL_TEXT}`, file],
        { input: sql, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'] });
    } catch (e) { return String(e.stdout || ''); }
  };
  return {
    async queryMany(sqls) { return splitMarked(parseCsv(runLenient(markedScript(sqls)), NULL_TEXT), sqls.length); },
    async exec(statements) { run(`BEGIN;\n${statements.join(';\n')};\nCOMMIT;\n`); },
    async query(sql) {
      try { return { rows: parseCsv(run(`${sql};\n`), NULL_TEXT) }; }
      catch (e) { return { error: String(e.stderr || e.message).trim() }; }
    },
    async stop() { fs.rmSync(dir, { recursive: true, force: true }); },
  };
}

module.exports = { name: 'sqlite', dialect: 'sqlite', available, start };
