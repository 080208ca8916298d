'use strict';
// Compiles every example of docs/api.md and of the README as TypeScript against index.d.ts with
// `tsc --strict`, so the declarations cannot drift from what the documented calls do, and checks
// that every export of the built add-on is declared. Each
// example becomes the body of an async function in a module of its own, where
// `require('quenlith-core')` has the package's declared type and other modules are untyped.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { docExamples } = require('../docs/doc_examples.js');

const root = path.join(__dirname, '..', '..');

const prelude = [
  "declare function require(name: 'quenlith-core'): typeof import('quenlith-core');",
  'declare function require(name: string): any;',
  'export {};',
].join('\n');

// A caught value is `unknown` under --strict; the examples read its `code` and `message`.
function asTypeScript(code) {
  const body = code.replace(/catch \((\w+)\) \{/g, 'catch ($1: any) {');
  return `${prelude}\nasync function example(): Promise<void> {\n${body}}\nvoid example;\n`;
}

test('the documented examples compile against index.d.ts with tsc --strict', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quenlith-types-'));
  try {
    const files = [];
    // Every name the built add-on exports, read from the declared type: a missing one fails.
    const addon = require(path.join(root, 'index.js'));
    const members = Object.keys(addon).map((name) => `quenlith.${name};`);
    for (const name of Object.getOwnPropertyNames(addon.Schema)) {
      if (!['length', 'name', 'prototype'].includes(name)) members.push(`quenlith.Schema.${name};`);
    }
    for (const name of Object.getOwnPropertyNames(addon.Schema.prototype)) {
      if (name !== 'constructor') members.push(`schema.${name};`);
    }
    fs.writeFileSync(path.join(dir, 'exports.ts'),
      `${prelude}\nconst quenlith = require('quenlith-core');\n` +
      `declare const schema: import('quenlith-core').Schema;\n${members.join('\n')}\n`);
    files.push('exports.ts');
    for (const doc of ['docs/api.md', 'README.md']) {
      const examples = docExamples(fs.readFileSync(path.join(root, doc), 'utf8'));
      assert.ok(examples.length > 0, `no examples in ${doc}`);
      examples.forEach((ex, i) => {
        const file = `${path.basename(doc, '.md')}_${i + 1}.ts`;
        fs.writeFileSync(path.join(dir, file), `// ${doc}: ${ex.heading}\n${asTypeScript(ex.code)}`);
        files.push(file);
      });
    }
    fs.writeFileSync(path.join(dir, 'tsconfig.json'), JSON.stringify({
      compilerOptions: {
        strict: true,
        noEmit: true,
        target: 'es2022',
        module: 'nodenext',
        lib: ['es2022', 'dom'],
        types: [],
        paths: { 'quenlith-core': [path.join(root, 'index.d.ts')] },
      },
      files,
    }));
    const tsc = path.join(root, 'node_modules', '.bin', 'tsc');
    const run = spawnSync(tsc, ['-p', dir], { encoding: 'utf8' });
    assert.equal(run.status, 0, `tsc failed:\n${run.stdout}${run.stderr}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
