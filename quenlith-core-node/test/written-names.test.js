'use strict';
// Every SQL text the exports write keeps names names: exported DDL, catalog queries, rollback
// scripts and index statements read back as exactly the statements they stand for, naming the
// same objects, whatever the names hold; a schema type that is not one type is refused.
const test = require('node:test');
const assert = require('node:assert/strict');

const {
  Schema, exportDdl, introspectionSql, analyzeMigration, rewrite, transpile,
} = require('../../index.js');

const NAMES = [
  'x; DROP TABLE victims; --', 'a"b', "a'b", 'a`b', 'a]b', '[a]', '--c', '/*c', 'c*/', 'my col',
  'my-db', 'line\nbreak', 'naïve', '日本', 'select', 'order', 'table', 'back\\',
];
const DIALECTS = ['generic', 'postgres', 'mysql', 'tsql', 'bigquery', 'snowflake', 'duckdb'];

// The statements of `sql` as the library reads them in `dialect`.
function statements(sql, dialect) {
  const result = transpile(sql, dialect, dialect);
  assert.ok(result.success, `${dialect}: ${sql}\n${result.error}`);
  return result.transpiled_sql;
}

// A generic-dialect quoted name, for building input text.
const quoted = (name) => `"${name.replaceAll('"', '""')}"`;

function schemaWith(name, dialect, type = 'INT') {
  return Schema.fromJson(JSON.stringify({
    dialect,
    tables: {
      parent: { columns: [{ name: 'id', type: 'INT' }] },
      [name]: {
        columns: [{ name, type, nullable: false }, { name: 'b', type: 'INT' }],
        primary_key: [name],
        foreign_keys: [{ columns: [name], references: { table: 'parent', columns: ['id'] } }],
      },
    },
  }));
}

test('exportDdl: each table reads back as one CREATE TABLE with the same names', () => {
  for (const dialect of DIALECTS) {
    for (const name of NAMES) {
      let ddl;
      try {
        ddl = exportDdl(schemaWith(name, dialect));
      } catch (err) {
        // A name the dialect cannot quote is refused, never written.
        assert.doesNotMatch(err.message, /has a type/, `${dialect} ${name}`);
        continue;
      }
      assert.equal(statements(ddl, dialect).length, 2, `${dialect}\n${ddl}`);
      const back = Schema.fromDdl(ddl, dialect);
      assert.deepEqual(back.tableNames().sort(), ['parent', name].sort(), `${dialect}\n${ddl}`);
      assert.deepEqual(back.columnNames(name), [name, 'b'], `${dialect}\n${ddl}`);
    }
  }
});

test('exportDdl: a type that is not one type names its table and column', () => {
  for (const type of ['INT); DROP TABLE v; --', 'INT -- x', 'INT, c INT']) {
    assert.throws(() => exportDdl(schemaWith('t', 'postgres', type)), {
      message: /^Column 't' in table 't' has a type that is not one data type: /,
    });
  }
  assert.match(exportDdl(schemaWith('t', 'postgres', 'DECIMAL(10,2)')), /t DECIMAL\(10,2\) NOT NULL/);
});

test('introspectionSql: every query is one statement whatever the names hold', () => {
  const dialects = {
    postgres: 'postgres', mysql: 'mysql', snowflake: 'snowflake', bigquery: 'bigquery', redshift: 'redshift',
  };
  for (const [type, dialect] of Object.entries(dialects)) {
    for (const name of NAMES) {
      let queries;
      try {
        queries = introspectionSql(type, name, name);
      } catch {
        continue; // a name the database cannot quote is refused
      }
      for (const key of ['columns_query', 'primary_keys_query', 'foreign_keys_query']) {
        assert.equal(statements(queries[key], dialect).length, 1, `${type}: ${queries[key]}`);
      }
    }
  }
});

test('analyzeMigration: the rollback script undoes exactly the statements analysed', () => {
  const schema = schemaWith('t', 'generic');
  for (const name of NAMES) {
    const q = quoted(name);
    const script = [
      `CREATE TABLE ${q} (a INT)`, `ALTER TABLE ${q} ADD COLUMN ${q} INT`, `DROP TABLE ${q}`,
      `ALTER TABLE ${q} RENAME COLUMN a TO ${q}`, `DROP INDEX ${q}`,
    ].join(';\n');
    const analysis = analyzeMigration(script, schema);
    assert.notEqual(analysis.findings[0].operation, 'PARSE ERROR', script);
    const undo = analyzeMigration(analysis.rollback_sql, schema);
    assert.deepEqual(undo.findings.map((f) => f.operation), [
      `DROP TABLE ${name}`, `DROP COLUMN ${name}.${name}`, `RENAME COLUMN ${name}.${name} → a`,
    ], analysis.rollback_sql);
  }
});

test('rewrite: index statements name the table and column', () => {
  for (const name of NAMES) {
    const schema = schemaWith(name, 'generic');
    const result = rewrite(`SELECT b FROM ${quoted(name)} WHERE ${quoted(name)} = 1`, schema);
    assert.equal(result.index_suggestions.length, 1, name);
    const { ddl } = result.index_suggestions[0];
    assert.equal(statements(ddl, 'generic').length, 1, ddl);
    const created = analyzeMigration(ddl, schema).findings;
    assert.deepEqual(created.map((f) => f.operation), [`CREATE INDEX idx_${name}_${name} ON ${name}`]);
  }
});

test('plain names stay bare', () => {
  const schema = schemaWith('orders', 'postgres');
  assert.match(exportDdl(schema), /^CREATE TABLE orders \(\n {4}orders INT NOT NULL,/m);
  assert.equal(analyzeMigration('CREATE TABLE t (a INT)', schema).rollback_sql, 'DROP TABLE IF EXISTS t;');
  assert.equal(rewrite('SELECT b FROM orders WHERE orders = 1', schema).index_suggestions[0].ddl,
    'CREATE INDEX idx_orders_orders ON orders (orders);');
});
