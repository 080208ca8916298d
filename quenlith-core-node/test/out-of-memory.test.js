'use strict';
// Every export under a capped address space. A child process builds inputs of growing size, caps
// its own address space at what it uses then plus HEADROOM, and calls the export on each until
// one fails: every call either throws "Out of memory" or answers as it does without the cap, and
// the same process then answers a small call.
// The cap is taken once the add-on is loaded, a first small call made and the inputs built, as
// loading the add-on and its first call (helper threads, the memory reserve) take address space
// of their own.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { execFile, execFileSync } = require('node:child_process');

const INDEX = path.join(__dirname, '..', '..', 'index.js');
const MB = 1 << 20;
const HEADROOM = 96 * MB;
const SIZES = [MB / 2, 2 * MB, 8 * MB];

// Built flat, so that the engine can read the text without the JavaScript engine copying it.
const flat = (text) => Buffer.from(text, 'latin1').toString('latin1');
// A query of about `bytes` bytes: one SELECT whose IN list holds a literal per two bytes.
const wideQuery = (bytes) => flat(`SELECT a, b FROM t WHERE a IN (${Buffer.alloc(bytes & ~1, '1,').toString('latin1')}1)`);
const SMALL_QUERY = 'SELECT a FROM t WHERE a = 1';
// A schema document of tables of 1,000 columns adding up to about `bytes` bytes. A JSON document
// is a YAML one too.
function wideSchemaText(bytes) {
  const column = (i) => `{"name":"c${i}","type":"text"}`;
  const table = `{"columns":[${Array.from({ length: 1000 }, (_, i) => column(i)).join(',')}]}`;
  const tables = Array.from({ length: Math.max(1, Math.round(bytes / table.length)) }, (_, t) => `"t${t}":${table}`);
  return `{"tables":{${tables.join(',')}}}`;
}
const SMALL_SCHEMA = '{"tables":{"t":{"columns":[{"name":"a","type":"int"}]}}}';

// Each case turns a size into the input of its call, and calls the export on an input and the
// small schema. `small` is the small call's input.
const onQuery = (call) => ({ input: wideQuery, small: SMALL_QUERY, call });
const onText = (unit, small, call) => ({
  input: (bytes) => flat(unit.repeat(Math.ceil(bytes / unit.length))),
  small,
  call,
});
const onSchema = (call) => ({ input: (bytes, m) => m.Schema.fromJson(wideSchemaText(bytes)), small: null, call });
const onSchemaText = (call) => ({ input: wideSchemaText, small: SMALL_SCHEMA, call });
// A schema document in a file of `dir`.
const onSchemaFile = (extension, call) => ({
  input: (bytes, m, dir) => schemaFile(dir, extension, wideSchemaText(bytes)),
  small: (m, dir) => schemaFile(dir, extension, SMALL_SCHEMA),
  call,
});
function schemaFile(dir, extension, text) {
  const file = path.join(fs.mkdtempSync(path.join(dir, 'schema-')), `schema.${extension}`);
  fs.writeFileSync(file, text);
  return file;
}

// A dbt project of one model of about `bytes` bytes, in `dir`.
function dbtProject(dir, sql) {
  const root = fs.mkdtempSync(path.join(dir, 'project-'));
  fs.mkdirSync(path.join(root, 'models'));
  fs.writeFileSync(path.join(root, 'dbt_project.yml'), 'name: p\n');
  fs.writeFileSync(path.join(root, 'models', 'm.sql'), sql);
  return root;
}

