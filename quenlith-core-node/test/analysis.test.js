'use strict';
// The Promise exports of the analyses: fix, explain, checkSemantics, correct, evaluate and
// checkEquivalence. Argument errors throw synchronously; results settle on the JavaScript thread.
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const assert = require('node:assert/strict');

const addon = require('../../index.js');
const { Schema, fix, explain, lint, checkSemantics, correct, evaluate, checkEquivalence } = addon;

const YAML = `
tables:
  users:
    primary_key: [id]
    columns:
      - { name: id, type: INTEGER }
      - { name: name, type: VARCHAR }
  orders:
    foreign_keys:
      - { columns: [user_id], references: { table: users, columns: [id] } }
    columns:
      - { name: id, type: INTEGER }
      - { name: user_id, type: INTEGER }
`;

// Each export as a call of (sql, schema): the two-SQL export compares the text with itself.
const EXPORTS = {
  fix: (sql, schema) => fix(sql, schema),
  explain: (sql, schema) => explain(sql, schema),
  checkSemantics: (sql, schema) => checkSemantics(sql, schema),
  correct: (sql, schema) => correct(sql, schema),
  evaluate: (sql, schema) => evaluate(sql, schema),
  checkEquivalence: (sql, schema) => checkEquivalence(sql, sql, schema),
};

function assertThrows(fn, message, code) {
  assert.throws(fn, (err) => {
    assert.equal(err.message, message);
    assert.equal(err.code, code);
    return true;
  });
}

test('argument errors throw synchronously', () => {
  const schema = Schema.fromYaml(YAML);
  for (const name of ['fix', 'explain', 'checkSemantics', 'correct', 'evaluate']) {
    const call = addon[name];
    const place = `${name} argument`;
    assertThrows(() => call('SELECT 1'),
      `failed to create napi ref (${place} 2 \`schema\`: expected a Schema instance, got nothing)`, 'InvalidArg');
    assertThrows(() => call('SELECT 1', {}),
      `Failed to recover \`Schema\` type from napi value (${place} 2 \`schema\`: expected a Schema instance, got Object)`,
      'InvalidArg');
    assertThrows(() => call(42, schema), `${place} 1 \`sql\`: expected a string, got number 42`, 'StringExpected');
  }
  // The third argument is the one referenced.
  assertThrows(() => checkEquivalence('SELECT 1', schema, 'SELECT 1'),
    'failed to create napi ref (checkEquivalence argument 3 `schema`: expected a Schema instance, got string)', 'InvalidArg');
  assertThrows(() => checkEquivalence('SELECT 1', 2, schema), 'checkEquivalence argument 2 `sqlB`: expected a string, got number 2',
    'StringExpected');
  assert.throws(() => fix('SELECT 1', schema, 'five'), (err) => err.code === 'NumberExpected');
});

test('a number argument outside its range is refused, never wrapped', () => {
  const schema = Schema.fromYaml(YAML);
  const range = 'expected a whole number from 0 to 4294967295';
  for (const [value, text] of [[NaN, 'NaN'], [Infinity, 'Infinity'], [-Infinity, '-Infinity'], [2 ** 32, '4294967296'],
    [-1, '-1'], [0.5, '0.5'], [-0.5, '-0.5']]) {
    assertThrows(() => fix('SELECT 1', schema, value), `fix argument 3 \`maxIterations\`: ${range}, got number ${text}`, 'InvalidArg');
    assertThrows(() => addon.complete('SELECT 1', value, schema), `complete argument 2 \`cursor\`: ${range}, got number ${text}`,
      'InvalidArg');
  }
  // The ends of the range are taken.
  assert.equal(addon.complete('SELECT ', 2 ** 32 - 1, schema).cursor_offset, 7);
  assert.equal(addon.complete('SELECT ', -0, schema).cursor_offset, 0);
  return fix('SELECT 1', schema, 0).then((result) => assert.equal(result.iterations, 0));
});

