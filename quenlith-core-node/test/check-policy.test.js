'use strict';
// checkPolicy(sql, schema, policy): guardrail verdicts with their audit record, settled on the
// JavaScript thread, and many concurrent calls.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { Schema, checkPolicy } = require('../../index.js');

const TPCH = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpch', 'schema.yaml');

test('a policy verdict with its audit record', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const open = await checkPolicy('SELECT n_name FROM nation', schema, '{}');
  assert.equal(open.allowed, true);
  assert.deepEqual(open.violations, []);
  assert.equal(open.policies_evaluated, 12);
  assert.match(open.audit.timestamp, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  assert.match(open.audit.sql_hash, /^[0-9a-f]{16}$/);
  assert.equal(open.audit.policies_checked, 12);
  assert.equal(typeof open.audit.evaluation_time_ms, 'number');

  const policy = JSON.stringify({ data_protection: { blocked_tables: [{ table: 'NATION' }] } });
  const blocked = await checkPolicy('SELECT n_name FROM nation', schema, policy);
  assert.equal(blocked.allowed, false);
  assert.deepEqual(blocked.violations[0].detail, { table: 'nation', type: 'blocked_table' });

  const invalid = await checkPolicy('SELECT x FROM nowhere', schema, '{}');
  assert.equal(invalid.allowed, false);
  assert.equal(invalid.policies_evaluated, 0);
  assert.equal(invalid.violations[0].rule, 'validation_failed');
});

test('a bad policy rejects; a bad argument throws', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  await assert.rejects(checkPolicy('SELECT 1', schema, ''), /^Error: invalid policy JSON: EOF while parsing a value/);
  await assert.rejects(checkPolicy('SELECT 1', schema, '{"tag_rules": null}'), /invalid policy JSON: invalid type: null/);
  assert.throws(() => checkPolicy('SELECT 1', schema, 5), { code: 'StringExpected' });
});

test('two thousand concurrent checks all settle', async () => {
  const schema = Schema.fromYamlFile(TPCH);
  const policy = JSON.stringify({ cost_control: { max_joins: 0 } });
  const calls = Array.from({ length: 2000 }, (_, i) => checkPolicy(
    i % 2 ? 'SELECT c_name FROM customer JOIN orders ON c_custkey = o_custkey' : 'SELECT c_name FROM customer',
    schema, policy));
  const results = await Promise.all(calls);
  results.forEach((result, i) => assert.equal(result.allowed, i % 2 === 0));
});
