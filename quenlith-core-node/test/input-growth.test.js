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

const addon = require('../../index.js');

const { Schema, extractOutputColumns, trackLineage, analyzeMigration, generateTests, parseDbtProject } = addon;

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

// Every export given a long bad input: a text that fails to parse around long tokens, and each
// name, document and path argument as a long wrong value. Whether the call throws or reports the
// failure in its result, its messages quote excerpts: none grows with the input. (Results still
// name an identifier in full where they report it, and echo the SQL they were given.)
test('no export quotes a long bad input in full', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'growth-messages-'));
  const unparsable = [(x) => `SELECT ${x} ${x} FROM FROM`, (x) => `SELECT '${x}' FROM`];
  const sqlCalls = {
    transpile: (q) => addon.transpile(q, 'generic', 'postgres'), formatSql: (q) => addon.formatSql(q),
    compareQueries: (q) => addon.compareQueries(q, 'SELECT 1'), extractMetadata: (q) => addon.extractMetadata(q),
    extractOutputColumns: (q) => addon.extractOutputColumns(q), columnLineage: (q) => addon.columnLineage(q, 'generic', SCHEMA),
    diffLineage: (q) => addon.diffLineage('SELECT 1', q), trackLineage: (q) => addon.trackLineage([q], SCHEMA),
    lint: (q) => addon.lint(q, SCHEMA), scanSql: (q) => addon.scanSql(q), checkQueryPii: (q) => addon.checkQueryPii(q, SCHEMA),
    rewrite: (q) => addon.rewrite(q, SCHEMA), complete: (q) => addon.complete(q, 7, SCHEMA),
    generateTests: (q) => addon.generateTests(q, SCHEMA), analyzeMigration: (q) => addon.analyzeMigration(q, SCHEMA),
    pruneSchema: (q) => addon.pruneSchema(q, SCHEMA), optimizeForQuery: (q) => addon.optimizeForQuery(q, SCHEMA),
    importDdl: (q) => addon.importDdl(q), 'Schema.fromDdl': (q) => Schema.fromDdl(q),
    validate: (q) => addon.validate(q, SCHEMA), explain: (q) => addon.explain(q, SCHEMA),
    checkSemantics: (q) => addon.checkSemantics(q, SCHEMA), checkEquivalence: (q) => addon.checkEquivalence(q, 'SELECT 1', SCHEMA),
    fix: (q) => addon.fix(q, SCHEMA), correct: (q) => addon.correct(q, SCHEMA), evaluate: (q) => addon.evaluate(q, SCHEMA),
    checkPolicy: (q) => addon.checkPolicy(q, SCHEMA, '{}'),
  };
  const valueCalls = {
    'transpile dialect': (x) => addon.transpile('SELECT 1', x, 'postgres'),
    'formatSql dialect': (x) => addon.formatSql('SELECT 1', x),
    'compareQueries dialect': (x) => addon.compareQueries('SELECT 1', 'SELECT 1', x),
    'extractMetadata dialect': (x) => addon.extractMetadata('SELECT 1', x),
    'extractOutputColumns dialect': (x) => addon.extractOutputColumns('SELECT 1', x),
    'columnLineage dialect': (x) => addon.columnLineage('SELECT 1', x),
    'diffLineage dialect': (x) => addon.diffLineage('SELECT 1', 'SELECT 1', x),
    'importDdl dialect': (x) => addon.importDdl('CREATE TABLE t (a INT)', x),
    'trackLineage depth': (x) => addon.trackLineage(['SELECT a FROM t'], SCHEMA, x),
    'introspectionSql db type': (x) => addon.introspectionSql(x, 'd'),
    'checkPolicy string value': (x) => addon.checkPolicy('SELECT a FROM t', SCHEMA, `{"cost_control": "${x}"}`),
    'checkPolicy action': (x) => addon.checkPolicy('SELECT a FROM t', SCHEMA, `{"tag_rules": [{"tag": "p", "action": "${x}"}]}`),
    'checkPolicy number value': (x) => addon.checkPolicy('SELECT a FROM t', SCHEMA,
      `{"cost_control": {"max_joins": -${'9'.repeat(x.length)}}}`),
    'Schema.fromJson unclosed string': (x) => Schema.fromJson(`{"tables": "${x}`),
    'Schema.fromJson unclosed key': (x) => Schema.fromJson(`{"${x}`),
    'Schema.fromYaml unclosed string': (x) => Schema.fromYaml(`tables: "${x}`),
    'Schema.fromJson dialect': (x) => Schema.fromJson(`{"dialect": "${x}", "tables": {}}`),
    'Schema.fromFile extension': (x) => Schema.fromFile(`schema.${x}`),
    'Schema.fromFile path': (x) => Schema.fromFile(path.join(dir, `${x}.json`)),
    'parseDbtProject path': (x) => addon.parseDbtProject(path.join(dir, x)),
    resolveTerm: (x) => addon.resolveTerm(x, SCHEMA),
    'introspectionSql names': (x) => addon.introspectionSql('postgres', x, x),
  };
  // The texts a result reports failures in.
  const REPORTS = /^(error|errors|message|warnings|detail|description|validation_errors|unfixable_errors)$/;
  const reported = (value, key, out) => {
    if (typeof value === 'string' && REPORTS.test(key)) out.push(value);
    if (value && typeof value === 'object') {
      for (const [k, v] of Object.entries(value)) reported(v, REPORTS.test(key) ? key : k, out);
    }
    return out;
  };
  const longest = async (call, input) => {
    try {
      return Math.max(0, ...reported(await call(input), '', []).map((text) => text.length));
    } catch (err) {
      return err.message.length;
    }
  };
  // Each call's longest message on the growing inputs may grow by an excerpt at most; a path is
  // quoted up to the longest the system opens.
  const growth = async (name, call, inputs) => {
    const lengths = [];
    for (const input of inputs) lengths.push(await longest(call, input));
    const bound = name.endsWith('path') ? 4096 + 100 : 100;
    assert.ok(lengths.at(-1) - lengths[0] < bound, `${name}: messages of ${lengths.join(', ')} characters`);
  };
  const inputs = SIZES.map((n) => 'x'.repeat(n));
  try {
    for (const [name, call] of Object.entries(sqlCalls)) {
      for (const form of unparsable) await growth(name, call, inputs.map(form));
    }
    for (const [name, call] of Object.entries(valueCalls)) await growth(name, call, inputs);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A statement followed by a long run of line comments: each comes back once, at a cost that grows
// with the run (its square would not finish at 100,000).
test('transpile and formatSql keep every comment of a long run', () => {
  for (const n of SIZES) {
    const sql = `SELECT a FROM t ${'-- c\n'.repeat(n)}`;
    const written = [addon.transpile(sql, 'generic', 'postgres').transpiled_sql[0], addon.formatSql(sql).formatted_sql];
    for (const text of written) assert.equal(text, `SELECT a FROM t${' /* c */'.repeat(n)}`, `${n} comments`);
  }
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
    // A JSON file that ends inside a string: the reader's error gives its place, not the string.
    const json = path.join(dir, 'notes.json');
    fs.writeFileSync(json, '{"tables": "the password is hunter2');
    const unclosed = messageOf(() => Schema.fromFile(json));
    assert.match(unclosed, /^Failed to parse JSON schema: parse error at line 1, column 36: syntax error while parsing value - invalid string: missing closing quote$/);
    assert.doesNotMatch(unclosed, /hunter2/);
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