test('explain fulfils with the explanation only for a valid query', async () => {
  const schema = Schema.fromYaml(YAML);
  const good = await explain('SELECT * FROM users', schema);
  assert.deepEqual(Object.keys(good), ['explanation', 'metadata', 'valid', 'validation']);
  assert.deepEqual(good.explanation.plan_steps.map((s) => [s.step, s.operation.type]),
    [[1, 'table_scan'], [2, 'projection']]);
  assert.equal(good.explanation.summary, "SELECT query reading from table 'users'");
  assert.equal(good.metadata.dialect, 'generic');
  const bad = await explain('SELECT * FROM userz', schema);
  assert.equal(bad.valid, false);
  assert.equal('explanation' in bad, false);
  assert.equal(bad.validation.error_count, 1);
  assert.equal(bad.metadata.plan_node_count, 0);
});

test('explain and lint give the same records as the JSON forms evaluate carries', async () => {
  // explain and lint build their results straight into JavaScript values; evaluate carries the
  // same records through their JSON form. Every field, its type and the key order must agree.
  const fixtures = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'tpch');
  const tpch = Schema.fromYamlFile(path.join(fixtures, 'schema.yaml'));
  const queries = fs.readdirSync(path.join(fixtures, 'queries')).sort()
    .map((file) => fs.readFileSync(path.join(fixtures, 'queries', file), 'utf8'));
  const users = Schema.fromYaml(YAML);
  const cases = [...queries.map((sql) => [sql, tpch]), ...[
    'SELECT u.name, count(*) FROM users u LEFT JOIN orders o ON o.user_id = u.id GROUP BY u.name ' +
      'ORDER BY 2 DESC NULLS FIRST LIMIT 5 OFFSET 2',
    'SELECT DISTINCT name FROM users UNION ALL SELECT name FROM users CROSS JOIN orders',
    'SELECT id, row_number() OVER (PARTITION BY name ORDER BY id) FROM users',
    'SELECT * FROM (SELECT id FROM users WHERE id > 1) AS s',
    'SELECT nme FROM userz; SELECT 1 +',
    'SELECT *\nFROM users\nWHERE name = NULL',
  ].map((sql) => [sql, users])];
  const text = (record) => JSON.stringify(record, (key, value) => (key === 'analysis_time_ms' ? 0 : value));
  for (const [sql, schema] of cases) {
    const evaluated = await evaluate(sql, schema);
    assert.equal(text(await explain(sql, schema)), text(evaluated.explain), sql);
    assert.equal(text(lint(sql, schema)), text(evaluated.lint), sql);
  }
});

test('fix: iteration limits and the result keys', async () => {
  const schema = Schema.fromYaml(YAML);
  const fixed = await fix('SELECT nme FROM userz', schema);
  assert.deepEqual(Object.keys(fixed), ['fix_time_ms', 'fixed', 'fixed_sql', 'fixes_applied', 'iterations',
    'original_sql', 'post_fix_valid', 'unfixable_errors']);
  assert.equal(fixed.fixed_sql, 'SELECT name FROM users');
  assert.equal(fixed.iterations, 3);
  assert.deepEqual(fixed.fixes_applied.map((f) => f.action), ['replace_table', 'replace_column']);
  for (const limit of [undefined, null]) assert.equal((await fix('SELECT nme FROM userz', schema, limit)).iterations, 3);
  const none = await fix('SELECT * FROM userz', schema, 0);
  assert.equal(none.iterations, 0);
  assert.equal(none.fixed, false);
  assert.equal(none.fixed_sql, none.original_sql);
  assert.equal(none.post_fix_valid, false);
  assert.equal(none.unfixable_errors[0].reason, 'Still present after 0 fix iterations');
  assert.equal((await fix('SELECT id FROM users', schema, 0)).post_fix_valid, true);
  // Seven misspellings need more than the default of 5 iterations.
  const wide = Schema.fromYaml('tables:\n  users:\n    columns:\n' +
    ['id', 'name', 'email', 'city', 'country', 'phone', 'zipcode'].map((c) => `      - { name: ${c}, type: VARCHAR }\n`).join(''));
  const misspelt = 'SELECT nme, emial, cty, contry, phon, zipcod FROM userz';
  for (const limit of [undefined, null, 5]) assert.equal((await fix(misspelt, wide, limit)).iterations, 5, String(limit));
  assert.equal((await fix(misspelt, wide)).iterations, 5);
  assert.equal((await fix(misspelt, wide, 6)).iterations, 6);
  const one = await fix('SELECT nme FROM userz', schema, 1);
  assert.equal(one.post_fix_valid, false);
  assert.equal(one.unfixable_errors[0].error.code, 'E002');
});