const CASES = {
  transpile: onQuery((m, q) => m.transpile(q, 'generic', 'postgres')),
  formatSql: onQuery((m, q) => m.formatSql(q)),
  compareQueries: onQuery((m, q) => m.compareQueries(q, q)),
  extractMetadata: onQuery((m, q) => m.extractMetadata(q)),
  extractOutputColumns: onQuery((m, q) => m.extractOutputColumns(q)),
  columnLineage: onQuery((m, q) => m.columnLineage(q)),
  diffLineage: onQuery((m, q) => m.diffLineage(q, q)),
  trackLineage: onQuery((m, q, s) => m.trackLineage([q], s)),
  lint: onQuery((m, q, s) => m.lint(q, s)),
  isSafe: onQuery((m, q) => m.isSafe(q)),
  scanSql: onQuery((m, q) => m.scanSql(q)),
  checkQueryPii: onQuery((m, q, s) => m.checkQueryPii(q, s)),
  rewrite: onQuery((m, q, s) => m.rewrite(q, s)),
  complete: onQuery((m, q, s) => m.complete(q, 7, s)),
  generateTests: onQuery((m, q, s) => m.generateTests(q, s)),
  analyzeMigration: onText('ALTER TABLE t DROP COLUMN a;', 'ALTER TABLE t DROP COLUMN a', (m, q, s) =>
    m.analyzeMigration(q, s)),
  pruneSchema: onQuery((m, q, s) => m.pruneSchema(q, s)),
  optimizeForQuery: onQuery((m, q, s) => m.optimizeForQuery(q, s)),
  importDdl: onText('CREATE TABLE t (a INT);', 'CREATE TABLE t (a INT)', (m, q) => m.importDdl(q)),
  'Schema.fromDdl': onText('CREATE TABLE t (a INT);', 'CREATE TABLE t (a INT)', (m, q) => m.Schema.fromDdl(q)),
  'Schema.fromJson': onSchemaText((m, text) => m.Schema.fromJson(text)),
  'Schema.fromYaml': onSchemaText((m, text) => m.Schema.fromYaml(text)),
  'Schema.fromFile': onSchemaFile('json', (m, file) => m.Schema.fromFile(file)),
  'Schema.fromYamlFile': onSchemaFile('yaml', (m, file) => m.Schema.fromYamlFile(file)),
  'schema.toJson': onSchema((m, schema) => schema.toJson()),
  'schema.toString': onSchema((m, schema) => schema.toString()),
  'schema.tableNames': onSchema((m, schema) => schema.tableNames()),
  'schema.columnNames': onSchema((m, schema) => schema.columnNames('t0')),
  exportDdl: onSchema((m, schema) => m.exportDdl(schema)),
  classifyPii: onSchema((m, schema) => m.classifyPii(schema)),
  optimizeContext: onSchema((m, schema) => m.optimizeContext(schema)),
  schemaFingerprint: onSchema((m, schema) => m.schemaFingerprint(schema)),
  diffSchemas: onSchema((m, schema, s) => m.diffSchemas(s, schema)),
  resolveTerm: onText('x', 'a', (m, term, s) => m.resolveTerm(term, s)),
  introspectionSql: onText('d', 'd', (m, name) => m.introspectionSql('postgres', name)),
  parseDbtProject: {
    input: (bytes, m, dir) => dbtProject(dir, wideQuery(bytes)),
    small: (m, dir) => dbtProject(dir, SMALL_QUERY),
    call: (m, root) => m.parseDbtProject(root),
  },
  validate: onQuery((m, q, s) => m.validate(q, s)),
  explain: onQuery((m, q, s) => m.explain(q, s)),
  checkSemantics: onQuery((m, q, s) => m.checkSemantics(q, s)),
  checkEquivalence: onQuery((m, q, s) => m.checkEquivalence(q, q, s)),
  fix: onQuery((m, q, s) => m.fix(q, s)),
  correct: onQuery((m, q, s) => m.correct(q, s)),
  evaluate: onQuery((m, q, s) => m.evaluate(q, s)),
  checkPolicy: onQuery((m, q, s) => m.checkPolicy(q, s, '{}')),
};

function addressSpace() {
  return Number(/VmSize:\s+(\d+) kB/.exec(fs.readFileSync('/proc/self/status', 'utf8'))[1]) * 1024;
}

