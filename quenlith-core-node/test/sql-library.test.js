'use strict';
// transpile, formatSql, compareQueries, extractMetadata and extractOutputColumns from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');

const { transpile, formatSql, compareQueries, extractMetadata, extractOutputColumns } = require('../../index.js');

function assertThrows(fn, message, code) {
  assert.throws(fn, (err) => {
    if (message instanceof RegExp) assert.match(err.message, message);
    else assert.equal(err.message, message);
    assert.equal(err.code, code);
    return true;
  });
}

const UNKNOWN_DIALECT = /^unknown dialect 'nope/;

test('transpile: one text per statement, canonical dialect names, no error key on success', () => {
  const result = transpile('SELECT TOP 5 a FROM t; SELECT 1', 'mssql', 'PostgreSQL');
  assert.deepEqual(result, {
    original_sql: 'SELECT TOP 5 a FROM t; SELECT 1',
    source_dialect: 'tsql',
    success: true,
    target_dialect: 'postgres',
    transpiled_sql: ['SELECT a FROM t LIMIT 5', 'SELECT 1'],
  });
  assert.deepEqual(Object.keys(result), ['original_sql', 'source_dialect', 'success', 'target_dialect', 'transpiled_sql']);
  assert.deepEqual(transpile('SELECT 1', 'generic', 'generic').transpiled_sql, ['SELECT 1']);
  assert.deepEqual(transpile('', 'generic', 'duckdb').transpiled_sql, []);
});

test('transpile: a text that does not parse is a result, not an exception', () => {
  const result = transpile('SELECT (', 'generic', 'snowflake');
  assert.equal(result.success, false);
  assert.deepEqual(result.transpiled_sql, []);
  assert.equal(result.original_sql, 'SELECT (');
  assert.match(result.error, /^Parse error: /);
  assert.doesNotMatch(result.error, /^Parse error: Parse error: /);
});

test('transpile: argument errors', () => {
  assertThrows(() => transpile('SELECT 1', 'postgres', 'nope'), UNKNOWN_DIALECT, 'GenericFailure');
  assertThrows(() => transpile('SELECT 1', 'nope', 'nope2'), UNKNOWN_DIALECT, 'GenericFailure');
  assertThrows(() => transpile(1, 'generic', 'generic'), 'transpile argument 1 `sql`: expected a string, got number 1', 'StringExpected');
  assertThrows(() => transpile('SELECT 1', 'generic'), 'transpile argument 3 `to`: expected a dialect name (a string), got nothing',
    'StringExpected');
});

test('transpile and formatSql: original_sql is the text as read, a lone surrogate as U+FFFD', () => {
  for (const [sql, read] of [
    ["SELECT 'a\u{1F600}\uFFFD' AS x", "SELECT 'a\u{1F600}\uFFFD' AS x"],
    ["SELECT '\uD800x' AS x", "SELECT '\uFFFDx' AS x"],
    ['SELECT 1 /* \uDC00 */', 'SELECT 1 /* \uFFFD */'],
    ['SELECT (', 'SELECT ('],
  ]) {
    assert.equal(transpile(sql, 'generic', 'postgres').original_sql, read);
    assert.equal(formatSql(sql).original_sql, read);
  }
});

// A text is read through a stack buffer of 512 bytes, then into room for three bytes a unit up to
// 64 Ki units, and measured first beyond: a text of any kind of character must arrive whole at
// each of those lengths, its last character in or just past the buffer.
test('formatSql: texts arrive whole at every reading boundary, whatever their characters', () => {
  const kinds = [['a', 'a'], ['\u00E9', '\u00E9'], ['\u20AC', '\u20AC'], ['\u{1F600}', '\u{1F600}'], ['\uD800', '\uFFFD']];
  for (const [char, read] of kinds) {
    for (const bytes of [500, 509, 512, 520, 3 * 65536, 4 * 65536 + 8]) {
      const count = Math.ceil(bytes / Buffer.byteLength(read));
      for (const pad of [0, 1, 2, 3]) {
        const sql = `SELECT '${'p'.repeat(pad)}${char.repeat(count)}' AS x`;
        const expected = `SELECT '${'p'.repeat(pad)}${read.repeat(count)}' AS x`;
        const formatted = formatSql(sql).formatted_sql;
        assert.ok(formatted === expected, `${JSON.stringify(char)} x ${count} after ${pad}: ${formatted.length} of ${expected.length}`);
      }
    }
  }
});

test('formatSql: statements joined with ";\\n", default dialect generic, failures in the result', () => {
  assert.deepEqual(formatSql('select a from t; select 2'), {
    dialect: 'generic', formatted_sql: 'SELECT a FROM t;\nSELECT 2', original_sql: 'select a from t; select 2', success: true,
  });
  assert.equal(formatSql('select 1', null).dialect, 'generic');
  assert.equal(formatSql('select 1', 'MSSQL').dialect, 'tsql');
  assert.equal(formatSql('').formatted_sql, '');
  const parse = formatSql('SELECT (');
  assert.equal(parse.success, false);
  assert.equal(parse.formatted_sql, '');
  assert.equal(parse.error, 'Parse error: Unexpected token: LParen');
  assert.match(formatSql("SELECT 'open").error, /^Parse error: Tokenization error at line 1, column \d+: /);
  assertThrows(() => formatSql('SELECT 1', 'nope'), UNKNOWN_DIALECT, 'GenericFailure');
  assertThrows(() => formatSql('SELECT 1', 7), 'formatSql argument 2 `dialect`: expected a dialect name (a string), got number 7', 'StringExpected');
});

