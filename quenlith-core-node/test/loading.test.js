'use strict';
// What loading the add-on costs a process: no thread, and none of the libraries that only some
// calls need; the first such call loads them from beside the add-on.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const ROOT = path.join(__dirname, '..', '..');
const INDEX = path.join(ROOT, 'index.js');

// Runs `code` in a fresh node after loading the add-on (index.js or the path given); what it
// writes is read as JSON.
function afterLoading(code, addon = INDEX) {
  const script = `
    const fs = require('node:fs');
    const threads = () => fs.readdirSync('/proc/self/task').length;
    const mapped = (name) => fs.readFileSync('/proc/self/maps', 'utf8').includes(name);
    const before = threads();
    const addon = require(${JSON.stringify(addon)});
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

test('without its shared object beside it, a call that needs one fails with the reason', (t) => {
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'quenlith-alone-'));
  t.after(() => fs.rmSync(alone, { recursive: true, force: true }));
  const built = path.join(ROOT, process.env.QUENLITH_BUILD_DIR || 'build', 'quenlith_core.node');
  fs.copyFileSync(built, path.join(alone, 'quenlith_core.node'));
  const outcomes = afterLoading(`
    const attempt = (call) => { try { call(); return 'answered'; } catch (err) { return err.message; } };
    return {
      transpile: attempt(() => addon.transpile('SELECT 1', 'postgres', 'mysql')),
      isSafe: attempt(() => addon.isSafe('SELECT 1')),
      fromYaml: attempt(() => addon.Schema.fromYaml('tables: {}')),
    };`, path.join(alone, 'quenlith_core.node'));
  assert.equal(outcomes.transpile, 'answered');
  for (const call of ['isSafe', 'fromYaml']) {
    assert.match(outcomes[call], /regular expression and YAML library could not be loaded: .*quenlith_on_demand\.so/, call);
  }
});
