'use strict';
// Runs every example of docs/api.md and of the README against the built add-on and compares what it prints with the
// output shown under it, so the reference cannot drift from the code. An example is a ```js block
// followed by a ```text block; `require('quenlith-core')` loads this checkout's add-on and `await`
// may be used at the top level.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const util = require('node:util');
const { docExamples } = require('../../tests/docs/doc_examples.js');

const root = path.join(__dirname, '..', '..');
const addon = require(path.join(root, 'index.js'));
const doc = fs.readFileSync(path.join(root, 'docs', 'api.md'), 'utf8');

const AsyncFunction = (async () => {}).constructor;

async function run(code) {
  const lines = [];
  const sandboxConsole = { log: (...args) => lines.push(util.format(...args)) };
  const sandboxRequire = (name) => (name === 'quenlith-core' ? addon : require(name));
  await new AsyncFunction('require', 'console', code)(sandboxRequire, sandboxConsole);
  return lines.join('\n').split('\n');
}

const all = docExamples(doc);

test('every export and Schema member has a section with an example and its output', () => {
  const sections = new Set([...doc.matchAll(/^### `(?:Schema\.|schema\.)?(\w+)/gm)].map((m) => m[1]));
  const names = Object.keys(addon).filter((n) => n !== 'Schema');
  const members = ['fromYaml', 'fromJson', 'fromDdl', 'fromFile', 'fromYamlFile', 'length', 'tableNames',
    'columnNames', 'toJson', 'toString'];
  const shown = new Set(all.map((ex) => ex.heading.match(/^`(?:Schema\.|schema\.)?(\w+)/)?.[1]));
  for (const name of [...names, ...members]) {
    assert.ok(sections.has(name), `no section for ${name}`);
    assert.ok(shown.has(name), `no example for ${name}`);
  }
  for (const ex of all) assert.ok(ex.expected !== undefined, `example under "${ex.heading}" has no output block`);
});

const readme = docExamples(fs.readFileSync(path.join(root, 'README.md'), 'utf8'));
for (const [source, examples] of [['api.md', all], ['README', readme]]) {
  for (const [i, ex] of examples.entries()) {
    test(`${source} example ${i + 1}: ${ex.heading}`, async () => {
      assert.ok(ex.expected !== undefined, 'no output block');
      assert.deepEqual(await run(ex.code), ex.expected.replace(/\n$/, '').split('\n'));
    });
  }
}

// The lint catalogue: each rule's flagged text gives a finding with its code, name and severity,
// its clean text none with that code, linted against the catalogue's schema.
test('every lint rule of the catalogue flags its flagged example and not its clean one', () => {
  const catalogue = doc.slice(doc.indexOf('### Lint rules'), doc.indexOf('### Error codes'));
  const schema = addon.Schema.fromYaml(catalogue.match(/```yaml\n([\s\S]*?)```/)[1]);
  const expand = (sql) => sql.replace(/1, 2, \.\.\., (\d+)/, (_, n) =>
    Array.from({ length: Number(n) }, (__, i) => i + 1).join(', '));
  const rows = [...catalogue.matchAll(/^\| (L\d{3}) \| `([\w-]+)` \| (\w+) \| .*? \| `([^`]+)` \| `([^`]+)` \|$/gm)];
  assert.deepEqual(rows.map((r) => r[1]),
    Array.from({ length: 32 }, (_, i) => `L${String(i).padStart(3, '0')}`));
  for (const [, code, rule, severity, flagged, clean] of rows) {
    const found = addon.lint(expand(flagged), schema).findings.find((f) => f.code === code);
    assert.ok(found, `${code} does not flag ${flagged}`);
    assert.deepEqual([found.rule, found.severity], [rule, severity], code);
    const codes = addon.lint(clean, schema).findings.map((f) => f.code);
    assert.ok(!codes.includes(code), `${code} flags its clean example ${clean}`);
  }
});