// A digest of a result, fed a value at a time, so that no text of the whole result is built under
// the cap. Timings (fields in milliseconds) and time stamps differ from call to call and are left
// out; a Schema shows no properties, so results that are one are not compared.
function digest(value) {
  const hash = crypto.createHash('sha256');
  const feed = (v) => {
    hash.update(typeof v);
    if (v === null || typeof v !== 'object') {
      // A piece at a time: hashing a long text whole copies it.
      const text = String(v);
      for (let at = 0; at < text.length; at += 65536) hash.update(text.slice(at, at + 65536));
      return hash;
    }
    for (const [key, item] of Object.entries(v)) {
      if (key.endsWith('_ms') || key === 'timestamp') continue;
      hash.update(key);
      feed(item);
    }
    return hash.update(Array.isArray(v) ? ']' : '}');
  };
  feed(value);
  return hash.digest('hex');
}

function softLimit() {
  return /Max address space\s+(\S+)/.exec(fs.readFileSync('/proc/self/limits', 'utf8'))[1];
}
const setSoftLimit = (limit) => execFileSync('prlimit', [`--pid=${process.pid}`, `--as=${limit}:`]);

// The child: prints, per size, "ok" or what the call threw, and what the small call then gave:
// "answered" or what it threw. Before the small call a full collection gives back what the
// engine's garbage holds of the capped space, so that only memory still held counts against it.
// Then, with the cap lifted, each input that was answered is called again: an answer under the
// cap that differs hid a failure.
async function child(name) {
  const m = require(INDEX);
  const schema = m.Schema.fromDdl('CREATE TABLE t (a INT, b TEXT)');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oom-'));
  try {
    const { input, small, call } = CASES[name];
    const smallInput = typeof small === 'function' ? small(m, dir) : (small ?? schema);
    const inputs = SIZES.map((bytes) => input(bytes, m, dir));
    await call(m, smallInput, schema); // whatever a first call starts or builds is in place before the cap
    const uncapped = softLimit();
    setSoftLimit(addressSpace() + HEADROOM);
    const outcomes = [];
    const digests = [];
    // Up to the first failure: a larger input only fails the same way, later.
    for (const large of inputs) {
      try {
        digests.push(digest(await call(m, large, schema)));
        outcomes.push('ok');
      } catch (err) {
        outcomes.push(err instanceof Error ? err.message : `not an Error: ${err}`);
        break;
      }
    }
    global.gc();
    let after;
    try {
      after = (await call(m, smallInput, schema)) !== undefined ? 'answered' : 'no answer';
    } catch (err) {
      after = err instanceof Error ? err.message : `not an Error: ${err}`;
    }
    setSoftLimit(uncapped);
    for (const [i, capped] of digests.entries()) {
      if (digest(await call(m, inputs[i], schema)) !== capped) outcomes[i] = 'an answer unlike the uncapped call\'s';
    }
    console.log(JSON.stringify({ outcomes, after }));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function runChildOnce(name) {
  return new Promise((resolve) => {
    execFile(process.execPath, ['--expose-gc', __filename, name], { encoding: 'utf8', timeout: 300000 }, (err, stdout, stderr) => {
      resolve({ code: err ? err.code : 0, signal: err ? err.signal : null, stdout, stderr });
    });
  });
}

// The JavaScript engine shares the capped address space, and its own allocation failure ends the
// process by design; whether it or the add-on meets the cap first depends on when the engine
// collects, which a loaded machine moves: a child that died so is run again, up to three more
// times, and a fourth such end in a row fails the test.
// The engine's end is told by its out-of-memory report, which it gives whoever's call it was
// serving when its heap could not grow (an add-on call that builds a large result included), or
// by a crash whose trace has no frame of the add-on. Any other end is never retried.
const ENGINE_OUT_OF_MEMORY = /^FATAL ERROR: .*JavaScript heap out of memory$|^# Fatal process out of memory/m;
function engineFault(run) {
  if (run.code === 0) return false;
  return ENGINE_OUT_OF_MEMORY.test(run.stderr) ||
    (/Native stack trace/.test(run.stderr) && !/quenlith_core\.node/.test(run.stderr));
}
const ENGINE_FAULT_RUNS = 4;
async function runChild(name) {
  let run = await runChildOnce(name);
  let retried;
  for (let runs = 1; runs < ENGINE_FAULT_RUNS && engineFault(run); runs++) {
    retried = run.stderr.slice(-600);
    run = await runChildOnce(name);
  }
  return retried === undefined ? run : { ...run, retried };
}

// AddressSanitizer reserves terabytes of address space for its shadow: no cap fits it.
const sanitized = (process.env.LD_PRELOAD || '').includes('asan');

// The child of the first worker's test: what a Promise call gives with the cap too low for the
// worker's stack, and then without the cap.
const FIRST_WORKER = 'first worker';
async function firstWorkerChild() {
  const m = require(INDEX);
  const schema = m.Schema.fromDdl('CREATE TABLE t (a INT)');
  m.transpile('SELECT 1', 'generic', 'postgres'); // the calling thread's own big stack is in place
  const call = () => m.validate('SELECT a FROM t', schema).then((r) => String(r.valid), (e) => e.message);
  const uncapped = softLimit();
  setSoftLimit(addressSpace() + 16 * MB);
  const capped = await call();
  setSoftLimit(uncapped);
  console.log(JSON.stringify([capped, await call()]));
}

if (require.main === module && process.argv[2]) {
  if (process.argv[2] === FIRST_WORKER) firstWorkerChild();
  else child(process.argv[2]);
} else {
  test('each export meets allocation failure with "Out of memory" and stays usable', { skip: sanitized }, async (t) => {
    const names = Object.keys(CASES);
    const outcomes = {};
    // A few children at a time: each holds its inputs and up to HEADROOM more.
    const width = Math.max(2, Math.min(4, os.availableParallelism()));
    for (let i = 0; i < names.length; i += width) {
      const batch = names.slice(i, i + width);
      const runs = await Promise.all(batch.map(runChild));
      batch.forEach((name, j) => (outcomes[name] = runs[j]));
    }
    let failed = 0;
    for (const [name, run] of Object.entries(outcomes)) {
      if (run.retried) t.diagnostic(`${name}: run again after the engine ran out of memory: ${run.retried}`);
      assert.equal(run.code, 0, `${name}: the child ended with ${run.signal ?? run.code}: ${run.stderr.slice(-600)}`);
      const { outcomes: sized, after } = JSON.parse(run.stdout.trim().split('\n').pop());
      for (const outcome of sized) assert.ok(['ok', 'Out of memory'].includes(outcome), `${name}: ${outcome}`);
      assert.equal(after, 'answered', `${name}: the small call afterwards`);
      if (sized.includes('Out of memory')) failed += 1;
    }
    // The sizes are meant to run most exports out of memory; a cap that no longer does tests little.
    assert.ok(failed >= names.length / 2, `only ${failed} of ${names.length} exports ran out of memory`);
  });

  // Loading maps the add-on (it links no third-party shared library) and nothing else: no
  // thread, stack or memory reserve is set up before a call needs it.
  test('loading the add-on takes little address space', { skip: sanitized }, () => {
    const out = execFileSync(process.execPath, ['-e', `
const fs = require('node:fs');
const space = () => Number(/VmSize:\\s+(\\d+) kB/.exec(fs.readFileSync('/proc/self/status', 'utf8'))[1]) * 1024;
const before = space();
require(${JSON.stringify(INDEX)});
console.log(space() - before);`], { encoding: 'utf8', timeout: 60000 });
    assert.ok(Number(out) < 128 * MB, `loading took ${(Number(out) / MB).toFixed(0)} MB of address space`);
  });

  // The first Promise call starts the task runtime's first worker, whose big stack needs more
  // address space than the cap leaves: the call is out of memory. With the soft limit back as it
  // was, the next call starts the worker and answers.
  test('a Promise call whose worker cannot start rejects with "Out of memory"', { skip: sanitized }, () => {
    const out = execFileSync(process.execPath, [__filename, FIRST_WORKER], { encoding: 'utf8', timeout: 60000 });
    assert.deepEqual(JSON.parse(out), ['Out of memory', 'true']);
  });
}
