'use strict';
// A throw-away PostgreSQL cluster: initdb in a temporary directory, a server that listens only on
// a socket in that directory, psql for every statement, and the directory removed at the end.
// The server refuses to run as root, so under root it runs as the `postgres` account (or
// `nobody`) with a directory that account owns.
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseCsv } = require('./csv');
const { markedScript, splitMarked } = require('./marked');

const NULL_TEXT = '\u0001NULL';
const PORT = 54329;

function binDir() {
  const root = '/usr/lib/postgresql';
  const found = fs.existsSync(root) ? fs.readdirSync(root).sort((a, b) => b - a) : [];
  for (const v of found) if (fs.existsSync(path.join(root, v, 'bin', 'initdb'))) return path.join(root, v, 'bin');
  return null;
}

function available() { return binDir() !== null; }

function serverUser() {
  if (process.getuid() !== 0) return null;
  for (const user of ['postgres', 'nobody']) {
    if (spawnSync('id', ['-u', user]).status === 0) return user;
  }
  throw new Error('no account to run the PostgreSQL server as');
}

async function start() {
  const bin = binDir();
  const user = serverUser();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'engine-postgres-'));
  const data = path.join(dir, 'data');
  const asServer = (cmd, args) => {
    const full = path.join(bin, cmd);
    return user ? execFileSync('runuser', ['-u', user, '--', full, ...args], { stdio: 'pipe' })
      : execFileSync(full, args, { stdio: 'pipe' });
  };
  if (user) {
    fs.chmodSync(dir, 0o755);
    execFileSync('chown', [user, dir]);
  }
  // C.UTF-8: letters of every script have their case, text sorts by code point as under C.
  asServer('initdb', ['-D', data, '-A', 'trust', '-U', 'postgres', '--no-sync', '-E', 'UTF8',
    '--locale=C.UTF-8']);
  asServer('pg_ctl', ['-D', data, '-l', path.join(dir, 'log'), '-w', '-o',
    `-c listen_addresses='' -k ${dir} -p ${PORT} -c fsync=off`, 'start']);
  // Without `lenient` a failed statement stops psql and throws; with it psql goes on and its
  // output is returned, each statement's ending at its marker row and a failed one printing none
  // (see marked.js).
  const psql = (sql, lenient = false) => {
    try {
      return execFileSync(path.join(bin, 'psql'),
        ['-X', '-q', ...(lenient ? [] : ['-v', 'ON_ERROR_STOP=1']), '--csv', '-t', '-P', `null=${NULL_TEXT}`,
          '-h', dir, '-p', String(PORT), '-U', 'postgres', '-d', 'postgres'],
        { input: sql, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'] });
    } catch (e) {
      if (!lenient) throw e;
      return String(e.stdout || '');
    }
  };
  return {
    async exec(statements) { psql(`BEGIN;\n${statements.join(';\n')};\nCOMMIT;\n`); },
    async queryMany(sqls) { return splitMarked(parseCsv(psql(markedScript(sqls), true), NULL_TEXT), sqls.length); },
    async query(sql) {
      try { return { rows: parseCsv(psql(`${sql};\n`), NULL_TEXT) }; }
      catch (e) { return { error: String(e.stderr || e.message).trim() }; }
    },
    async stop() {
      try { asServer('pg_ctl', ['-D', data, '-m', 'immediate', '-w', 'stop']); }
      finally { fs.rmSync(dir, { recursive: true, force: true }); }
    },
  };
}

module.exports = { name: 'postgres', dialect: 'postgres', available, start };
