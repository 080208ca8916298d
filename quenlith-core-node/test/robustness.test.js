'use strict';
// Hostile call orders and inputs: exits while work is pending, very long chains.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFile, spawnSync } = require('node:child_process');

const { Schema, validate, explain, evaluate, checkSemantics, checkPolicy, columnLineage, compareQueries } = require('../../index.js');

const INDEX = path.join(__dirname, '..', '..', 'index.js');
const TPCH = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpch', 'schema.yaml');

// Exits while Promise calls are still running: each way of leaving, in a child process that must
// end with the code it chose. The calls of every Promise export are in flight at once; each run
// is a fresh process, and QUENLITH_EXIT_RUNS raises the number of runs (CI's sanitizer stage).
const EXIT_RUNS = Number(process.env.QUENLITH_EXIT_RUNS || 1);

// Starts `per` calls of each Promise export on `schema` and returns their Promises.
const START_CALLS = `
function startCalls(m, schema, per) {
  const sql = 'SELECT l_orderkey, SUM(l_quantity) FROM lineitem JOIN orders ON l_orderkey = o_orderkey WHERE ' +
    Array.from({ length: 150 }, (_, i) => 'l_quantity > ' + i).join(' OR ') + ' GROUP BY l_orderkey';
  const calls = [
    () => m.validate(sql, schema), () => m.explain(sql, schema), () => m.checkSemantics(sql, schema),
    () => m.correct(sql, schema), () => m.evaluate(sql, schema), () => m.checkEquivalence(sql, sql, schema),
    () => m.fix(sql, schema, 2), () => m.checkPolicy(sql, schema, '{"cost_control": {"max_joins": 0}}'),
  ];
  return Array.from({ length: per }, () => calls.map((call) => call())).flat();
}`;

// A worker that loads the module, starts calls, reports, then stays busy in synchronous calls.
const BUSY_WORKER = `${START_CALLS}
const m = require(${JSON.stringify(INDEX)});
const schema = m.Schema.fromYamlFile(${JSON.stringify(TPCH)});
startCalls(m, schema, 10);
require('node:worker_threads').parentPort.postMessage('started');
const { exit } = require('node:worker_threads').workerData;
if (exit) setImmediate(() => process.exit(3));
else for (;;) m.transpile('SELECT a FROM t WHERE ' + 'a = 1 AND '.repeat(2000) + 'TRUE', 'generic', 'postgres');
`;

function exitWithPendingCalls(how) {
  return `${START_CALLS}
const { Worker } = require('node:worker_threads');
const m = require(${JSON.stringify(INDEX)});
const schema = m.Schema.fromYamlFile(${JSON.stringify(TPCH)});
const pending = startCalls(m, schema, 20);
const busyWorker = (exit) => new Worker(${JSON.stringify(BUSY_WORKER)}, { eval: true, workerData: { exit } });
${how}
`;
}

// Each way of leaving and the exit code it must give.
const EXITS = {
  'process.exit() right away': ['process.exit(7);', 7],
  'process.exit() from a then callback': ['Promise.race(pending).then(() => process.exit(7));', 7],
  'process.exit() from setImmediate': ['setImmediate(() => process.exit(7));', 7],
  'an uncaught exception': ['setImmediate(() => { throw new Error("boom"); });', 1],
  'process.exit() once a worker was terminated mid-call': [
    "const w = busyWorker(false); w.once('message', () => w.terminate().then(() => process.exit(7)));", 7],
  'a normal end after a worker left with process.exit() mid-call': [
    "busyWorker(true).once('exit', (code) => Promise.all(pending).then(() => { process.exitCode = code === 3 ? 7 : 9; }));", 7],
};

test('leaving while every Promise export has calls running ends with the chosen exit code', async () => {
  const runs = Object.entries(EXITS).flatMap((exit) => Array.from({ length: EXIT_RUNS }, (_, run) => [...exit, run]));
  const runOne = ([name, [how, expected], run]) => new Promise((resolve) => {
    execFile(process.execPath, ['-e', exitWithPendingCalls(how)], { timeout: 120000 }, (err, stdout, stderr) => {
      resolve({ name, run, expected, code: err ? err.code : 0, signal: err ? err.signal : null, stderr });
    });
  });
  // A few children at a time: each brings a task runtime with a worker per core.
  const results = [];
  for (let next = 0; next < runs.length; next += 3) results.push(...await Promise.all(runs.slice(next, next + 3).map(runOne)));
  for (const { name, run, expected, code, signal, stderr } of results) {
    assert.equal(signal, null, `${name}, run ${run}: ended by ${signal}\n${stderr}`);
    assert.equal(code, expected, `${name}, run ${run}\n${stderr}`);
  }
});

