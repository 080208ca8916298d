'use strict';
// What loading the add-on costs a process: no thread, and none of the libraries that only some
// calls need; the first such call loads them from beside the add-on.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const INDEX = path.join(__dirname, '..', '..', 'index.js');

// Runs `code` in a fresh node after loading the add-on; what it writes is read as JSON.
function afterLoading(code) {
  const script = `
    const fs = require('node:fs');
    const threads = () => fs.readdirSync('/proc/self/task').length;
    const mapped = (name) => fs.readFileSync('/proc/self/maps', 'utf8').includes(name);
    const before = threads();
    const addon = require(${JSON.stringify(INDEX)});
    process.stdout.write(JSON.stringify((() => { ${code} })()));`;
  return JSON.parse(execFileSync(process.execPath, ['-e', script], { encoding: 'utf8' }));
}

test('loading starts no thread and maps no regular expression, YAML, Unicode or formatting library', () => {
  const loaded = afterLoading(`return {
    threads: threads() - before,
    mapped: ['libre2', 'libyaml-cpp', 'libicu', 'libfmt', 'quenlith_on_demand'].filter(mapped),
  };`);
  assert.deepEqual(loaded, { threads: 0, mapped: [] });
});

test('the first call that reads YAML or matches patterns loads the library they need', () => {
  const used = afterLoading(`
    const schema = addon.Schema.fromYaml('tables:\\n  t:\\n    columns:\\n      - { name: a, type: integer }\\n');
    return {
      tables: schema.tableNames(),
      safe: addon.isSafe("SELECT a FROM t WHERE a = 1 OR 1 = 1 --"),
      mapped: mapped('quenlith_on_demand.so'),
    };`);
  assert.deepEqual(used, { tables: ['t'], safe: false, mapped: true });
});
