'use strict';
// Module registration: export order, property attributes of the `Schema` class, and loading
// the module in worker threads.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const addon = require('../../index.js');

// The module's export order; exports whose engine is not built yet are simply absent.
const EXPORT_ORDER = [
  'correct', 'evaluate', 'checkEquivalence', 'rewrite', 'complete', 'generateTests',
  'analyzeMigration', 'parseDbtProject', 'lint', 'isSafe', 'scanSql', 'classifyPii',
  'resolveTerm', 'checkQueryPii', 'checkSemantics', 'exportDdl', 'importDdl', 'diffSchemas',
  'pruneSchema', 'optimizeContext', 'introspectionSql', 'optimizeForQuery', 'schemaFingerprint',
  'diffLineage', 'trackLineage', 'columnLineage', 'transpile', 'formatSql', 'compareQueries',
  'extractMetadata', 'extractOutputColumns', 'fix', 'explain', 'validate', 'checkPolicy',
];

test('exports are the registered functions in export order, then Schema', () => {
  const keys = Object.keys(addon);
  assert.equal(keys.at(-1), 'Schema');
  const functions = keys.slice(0, -1);
  assert.deepEqual(functions, EXPORT_ORDER.filter((name) => functions.includes(name)));
  for (const name of ['resolveTerm', 'exportDdl', 'importDdl', 'diffSchemas', 'introspectionSql']) {
    assert.ok(functions.includes(name), `${name} is exported`);
  }
  for (const name of functions) {
    assert.equal(typeof addon[name], 'function');
    assert.equal(addon[name].name, name);
  }
});

test('Schema: static factories are fixed own properties, instance members live on the prototype', () => {
  const { Schema } = addon;
  for (const name of ['fromDdl', 'fromFile', 'fromJson', 'fromYaml', 'fromYamlFile']) {
    const d = Object.getOwnPropertyDescriptor(Schema, name);
    assert.ok(d, `${name} is an own property`);
    assert.equal(typeof d.value, 'function');
    assert.deepEqual([d.writable, d.enumerable, d.configurable], [false, false, false], name);
  }
  for (const name of ['columnNames', 'tableNames', 'toJson', 'toString']) {
    const d = Object.getOwnPropertyDescriptor(Schema.prototype, name);
    assert.deepEqual([d.writable, d.enumerable, d.configurable], [true, true, true], name);
  }
  const length = Object.getOwnPropertyDescriptor(Schema.prototype, 'length');
  assert.equal(typeof length.get, 'function');
  assert.equal(length.set, undefined);
  assert.deepEqual([length.enumerable, length.configurable], [true, true]);
});

test('Schema cannot be constructed from JavaScript', () => {
  for (const construct of [() => new addon.Schema(), () => addon.Schema()]) {
    assert.throws(construct, (err) => {
      assert.equal(err.message, 'Class contains no `constructor`, can not new it!');
      assert.equal(err.code, undefined);
      return true;
    });
  }
});

// Runs `body` (a function source taking the loaded module) in a worker and returns what it posts.
function inWorker(body) {
  const index = path.join(__dirname, '..', '..', 'index.js');
  const source = `
    const { parentPort } = require('node:worker_threads');
    const addon = require(${JSON.stringify(index)});
    Promise.resolve((${body})(addon)).then((value) => parentPort.postMessage(value));`;
  return new Promise((resolve, reject) => {
    const worker = new Worker(source, { eval: true });
    let result;
    worker.on('message', (value) => { result = value; });
    worker.on('error', reject);
    worker.on('exit', (code) => (code === 0 ? resolve(result) : reject(new Error(`worker exited with ${code}`))));
  });
}

test('workers load their own complete copy of the module', async () => {
  const results = await Promise.all([1, 2, 3].map(() => inWorker((m) => Object.keys(m))));
  for (const keys of results) assert.deepEqual(keys, Object.keys(addon));
  // The main environment is unaffected by the workers' teardown.
  assert.throws(() => new addon.Schema(), /can not new it/);
});

test('a worker terminated while using the module does not disturb the process', async () => {
  const index = path.join(__dirname, '..', '..', 'index.js');
  const worker = new Worker(`
    const { parentPort } = require('node:worker_threads');
    require(${JSON.stringify(index)});
    parentPort.postMessage('loaded');
    setInterval(() => {}, 1000);`, { eval: true });
  await new Promise((resolve) => worker.once('message', resolve));
  await worker.terminate();
  const again = await inWorker((m) => Object.keys(m).length);
  assert.equal(again, Object.keys(addon).length);
});
