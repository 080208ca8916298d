'use strict';
// rewrite, complete, generateTests, analyzeMigration and parseDbtProject from JavaScript.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { Schema, rewrite, complete, generateTests, analyzeMigration, parseDbtProject } = require('../../index.js');

const RECOVER = /^Failed to recover `Schema` type from napi value \(/;
const SHOP_DBT = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'dbt', 'shop');

const SCHEMA = Schema.fromYaml(`
tables:
  users:
    description: People
    columns:
      - {name: id, type: INT, nullable: false}
      - {name: name, type: TEXT, description: full name}
  orders:
    columns:
      - {name: id, type: BIGINT, nullable: false}
      - {name: customer_id, type: INT}
      - {name: amount, type: INT}
    foreign_keys:
      - {columns: [customer_id], references: {table: customers, columns: [id]}}
  customers:
    columns:
      - {name: id, type: INT}
`);

test('rewrite: suggestions and index suggestions', () => {
  const result = rewrite('SELECT * FROM users WHERE id IN (SELECT customer_id FROM orders) ORDER BY name', SCHEMA);
  assert.deepEqual(Object.keys(result), ['index_suggestions', 'original_sql', 'suggestions']);
  assert.deepEqual(result.suggestions.map((s) => s.rule), ['star_to_columns', 'subquery_to_join']);
  assert.deepEqual(result.suggestions[0], {
    confidence: 0.9,
    explanation: 'Replace SELECT * with explicit column list for clarity and performance',
    improvement: 'Avoids fetching unnecessary columns, makes schema dependencies explicit',
    rewritten_sql: 'SELECT  id, name FROM users WHERE id IN (SELECT customer_id FROM orders) ORDER BY name',
    rule: 'star_to_columns',
  });
  assert.equal(result.suggestions[1].rewritten_sql,
    'SELECT * FROM users JOIN (SELECT DISTINCT customer_id FROM orders) AS orders ON id = orders.customer_id ORDER BY name');
  // An IN subquery is not searched for WHERE columns.
  assert.deepEqual(result.index_suggestions, [
    { columns: ['name'], ddl: 'CREATE INDEX idx_users_name ON users (name);', reason: "Column 'name' is used in ORDER BY", table: 'users' },
  ]);
  // Text that does not parse is an error, not an answer that it needs no rewrite.
  assert.throws(() => rewrite('not sql at all (', SCHEMA), { message: /^Parse error: /, code: 'GenericFailure' });
  assert.throws(() => rewrite('SELECT 1'), { message: RECOVER });
});

test('complete: context, ranked items, keys in ascending order', () => {
  const empty = complete('', 0, SCHEMA);
  assert.deepEqual(Object.keys(empty), ['context', 'cursor_offset', 'items']);
  assert.equal(empty.context, 'keyword');
  assert.equal(empty.items.length, 15);
  assert.deepEqual(empty.items[0], { detail: 'SQL keyword', kind: 'keyword', label: 'SELECT', score: 0.8 });
  assert.equal(complete('SELECT ', 99, SCHEMA).cursor_offset, 7);
  const tables = complete('SELECT * FROM us', 16, SCHEMA);
  assert.equal(tables.context, 'table');
  assert.deepEqual(tables.items[0], { detail: 'Table (2 columns)', documentation: 'People', kind: 'table', label: 'users', score: 0.95 });
  const qualified = complete('SELECT u. FROM users u', 9, SCHEMA);
  assert.equal(qualified.context, 'column (qualified: u)');
  assert.deepEqual(qualified.items.map((i) => i.label), ['id', 'name']);
  assert.equal(qualified.items[1].documentation, 'full name');
  const join = complete('SELECT * FROM orders JOIN customers ON', 38, SCHEMA);
  assert.deepEqual(join.items, [{
    detail: 'FK: orders.customer_id -> customers.id', kind: 'join_condition', label: 'orders.customer_id = customers.id', score: 1,
  }]);
  assert.equal(complete('SELECT COUNT(', 13, SCHEMA).items[0].kind, 'function');
  assert.throws(() => complete('x', 'a', SCHEMA), { code: 'NumberExpected' });
  assert.throws(() => complete('x', 0, null), { message: RECOVER });
});

test('generateTests: cases in order, expected outcomes as texts', () => {
  const result = generateTests('SELECT amount FROM orders WHERE amount > 100', SCHEMA);
  assert.deepEqual(Object.keys(result), ['columns_analyzed', 'sql', 'tables_referenced', 'test_cases']);
  assert.deepEqual(result.test_cases.map((c) => c.name), [
    'where_amount_match', 'where_amount_no_match', 'where_amount_boundary', 'boundary_amount_0', 'boundary_amount_1',
    'boundary_amount_neg1', 'boundary_amount_2147483647', 'boundary_amount_neg2147483648', 'null_amount', 'empty_table_orders',
  ]);
  assert.deepEqual(result.test_cases[1], {
    category: 'where_clause',
    description: 'Test WHERE amount > with non-matching value',
    expected: 'returns_empty',
    inputs: [{ column: 'amount', data_type: 'INT', value: '-999899' }],
    name: 'where_amount_no_match',
  });
  assert.equal(result.test_cases.at(-1).expected, 'returns_empty');
  assert.deepEqual(result.test_cases.at(-1).inputs, []);
  assert.throws(() => generateTests('SELECT (', SCHEMA), { message: /^Parse error: /, code: 'GenericFailure' });
  assert.throws(() => generateTests('SELECT 1', 'schema'), { message: RECOVER });
});

