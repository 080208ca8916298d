'use strict';
// A dbt project read end to end: its models' SQL validates against the seeds it is built on,
// every model gives column lineage, and the build order puts each model after its references.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { Schema, parseDbtProject, validate, columnLineage } = require('../../index.js');

const BAKERY = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'dbt', 'bakery');

// A table per seed file: its header names the columns, its first row gives their types.
function seedTables() {
  const tables = {};
  const dir = path.join(BAKERY, 'seeds');
  for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.csv'))) {
    const [header, first] = fs.readFileSync(path.join(dir, file), 'utf8').split('\n');
    const values = first.split(',');
    tables[path.basename(file, '.csv')] = header.split(',').map((name, i) => ({
      name, type: /^\d+$/.test(values[i]) ? 'INTEGER' : /^\d{4}-\d\d-\d\d$/.test(values[i]) ? 'DATE' : 'TEXT',
    }));
  }
  return tables;
}

function schemaOf(tables) {
  return Schema.fromJson(JSON.stringify({ tables: Object.fromEntries(
    Object.entries(tables).map(([name, columns]) => [name, { columns }])) }));
}

test('parseDbtProject: the bakery project', async () => {
  const project = parseDbtProject(BAKERY);
  const byName = Object.fromEntries(project.models.map((m) => [m.name, m]));
  assert.deepEqual(project.build_order, ['stg_customers', 'stg_orders', 'stg_payments', 'orders', 'customers']);
  // Seeds are known, so no reference is reported missing; the loop is reported where it is.
  assert.deepEqual(project.warnings, [
    "Model 'orders' line 8: the {% for %} block is kept once with its tags removed, so the SQL is not what dbt would run",
  ]);
  assert.deepEqual(byName.customers.refs, ['stg_customers', 'orders']);
  assert.equal(byName.customers.materialization, 'table');
  for (const model of project.models) assert.doesNotMatch(model.sql, /\{[{%#]|[}%#]\}/, model.name);

  const tables = seedTables();
  const seeds = schemaOf(tables);
  for (const name of ['stg_customers', 'stg_orders', 'stg_payments']) {
    const result = await validate(byName[name].sql, seeds);
    assert.deepEqual(result.errors, [], name);
    assert.equal(result.valid, true, name);
  }

  // Each model in build order reads the tables before it; its output columns become its table.
  const expected = {
    stg_customers: { customer_id: ['"raw_customers"."id"'], first_name: ['"raw_customers"."first_name"'], last_name: ['"raw_customers"."last_name"'] },
    orders: { order_id: ['"stg_orders"."order_id"'], total_amount: ['"stg_payments"."amount"'] },
    customers: { customer_id: ['"stg_customers"."customer_id"'], lifetime_value: ['"orders"."total_amount"'] },
  };
  for (const name of project.build_order) {
    const lineage = columnLineage(byName[name].sql, 'generic', schemaOf(tables));
    assert.deepEqual(lineage.errors, [], name);
    const outputs = Object.keys(lineage.column_dict);
    assert.ok(outputs.length > 0, name);
    for (const [column, sources] of Object.entries(expected[name] ?? {})) {
      assert.deepEqual(lineage.column_dict[column], sources, `${name}.${column}`);
    }
    tables[name] = outputs.map((column) => ({ name: column, type: 'TEXT' }));
  }
});
