'use strict';
// The `Schema` class: factories, instance members, their errors.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const { Schema } = require('../../index.js');

const YAML = `
tables:
  orders:
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: user_id, type: INTEGER }
      - { name: total, type: DECIMAL(10,2) }
    primary_key: [id]
    foreign_keys:
      - columns: [user_id]
        references: { table: Users, columns: [id] }
  Users:
    columns:
      - { name: id, type: INTEGER, nullable: false }
      - { name: email, type: VARCHAR(255) }
`;

const UNWRAP = 'Failed to unwrap exclusive reference of `Schema` type from napi value';

function assertError(fn, message, code) {
  assert.throws(fn, (err) => {
    if (message instanceof RegExp) assert.match(err.message, message);
    else assert.equal(err.message, message);
    assert.equal(err.code, code);
    return true;
  });
}

test('instance members read the schema', () => {
  const schema = Schema.fromYaml(YAML);
  assert.ok(schema instanceof Schema);
  assert.equal(schema.length, 2);
  assert.deepEqual(schema.tableNames(), ['Users', 'orders']);  // byte order: capitals first
  assert.deepEqual(schema.columnNames('orders'), ['id', 'user_id', 'total']);
  assert.equal(schema.columnNames('Orders'), null);

  const json = schema.toJson();
  assert.deepEqual(Object.keys(json), ['database', 'dialect', 'glossary', 'schema_name', 'tables', 'version']);
  assert.deepEqual(Object.keys(json.tables), ['Users', 'orders']);
  assert.deepEqual(Object.keys(json.tables.orders),
    ['clustering_keys', 'columns', 'database', 'description', 'foreign_keys', 'primary_key', 'schema', 'statistics']);
  assert.equal(json.tables.orders.columns[0].nullable, false);

  const text = schema.toString();
  assert.equal(text.split('\n')[0], '{');
  assert.equal(`${schema}`, text);
  assert.deepEqual(Schema.fromJson(text).toJson(), json);
});

