'use strict';
// Every export's arguments given a wrong type, left out, and (for texts) empty: the error names
// the export, the argument's position and name, what it expected and what it got.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const addon = require('../../index.js');
const { Schema } = addon;

const SCHEMA = Schema.fromYaml('tables:\n  t:\n    columns:\n      - { name: a, type: int }\n');
const DBT_DIR = fs.mkdtempSync(path.join(os.tmpdir(), 'argument-errors-'));
fs.writeFileSync(path.join(DBT_DIR, 'dbt_project.yml'), 'name: p\n');

// Each kind of argument: a value that converts, a value of the wrong type with the code and the
// description the message gives it, and whether it may be left out.
const KINDS = {
  text: { good: 'SELECT a FROM t', wrong: 42, code: 'StringExpected', expected: 'a string', got: 'number 42' },
  optionalText: { good: undefined, wrong: true, code: 'StringExpected', expected: 'a string', got: 'boolean true', optional: true },
  dialect: { good: 'generic', wrong: {}, code: 'StringExpected', expected: 'a dialect name (a string)', got: 'Object' },
  optionalDialect: { good: undefined, wrong: ['generic'], code: 'StringExpected', expected: 'a dialect name (a string)', got: 'Array', optional: true },
  schema: { good: SCHEMA, wrong: { tables: {} }, code: 'InvalidArg', expected: 'a Schema instance', got: 'Object' },
  optionalSchema: { good: undefined, wrong: 'tables: {}', code: 'InvalidArg', expected: 'a Schema instance', got: 'string', optional: true },
  number: { good: 0, wrong: '3', code: 'NumberExpected', expected: 'a whole number from 0 to 4294967295', got: 'string' },
  optionalNumber: { good: undefined, wrong: -1, code: 'InvalidArg', expected: 'a whole number from 0 to 4294967295', got: 'number -1', optional: true },
  textList: { good: ['SELECT 1'], wrong: 'SELECT 1', code: 'InvalidArg', expected: 'an array of strings', got: 'string' },
};

// Each function as docs/api.md names it and its arguments; `good` overrides a kind's value.
const CALLS = [
  ['correct', addon.correct, [['sql', 'text'], ['schema', 'schema']]],
  ['evaluate', addon.evaluate, [['sql', 'text'], ['schema', 'schema']]],
  ['checkEquivalence', addon.checkEquivalence, [['sqlA', 'text'], ['sqlB', 'text'], ['schema', 'schema']]],
  ['rewrite', addon.rewrite, [['sql', 'text'], ['schema', 'schema']]],
  ['complete', addon.complete, [['sql', 'text'], ['cursor', 'number'], ['schema', 'schema']]],
  ['generateTests', addon.generateTests, [['sql', 'text'], ['schema', 'schema']]],
  ['analyzeMigration', addon.analyzeMigration, [['sql', 'text'], ['schema', 'schema']]],
  ['parseDbtProject', addon.parseDbtProject, [['dir', 'text', DBT_DIR]]],
  ['lint', addon.lint, [['sql', 'text'], ['schema', 'schema']]],
  ['isSafe', addon.isSafe, [['sql', 'text']]],
  ['scanSql', addon.scanSql, [['sql', 'text']]],
  ['classifyPii', addon.classifyPii, [['schema', 'schema']]],
  ['resolveTerm', addon.resolveTerm, [['term', 'text', 'revenue'], ['schema', 'schema']]],
  ['checkQueryPii', addon.checkQueryPii, [['sql', 'text'], ['schema', 'schema']]],
  ['checkSemantics', addon.checkSemantics, [['sql', 'text'], ['schema', 'schema']]],
  ['exportDdl', addon.exportDdl, [['schema', 'schema']]],
  ['importDdl', addon.importDdl, [['ddl', 'text', 'CREATE TABLE t (a INT)'], ['dialect', 'optionalDialect']]],
  ['diffSchemas', addon.diffSchemas, [['oldSchema', 'schema'], ['newSchema', 'schema']]],
  ['pruneSchema', addon.pruneSchema, [['sql', 'text'], ['schema', 'schema']]],
  ['optimizeContext', addon.optimizeContext, [['schema', 'schema']]],
  ['introspectionSql', addon.introspectionSql, [['dbType', 'text', 'postgres'], ['database', 'text', 'db'], ['schemaName', 'optionalText']]],
  ['optimizeForQuery', addon.optimizeForQuery, [['sql', 'text'], ['schema', 'schema']]],
  ['schemaFingerprint', addon.schemaFingerprint, [['schema', 'schema']]],
  ['diffLineage', addon.diffLineage, [['sqlBefore', 'text'], ['sqlAfter', 'text'], ['dialect', 'optionalDialect'], ['schema', 'optionalSchema'], ['defaultDatabase', 'optionalText'], ['defaultSchema', 'optionalText'], ['depth', 'optionalText']]],
  ['trackLineage', addon.trackLineage, [['queries', 'textList'], ['schema', 'schema'], ['depth', 'optionalText']]],
  ['columnLineage', addon.columnLineage, [['sql', 'text'], ['dialect', 'optionalDialect'], ['schema', 'optionalSchema'], ['defaultDatabase', 'optionalText'], ['defaultSchema', 'optionalText'], ['depth', 'optionalText']]],
  ['transpile', addon.transpile, [['sql', 'text'], ['from', 'dialect'], ['to', 'dialect']]],
  ['formatSql', addon.formatSql, [['sql', 'text'], ['dialect', 'optionalDialect']]],
  ['compareQueries', addon.compareQueries, [['sqlA', 'text'], ['sqlB', 'text'], ['dialect', 'optionalDialect']]],
  ['extractMetadata', addon.extractMetadata, [['sql', 'text'], ['dialect', 'optionalDialect']]],
  ['extractOutputColumns', addon.extractOutputColumns, [['sql', 'text'], ['dialect', 'optionalDialect']]],
  ['fix', addon.fix, [['sql', 'text'], ['schema', 'schema'], ['maxIterations', 'optionalNumber']]],
  ['explain', addon.explain, [['sql', 'text'], ['schema', 'schema']]],
  ['validate', addon.validate, [['sql', 'text'], ['schema', 'schema']]],
  ['checkPolicy', addon.checkPolicy, [['sql', 'text'], ['schema', 'schema'], ['policy', 'text', '{}']]],
  ['Schema.fromYaml', Schema.fromYaml.bind(Schema), [['text', 'text', 'tables: {t: {columns: [{name: a, type: int}]}}']]],
  ['Schema.fromJson', Schema.fromJson.bind(Schema), [['text', 'text', '{"tables": {"t": {"columns": [{"name": "a", "type": "int"}]}}}']]],
  ['Schema.fromDdl', Schema.fromDdl.bind(Schema), [['ddl', 'text', 'CREATE TABLE t (a INT)'], ['dialect', 'optionalDialect']]],
  ['Schema.fromFile', Schema.fromFile.bind(Schema), [['path', 'text', '/nonexistent.yaml']]],
  ['Schema.fromYamlFile', Schema.fromYamlFile.bind(Schema), [['path', 'text', '/nonexistent.yaml']]],
  ['schema.columnNames', SCHEMA.columnNames.bind(SCHEMA), [['table', 'text', 't']]],
];

