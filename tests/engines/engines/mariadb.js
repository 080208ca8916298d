'use strict';
// A throw-away MariaDB server: a data directory made by mariadb-install-db in a temporary
// directory, a server that listens only on a socket there (no network, no system service), the
// mariadb client for every statement, and the directory removed at the end. The server does not
// run as root, so under root it runs as the `mysql` account (or `nobody`) with a directory that
// account owns.
const { execFileSync, spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const { markedScript, splitMarked } = require('./marked');
const os = require('node:os');
const path = require('node:path');

const DATABASE = 'engine';

function which(names) {
  for (const name of names) {
    for (const dir of ['/usr/sbin', '/usr/bin', '/usr/local/sbin', '/usr/local/bin']) {
      const full = path.join(dir, name);
      if (fs.existsSync(full)) return full;
    }
  }
  return null;
}

const programs = () => ({
  install: which(['mariadb-install-db', 'mysql_install_db']),
  server: which(['mariadbd', 'mysqld']),
  client: which(['mariadb', 'mysql']),
});

function available() {
  const p = programs();
  return Boolean(p.install && p.server && p.client);
}

function serverUser() {
  if (process.getuid() !== 0) return null;
  for (const user of ['mysql', 'nobody']) {
    if (spawnSync('id', ['-u', user]).status === 0) return user;
  }
  throw new Error('no account to run the MariaDB server as');
}

// The client's batch output: tab-separated fields with \t, \n, \\ and \0 escaped, NULL as the
// bare word (the test data holds no such text).
function parseBatch(text) {
  const unescape = (field) => field.replace(/\\([tn0\\])/g, (_, c) =>
    ({ t: '\t', n: '\n', 0: '\0', '\\': '\\' })[c]);
  return text.split('\n').filter((line, i, all) => line !== '' || i < all.length - 1)
    .map((line) => line.split('\t').map((f) => (f === 'NULL' ? null : unescape(f))));
}

// The client echoes the failed statement between dashes before the error: keep the error.
function clientError(e) {
  const text = String(e.stderr || e.message);
  const at = text.indexOf('ERROR ');
  return (at < 0 ? text : text.slice(at)).trim();
}

async function waitForSocket(socket, server, log) {
  for (let i = 0; i < 600; i++) {
    if (server.exitCode !== null) break;
    if (fs.existsSync(socket)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const text = fs.existsSync(log) ? fs.readFileSync(log, 'utf8') : '';
  throw new Error(`MariaDB did not start:\n${text.slice(-2000)}`);
}

async function start() {
  const p = programs();
  const user = serverUser();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'engine-mariadb-'));
  const data = path.join(dir, 'data');
  const socket = path.join(dir, 'socket');
  const log = path.join(dir, 'log');
  // A temporary directory of its own: a starting server deletes the temporary-table files it
  // finds in its directory, which would be those of another server of the same run.
  const tmp = path.join(dir, 'tmp');
  fs.mkdirSync(tmp);
  const userArgs = user ? [`--user=${user}`] : [];
  if (user) {
    fs.chmodSync(dir, 0o755);
    execFileSync('chown', [user, dir, tmp]);
  }
  execFileSync(p.install, ['--no-defaults', `--datadir=${data}`, `--tmpdir=${tmp}`, ...userArgs,
    '--auth-root-authentication-method=normal', '--skip-test-db'], { stdio: 'pipe' });
  const server = spawn(p.server, ['--no-defaults', `--datadir=${data}`, `--tmpdir=${tmp}`,
    `--socket=${socket}`,
    '--skip-networking', `--pid-file=${path.join(dir, 'pid')}`, `--log-error=${log}`,
    '--innodb-flush-log-at-trx-commit=0', '--innodb-doublewrite=0',
    // Quotients and averages of decimals to 30 places (4 by default), as precise as the other
    // engines' results they are compared with.
    '--div-precision-increment=30',
    // The client call blocks the test's event loop, so a runaway plan must end on the server:
    // a statement stops after a minute with an error instead of hanging the run.
    '--max-statement-time=60', ...userArgs],
  { stdio: 'ignore' });
  try {
    await waitForSocket(socket, server, log);
    // Without `lenient` a failed statement stops the client and throws; with it (--force) the
    // client goes on and its output is returned (see marked.js).
    const client = (sql, { database = DATABASE, lenient = false } = {}) => {
      try {
        return execFileSync(p.client,
          ['--no-defaults', `--socket=${socket}`, '-u', 'root', '--batch', '--skip-column-names',
            ...(lenient ? ['--force'] : []), ...(database ? [database] : [])],
          { input: sql, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'] });
      } catch (e) {
        if (!lenient) throw e;
        return String(e.stdout || '');
      }
    };
    client(`CREATE DATABASE ${DATABASE};\n`, { database: null });
    return {
      async queryMany(sqls) { return splitMarked(parseBatch(client(markedScript(sqls), { lenient: true })), sqls.length); },
      async exec(statements) { client(`START TRANSACTION;\n${statements.join(';\n')};\nCOMMIT;\n`); },
      async query(sql) {
        try { return { rows: parseBatch(client(`${sql};\n`)) }; }
        catch (e) { return { error: clientError(e) }; }
      },
      async stop() { await stopServer(server, dir); },
    };
  } catch (e) {
    await stopServer(server, dir);
    throw e;
  }
}

async function stopServer(server, dir) {
  try {
    if (server.exitCode === null) {
      const exited = new Promise((resolve) => server.once('exit', resolve));
      server.kill('SIGTERM');
      const timer = setTimeout(() => server.kill('SIGKILL'), 20000);
      await exited;
      clearTimeout(timer);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { name: 'mariadb', dialect: 'mysql', available, start };
