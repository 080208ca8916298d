'use strict';
// lint from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');

const { Schema, lint } = require('../../index.js');

const SCHEMA = Schema.fromYaml(`
dialect: postgres
tables:
  users:
    primary_key: [id]
    columns:
      - { name: id, type: INTEGER }
      - { name: email, type: TEXT }
`);

test('lint returns the findings of a query in order', () => {
  const result = lint('SELECT *\nFROM users\nWHERE email = NULL', SCHEMA);
  assert.deepEqual(Object.keys(result), ['clean', 'error_count', 'findings', 'sql', 'warning_count']);
  assert.equal(result.sql, 'SELECT *\nFROM users\nWHERE email = NULL');
  assert.deepEqual(result.findings.map((f) => `${f.code}@${f.line}`), ['L001@1', 'L030@1', 'L009@3']);
  assert.deepEqual(result.findings[2], {
    code: 'L009', line: 3, message: 'Comparison with NULL using = or != always yields NULL',
    rule: 'not_null_comparison', severity: 'error', suggestion: 'Use IS NULL instead of = NULL',
  });
  assert.equal(result.error_count, 1);
  assert.equal(result.warning_count, 2);
  assert.equal(result.clean, false);
});

test('lint never throws on bad SQL', () => {
  for (const sql of ['', 'SELEC 1', '(((((', 'SELECT \uD800 FROM t', '('.repeat(100000)]) {
    const result = lint(sql, SCHEMA);
    assert.equal(typeof result.clean, 'boolean');
  }
  assert.equal(lint('', SCHEMA).clean, true);
  // Text that does not parse is never clean.
  const broken = lint('SELEC * FROM x', SCHEMA);
  assert.equal(broken.clean, false);
  assert.equal(broken.findings[0].code, 'L000');
  assert.equal(broken.findings[0].severity, 'error');
});

test('lint checks its arguments', () => {
  assert.throws(() => lint(1, SCHEMA), { code: 'StringExpected' });
  assert.throws(() => lint('SELECT 1', {}), /Failed to recover `Schema` type from napi value/);
});

test('L026 holds a composite key unique only as a whole', () => {
  const schema = Schema.fromYaml(`
tables:
  order_items:
    primary_key: [order_id, line_no]
    columns:
      - { name: order_id, type: INTEGER }
      - { name: line_no, type: INTEGER }
`);
  const l026 = (sql) => lint(sql, schema).findings.filter((f) => f.code === 'L026').map((f) => f.message);
  assert.deepEqual(l026('SELECT order_id, COUNT(*) FROM order_items GROUP BY order_id'), []);
  assert.deepEqual(l026('SELECT order_id, line_no FROM order_items GROUP BY order_id, line_no'),
    ["GROUP BY on primary key column 'order_id, line_no' in table 'order_items' — each group has exactly one row"]);
});