function goodArguments(args) {
  return args.map(([, kind, ...value]) => (value.length ? value[0] : KINDS[kind].good));
}

// Settles a Promise result so that a failing engine does not leave an unhandled rejection.
function settle(result) {
  if (result instanceof Promise) result.catch(() => {});
  return result;
}

test('every export is in the table', () => {
  const listed = new Set(CALLS.map(([name]) => name));
  for (const name of Object.keys(addon)) {
    if (name !== 'Schema') assert.ok(listed.has(name), `${name} is missing from the table`);
  }
});

test('a wrong type names the export, the argument, the expectation and the value', () => {
  for (const [name, fn, args] of CALLS) {
    args.forEach(([argument, kind], index) => {
      const { wrong, code, expected, got } = KINDS[kind];
      const values = goodArguments(args);
      values[index] = wrong;
      const place = `${name} argument ${index + 1} \`${argument}\``;
      assert.throws(() => settle(fn(...values)), (err) => {
        assert.ok(err.message.includes(`${place}: expected ${expected}, got ${got}`), err.message);
        assert.equal(err.code, code, `${place}: ${err.message}`);
        return true;
      }, place);
    });
  }
});

test('a required argument left out is named as missing or undefined', () => {
  for (const [name, fn, args] of CALLS) {
    args.forEach(([argument, kind], index) => {
      if (KINDS[kind].optional) return;
      // Left out at the end, or passed as undefined before arguments that are given.
      const values = goodArguments(args);
      const last = args.slice(index + 1).every(([, later]) => KINDS[later].optional);
      if (last) values.length = index;
      else values[index] = undefined;
      const got = last ? 'nothing' : 'undefined';
      const place = `${name} argument ${index + 1} \`${argument}\``;
      assert.throws(() => settle(fn(...values)), (err) => {
        assert.ok(err.message.includes(`${place}: expected ${KINDS[kind].expected}, got ${got}`), err.message);
        return true;
      }, place);
    });
  }
});