test('a 1,000,000-term OR chain settles without exhausting the stack', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const sql = 'SELECT n_name FROM nation WHERE ' + Array.from({ length: 1000000 }, (_, i) => `n_nationkey = ${i}`).join(' OR ');
  const result = await validate(sql, schema);
  // As deep in the plan as in the text: refused cleanly with the planner's limit.
  assert.equal(result.valid, false);
  assert.equal(result.errors[0].code, 'E099');
  assert.match(result.errors[0].message, /nesting exceeds the planner's limit/);
  // A long chain that fits is planned.
  const fits = 'SELECT n_name FROM nation WHERE ' + Array.from({ length: 2000 }, (_, i) => `n_nationkey = ${i}`).join(' OR ');
  assert.equal((await validate(fits, schema)).valid, true);
});

test('a result nested three levels per CTE of a 10,000-CTE chain settles', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const ctes = ['c0 AS (SELECT n_nationkey AS x FROM nation)'];
  for (let i = 1; i < 10000; i++) ctes.push(`c${i} AS (SELECT x FROM c${i - 1})`);
  const sql = `WITH ${ctes.join(', ')} SELECT x FROM c9999`;
  for (const [name, result] of [['explain', (await explain(sql, schema)).explanation], ['evaluate', (await evaluate(sql, schema)).explain.explanation]]) {
    // Walked with a stack of its own: the nesting is deeper than a recursive walk may go.
    let depth = 0;
    let innermost = null;
    for (let step = result.plan_steps[0]; step; step = step.operation.inner_steps?.[0]) {
      depth++;
      innermost = step;
    }
    assert.equal(depth, 10001, name);
    assert.deepEqual(Object.keys(innermost), [...Object.keys(innermost)].sort(), name);
  }
});

test('CTEs that each read the one before twice are refused, not written out 2^n times', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const ctes = ['c0 AS (SELECT n_nationkey AS k FROM nation)'];
  for (let i = 1; i <= 60; i++) ctes.push(`c${i} AS (SELECT x.k FROM c${i - 1} x JOIN c${i - 1} y ON x.k = y.k)`);
  const sql = `WITH ${ctes.join(', ')} SELECT k FROM c60`;
  const limit = /plan size exceeds the planner's limit of \d+ nodes, each CTE counted once per reference/;
  const validated = await validate(sql, schema);
  assert.equal(validated.valid, false);
  assert.match(validated.errors[0].message, limit);
  assert.equal((await explain(sql, schema)).valid, false);
  assert.equal((await evaluate(sql, schema)).explain.valid, false);
  assert.equal((await checkSemantics(sql, schema)).valid, false);
  assert.ok(await checkPolicy(sql, schema, '{"cost_control": {"max_joins": 3}}'));
});

test("columnLineage of a query far above 64 KB keeps the library's outputs", () => {
  // Only the library reads the first statement; 20,000 CTEs that each see those before them.
  const ctes = Array.from({ length: 20000 }, (_, i) => `u${i} AS (SELECT x FROM t${i})`);
  const sql = `WITH ${ctes.join(', ')}, c AS (SELECT u19999.x AS y FROM u19999) SELECT y FROM c; SELECT 1 AS one`;
  const schema = Schema.fromJson(JSON.stringify({ tables: { t19999: { columns: [{ name: 'x', type: 'int' }] } } }));
  const result = columnLineage(sql, 'generic', schema);
  assert.deepEqual(result.column_dict, { y: ['"t19999"."x"'] });
});

test('compareQueries of a deep chain and a copy that differs at its innermost term', () => {
  const terms = Array.from({ length: 20000 }, (_, i) => `a = ${i}`);
  const before = `SELECT q FROM t WHERE ${terms.join(' AND ')}`;
  terms[0] = 'b < 7';
  const result = compareQueries(before, `SELECT q FROM t WHERE ${terms.join(' AND ')}`);
  assert.equal(result.identical, false);
  assert.equal(result.diff_count, 6);
});

test('each Schema tells the engine about the native memory it holds', () => {
  // 800 TPC-DS schemas hold over 64 MB of native records: reported, they start a collection for
  // external memory pressure; unreported, the engine sees a few kilobytes of wrappers and lets
  // thousands pile up.
  const TPCDS = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpcds', 'schema.yaml');
  const child = spawnSync(process.execPath, ['--trace-incremental-marking', '-e', `
const { Schema } = require(${JSON.stringify(INDEX)});
const json = JSON.stringify(Schema.fromYamlFile(${JSON.stringify(TPCDS)}).toJson());
const held = Array.from({ length: 800 }, () => Schema.fromJson(json));
`], { encoding: 'utf8', timeout: 120000 });
  assert.equal(child.status, 0, child.stderr);
  assert.match(child.stdout, /Start \(external memory pressure\)/);
});