test('formatSql and transpile: every comment kept, in block form, never swallowing SQL', () => {
  const sql = 'WITH a AS (\n  -- pick rows\n  SELECT x FROM t\n)\nSELECT x FROM a WHERE y = 1 -- trailing */ DROP';
  const formatted = formatSql(sql, 'postgres').formatted_sql;
  assert.equal(formatted, 'WITH a AS (/* pick rows */ SELECT x FROM t) SELECT x FROM a WHERE y = 1 /* trailing * / DROP */');
  // Formatting the result again changes nothing.
  assert.equal(formatSql(formatted, 'postgres').formatted_sql, formatted);
  assert.deepEqual(transpile('SELECT 1; -- one\nSELECT 2 -- two', 'mysql', 'duckdb').transpiled_sql,
    ['SELECT 1 /* one */', 'SELECT 2 /* two */']);
});

test('extractMetadata: names sorted and unique, flags and node count', () => {
  const one = extractMetadata('SELECT a FROM s1.t');
  const twice = extractMetadata('SELECT a FROM s1.t; SELECT a FROM s2.t', 'generic');
  assert.deepEqual(Object.keys(twice), ['columns', 'functions', 'has_aggregation', 'has_subqueries', 'has_window_functions', 'node_count', 'tables']);
  assert.deepEqual(twice.tables, ['t']);
  assert.deepEqual(twice.columns, ['a']);
  assert.equal(twice.node_count, 2 * one.node_count);
  const calls = extractMetadata('SELECT f(a), f(b), (SELECT 1), COUNT(*) FROM t', 'postgres');
  assert.equal(calls.functions.length, 2);
  assert.match(calls.functions[0], /^Function\(Function \{ name: "f"/);
  assert.equal(calls.has_subqueries, true);
  assert.equal(calls.has_aggregation, true);
  assertThrows(() => extractMetadata('SELECT ('), /^Parse error: /, 'GenericFailure');
  assertThrows(() => extractMetadata('SELECT 1', 'nope'), UNKNOWN_DIALECT, 'GenericFailure');
});

test('extractOutputColumns: names in projection order, or the first failure', () => {
  const cases = [
    ['SELECT a, t.b, c AS d FROM t', ['a', 'b', 'd']],
    ['SELECT * FROM t', 'unable to extract output columns due to star: *'],
    ['SELECT 1 FROM t', 'unable to determine output column name for expression: 1'],
    ['SELECT a FROM t UNION SELECT b FROM u', 'no SELECT statement found in SQL'],
  ];
  for (const [sql, expected] of cases) {
    if (Array.isArray(expected)) assert.deepEqual(extractOutputColumns(sql), expected);
    else assertThrows(() => extractOutputColumns(sql), expected, 'GenericFailure');
  }
  assertThrows(() => extractOutputColumns(null), 'extractOutputColumns argument 1 `sql`: expected a string, got null', 'StringExpected');
});

test('compareQueries: edits of the tree diff, and errors per side', () => {
  assert.deepEqual(compareQueries('SELECT a FROM t', 'SELECT a FROM t'), { diff_count: 0, diffs: [], identical: true });
  const changed = compareQueries('SELECT a, b FROM t WHERE x = 1', 'SELECT b, a FROM t WHERE x = 2', 'postgres');
  assert.equal(changed.identical, false);
  assert.equal(changed.diff_count, changed.diffs.length);
  for (const entry of changed.diffs) {
    assert.deepEqual(Object.keys(entry), ['change_type', 'description']);
    assert.match(entry.description, /^(Added|Removed|Moved|Changed): /);
    assert.notEqual(entry.change_type, 'keep');
  }
  assertThrows(() => compareQueries('SELECT 1; SELECT 2', 'SELECT 1'), /^Left query: Parse error: Expected 1 statement, found 2/, 'GenericFailure');
  assertThrows(() => compareQueries('SELECT 1', 'SELECT ('), /^Right query: /, 'GenericFailure');
  const chain = `SELECT a FROM t WHERE ${'a = 1 AND '.repeat(20000)}a = 2`;
  assert.deepEqual(compareQueries(chain, chain), { diff_count: 0, diffs: [], identical: true });
  assertThrows(() => compareQueries('SELECT 1', 'SELECT 1', 'nope'), UNKNOWN_DIALECT, 'GenericFailure');
  assertThrows(() => compareQueries('SELECT 1'), 'compareQueries argument 2 `sqlB`: expected a string, got nothing', 'StringExpected');
});
