'use strict';
// Hostile call orders and inputs: exits while work is pending, very long chains.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const { Schema, validate, explain, evaluate } = require('../../index.js');

const INDEX = path.join(__dirname, '..', '..', 'index.js');
const TPCH = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpch', 'schema.yaml');

// A child that starts many validations, then leaves the way `how` says while they still run.
function exitWithPendingWork(how) {
  return `
const { Schema, validate } = require(${JSON.stringify(INDEX)});
const schema = Schema.fromYamlFile(${JSON.stringify(TPCH)});
const sql = 'SELECT l_orderkey, SUM(l_quantity) FROM lineitem JOIN orders ON l_orderkey = o_orderkey ' +
  'WHERE ' + Array.from({ length: 300 }, (_, i) => 'l_quantity > ' + i).join(' OR ') + ' GROUP BY l_orderkey';
const pending = Array.from({ length: 400 }, () => validate(sql, schema));
${how}
`;
}

const EXITS = {
  'process.exit() right away': 'process.exit(0);',
  'process.exit() from a then callback': 'pending[0].then(() => process.exit(0));',
  'an uncaught exception': 'setImmediate(() => { throw new Error("boom"); });',
  'a normal end after a worker was terminated mid-call': `
const { Worker } = require('node:worker_threads');
const worker = new Worker(${JSON.stringify(`
const { Schema, validate } = require(${JSON.stringify(INDEX)});
const schema = Schema.fromYamlFile(${JSON.stringify(TPCH)});
for (let i = 0; i < 400; i++) validate('SELECT n_name FROM nation WHERE ' + 'n_nationkey = 1 OR '.repeat(200) + 'TRUE', schema);
require('node:worker_threads').parentPort.postMessage('started');
`)}, { eval: true });
worker.once('message', () => worker.terminate());
Promise.all(pending).then(() => {});`,
};

test('exiting while validations run never crashes the process', () => {
  for (const [name, how] of Object.entries(EXITS)) {
    const expected = how.includes('throw') ? 1 : 0;
    for (let run = 0; run < 12; run++) {
      const child = spawnSync(process.execPath, ['-e', exitWithPendingWork(how)], { encoding: 'utf8', timeout: 60000 });
      assert.equal(child.signal, null, `${name}, run ${run}: ended by ${child.signal}\n${child.stderr}`);
      assert.equal(child.status, expected, `${name}, run ${run}\n${child.stderr}`);
    }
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
