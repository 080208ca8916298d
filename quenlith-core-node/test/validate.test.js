'use strict';
// validate(sql, schema): classified errors and suggestions as JavaScript objects, and many
// concurrent calls that settle without blocking the event loop.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { Schema, validate } = require('../../index.js');

const skip = typeof validate !== 'function' && 'validate is not built yet';
const TPCH = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpch', 'schema.yaml');

test('classified errors with did-you-mean suggestions', { skip }, async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const cases = [
    ['SELECT l_orderkey FROM lineitme', 'E001', { type: 'TableNotFound', table: 'lineitme' }, 'lineitem'],
    ['SELECT l_quantiy FROM lineitem', 'E002', { type: 'ColumnNotFound', table: null, column: 'l_quantiy' },
      'lineitem.l_quantity'],
    ['SELECT n_name FROM nation, nation AS n2', 'E004', { type: 'AmbiguousColumn', column: 'unknown', candidates: [] }],
    ['SELEC 1', 'E000', { type: 'SyntaxError' }],
    [';', 'E000', { type: 'SyntaxError' }],
  ];
  for (const [sql, code, kind, suggestion] of cases) {
    const result = await validate(sql, schema);
    assert.equal(result.valid, false, sql);
    assert.equal(result.errors.length, 1, sql);
    const [error] = result.errors;
    assert.equal(error.code, code, sql);
    assert.deepEqual(error.kind, kind, sql);
    assert.equal(error.location, null);
    if (suggestion) {
      assert.equal(error.suggestions[0].kind.name, suggestion, sql);
      assert.ok(error.suggestions[0].confidence >= 0.7 && error.suggestions[0].confidence <= 1);
    }
  }
  assert.equal((await validate(';', schema)).errors[0].message, 'Empty SQL statement');
});

test('a valid query resolves with the empty metadata', { skip }, async () => {
  const result = await validate('SELECT n_name FROM nation WHERE n_nationkey = 1', Schema.fromYamlFile(TPCH));
  assert.deepEqual(result, {
    errors: [],
    metadata: { complexity: 'low', has_aggregation: false, has_subquery: false, join_count: 0, tables_referenced: [] },
    valid: true,
    warnings: [],
  });
});

// Every object of a result is a plain object whose keys are own, ordinary data properties listed
// in byte order, as in the result's JSON form; names that are not valid text arrive with U+FFFD.
test('results are plain objects with their keys in byte order', { skip }, async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const check = (value, where) => {
    if (value === null || typeof value !== 'object') return;
    if (Array.isArray(value)) return value.forEach((item, i) => check(item, `${where}[${i}]`));
    assert.equal(Object.getPrototypeOf(value), Object.prototype, where);
    const keys = Reflect.ownKeys(value);
    assert.deepEqual(keys, [...keys].sort(), where);
    for (const key of keys) {
      const property = Object.getOwnPropertyDescriptor(value, key);
      assert.ok(property.writable && property.enumerable && property.configurable, `${where}.${key}`);
      check(property.value, `${where}.${key}`);
    }
  };
  for (const sql of ['SELECT l_quantiy FROM lineitem', 'SELECT n_name FROM nation, nation AS n2',
    'SELECT 1 FROM "__proto__"', 'SELEC 1', 'SELECT c_name FROM customer JOIN orders ON c_custkey = o_custkey']) {
    check(await validate(sql, schema), sql);
  }
  const [error] = (await validate('SELECT 1 FROM "t\uD800"', schema)).errors;
  assert.deepEqual(error.kind, { type: 'TableNotFound', table: 't\uFFFD' });
});

test('thousands of concurrent calls settle and the event loop stays free', { skip }, async () => {
  const schema = Schema.fromYamlFile(TPCH);
  let ticks = 0;
  const timer = setInterval(() => { ticks += 1; }, 1);
  const sqls = Array.from({ length: 3000 }, (_, i) =>
    (i % 3 === 0 ? 'SELECT c_name FROM customer' : i % 3 === 1 ? 'SELECT c_nme FROM customer' : 'SELECT 1 FROM custmer'));
  const pending = sqls.map((sql) => validate(sql, schema));
  const results = await Promise.all(pending);
  clearInterval(timer);
  results.forEach((result, i) => {
    assert.equal(result.valid, i % 3 === 0);
    if (i % 3) assert.equal(result.errors[0].code, i % 3 === 1 ? 'E002' : 'E001');
  });
  assert.ok(ticks > 0, 'timers ran while the calls were pending');
});
