'use strict';
// A short tour: load a schema, look at it, write it as DDL, compare two versions, resolve a
// business term, print the catalog queries for a live database, scan queries for injection and
// find the columns that hold personal data.
//
//   node examples/demo.js        (after `npm run build`)
const {
  Schema, exportDdl, diffSchemas, resolveTerm, introspectionSql, isSafe, scanSql, classifyPii, checkQueryPii, validate,
  transpile, lint, columnLineage,
} = require('..');

const shopV1 = Schema.fromYaml(`
dialect: postgres
tables:
  customers:
    description: People who have placed at least one order
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: email, type: VARCHAR(255), nullable: false }
      - { name: phone_number, type: VARCHAR(32) }
      - { name: country, type: VARCHAR(2) }
    primary_key: [id]
  orders:
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: customer_id, type: INTEGER, nullable: false }
      - { name: amount, type: 'DECIMAL(10,2)', synonyms: [order_value] }
      - { name: placed_at, type: TIMESTAMP }
    primary_key: [id]
    foreign_keys:
      - columns: [customer_id]
        references: { table: customers, columns: [id] }
glossary:
  terms:
    revenue:
      term: revenue
      definition: Total amount of all orders
      column_ref: { table: orders, column: amount }
      synonyms: [sales, turnover]
`);

function heading(title) {
  console.log(`\n== ${title} ${'='.repeat(Math.max(0, 66 - title.length))}`);
}

heading('Tables and columns');
console.log(`${shopV1.length} tables`);
for (const table of shopV1.tableNames()) {
  console.log(`  ${table}: ${shopV1.columnNames(table).join(', ')}`);
}

heading('As DDL');
console.log(exportDdl(shopV1).trimEnd());

heading('What changes in version 2');
const shopV2 = Schema.fromYaml(`
dialect: postgres
tables:
  customers:
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: email, type: VARCHAR(255), nullable: false, tags: [pii] }
      - { name: country, type: VARCHAR(2) }
    primary_key: [id]
  orders:
    columns:
      - { name: id, type: BIGINT, nullable: false }
      - { name: customer_id, type: INTEGER, nullable: false }
      - { name: amount, type: 'DECIMAL(12,2)' }
      - { name: status, type: VARCHAR(20) }
    primary_key: [id]
  refunds:
    columns:
      - { name: order_id, type: BIGINT, nullable: false }
      - { name: amount, type: 'DECIMAL(12,2)', nullable: false }
`);
const diff = diffSchemas(shopV1, shopV2);
console.log(diff.summary);
for (const change of diff.changes) {
  const { type, ...details } = change;
  const where = [details.table, details.column].filter(Boolean).join('.');
  const extra = details.old_type ? `: ${details.old_type} -> ${details.new_type}`
    : details.data_type ? `: ${details.data_type}` : '';
  console.log(`  ${type.padEnd(20)} ${where}${extra}`);
}

heading('Which column holds "sales"?');
for (const match of resolveTerm('sales', shopV1)) {
  const column = match.matched_column ? `${match.matched_column.table}.${match.matched_column.column}` : '(no column)';
  console.log(`  ${column}  confidence ${match.confidence.toFixed(2)}  via ${match.source}`);
}

heading('Reading the live catalog of a PostgreSQL database');
const queries = introspectionSql('postgres', 'shop', 'public');
console.log('-- columns\n' + queries.columns_query);
console.log('\n-- primary keys\n' + queries.primary_keys_query);
console.log('\n-- foreign keys\n' + queries.foreign_keys_query);

heading('Is this query safe to run?');
for (const sql of [
  'SELECT id, email FROM customers WHERE country = \'DE\'',
  "SELECT * FROM customers WHERE email = '' OR 1=1 --'",
  'SELECT 1; DROP TABLE orders',
]) {
  const scan = scanSql(sql);
  console.log(`  ${isSafe(sql) ? 'safe  ' : 'UNSAFE'}  risk ${scan.risk_score.toFixed(2)}  ${sql}`);
  for (const threat of scan.threats) console.log(`          ${threat.severity}: ${threat.message}`);
}

heading('Personal data');
const pii = classifyPii(shopV1);
console.log(`risk level ${pii.risk_level}: ${pii.pii_count} of ${pii.total_columns} columns`);
const label = (classification) => (typeof classification === 'string' ? classification : JSON.stringify(classification));
for (const column of pii.columns.filter((c) => c.classification !== 'None')) {
  console.log(`  ${column.table}.${column.column}  ${label(column.classification)}  mask with ${column.suggested_masking}`);
}
const read = checkQueryPii('SELECT email, amount FROM customers JOIN orders ON orders.customer_id = customers.id', shopV1);
console.log(JSON.stringify(read, null, 2));

heading('One query, several dialects');
const query = "SELECT TOP 5 c.email, ISNULL(SUM(o.amount), 0) AS total FROM customers c LEFT JOIN orders o ON o.customer_id = c.id GROUP BY c.email ORDER BY total DESC";
console.log(`  tsql      ${query}`);
for (const target of ['postgres', 'duckdb', 'mysql', 'snowflake', 'bigquery']) {
  const out = transpile(query, 'tsql', target);
  console.log(`  ${target.padEnd(9)} ${out.success ? out.transpiled_sql.join('; ') : out.error}`);
}

heading('Lint');
for (const finding of lint('select * from customers where email like \'%x\'', shopV1).findings) {
  console.log(`  ${finding.code} ${finding.severity}: ${finding.message}`);
}

heading('Where do the output columns come from?');
const lineage = columnLineage('SELECT c.email, SUM(o.amount) AS total FROM customers c JOIN orders o ON o.customer_id = c.id GROUP BY c.email', 'generic', shopV1);
for (const [column, sources] of Object.entries(lineage.column_dict)) console.log(`  ${column} <- ${sources.join(', ')}`);

async function validationTour() {
  heading('Does this query make sense against the schema?');
  for (const sql of [
    'SELECT c.email, SUM(o.amount) AS total FROM customers c JOIN orders o ON o.customer_id = c.id GROUP BY c.email',
    'SELECT emial FROM customers',
    'SELECT id FROM customer',
    'SELECT id FROM customers JOIN orders ON orders.customer_id = customers.id',
    'SELEC 1',
  ]) {
    const result = await validate(sql, shopV1);
    console.log(`  ${result.valid ? 'valid  ' : 'INVALID'}  ${sql}`);
    for (const error of result.errors) {
      const hint = error.suggestions.length ? `  ${error.suggestions[0].message}` : '';
      console.log(`           ${error.code} ${error.message}${hint}`);
    }
  }
}

validationTour().catch((err) => {
  console.error(err);
  process.exitCode = 1;
});
