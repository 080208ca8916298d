'use strict';
// The shared task runtime lives exactly as long as some environment has the module loaded, and
// starts its workers only when tasks need them. Checked in a fresh process by counting its
// threads (Linux only).
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const INDEX = path.join(__dirname, '..', '..', 'index.js');

const CHILD = `
const fs = require('node:fs');
const os = require('node:os');
const { Worker } = require('node:worker_threads');
const threads = () => fs.readdirSync('/proc/self/task').length;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function settle(predicate) {
  for (let i = 0; i < 200 && !predicate(); i++) await sleep(25);
  return threads();
}

// A worker that loads the module, reports, then starts as many validations at once as there are
// cores and reports again.
const SCHEMA = JSON.stringify({ tables: { t: { columns: [{ name: 'a', type: 'INTEGER' }] } } });
const WORKER = "const { parentPort } = require('node:worker_threads');" +
  "const { Schema, validate } = require(" + JSON.stringify(${JSON.stringify(INDEX)}) + ");" +
  "parentPort.postMessage('loaded');" +
  "parentPort.once('message', async (cores) => {" +
  "  const schema = Schema.fromJson(" + JSON.stringify(SCHEMA) + ");" +
  "  await Promise.all(Array.from({ length: cores }, () => validate('SELECT a FROM t', schema)));" +
  "  parentPort.postMessage('validated');" +
  "}); setInterval(() => {}, 1000);";

async function workerLifetime(cores) {
  const worker = new Worker(WORKER, { eval: true });
  await new Promise((resolve) => worker.once('message', resolve));
  const loaded = threads();
  worker.postMessage(cores);
  await new Promise((resolve) => worker.once('message', resolve));
  const busy = threads();
  await worker.terminate();
  return { loaded, busy };
}

(async () => {
  const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
  const before = threads();
  const during = await workerLifetime(cores);
  const after = await settle(() => threads() <= before);
  const duringAgain = await workerLifetime(cores);
  const afterAgain = await settle(() => threads() <= before);
  process.stdout.write(JSON.stringify({ cores, before, during, after, duringAgain, afterAgain }));
})();
`;

test('the runtime starts its workers with the first tasks and stops with the last environment', { skip: !fs.existsSync('/proc/self/task') }, () => {
  const out = JSON.parse(execFileSync(process.execPath, ['-e', CHILD], { encoding: 'utf8', timeout: 30000 }));
  const text = JSON.stringify(out);
  for (const during of [out.during, out.duringAgain]) {
    // Loading starts no runtime worker: only the Node worker's own thread is new.
    assert.ok(during.loaded - out.before <= 2, `no runtime worker at load: ${text}`);
    // Tasks started together bring up workers, at most one per core.
    assert.ok(during.busy > during.loaded, `workers for the tasks: ${text}`);
    assert.ok(during.busy - during.loaded <= out.cores, text);
  }
  assert.ok(out.after <= out.before, `runtime stopped after the worker: ${text}`);
  assert.ok(out.afterAgain <= out.before, text);
});

test('a process that loaded the module exits normally', () => {
  const out = execFileSync(process.execPath, ['-e', `require(${JSON.stringify(INDEX)}); console.log('done')`],
    { encoding: 'utf8', timeout: 30000 });
  assert.equal(out.trim(), 'done');
});
