'use strict';
// isSafe and scanSql from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');

const { isSafe, scanSql } = require('../../index.js');

test('isSafe answers a boolean', () => {
  assert.equal(isSafe('SELECT * FROM t WHERE id = 1'), true);
  assert.equal(isSafe("SELECT * FROM users WHERE name = '' OR 'a'='a'"), false);
  assert.equal(isSafe(''), true);
});

test('scanSql returns the scan result with keys in ascending order', () => {
  const clean = scanSql('select * from t');
  assert.deepEqual(Object.keys(clean), ['risk_score', 'safe', 'statement_count', 'statement_types', 'threats']);
  assert.deepEqual(clean, { risk_score: 0, safe: true, statement_count: 1, statement_types: ['SELECT'], threats: [] });

  const result = scanSql('SELECT * FROM users WHERE id = 1; DROP TABLE users');
  assert.equal(result.safe, false);
  assert.equal(result.risk_score, 1);
  assert.deepEqual(result.statement_types, ['SELECT', 'DROP']);
  const [injection, stacked, disallowed] = result.threats;
  assert.deepEqual(injection, {
    detail: 'A semicolon followed by a dangerous statement (DROP, DELETE, etc.) was detected. This is a classic SQL injection pattern.',
    location: [32, 6],
    matched_pattern: '; DROP',
    message: 'Multi-statement injection detected',
    rule: 'multi_statement',
    severity: 'critical',
  });
  assert.equal(stacked.rule, 'stacked_queries');
  assert.equal('location' in stacked, false);
  assert.equal(disallowed.detail, `Statement type 'DROP' is not in the allowed list: ["SELECT", "WITH"]`);
});

test('scanSql scores one high threat at 0.85', () => {
  const result = scanSql('select 1 union select 2');
  assert.equal(result.risk_score, 0.85);
  assert.equal(result.threats.length, 1);
  assert.equal(result.threats[0].severity, 'high');
});

test('scanSql takes any string and rejects other values', () => {
  assert.equal(scanSql('SELECT \u0000 1').statement_count, 1);
  assert.equal(scanSql('SELECT \ud800 1').safe, true);  // a lone surrogate arrives as U+FFFD
  assert.throws(() => scanSql(42), (err) => err.code === 'StringExpected');
  assert.throws(() => isSafe(), (err) => err.code === 'StringExpected');
});
