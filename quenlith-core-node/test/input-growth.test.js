'use strict';
// Results and messages that stay in proportion as the input grows, failures that are never
// answers, and paths and files that are refused rather than misread. Each case runs over a table
// of sizes; no timing is asserted.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const {
  Schema, extractOutputColumns, trackLineage, analyzeMigration, generateTests, parseDbtProject,
} = require('../../index.js');

const INDEX = path.join(__dirname, '..', '..', 'index.js');
const SCHEMA = Schema.fromJson(JSON.stringify({
  tables: { orders: { columns: [{ name: 'amount', type: 'INT' }, { name: 'note', type: 'TEXT' }] } },
}));
const SIZES = [10, 1000, 100000];

function messageOf(fn) {
  try {
    fn();
  } catch (err) {
    return err.message;
  }
  assert.fail('expected an error');
}

// A call with many arguments where a statement belongs, and a projection item with no name: each
// message quotes an excerpt of the node, never its whole tree.
test('messages stay short however large the expression they name', () => {
  for (const n of SIZES) {
    const call = `f(${Array(n).fill('1').join(',')})`;
    const sum = `SELECT ${Array(n).fill('a').join(' + ')} FROM t`;
    const messages = [
      messageOf(() => Schema.fromDdl(call)),
      messageOf(() => trackLineage([call], SCHEMA)),
      messageOf(() => extractOutputColumns(sum)),
      analyzeMigration(call, SCHEMA).findings[0].message,
    ];
    for (const message of messages) {
      assert.ok(message.length < 300, `${n}: ${message.length} characters: ${message.slice(0, 200)}`);
    }
    assert.match(messages[2], /^unable to determine output column name for expression: Add\(/);
  }
  const literal = `SELECT '${'x'.repeat(100000)}' FROM t`;
  assert.ok(messageOf(() => extractOutputColumns(literal)).length < 300);
});

test('generateTests: cases grow with the statements, past the bound a clear error', () => {
  const one = generateTests('SELECT amount FROM orders WHERE amount > 1', SCHEMA).test_cases.length;
  for (const n of [1, 10, 1000]) {
    const result = generateTests('SELECT amount FROM orders WHERE amount > 1;'.repeat(n), SCHEMA);
    assert.equal(result.test_cases.length, n * one, `${n} statements`);
  }
  // 15,000 statements of 7 cases each pass the bound of 100,000.
  assert.throws(() => generateTests('SELECT amount FROM orders;'.repeat(15000), SCHEMA),
    { message: /more than 100000 test cases/, code: 'GenericFailure' });
  assert.equal(generateTests('SELECT note FROM orders', SCHEMA).test_cases.length, 4);  // usable after
});

test('a NUL in a path is refused, and a file that is no schema is never quoted', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'growth-'));
  try {
    const notes = path.join(dir, 'notes.txt');
    fs.writeFileSync(notes, 'the password is hunter2\n');
    for (const load of ['fromFile', 'fromYamlFile']) {
      for (const suffix of ['\0.json', '\0.yaml']) {
        assert.throws(() => Schema[load](notes + suffix),
          { message: /^Failed to read schema file: .*: the path contains a NUL byte$/s, code: 'GenericFailure' });
      }
    }
    assert.throws(() => parseDbtProject(dir + '\0'), { message: /the project path contains a NUL byte/ });
    const yaml = path.join(dir, 'notes.yaml');
    fs.copyFileSync(notes, yaml);
    const message = messageOf(() => Schema.fromFile(yaml));
    assert.match(message, /^Failed to parse YAML schema: invalid type: string, expected struct SchemaDefinition/);
    assert.doesNotMatch(message, /hunter2/);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// In a child: a reader that waited for a FIFO's writer would hang this process.
test('parseDbtProject: a FIFO is skipped with a warning, never waited on', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'growth-dbt-'));
  try {
    fs.writeFileSync(path.join(dir, 'dbt_project.yml'), 'name: p\n');
    fs.mkdirSync(path.join(dir, 'models'));
    fs.writeFileSync(path.join(dir, 'models', 'a.sql'), 'select 1');
    execFileSync('mkfifo', [path.join(dir, 'models', 'pipe.sql')]);
    const piped = path.join(dir, 'piped');
    fs.mkdirSync(piped);
    execFileSync('mkfifo', [path.join(piped, 'dbt_project.yml')]);
    const out = execFileSync(process.execPath, ['-e', `
const { parseDbtProject } = require(${JSON.stringify(INDEX)});
const project = parseDbtProject(${JSON.stringify(dir)});
let refused = '';
try { parseDbtProject(${JSON.stringify(piped)}); } catch (err) { refused = err.message; }
process.stdout.write(JSON.stringify({ models: project.models.length, warnings: project.warnings, refused }));`],
    { encoding: 'utf8', timeout: 60000 });
    assert.deepEqual(JSON.parse(out), {
      models: 1,
      warnings: ['Failed to read models/pipe.sql: not a regular file'],
      refused: `Failed to read dbt_project.yml: ${path.join(piped, 'dbt_project.yml')}: not a regular file`,
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
