'use strict';
// classifyPii and checkQueryPii from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');

const { Schema, classifyPii, checkQueryPii } = require('../../index.js');

const SCHEMA = Schema.fromYaml(`
dialect: postgres
tables:
  users:
    columns:
      - { name: id, type: INTEGER }
      - { name: email, type: TEXT }
      - { name: ssn, type: TEXT }
      - { name: travel_doc, type: TEXT, tags: [pii] }
`);

test('classifyPii reports every column', () => {
  const report = classifyPii(SCHEMA);
  assert.deepEqual(Object.keys(report), ['columns', 'pii_count', 'risk_level', 'total_columns']);
  assert.equal(report.pii_count, 3);
  assert.equal(report.total_columns, 4);
  assert.equal(report.risk_level, 'High');
  assert.deepEqual(report.columns[0], {
    classification: 'None', column: 'id', confidence: 0, detection_method: 'none',
    suggested_masking: null, table: 'users',
  });
  assert.deepEqual(report.columns[3].classification, { Custom: 'unspecified' });
  assert.equal(report.columns[3].suggested_masking, "encode(sha256(travel_doc::bytea), 'hex')");
});

test('checkQueryPii reports the personal columns a query mentions', () => {
  assert.deepEqual(checkQueryPii('SELECT email FROM users', SCHEMA), {
    accesses_pii: true,
    pii_columns: [{
      classification: 'Email', column: 'email', suggested_masking: "encode(sha256(email::bytea), 'hex')", table: 'users',
    }],
    risk_level: 'Medium',
    suggested_alternatives: ["Replace `users.email` with `encode(sha256(email::bytea), 'hex')`"],
  });
  assert.deepEqual(checkQueryPii('SELECT email FROM users_archive', SCHEMA), {
    accesses_pii: false, pii_columns: [], risk_level: 'None', suggested_alternatives: [],
  });
});

test('the PII exports need a Schema instance', () => {
  const RECOVER = /^Failed to recover `Schema` type from napi value \(/;
  assert.throws(() => classifyPii({ tables: {} }), { message: RECOVER });
  assert.throws(() => checkQueryPii('SELECT 1', null), { message: RECOVER });
  assert.throws(() => checkQueryPii(1, SCHEMA), (err) => err.code === 'StringExpected');
});
