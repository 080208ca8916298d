'use strict';
// columnLineage, diffLineage and trackLineage from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');

const { Schema, columnLineage, diffLineage, trackLineage } = require('../../index.js');

const SCHEMA = Schema.fromYaml(`
tables:
  orders:
    columns:
      - { name: id, type: INTEGER }
      - { name: amount, type: DECIMAL }
  customers:
    columns:
      - { name: id, type: INTEGER }
      - { name: name, type: TEXT }
`);

const DEPTH_ERROR = (word, place) =>
  `invalid lineage depth '${word}': expected one of 'basic', 'deep', 'full' (${place} \`depth\`)`;

test('columnLineage: one argument uses the defaults', () => {
  const result = columnLineage('SELECT id FROM orders');
  assert.deepEqual(Object.keys(result), ['column_dict', 'column_lineage', 'default_database',
    'default_schema', 'depth', 'errors', 'source_tables', 'tier']);
  assert.equal(result.tier, 'full');
  assert.equal(result.depth, 'full');
  assert.equal(result.default_database, null);
  assert.equal(result.default_schema, null);
  assert.deepEqual(result.column_dict, { id: ['"orders"."id"'] });
});

test('columnLineage: empty lists and edges without steps', () => {
  const empty = columnLineage('SELECT 1', 'generic', SCHEMA);
  assert.deepEqual(empty.column_dict, {});
  assert.deepEqual([empty.column_lineage, empty.source_tables, empty.errors], [[], [], []]);
  const star = columnLineage('SELECT * FROM customers', 'snowflake', SCHEMA);
  assert.deepEqual(Object.keys(star.column_dict), ['ID', 'NAME']);
  assert.deepEqual(star.column_lineage[0].lens_code, []);
  assert.equal(star.column_lineage[0].lens_type, 'Not sure');
});

test('columnLineage: schema, defaults and depth in their positions', () => {
  const result = columnLineage('SELECT o.id, c.name FROM orders o JOIN customers c ON o.id = c.id',
    'postgres', SCHEMA, 'db', 'sch', 'basic');
  assert.equal(result.depth, 'basic');
  assert.equal(result.default_database, 'db');
  assert.equal(result.default_schema, 'sch');
  assert.deepEqual(result.column_dict, {
    id: ['"db"."sch"."orders"."id"'], name: ['"db"."sch"."customers"."name"'],
  });
  assert.deepEqual(result.source_tables, ['db.sch.customers', 'db.sch.orders']);
  const edge = result.column_lineage.find((e) => e.target === 'id');
  assert.deepEqual(Object.keys(edge), ['lens_code', 'lens_type', 'lineage_type', 'source', 'target']);
  assert.equal(edge.lineage_type, 'direct');
});

test('columnLineage: argument errors', () => {
  assert.throws(() => columnLineage('SELECT 1', 'nope', undefined, undefined, undefined, 'nope'),
    /nope/);
  assert.throws(() => columnLineage('SELECT 1', 'nope', undefined, undefined, undefined, 'nope'),
    (e) => !e.message.includes('lineage depth'));
  for (const word of ['Full', 'FULL', ' full']) {
    assert.throws(() => columnLineage('SELECT 1', 'generic', SCHEMA, undefined, undefined, word),
      { message: DEPTH_ERROR(word, 'columnLineage argument 6') });
  }
  assert.throws(() => columnLineage(`SELECT ${'('.repeat(201)}1${')'.repeat(201)}`),
    { message: 'query nesting depth 201 exceeds limit 200' });
  assert.throws(() => columnLineage(42), { message: 'columnLineage argument 1 `sql`: expected a string, got number 42' });
});

test('columnLineage: unparsable text reports the library message, no throw', () => {
  const result = columnLineage('SELECT FROM WHERE (', 'generic', SCHEMA);
  assert.equal(result.errors.length, 1);
  assert.match(result.errors[0], /^Parse error: /);
  assert.ok(!result.errors[0].startsWith('Parse error: Parse error:'));
});

test('diffLineage: renamed, modified and unchanged columns', () => {
  const diff = diffLineage('SELECT id AS x, amount AS y FROM orders',
    'SELECT id AS z, id AS y FROM orders', 'generic', SCHEMA);
  assert.deepEqual(Object.keys(diff), ['added_columns', 'affected_downstream', 'after', 'before',
    'modified_columns', 'removed_columns']);
  assert.deepEqual(diff.added_columns, ['z']);
  assert.deepEqual(diff.removed_columns, ['x']);
  assert.deepEqual(diff.modified_columns, ['y']);
  assert.deepEqual(diff.affected_downstream.map((e) => `${e.target}<-${e.source}`).sort(),
    ['y<-"orders"."id"', 'z<-"orders"."id"']);
  const same = diffLineage('SELECT id FROM orders', '  SELECT id FROM orders\n', 'generic', SCHEMA);
  assert.deepEqual([same.added_columns, same.removed_columns, same.modified_columns], [[], [], []]);
  assert.deepEqual(same.before, same.after);
  assert.throws(() => diffLineage('SELECT 1', 'SELECT 1', undefined, undefined, undefined, undefined, 'x'),
    { message: DEPTH_ERROR('x', 'diffLineage argument 7') });
});

test('trackLineage: records, order, impact and argument checks', () => {
  const queries = ['INSERT INTO b SELECT id, amount FROM orders', 'INSERT INTO c SELECT id FROM b'];
  const result = trackLineage(['SELECT a, b + c, SUM(d) AS total FROM t'], SCHEMA);
  assert.deepEqual(result.queries[0].output_columns, ['a', 'col1', 'total']);
  assert.deepEqual(result.queries[0].edges.map((e) => e.transform_type),
    ['direct', 'transform', 'transform', 'aggregate']);
  assert.deepEqual(trackLineage([], SCHEMA), { dependency_order: [], impact_map: [], queries: [] });
  assert.deepEqual(trackLineage(['SELECT x.id FROM orders AS x'], SCHEMA, 'basic'),
    trackLineage(['SELECT x.id FROM orders AS x'], SCHEMA));
  assert.throws(() => trackLineage(queries, SCHEMA, 'medium'), { message: DEPTH_ERROR('medium', 'trackLineage argument 3') });
  assert.throws(() => trackLineage(['SELECT 1', 2], SCHEMA));
  assert.throws(() => trackLineage(['SELECT 1'], {}), { message: /^Failed to recover `Schema` type from napi value \(/ });
  assert.throws(() => trackLineage(['SELECT 1', 'SELEC x'], SCHEMA), /^Error: Failed to parse query 2: /);
});

test('trackLineage: a CTE or a view of the same list is read through to its tables', () => {
  const result = trackLineage(['WITH x AS (SELECT id FROM orders) SELECT id FROM x',
    'CREATE VIEW v AS SELECT id FROM orders', 'SELECT id FROM v'], SCHEMA);
  const edge = { source: { column: 'id', table: 'orders' }, target: { column: 'id', table: '_output' }, transform_type: 'direct' };
  assert.deepEqual(result.queries[0].source_tables, ['orders']);
  assert.deepEqual(result.queries[0].edges, [edge]);
  assert.deepEqual(result.queries[1].target_tables, ['v']);
  assert.deepEqual(result.queries[2].source_tables, ['orders']);
  assert.deepEqual(result.queries[2].edges, [edge]);
});