test('checkSemantics, checkEquivalence, correct and evaluate', async () => {
  const schema = Schema.fromYaml(YAML);
  const semantics = await checkSemantics('SELECT users.name FROM users, orders', schema);
  assert.deepEqual(Object.keys(semantics), ['findings', 'passed_checks', 'semantic_score', 'valid',
    'validation_errors']);
  assert.equal(semantics.findings[0].rule, 'missing_join_condition');
  assert.ok(Math.abs(semantics.semantic_score - 0.715) < 1e-12);

  const same = await checkEquivalence('SELECT id FROM users', 'select  ID from USERS', schema);
  assert.deepEqual(same, { confidence: 0.95, differences: [], equivalent: true, output_compatible: true,
    validation_errors: [] });
  const limited = await checkEquivalence('SELECT id FROM users LIMIT 5', 'SELECT id FROM users', schema);
  assert.deepEqual(limited.differences,
    [{ aspect: 'limit', description: 'Different LIMIT: Some("5") vs None', severity: 'semantic' }]);

  const corrected = await correct('SELECT * FROM userz', schema);
  assert.deepEqual(Object.keys(corrected), ['corrected_sql', 'final_score', 'final_validation', 'iterations',
    'original_sql', 'status', 'total_time_ms']);
  assert.equal(corrected.status, 'fixed');
  assert.equal(corrected.corrected_sql, 'SELECT * FROM users');
  assert.deepEqual(Object.keys(corrected.iterations[0]), ['fix_applied', 'fix_description', 'input_sql', 'iteration',
    'result', 'validation_errors']);
  assert.equal((await correct('SELECT 1', schema)).status, 'already_valid');

  const evaluated = await evaluate('DROP TABLE users', schema);
  assert.deepEqual(Object.keys(evaluated), ['explain', 'lint', 'overall_grade', 'safety', 'scores', 'sql',
    'total_time_ms', 'validation']);
  assert.deepEqual(Object.keys(evaluated.scores), ['complexity', 'overall', 'safety', 'style', 'syntax']);
  assert.deepEqual(evaluated.safety, { method: 'heuristic', score: 0.5 });
  assert.equal(evaluated.scores.syntax, 1);  // DROP TABLE of a known table validates
});

test('2,000 concurrent calls of each export settle while timers keep running', async () => {
  const schema = Schema.fromYaml(YAML);
  let ticks = 0;
  const timer = setInterval(() => { ticks += 1; }, 1);
  for (const [name, call] of Object.entries(EXPORTS)) {
    const sqls = Array.from({ length: 2000 }, (_, i) => (i % 2 ? 'SELECT name FROM users' : 'SELECT * FROM userz'));
    const results = await Promise.allSettled(sqls.map((sql) => call(sql, schema)));
    assert.equal(results.filter((r) => r.status === 'fulfilled').length, 2000, name);
    const valid = (r) => (name === 'fix' ? r.value.post_fix_valid : name === 'correct'
      ? r.value.status !== 'unfixable' : name === 'evaluate' ? r.value.scores.syntax === 1
        : name === 'checkEquivalence' ? r.value.validation_errors.length === 0 : r.value.valid);
    results.forEach((r, i) => assert.equal(valid(r), i % 2 === 1 || name === 'fix' || name === 'correct', name));
  }
  clearInterval(timer);
  assert.ok(ticks > 0, 'timers ran while calls were pending');
});
