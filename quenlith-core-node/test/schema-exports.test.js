'use strict';
// The schema exports and the argument conversions they share.
const test = require('node:test');
const assert = require('node:assert/strict');

const { Schema, exportDdl, diffSchemas, resolveTerm, introspectionSql } = require('../../index.js');

const V1 = Schema.fromYaml(`
tables:
  orders:
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: amount, type: INTEGER }
    primary_key: [id]
glossary:
  terms:
    revenue:
      term: revenue
      definition: Money received for orders
      column_ref: { table: orders, column: amount }
      synonyms: [sales]
`);
const V2 = Schema.fromYaml(`
tables:
  orders:
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: amount, type: BIGINT }
  customers:
    columns:
      - { name: id, type: INTEGER }
`);

const RECOVER = 'Failed to recover `Schema` type from napi value';

function assertError(fn, message, code) {
  assert.throws(fn, (err) => {
    if (message instanceof RegExp) assert.match(err.message, message);
    else assert.equal(err.message, message);
    assert.equal(err.code, code);
    return true;
  });
}

// Every object, at every level, lists its keys in ascending byte order.
function assertKeysSorted(value) {
  if (Array.isArray(value)) return value.forEach(assertKeysSorted);
  if (value === null || typeof value !== 'object') return;
  const keys = Object.keys(value);
  assert.deepEqual(keys, [...keys].sort());
  keys.forEach((key) => assertKeysSorted(value[key]));
}

test('exportDdl writes CREATE TABLE statements', () => {
  const ddl = exportDdl(V2);
  assert.equal(typeof ddl, 'string');
  assert.ok(ddl.indexOf('customers') < ddl.indexOf('orders'), 'tables in name order');
  assert.match(ddl, /CREATE TABLE orders/);
});

test('diffSchemas reports changes both ways', () => {
  assert.deepEqual(diffSchemas(V1, V1).changes, []);
  const forward = diffSchemas(V1, V2);
  const backward = diffSchemas(V2, V1);
  assertKeysSorted(forward);
  assert.deepEqual(Object.keys(forward), ['changes', 'has_breaking_changes', 'summary']);
  const types = (diff) => diff.changes.map((c) => c.type);
  assert.ok(types(forward).includes('table_added'));
  assert.ok(types(backward).includes('table_removed'));
  assert.deepEqual(forward.changes.find((c) => c.type === 'column_type_changed'),
    { type: 'column_type_changed', table: 'orders', column: 'amount', old_type: 'INTEGER', new_type: 'BIGINT' });
});

test('resolveTerm returns an array of matches', () => {
  const matches = resolveTerm('revenue', V1);
  assert.ok(Array.isArray(matches) && matches.length > 0);
  assertKeysSorted(matches);
  assert.deepEqual(Object.keys(matches[0]), ['confidence', 'matched_column', 'matched_definition', 'source', 'term']);
  assert.deepEqual(matches[0].matched_column, { column: 'amount', table: 'orders' });
  assert.equal(matches[0].source, 'ExactTerm');
  assert.deepEqual(resolveTerm('zzqqxx', V1), []);
});

test('introspectionSql accepts database types in any case and refuses others', () => {
  const queries = introspectionSql('PostgreSQL', 'db');
  assert.deepEqual(queries, introspectionSql('postgres', 'db'));
  for (const [name, type] of [['postgres', 'postgres'], ['postgresql', 'postgres'], ['MySQL', 'mysql'],
    ['SNOWFLAKE', 'snowflake'], ['BigQuery', 'bigquery'], ['redshift', 'redshift']]) {
    assert.equal(introspectionSql(name, 'db').database_type, type, name);
  }
  assert.deepEqual(Object.keys(queries), ['columns_query', 'database_type', 'foreign_keys_query', 'primary_keys_query']);
  assert.deepEqual(introspectionSql('mysql', 'db', null), introspectionSql('mysql', 'db', undefined));
  assert.notDeepEqual(introspectionSql('snowflake', 'db', 'sales'), introspectionSql('snowflake', 'db'));
  for (const name of ['SQLite', 'mssql', 'postgres ', 'pg']) {
    assertError(() => introspectionSql(name, 'db'),
      `unsupported db type: '${name}'. Supported: postgres, snowflake, bigquery, mysql, redshift (introspectionSql argument 1 \`dbType\`)`,
      'GenericFailure');
  }
  assertError(() => introspectionSql('postgres', 'db', 0),
    'introspectionSql argument 3 `schemaName`: expected a string, got number 0', 'StringExpected');
});

test('arguments are converted left to right and the first failure is thrown', () => {
  const cases = [
    [() => exportDdl(), `${RECOVER} (exportDdl argument 1 \`schema\`: expected a Schema instance, got nothing)`, 'InvalidArg'],
    [() => exportDdl({}), `${RECOVER} (exportDdl argument 1 \`schema\`: expected a Schema instance, got Object)`, 'InvalidArg'],
    [() => exportDdl('schema'), `${RECOVER} (exportDdl argument 1 \`schema\`: expected a Schema instance, got string)`, 'InvalidArg'],
    [() => diffSchemas(V1, {}), `${RECOVER} (diffSchemas argument 2 \`newSchema\`: expected a Schema instance, got Object)`, 'InvalidArg'],
    [() => resolveTerm(42, {}), 'resolveTerm argument 1 `term`: expected a string, got number 42', 'StringExpected'],
    [() => resolveTerm({ a: 1 }, V1), 'resolveTerm argument 1 `term`: expected a string, got Object', 'StringExpected'],
    [() => resolveTerm(undefined, V1), 'resolveTerm argument 1 `term`: expected a string, got undefined', 'StringExpected'],
    [() => resolveTerm(null, V1), 'resolveTerm argument 1 `term`: expected a string, got null', 'StringExpected'],
    [() => introspectionSql('postgres'), 'introspectionSql argument 2 `database`: expected a string, got nothing', 'StringExpected'],
  ];
  for (const [call, message, code] of cases) assertError(call, message, code);
  // Extra arguments are ignored.
  assert.deepEqual(resolveTerm('revenue', V1, 'extra', 1), resolveTerm('revenue', V1));
});

test('a wrong argument is named by its type: its contents are never read', () => {
  let ranUserCode = false;
  const mark = () => { ranUserCode = true; return 'x'; };
  const cyclic = {};
  cyclic.self = cyclic;
  const { proxy, revoke } = Proxy.revocable({}, {});
  revoke();
  const named = function () {};
  Object.defineProperty(named, 'name', { get: mark });
  const cases = [
    [{ toJSON: mark }, 'Object'],
    [cyclic, 'Object'],
    [proxy, 'Object'],
    [Buffer.alloc(16 * 1024 * 1024, 'a'), 'Object'],
    [[1, 2], 'Array'],
    [10n, 'bigint'],
    [Symbol('s'), 'symbol'],
    [named, 'function'],
    [true, 'boolean true'],
    [NaN, 'number NaN'],
  ];
  for (const [value, description] of cases) {
    assertError(() => resolveTerm(value, V1), `resolveTerm argument 1 \`term\`: expected a string, got ${description}`, 'StringExpected');
  }
  assert.equal(ranUserCode, false);
});
