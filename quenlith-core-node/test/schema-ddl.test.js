'use strict';
// Schemas read from DDL: Schema.fromDdl, importDdl and .sql files, and their errors.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { Schema, importDdl, exportDdl } = require('../../index.js');

const FIXTURES = path.join(__dirname, '..', '..', 'tests', 'fixtures');
const DDL = 'CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(100) NOT NULL, note TEXT)';

function assertError(fn, message, code) {
  assert.throws(fn, (err) => {
    if (message instanceof RegExp) assert.match(err.message, message);
    else assert.equal(err.message, message);
    assert.equal(err.code, code);
    return true;
  });
}

test('fromDdl and importDdl build the same schema; exportDdl writes the fixed layout', () => {
  for (const schema of [Schema.fromDdl(DDL), Schema.fromDdl(DDL, null), importDdl(DDL), importDdl(DDL, undefined)]) {
    assert.ok(schema instanceof Schema);
    assert.deepEqual(schema.tableNames(), ['t']);
    assert.deepEqual(schema.columnNames('t'), ['id', 'name', 'note']);
    assert.equal(schema.toJson().dialect, 'generic');
    assert.equal(exportDdl(schema),
      'CREATE TABLE t (\n    id INT NOT NULL,\n    name VARCHAR NOT NULL,\n    note VARCHAR,\n    PRIMARY KEY (id)\n);\n');
  }
  assert.equal(Schema.fromDdl(DDL, 'PostgreSQL').toJson().dialect, 'postgres');
  assert.equal(importDdl(DDL, 'MSSQL').toJson().dialect, 'tsql');
});

test('the TPC schemas load from .sql files and read back from their export unchanged', () => {
  for (const [file, count] of [['tpch/schema.sql', 8], ['tpcds/schema.sql', 24]]) {
    const schema = Schema.fromFile(path.join(FIXTURES, file));
    assert.equal(schema.length, count);
    assert.deepEqual(Schema.fromDdl(exportDdl(schema)).toJson(), schema.toJson());
  }
  const orders = Schema.fromFile(path.join(FIXTURES, 'tpch/schema.sql')).toJson().tables.orders;
  assert.deepEqual(orders.primary_key, ['o_orderkey']);
  assert.deepEqual(orders.foreign_keys, [{ columns: ['o_custkey'], references: { table: 'customer', columns: ['c_custkey'] } }]);
});

test('dialect fixtures import in their dialect', () => {
  for (const [file, dialect] of [['postgres.sql', 'postgres'], ['mysql.sql', 'mysql'], ['snowflake.sql', 'snowflake'],
    ['bigquery.sql', 'bigquery'], ['clickhouse.sql', 'clickhouse'], ['hive_spark.sql', 'spark'], ['tsql.sql', 'tsql'],
    ['oracle_teradata.sql', 'oracle'], ['teradata.sql', 'teradata']]) {
    const schema = importDdl(fs.readFileSync(path.join(FIXTURES, 'ddl', file), 'utf8'), dialect);
    assert.ok(schema.length > 0, file);
    assert.equal(schema.toJson().dialect, dialect);
    const again = Schema.fromDdl(exportDdl(schema), dialect);
    assert.deepEqual(again.toJson(), schema.toJson(), file);
  }
  const teradata = Schema.fromDdl(fs.readFileSync(path.join(FIXTURES, 'ddl', 'teradata.sql'), 'utf8'), 'teradata');
  const line = teradata.toJson().tables.sales_line;
  assert.deepEqual(line.primary_key, ['sale_id', 'line_no']);
  assert.deepEqual(line.foreign_keys, [{ columns: ['store_id'], references: { table: 'stores', columns: ['store_id'] } }]);
});

test('bad DDL, texts without tables, bad arguments and bad files', () => {
  assertError(() => Schema.fromDdl('CREATE VIEW v AS SELECT 1; INSERT INTO t VALUES (1)'),
    'Failed to parse DDL: No CREATE TABLE statements found in DDL', 'GenericFailure');
  assertError(() => importDdl('CREATE TABLE t (a INT);\nCREATE TABLE u (a INT,,)'),
    /^Failed to parse DDL: Parse error: .*\(line 2, column \d+\)$/, 'GenericFailure');
  assertError(() => Schema.fromDdl(DDL, 'nosuch'), /^unknown dialect 'nosuch'/, 'GenericFailure');
  assertError(() => Schema.fromDdl(DDL, 5), /./, 'StringExpected');
  assertError(() => importDdl(42), /./, 'StringExpected');
  assertError(() => importDdl('('.repeat(100000)), /^Failed to parse DDL: /, 'GenericFailure');

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'schema-ddl-'));
  try {
    fs.mkdirSync(path.join(dir, 'folder.sql'));
    fs.writeFileSync(path.join(dir, 'latin1.SQL'), Buffer.from('CREATE TABLE caf\xe9 (a INT)', 'latin1'));
    for (const name of ['missing.sql', 'folder.sql', 'latin1.SQL']) {
      assertError(() => Schema.fromFile(path.join(dir, name)), /^Failed to read schema file: /, 'GenericFailure');
    }
    fs.writeFileSync(path.join(dir, 'x.sql'), DDL);
    assert.deepEqual(Schema.fromYamlFile(path.join(dir, 'x.sql')).tableNames(), ['t']);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a .sql file in any case is imported as generic DDL and not checked like a schema document', (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'schema-ddl-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const file = path.join(dir, 'ddl.SQL');
  // A table without columns, or with a key to a table that is not there, fails a document's
  // check; an import keeps both.
  fs.writeFileSync(file, 'CREATE TABLE t AS SELECT 1 AS a; CREATE TABLE u (id INT, FOREIGN KEY (id) REFERENCES missing (id))');
  const schema = Schema.fromFile(file);
  assert.equal(schema.toJson().dialect, 'generic');
  assert.deepEqual(schema.columnNames('t'), []);
  assert.equal(schema.toJson().tables.u.foreign_keys[0].references.table, 'missing');
  assertError(() => Schema.fromJson(schema.toString()), new RegExp("^Schema validation error: (Table 't' must have at least " +
    "one column|Foreign key in 'u' references non-existent table 'missing')$"), 'GenericFailure');
});
