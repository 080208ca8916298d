'use strict';
// The Promise machinery, exercised through `validate`. These tests run once `validate` is
// registered; until its engine is built they are skipped.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const v8 = require('node:v8');
const vm = require('node:vm');
const { execFileSync } = require('node:child_process');
const { Worker } = require('node:worker_threads');

const addon = require('../../index.js');
const { Schema, validate } = addon;

const skip = typeof validate !== 'function' && 'validate is not built yet';
const INDEX = path.join(__dirname, '..', '..', 'index.js');
const YAML = 'tables:\n  orders:\n    columns:\n      - { name: id, type: INTEGER }\n      - { name: amount, type: INTEGER }\n';

function assertError(fn, message, code) {
  assert.throws(fn, (err) => {
    assert.equal(err.message, message);
    assert.equal(err.code, code);
    return true;
  });
}

test('argument failures throw synchronously, before any Promise exists', { skip }, () => {
  const schema = Schema.fromYaml(YAML);
  const place = 'validate argument 2 `schema`: expected a Schema instance, got';
  assertError(() => validate('SELECT 1'), `failed to create napi ref (${place} nothing)`, 'InvalidArg');
  assertError(() => validate(42, 'not a schema'), `failed to create napi ref (${place} string)`, 'InvalidArg');
  assertError(() => validate('SELECT 1', {}), `Failed to recover \`Schema\` type from napi value (${place} Object)`,
    'InvalidArg');
  assertError(() => validate(42, schema), 'validate argument 1 `sql`: expected a string, got number 42', 'StringExpected');
});

test('a call returns a pending Promise that fulfils, also for invalid SQL', { skip }, async () => {
  const schema = Schema.fromYaml(YAML);
  const pending = validate('SELECT amount FROM orders', schema);
  assert.ok(pending instanceof Promise);
  const ok = await pending;
  assert.deepEqual(Object.keys(ok), ['errors', 'metadata', 'valid', 'warnings']);
  assert.equal(ok.valid, true);
  const bad = await validate('SELECT nope FROM missing_table', schema);
  assert.equal(bad.valid, false);
  assert.ok(bad.errors.length > 0);
});

test('many concurrent calls on one schema all settle with their own result', { skip }, async () => {
  const schema = Schema.fromYaml(YAML);
  const sqls = Array.from({ length: 200 }, (_, i) => (i % 2 ? 'SELECT id FROM orders' : 'SELECT x FROM orders'));
  const results = await Promise.all(sqls.map((sql) => validate(sql, schema)));
  results.forEach((result, i) => assert.equal(result.valid, i % 2 === 1));
  assert.equal(schema.length, 1);
});

test('a schema dropped right after the call stays alive until the Promise settles', { skip }, async () => {
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  const pending = validate('SELECT id FROM orders', Schema.fromYaml(YAML));
  gc();
  assert.equal((await pending).valid, true);
});

// Each Promise export as (schema, sql) => call, the schema in its own position.
const CALLS = {
  validate: (schema, sql) => addon.validate(sql, schema),
  explain: (schema, sql) => addon.explain(sql, schema),
  checkSemantics: (schema, sql) => addon.checkSemantics(sql, schema),
  correct: (schema, sql) => addon.correct(sql, schema),
  evaluate: (schema, sql) => addon.evaluate(sql, schema),
  fix: (schema, sql) => addon.fix(sql, schema, 2),
  checkEquivalence: (schema, sql) => addon.checkEquivalence('SELECT id FROM orders', sql, schema),
  checkPolicy: (schema, sql) => addon.checkPolicy(sql, schema, '{}'),
};

// Whether the object that `use` is given can be collected once `use` has returned (and awaited).
async function collectedAfter(make, use) {
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  let collected = false;
  const registry = new FinalizationRegistry(() => { collected = true; });
  await (async () => {
    const value = make();
    registry.register(value, 0);
    await use(value);
  })();
  for (let i = 0; i < 100 && !collected; i++) {
    gc();
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  return collected;
}

test('the reference on the schema argument is released after a throw and after settling', { skip }, async () => {
  for (const [name, call] of Object.entries(CALLS)) {
    // A wrong SQL argument is found after the reference is taken; a plain object is referenced,
    // then refused.
    assert.ok(await collectedAfter(() => Schema.fromYaml(YAML), (schema) => {
      assert.throws(() => call(schema, 42), { code: 'StringExpected' });
    }), `${name}: a Schema after a wrong argument`);
    assert.ok(await collectedAfter(() => ({}), (object) => {
      assert.throws(() => call(object, 'SELECT 1'), { message: /^Failed to recover `Schema` type/ });
    }), `${name}: a plain object`);
    assert.ok(await collectedAfter(() => Schema.fromYaml(YAML), (schema) => call(schema, 'SELECT id FROM orders')),
      `${name}: a Schema after the call settled`);
  }
});

test('a pending call keeps the process alive until it settles, also after an idle spell', { skip }, () => {
  const out = execFileSync(process.execPath, ['-e', `
    const { Schema, validate } = require(${JSON.stringify(INDEX)});
    const schema = Schema.fromYaml(${JSON.stringify(YAML)});
    validate('SELECT id FROM orders', schema).then((r) => {
      console.log('settled', r.valid);
      setTimeout(() => validate('SELECT x FROM orders', schema).then((s) => console.log('settled', s.valid)), 20);
    });`], { encoding: 'utf8', timeout: 30000 });
  assert.equal(out.trim(), 'settled true\nsettled false');
});

test('workers call Promise exports and may be terminated with calls pending', { skip }, async () => {
  const worker = new Worker(`
    const { parentPort } = require('node:worker_threads');
    const { Schema, validate } = require(${JSON.stringify(INDEX)});
    const schema = Schema.fromYaml(${JSON.stringify(YAML)});
    validate('SELECT id FROM orders', schema).then((r) => {
      for (let i = 0; i < 500; i++) validate('SELECT amount FROM orders', schema);
      parentPort.postMessage(r.valid);
    });`, { eval: true });
  assert.equal(await new Promise((resolve) => worker.once('message', resolve)), true);
  await worker.terminate();
  // The shared runtime still serves the main environment.
  assert.equal((await validate('SELECT id FROM orders', Schema.fromYaml(YAML))).valid, true);
});
