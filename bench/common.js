'use strict';
// What the JavaScript benchmarks share: the TPC query corpus, a timer, and a measure run in a
// child process of its own that prints its record as JSON.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const FIXTURES = path.join(__dirname, '..', 'tests', 'fixtures');

// The TPC-H then the TPC-DS queries, each file's text as it is, in file order.
function tpcQueries() {
  const queries = [];
  for (const suite of ['tpch', 'tpcds']) {
    const dir = path.join(FIXTURES, suite, 'queries');
    for (const file of fs.readdirSync(dir).sort()) queries.push(fs.readFileSync(path.join(dir, file), 'utf8'));
  }
  return queries;
}

function seconds(fn) {
  const start = process.hrtime.bigint();
  fn();
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// Runs `node [nodeArgs] script args` and returns the JSON record on the last line of its output,
// or {failed} with the last line of its errors (or the signal that ended it).
function runChild(script, args, nodeArgs = []) {
  const out = spawnSync(process.execPath, [...nodeArgs, script, ...args], { encoding: 'utf8', maxBuffer: 1 << 24 });
  if (out.status !== 0) return { failed: (out.stderr || `signal ${out.signal}`).trim().split('\n').pop() };
  return JSON.parse(out.stdout.trim().split('\n').pop());
}

module.exports = { FIXTURES, tpcQueries, seconds, runChild };
