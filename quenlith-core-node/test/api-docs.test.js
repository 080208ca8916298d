'use strict';
// Runs every example of docs/api.md against the built add-on and compares what it prints with the
// output shown under it, so the reference cannot drift from the code. An example is a ```js block
// followed by a ```text block; `require('quenlith-core')` loads this checkout's add-on and `await`
// may be used at the top level.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const util = require('node:util');

const root = path.join(__dirname, '..', '..');
const addon = require(path.join(root, 'index.js'));
const doc = fs.readFileSync(path.join(root, 'docs', 'api.md'), 'utf8');

// Each example with the nearest heading above it, which names the test.
function examples(text) {
  const found = [];
  let heading = '';
  const block = /^(#{2,4}) (.*)$|^```js\n([\s\S]*?)^```\n(?:\n*```text\n([\s\S]*?)^```$)?/gm;
  for (const m of text.matchAll(block)) {
    if (m[1]) heading = m[2];
    else found.push({ heading, code: m[3], expected: m[4] });
  }
  return found;
}

const AsyncFunction = (async () => {}).constructor;

async function run(code) {
  const lines = [];
  const sandboxConsole = { log: (...args) => lines.push(util.format(...args)) };
  const sandboxRequire = (name) => (name === 'quenlith-core' ? addon : require(name));
  await new AsyncFunction('require', 'console', code)(sandboxRequire, sandboxConsole);
  return lines.join('\n').split('\n');
}

const all = examples(doc);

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

for (const ex of all) {
  test(`example: ${ex.heading}`, async () => {
    assert.deepEqual(await run(ex.code), ex.expected.replace(/\n$/, '').split('\n'));
  });
}
