'use strict';
// Run inside a fresh project that installed the packed package: loads it as a user would and
// calls each main export once.
const assert = require('node:assert/strict');
const { Schema, transpile, validate, lint, trackLineage } = require('quenlith-core');

async function main() {
  const schema = Schema.fromYaml(`
tables:
  orders:
    columns:
      - { name: id, type: integer }
      - { name: total, type: integer }
`);
  assert.deepEqual(schema.tableNames(), ['orders']);
  assert.deepEqual(transpile('SELECT TOP 1 id FROM orders', 'tsql', 'postgres').transpiled_sql,
    ['SELECT id FROM orders LIMIT 1']);
  const checked = await validate('SELECT totl FROM orders', schema);
  assert.equal(checked.errors[0].code, 'E002');
  assert.ok(lint('SELECT * FROM orders', schema).findings.some((f) => f.code === 'L001'));
  const lineage = trackLineage(['CREATE TABLE big AS SELECT id FROM orders'], schema);
  assert.deepEqual(lineage.dependency_order, ['orders', 'big']);
  console.log('package smoke test: ok');
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
