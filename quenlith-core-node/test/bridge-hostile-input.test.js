'use strict';
// The SQL-library and query-assistance exports given hostile input: huge texts, lone
// surrogates, very deep nesting and values of the wrong type. Each returns its result or throws
// its error; the process stays up.
const test = require('node:test');
const assert = require('node:assert/strict');

const addon = require('../../index.js');

const { Schema } = addon;
const SCHEMA = Schema.fromYaml('tables:\n  t:\n    columns:\n      - {name: a, type: INT}\n');

// The huge text tests size limits and speed, not memory safety: the sanitizer run, where every
// byte is checked, scales it down with QUENLITH_TEST_SIZE_SCALE.
const SIZE_SCALE = Number(process.env.QUENLITH_TEST_SIZE_SCALE || 1);
const HUGE_MB = Math.max(1, Math.round(50 * SIZE_SCALE));
const HUGE = `SELECT '${'a'.repeat(HUGE_MB * 1024 * 1024)}' FROM t`;
const SURROGATES = "SELECT '\uD800' AS x, '\uDFFF\uD800' FROM t WHERE a = '\uDC00'";
const DEEP = `SELECT ${'('.repeat(100000)}1${')'.repeat(100000)} FROM t`;
const DEEP_UNCLOSED = `SELECT * FROM t WHERE ${'a IN ('.repeat(100000)}`;
// Parses flat, but the tree is as deep as the chain is long.
const LONG_CHAIN = `SELECT a FROM t WHERE ${'a = 1 AND '.repeat(200000)}a = 2`;
// Written into messages and metadata as debug text.
const CALL_OVER_CHAIN = `SELECT f(${'a = 1 AND '.repeat(400000)}a = 2), (${'a = 1 AND '.repeat(400000)}a = 2) FROM t`;

// Every export with a way to call it on one SQL text.
const CALLS = {
  transpile: (sql) => addon.transpile(sql, 'generic', 'postgres'),
  formatSql: (sql) => addon.formatSql(sql),
  extractMetadata: (sql) => addon.extractMetadata(sql),
  extractOutputColumns: (sql) => addon.extractOutputColumns(sql),
  pruneSchema: (sql) => addon.pruneSchema(sql, SCHEMA),
  optimizeForQuery: (sql) => addon.optimizeForQuery(sql, SCHEMA),
  rewrite: (sql) => addon.rewrite(sql, SCHEMA),
  complete: (sql) => addon.complete(sql, typeof sql === 'string' ? sql.length : 0, SCHEMA),
  generateTests: (sql) => addon.generateTests(sql, SCHEMA),
  analyzeMigration: (sql) => addon.analyzeMigration(sql, SCHEMA),
  parseDbtProject: (sql) => addon.parseDbtProject(sql),
};
if (addon.compareQueries) CALLS.compareQueries = (sql) => addon.compareQueries(sql, 'SELECT 1');

// Runs the call; an exception must be an ordinary Error with a message and a status code.
function survives(name, call) {
  try {
    return call();
  } catch (err) {
    assert.ok(err instanceof Error, name);
    assert.equal(typeof err.message, 'string', name);
    assert.equal(typeof err.code, 'string', name);
    return err;
  }
}

for (const [label, sql] of [[`${HUGE_MB} MB text`, HUGE], ['lone surrogates', SURROGATES], ['100,000-deep nesting', DEEP],
  ['100,000 unclosed IN lists', DEEP_UNCLOSED], ['a 200,000-term AND chain', LONG_CHAIN],
  ['calls over 400,000-term chains', CALL_OVER_CHAIN]]) {
  test(`every export survives ${label}`, () => {
    for (const [name, call] of Object.entries(CALLS)) survives(name, () => call(sql));
  });
}

test('deep nesting is reported in the result or as the error', () => {
  const transpiled = addon.transpile(DEEP, 'generic', 'postgres');
  assert.equal(transpiled.success, false);
  assert.match(transpiled.error, /Nesting too deep to parse/);
  assert.equal(addon.formatSql(DEEP).success, false);
  assert.throws(() => addon.extractMetadata(DEEP), { code: 'GenericFailure', message: /Nesting too deep/ });
  assert.equal(addon.analyzeMigration(DEEP, SCHEMA).findings[0].operation, 'PARSE ERROR');
  assert.throws(() => addon.rewrite(DEEP, SCHEMA), { code: 'GenericFailure', message: /recursion limit exceeded/ });
});

test('lone surrogates arrive as replacement characters', () => {
  const result = addon.formatSql("SELECT '\uD800'");
  assert.equal(result.success, true);
  assert.equal(result.formatted_sql, "SELECT '\uFFFD'");
});

test('wrong argument types are rejected before any engine runs', () => {
  const wrong = [1, null, undefined, {}, [], true, Symbol('s')];
  for (const value of wrong) {
    for (const [name, call] of Object.entries(CALLS)) {
      assert.throws(() => call(value), (err) => typeof err.code === 'string', `${name}(${String(value)})`);
    }
    for (const name of ['optimizeContext', 'schemaFingerprint']) {
      assert.throws(() => addon[name](value), { message: /^Failed to recover `Schema` type from napi value \(/ }, name);
    }
  }
});