test('factories load YAML, JSON and files by extension', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'schema-class-'));
  try {
    const jsonText = Schema.fromYaml(YAML).toString();
    const jsonPath = path.join(dir, 'schema.json');
    const yamlPath = path.join(dir, 'schema.YML');
    fs.writeFileSync(jsonPath, jsonText);
    fs.writeFileSync(yamlPath, YAML);
    for (const schema of [Schema.fromFile(jsonPath), Schema.fromYamlFile(jsonPath), Schema.fromYamlFile(yamlPath)]) {
      assert.deepEqual(schema.tableNames(), ['Users', 'orders']);
    }
    assertError(() => Schema.fromFile(path.join(dir, 'schema')),
      'Unsupported schema file format: . Supported: .yaml, .yml, .json, .sql', 'GenericFailure');
    assertError(() => Schema.fromFile(path.join(dir, 'missing.yaml')), /^Failed to read schema file: /, 'GenericFailure');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('files are read only when regular and at most 64 MiB', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'schema-class-'));
  try {
    const fifo = path.join(dir, 'pipe.yaml');
    execFileSync('mkfifo', [fifo]);
    const device = path.join(dir, 'zero.yaml');
    fs.symlinkSync('/dev/zero', device);
    const folder = path.join(dir, 'folder.json');
    fs.mkdirSync(folder);
    const large = path.join(dir, 'large.yaml');
    fs.writeFileSync(large, '');
    fs.truncateSync(large, 64 * 1024 * 1024 + 1);  // sparse: costs no disk
    const cases = [[fifo, 'not a regular file'], [device, 'not a regular file'], [folder, 'not a regular file'],
      [large, 'the file is larger than the limit of 67108864 bytes']];
    // In a child: a reader that waited for the pipe's writer would hang this process.
    const out = execFileSync(process.execPath, ['-e', `
const { Schema } = require(${JSON.stringify(path.join(__dirname, '..', '..', 'index.js'))});
const messages = ${JSON.stringify(cases.map(([file]) => file))}.map((file) => {
  try { Schema.fromFile(file); return 'loaded'; } catch (err) { return err.message; }
});
process.stdout.write(JSON.stringify(messages));`], { encoding: 'utf8', timeout: 60000 });
    assert.deepEqual(JSON.parse(out), cases.map(([file, detail]) => `Failed to read schema file: ${file}: ${detail}`));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('loader errors come through with their own text', () => {
  assertError(() => Schema.fromYaml('tables: [unclosed'), /^Failed to parse YAML schema: /, 'GenericFailure');
  assertError(() => Schema.fromJson('{"tables": '), /^Failed to parse JSON schema: /, 'GenericFailure');
  assertError(() => Schema.fromYaml('tables: {}'),
    'Schema validation error: Schema must define at least one table', 'GenericFailure');
});

test('wrong arguments and foreign `this` values fail without crashing', () => {
  const schema = Schema.fromYaml(YAML);
  for (const value of [undefined, null, 42, {}]) {
    assertError(() => Schema.fromYaml(value), /^Schema\.fromYaml argument 1 `text`: expected a string, got /, 'StringExpected');
  }
  assertError(() => schema.columnNames(7), /7/, 'StringExpected');
  // Methods refuse a foreign receiver before they run (the engine checks it); the getter
  // finds no schema behind it.
  for (const member of ['columnNames', 'tableNames', 'toJson', 'toString']) {
    assert.throws(() => Schema.prototype[member].call({}, 'orders'), TypeError);
  }
  const getLength = Object.getOwnPropertyDescriptor(Schema.prototype, 'length').get;
  for (const receiver of [{}, Schema.prototype]) assertError(() => getLength.call(receiver), UNWRAP, 'InvalidArg');
  // A factory called without the class as `this` has no constructor to make an instance with.
  const { fromYaml } = Schema;
  assertError(() => fromYaml(YAML), 'Failed to create instance of class `fromYaml`', 'InvalidArg');
});

test('a table named __proto__ stays an ordinary key of toJson', () => {
  const schema = Schema.fromYaml('tables:\n  __proto__:\n    columns: [{ name: a, type: INT }]\n');
  const json = schema.toJson();
  assert.deepEqual(Object.keys(json.tables), ['__proto__']);
  assert.equal(Object.getPrototypeOf(json.tables), Object.prototype);
});

test('result objects keep every field, whatever their names and however many sets of names', () => {
  // Objects of one set of plain names are made alike; names of any other kind, or sets met
  // after many others, are made field by field. Each must come out with its own fields.
  const yaml = (names) => 'tables:\n' + names.map((n) => `  ${JSON.stringify(n)}:\n    columns: [{ name: a, type: INT }]\n`).join('');
  const cases = [['a b'], ['a', 'b'], ['b', 'a', 'a b'], ['constructor', 'toString'], ['1', 'x'], ['é', 'e'], ['__proto__', 'z']];
  for (let i = 0; i < 300; i++) cases.push([`t${i}`, `u${i}`]);
  cases.push(['a b'], ['a', 'b']);
  for (const names of cases) {
    const tables = Schema.fromYaml(yaml(names)).toJson().tables;
    const own = Object.getOwnPropertyNames(tables);
    assert.deepEqual(own.sort(), [...names].sort(), names.join());
    for (const name of names) assert.deepEqual(tables[name].columns.map((c) => c.name), ['a'], name);
    assert.equal(Object.getPrototypeOf(tables), Object.prototype);
  }
});

test('large integers: beyond 2^63 as decimal text, otherwise the nearest number', () => {
  const schema = Schema.fromYaml(`
tables:
  t:
    columns: [{ name: a, type: INT }]
    statistics: { row_count: 18446744073709551615, total_bytes: 9007199254740993 }
`);
  const { statistics } = schema.toJson().tables.t;
  assert.equal(statistics.row_count, '18446744073709551615');
  assert.equal(statistics.total_bytes, 9007199254740992);
});
