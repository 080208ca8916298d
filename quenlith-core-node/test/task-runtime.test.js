'use strict';
// The shared task runtime lives exactly as long as some environment has the module loaded.
// Checked in a fresh process by counting its threads (Linux only).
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

async function workerLifetime() {
  const worker = new Worker("require(" + JSON.stringify(${JSON.stringify(INDEX)}) + ");" +
    "require('node:worker_threads').parentPort.postMessage('loaded'); setInterval(() => {}, 1000);", { eval: true });
  await new Promise((resolve) => worker.once('message', resolve));
  const during = threads();
  await worker.terminate();
  return during;
}

(async () => {
  const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
  const before = threads();
  const during = await workerLifetime();
  const after = await settle(() => threads() <= before);
  const duringAgain = await workerLifetime();
  const afterAgain = await settle(() => threads() <= before);
  process.stdout.write(JSON.stringify({ cores, before, during, after, duringAgain, afterAgain }));
})();
`;

test('the runtime starts with the first environment and stops with the last', { skip: !fs.existsSync('/proc/self/task') }, () => {
  const out = JSON.parse(execFileSync(process.execPath, ['-e', CHILD], { encoding: 'utf8', timeout: 30000 }));
  // The worker brings its own thread plus one runtime worker per core.
  assert.ok(out.during - out.before >= out.cores + 1, JSON.stringify(out));
  assert.ok(out.after <= out.before, `runtime stopped after the worker: ${JSON.stringify(out)}`);
  assert.ok(out.duringAgain - out.before >= out.cores + 1, `a fresh runtime: ${JSON.stringify(out)}`);
  assert.ok(out.afterAgain <= out.before, JSON.stringify(out));
});

test('a process that loaded the module exits normally', () => {
  const out = execFileSync(process.execPath, ['-e', `require(${JSON.stringify(INDEX)}); console.log('done')`],
    { encoding: 'utf8', timeout: 30000 });
  assert.equal(out.trim(), 'done');
});
