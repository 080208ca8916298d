'use strict';
// validate() of INSERT, UPDATE and DELETE: the target table, the columns written or tested, and
// the shape of VALUES rows are checked against the schema.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { Schema, validate } = require('../../index.js');

const TPCH = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpch', 'schema.yaml');

test('valid INSERT, UPDATE and DELETE statements', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  for (const sql of [
    "INSERT INTO nation (n_nationkey, n_name, n_regionkey, n_comment) VALUES (1, 'x', 2, 'c'), (3, 'y', 4, 'd')",
    'INSERT INTO region SELECT * FROM region',
    "UPDATE nation SET n_name = 'x', n_comment = n_name WHERE n_nationkey = 1",
    'UPDATE nation AS n SET n_regionkey = r.r_regionkey FROM region AS r WHERE n.n_name = r.r_name',
    'DELETE FROM lineitem WHERE l_quantity > 10 AND l_orderkey IN (SELECT o_orderkey FROM orders)',
  ]) {
    const result = await validate(sql, schema);
    assert.deepEqual(result.errors, [], sql);
    assert.equal(result.valid, true, sql);
  }
});

test('unknown tables are E001 and unknown columns E002, with suggestions', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const cases = [
    ["INSERT INTO natoin (n_name) VALUES ('x')", 'E001', 'nation'],
    ["UPDATE natoin SET n_name = 'x'", 'E001', 'nation'],
    ['DELETE FROM natoin', 'E001', 'nation'],
    ["INSERT INTO nation (n_nmae) VALUES ('x')", 'E002', 'nation.n_name'],
    ["UPDATE nation SET n_nmae = 'x'", 'E002', 'nation.n_name'],
    ["UPDATE nation SET n_name = 'x' WHERE n_regionkye = 1", 'E002', 'nation.n_regionkey'],
    ['DELETE FROM nation WHERE n_nmae IS NULL', 'E002', 'nation.n_name'],
  ];
  for (const [sql, code, suggestion] of cases) {
    const result = await validate(sql, schema);
    assert.equal(result.valid, false, sql);
    assert.equal(result.errors.length, 1, sql);
    assert.equal(result.errors[0].code, code, sql);
    assert.equal(result.errors[0].suggestions[0]?.kind.name, suggestion, sql);
  }
});

test('VALUES rows of the wrong width are an error, not a crash', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  for (const [sql, message] of [
    ["INSERT INTO nation (n_nationkey, n_name) VALUES (1)", 'INSERT row 1 has 1 values but its target takes 2'],
    ["INSERT INTO nation (n_nationkey) VALUES (1), (2, 'x')", 'INSERT row 2 has 2 values but its target takes 1'],
    ['INSERT INTO region VALUES (1)', 'INSERT row 1 has 1 values but its target takes 3'],
    ['INSERT INTO region SELECT r_name FROM region', 'INSERT has 1 columns in its query but its target takes 3'],
  ]) {
    const result = await validate(sql, schema);
    assert.equal(result.valid, false, sql);
    assert.equal(result.errors.length, 1, sql);
    assert.match(result.errors[0].message, new RegExp(message), sql);
  }
});

test('cut-off and deeply nested DML is a syntax error', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  for (const sql of ['INSERT INTO nation (n_name) VALUES (', 'UPDATE nation SET', 'DELETE FROM']) {
    const result = await validate(sql, schema);
    assert.equal(result.valid, false, sql);
    assert.equal(result.errors[0].code, 'E000', sql);
  }
  const deep = `INSERT INTO nation (n_nationkey) VALUES (${'('.repeat(5000)}1${')'.repeat(5000)})`;
  const result = await validate(deep, schema);
  assert.equal(result.valid, false);
  assert.equal(result.errors[0].code, 'E000');
});

test('session statements validate; EXPLAIN checks the statement it explains', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  for (const sql of ['SET search_path = public', 'BEGIN', 'COMMIT', 'ROLLBACK', 'EXPLAIN SELECT n_name FROM nation']) {
    assert.deepEqual((await validate(sql, schema)).errors, [], sql);
  }
  const explained = await validate('EXPLAIN UPDATE nation SET n_nmae = 1', schema);
  assert.equal(explained.errors[0].code, 'E002');
});