test('analyzeMigration: findings, risk words and the schema argument', () => {
  const unparsable = analyzeMigration('ALTER TABLE (', SCHEMA);
  assert.deepEqual(Object.keys(unparsable), ['findings', 'overall_risk', 'safe', 'sql']);
  assert.equal(unparsable.overall_risk, 'destructive');
  assert.equal(unparsable.safe, false);
  assert.equal(unparsable.findings.length, 1);
  assert.equal(unparsable.findings[0].operation, 'PARSE ERROR');
  assert.equal(unparsable.findings[0].mitigation, 'Fix the SQL syntax before analyzing');
  assert.equal('rollback_sql' in unparsable.findings[0], false);
  assert.match(unparsable.findings[0].message, /^Failed to parse migration SQL: /);
  const select = analyzeMigration('SELECT a FROM t', SCHEMA);
  assert.deepEqual(select, {
    findings: [{ message: 'Unrecognized migration statement: SELECT a FROM', mitigation: 'Review this statement manually',
      operation: 'SELECT a FROM', risk: 'caution' }],
    overall_risk: 'caution', safe: true, sql: 'SELECT a FROM t',
  });
  const other = Schema.fromYaml('tables:\n  x: {columns: [{name: a, type: INT}]}\n');
  assert.deepEqual(analyzeMigration('SELECT a FROM t', other), select);
  assert.throws(() => analyzeMigration('SELECT 1'), { message: RECOVER });
});

test('parseDbtProject: models, references, materializations and build order', () => {
  const project = parseDbtProject(SHOP_DBT);
  assert.deepEqual(Object.keys(project), ['build_order', 'models', 'name', 'warnings']);
  assert.equal(project.name, 'shop');
  assert.deepEqual(project.models.map((m) => m.name), ['customers', 'revenue', 'stg_customers', 'stg_orders']);
  assert.deepEqual(project.build_order, ['stg_customers', 'stg_orders', 'customers', 'revenue']);
  assert.deepEqual(project.warnings, [
    "Model 'customers' line 11: the {% for %} block is kept once with its tags removed, so the SQL is not what dbt would run",
    "Model 'customers' line 17: the {% if %} block is kept once with its tags removed, so the SQL is not what dbt would run",
    "Model 'revenue' references 'payments' which is not found in the project",
  ]);
  const [customers, revenue, stgCustomers, stgOrders] = project.models;
  assert.deepEqual(Object.keys(customers), ['description', 'materialization', 'name', 'path', 'raw_sql', 'refs', 'sources', 'sql']);
  assert.equal(customers.materialization, 'table');
  assert.deepEqual(customers.refs, ['stg_orders', 'stg_customers']);
  assert.equal(revenue.path, path.join('models', 'marts', 'finance', 'revenue.sql'));
  assert.equal(revenue.materialization, 'incremental');
  assert.equal('description' in revenue, false);
  assert.equal('materialization' in stgCustomers, false);
  assert.deepEqual(stgOrders.sources, [{ source_name: 'raw', table_name: 'orders' }]);
  assert.doesNotMatch(customers.sql, /\{[{%#]/);
});

test('parseDbtProject: project file errors, cycles and unreadable files', (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dbt-js-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  assert.throws(() => parseDbtProject(dir),
    { message: `Failed to read dbt_project.yml: ${path.join(dir, 'dbt_project.yml')}: No such file or directory`, code: 'GenericFailure' });
  fs.writeFileSync(path.join(dir, 'dbt_project.yml'), 'name: [broken\n');
  assert.throws(() => parseDbtProject(dir), { message: /^Failed to parse dbt_project.yml: / });
  fs.writeFileSync(path.join(dir, 'dbt_project.yml'), 'name: loop\n');
  fs.mkdirSync(path.join(dir, 'models'));
  fs.writeFileSync(path.join(dir, 'models', 'a.sql'), "select * from {{ ref('b') }}");
  fs.writeFileSync(path.join(dir, 'models', 'b.sql'), "select * from {{ ref('a') }}");
  fs.writeFileSync(path.join(dir, 'models', 'c.sql'), Buffer.from([0x73, 0xff, 0xfe]));
  fs.writeFileSync(path.join(dir, 'models', 'schema.yml'), 'models: [unclosed');
  const looped = parseDbtProject(dir);
  assert.deepEqual(looped.build_order, ['a', 'b']);
  assert.deepEqual(looped.warnings, [
    'Failed to read models/c.sql: stream did not contain valid UTF-8',
    'Circular dependency detected in model refs',
  ]);
  assert.throws(() => parseDbtProject(42), { code: 'StringExpected' });
});