test('texts fixed for callers keep their words and lead the message', () => {
  const cases = [
    [() => addon.lint('SELECT 1'), /^Failed to recover `Schema` type from napi value \(lint argument 2 `schema`: expected a Schema instance, got nothing\)$/],
    [() => addon.validate('SELECT 1'), /^failed to create napi ref \(validate argument 2 `schema`: expected a Schema instance, got nothing\)$/],
    [() => addon.trackLineage('SELECT 1', SCHEMA), /^Given napi value is not an array \(trackLineage argument 1 `queries`/],
    [() => addon.transpile('SELECT 1', 'nope', 'mysql'), /^unknown dialect 'nope'\. Supported: generic, .*, \.\.\. \(transpile argument 2 `from`\)$/],
    [() => addon.columnLineage('SELECT 1', null, null, null, null, 'Full'), /^invalid lineage depth 'Full': expected one of 'basic', 'deep', 'full' \(columnLineage argument 6 `depth`\)$/],
    [() => addon.introspectionSql('oracle', 'db'), /^unsupported db type: 'oracle'\. Supported: .* \(introspectionSql argument 1 `dbType`\)$/],
  ];
  for (const [call, message] of cases) assert.throws(call, { message });
  // An element of a list is named by its index.
  assert.throws(() => addon.trackLineage(['SELECT 1', 7], SCHEMA),
    { message: 'trackLineage argument 1 `queries` element 1: expected a string, got number 7', code: 'StringExpected' });
});

test('dialect names: lower-cased in full Unicode, two aliases, nothing trimmed', () => {
  const SUPPORTED = 'Supported: generic, snowflake, postgres, bigquery, databricks, duckdb, mysql, redshift, athena, ' +
    'clickhouse, spark, trino, tsql, ...';
  for (const [name, dialect] of [['PostgreSQL', 'postgres'], ['postgresql', 'postgres'], ['MSSQL', 'tsql'], ['TSQL', 'tsql'],
    ['DuckDB', 'duckdb'], ['SNOWFLA\u212AE', 'snowflake']]) {  // U+212A KELVIN SIGN lower-cases to k
    assert.equal(addon.formatSql('SELECT 1', name).dialect, dialect, name);
  }
  for (const name of ['postgres ', ' mysql', 'post\u0000gres', '']) {
    assert.throws(() => addon.formatSql('SELECT 1', name),
      { message: `unknown dialect '${name}'. ${SUPPORTED} (formatSql argument 2 \`dialect\`)`, code: 'GenericFailure' });
  }
});

test('every argument is converted before a dialect or depth name is looked up', () => {
  const cases = [
    [() => addon.transpile('SELECT 1', 'nope', 42), 'transpile argument 3 `to`: expected a dialect name (a string), got number 42'],
    [() => addon.columnLineage('SELECT 1', 'nope', 42), 'Failed to recover `Schema` type from napi value ' +
      '(columnLineage argument 3 `schema`: expected a Schema instance, got number 42)'],
    [() => addon.columnLineage('SELECT 1', 'nope', SCHEMA, undefined, undefined, 7),
      'columnLineage argument 6 `depth`: expected a string, got number 7'],
    [() => addon.diffLineage('SELECT 1', 'SELECT 1', 'nope', null, 1),
      'diffLineage argument 5 `defaultDatabase`: expected a string, got number 1'],
    // Then the source name before the target, and the dialect before the depth.
    [() => addon.transpile('SELECT 1', 'nope', 'nope2'), /^unknown dialect 'nope'\. .* \(transpile argument 2 `from`\)$/],
    [() => addon.diffLineage('SELECT 1', 'SELECT 1', 'nope', SCHEMA, null, null, 'deepest'), /^unknown dialect 'nope'/],
  ];
  for (const [call, message] of cases) assert.throws(call, { message });
});

// The caller's own exception, raised by its code while a call reads an argument, is the one
// the call ends with.
test('an exception raised by the caller\'s code during a call is rethrown unchanged', () => {
  const boom = new RangeError('boom');
  const queries = ['SELECT 1'];
  Object.defineProperty(queries, 1, { get() { throw boom; }, enumerable: true });
  assert.throws(() => addon.trackLineage(queries, SCHEMA), (err) => err === boom);
  // A factory constructs through its `this`; a constructor that throws ends the call.
  const failing = function () { throw boom; };
  assert.throws(() => Schema.fromYaml.call(failing, 'tables: {t: {columns: [{name: a, type: int}]}}'), (err) => err === boom);
  assert.throws(() => new Schema(), { message: 'Class contains no `constructor`, can not new it!' });
});

test('file errors name the path', () => {
  for (const load of [Schema.fromFile, Schema.fromYamlFile]) {
    assert.throws(() => load.call(Schema, '/nonexistent.yaml'),
      { message: 'Failed to read schema file: /nonexistent.yaml: No such file or directory', code: 'GenericFailure' });
  }
});

test('empty texts give a result or an error that says what is wrong', async () => {
  for (const [name, fn, args] of CALLS) {
    for (let index = 0; index < args.length; ++index) {
      if (args[index][1] !== 'text') continue;
      const values = goodArguments(args);
      values[index] = '';
      let outcome;
      try {
        outcome = await fn(...values);
      } catch (err) {
        assert.ok(err instanceof Error, `${name}('')`);
        assert.doesNotMatch(err.message, /napi|std::|quenlith::|^$/, `${name}: ${err.message}`);
        continue;
      }
      assert.notEqual(outcome, undefined, `${name}('')`);
    }
  }
});
