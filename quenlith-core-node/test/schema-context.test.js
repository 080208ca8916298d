'use strict';
// pruneSchema, optimizeContext, optimizeForQuery and schemaFingerprint from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const { Schema, pruneSchema, optimizeContext, optimizeForQuery, schemaFingerprint } = require('../../index.js');

const FIXTURES = path.join(__dirname, '..', '..', 'tests', 'fixtures');
const RECOVER = /^Failed to recover `Schema` type from napi value \(/;

const SHOP = Schema.fromYaml(`
tables:
  orders:
    description: All orders
    columns:
      - {name: id, type: INT, nullable: false}
      - {name: customer_id, type: INT}
    foreign_keys:
      - {columns: [customer_id], references: {table: customers, columns: [id]}}
  customers:
    columns:
      - {name: id, type: INT}
      - {name: name, type: TEXT}
  products:
    columns:
      - {name: sku, type: TEXT}
`);

// 2,000 tables of 25 columns as JSON text.
function generatedSchemaJson() {
  const tables = {};
  for (let t = 0; t < 2000; t++) {
    const columns = [];
    for (let c = 0; c < 25; c++) columns.push({ name: `c${c}`, type: 'VARCHAR(40)', nullable: c % 2 === 0 });
    tables[`table_${t}`] = { description: `generated table ${t}`, columns };
  }
  return JSON.stringify({ tables });
}

test('pruneSchema: matched tables plus their references, as YAML', () => {
  const result = pruneSchema('SELECT * FROM ORDERS', SHOP);
  assert.deepEqual(Object.keys(result), ['pruned_schema_yaml', 'relevant_tables', 'tables_pruned', 'total_tables']);
  assert.deepEqual(result.relevant_tables, ['customers', 'orders']);
  assert.equal(result.total_tables, 3);
  assert.equal(result.tables_pruned, 1);
  const pruned = Schema.fromYaml(result.pruned_schema_yaml);
  assert.deepEqual(pruned.tableNames().sort(), ['customers', 'orders']);
  assert.deepEqual(pruneSchema('SELECT * FROM custmers', SHOP).relevant_tables, ['customers']);
  assert.deepEqual(pruneSchema('SELECT sku FROM nowhere', SHOP).relevant_tables, ['products']);
  assert.throws(() => pruneSchema('SELECT (', SHOP), { message: /^Parse error: /, code: 'GenericFailure' });
  assert.throws(() => pruneSchema('SELECT 1', {}), { message: RECOVER });
});

test('optimizeContext and optimizeForQuery: levels, estimates and the fingerprint', () => {
  const small = optimizeContext(SHOP);
  assert.deepEqual(Object.keys(small), ['compressed_schema', 'compression_ratio', 'estimated_tokens', 'fingerprint',
    'level_used', 'tables_included', 'tables_total']);
  assert.equal(small.level_used, 'column_names');
  assert.equal(small.compressed_schema,
    '# Schema (3 tables)\ncustomers:\n  columns: [id, name]\norders:  # All orders\n  columns: [id, customer_id]\n'
    + '  fk: orders.customer_id -> customers.id\nproducts:\n  columns: [sku]\n');
  assert.equal(small.estimated_tokens, Math.ceil(Buffer.byteLength(small.compressed_schema) / 4));
  assert.equal(small.tables_included, 3);
  assert.equal(small.fingerprint, schemaFingerprint(SHOP));
  assert.ok(small.compression_ratio > 0 && small.compression_ratio < 1);
  assert.deepEqual(optimizeForQuery('SELECT * FROM orders', SHOP), small);
  assert.deepEqual(optimizeForQuery('SELECT (', SHOP), small);  // unreadable SQL is no error

  const tpcds = Schema.fromFile(path.join(FIXTURES, 'tpcds', 'schema.yaml'));
  const tpc = optimizeContext(tpcds);
  assert.equal(tpc.tables_total, 24);
  assert.ok(tpc.estimated_tokens <= 2000);
  assert.equal(optimizeForQuery('SELECT * FROM store_sales', tpcds).compressed_schema, tpc.compressed_schema);

  const huge = Schema.fromJson(generatedSchemaJson());
  const compact = optimizeContext(huge);
  assert.equal(compact.level_used, 'fingerprint');
  assert.equal(compact.compressed_schema, `schema_fingerprint: ${schemaFingerprint(huge)}\ntables: 2000\n`);
  assert.equal(optimizeForQuery('SELECT c1 FROM table_7', huge).level_used, 'fingerprint');
  assert.deepEqual(pruneSchema('SELECT c1 FROM table_7', huge).relevant_tables, ['table_7']);

  assert.throws(() => optimizeContext('tables: {}'), { message: RECOVER });
  assert.throws(() => optimizeForQuery(1, SHOP), { code: 'StringExpected' });
});

test('schemaFingerprint: 64 hex digits, independent of table order, stable across processes', () => {
  const a = Schema.fromYaml('tables:\n  b: {columns: [{name: x, type: INT}]}\n  a: {columns: [{name: y, type: TEXT}]}\n');
  const b = Schema.fromYaml('tables:\n  a: {columns: [{name: y, type: TEXT}]}\n  b: {columns: [{name: x, type: INT}]}\n');
  const c = Schema.fromYaml('tables:\n  a: {columns: [{name: y, type: TEXT}]}\n  b: {columns: [{name: x, type: BIGINT}]}\n');
  assert.match(schemaFingerprint(a), /^[0-9a-f]{64}$/);
  assert.equal(schemaFingerprint(a), schemaFingerprint(b));
  assert.notEqual(schemaFingerprint(a), schemaFingerprint(c));

  const tpcdsFile = path.join(FIXTURES, 'tpcds', 'schema.yaml');
  const here = schemaFingerprint(Schema.fromFile(tpcdsFile));
  assert.equal(here, 'd33e60dfa7e8dab2f3358da54e0519e88b915e9bc58b4a7e78cb71b566f3f2d2');
  const script = `const m = require(${JSON.stringify(path.join(__dirname, '..', '..', 'index.js'))});
    process.stdout.write(m.schemaFingerprint(m.Schema.fromFile(${JSON.stringify(tpcdsFile)})));`;
  assert.equal(execFileSync(process.execPath, ['-e', script]).toString(), here);
  assert.throws(() => schemaFingerprint(), { message: RECOVER });
});
