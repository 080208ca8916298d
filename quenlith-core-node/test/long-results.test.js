'use strict';
// A long script's transpiled texts come back as they do one statement at a time, whether they
// are handed over as slices of a longer string (long runs of ASCII texts) or one by one.
const test = require('node:test');
const assert = require('node:assert/strict');
const m = require('../..');

const STATEMENTS = [
  'SELECT a, b + 1 AS c FROM t WHERE a = 1 AND b IN (2, 3)',
  "SELECT 'é' || x FROM t",
  'SELECT 1',
  "SELECT NULLIF(name, '') FROM customers ORDER BY name NULLS FIRST",
];

test('transpile of a long script gives each statement its own text', () => {
  // About a megabyte of texts: runs long enough to be sliced, then runs holding texts of several
  // bytes beyond ASCII.
  const script = [];
  for (let i = 0; i < 20000; i++) script.push(STATEMENTS[i < 12000 ? 0 : i % STATEMENTS.length]);
  const one = m.transpile(script.join(';\n'), 'postgres', 'mysql');
  assert.ok(one.success, one.error);
  const each = script.map((sql) => m.transpile(sql, 'postgres', 'mysql').transpiled_sql[0]);
  assert.equal(one.transpiled_sql.length, script.length);
  assert.deepEqual(one.transpiled_sql, each);

  // The slicing function was taken as the module loaded: a later change to the prototype does
  // not reach results.
  const substring = String.prototype.substring;
  String.prototype.substring = () => 'changed';
  try {
    assert.deepEqual(m.transpile(script.join(';\n'), 'postgres', 'mysql').transpiled_sql, each);
  } finally {
    String.prototype.substring = substring;
  }
});
