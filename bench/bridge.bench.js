'use strict';
// The SQL-library bridge as JavaScript callers see it: transpile and formatSql throughput over
// the TPC corpus repeated to ~8 MB, the cost of one call on a one-line query (both run the library
// on the calling thread's own big stack, switched to for the call), and the cost of one validate call (a Promise: the work runs on a task
// worker, the result is built into JavaScript objects on this thread), awaited one at a time and in
// batches, and the cost of explain (a Promise) and lint (synchronous) on the TPC-H queries, whose
// results are built into JavaScript objects with no JSON value in between. Run by `npm run bench`,
// never by the tests; `node bench/bridge.bench.js validate` (or `explain`) runs that part alone.
const fs = require('node:fs');
const path = require('node:path');
const { transpile, formatSql, validate, explain, lint, Schema } = require('../index.js');

const { FIXTURES, tpcQueries, seconds } = require('./common');

const TARGET_BYTES = 8 * 1024 * 1024;

function corpusQueries() {
  const queries = tpcQueries();
  const repeated = [];
  let bytes = 0;
  while (bytes < TARGET_BYTES) {
    for (const q of queries) {
      repeated.push(q);
      bytes += Buffer.byteLength(q);
    }
  }
  return { repeated, bytes };
}

function report(label, bytes, time) {
  console.log(`${label.padEnd(44)} ${(bytes / 1e6 / time).toFixed(1).padStart(7)} MB/s  (${time.toFixed(2)} s)`);
}

const part = process.argv[2];

if (part === undefined) {
  const { repeated, bytes } = corpusQueries();
  const whole = repeated.join(';\n');
  console.log(`corpus: ${repeated.length} queries, ${(bytes / 1e6).toFixed(1)} MB`);

  for (const [from, to] of [['generic', 'generic'], ['generic', 'postgres'], ['tsql', 'snowflake'], ['bigquery', 'duckdb']]) {
    report(`transpile ${from} -> ${to}, one call per query`, bytes, seconds(() => {
      for (const q of repeated) if (!transpile(q, from, to).success) throw new Error('transpile failed');
    }));
  }
  report('transpile generic -> postgres, one call', whole.length, seconds(() => {
    if (!transpile(whole, 'generic', 'postgres').success) throw new Error('transpile failed');
  }));
  for (const dialect of ['generic', 'postgres', 'tsql']) {
    report(`formatSql ${dialect}, one call per query`, bytes, seconds(() => {
      for (const q of repeated) if (!formatSql(q, dialect).success) throw new Error('format failed');
    }));
  }
  report('formatSql generic, one call', whole.length, seconds(() => {
    if (!formatSql(whole).success) throw new Error('format failed');
  }));

  const ONE_LINE = 'SELECT a, b FROM t WHERE c = 1';
  const CALLS = 5000;
  for (let i = 0; i < 200; i++) formatSql(ONE_LINE);  // warm-up
  const perCall = seconds(() => { for (let i = 0; i < CALLS; i++) formatSql(ONE_LINE); }) / CALLS;
  console.log(`formatSql one-line query: ${(perCall * 1e6).toFixed(1)} µs per call (switch to the big stack included)`);
}

// validate: wall time and the process's CPU time per call (every thread: the worker's share shows).
async function validateCalls() {
  const schema = Schema.fromYamlFile(path.join(FIXTURES, 'tpch', 'schema.yaml'));
  const cases = [['SELECT 1', true], ['SELECT n_name FROM nation WHERE n_nationkey = 1', true],
    ['SELECT l_quantiy FROM lineitem', false]];
  for (const [sql, valid] of cases) {
    for (let i = 0; i < 200; i++) await validate(sql, schema);  // warm-up
    const calls = 4000;
    const cpu = process.cpuUsage();
    let start = process.hrtime.bigint();
    for (let i = 0; i < calls; i++) if ((await validate(sql, schema)).valid !== valid) throw new Error('validate');
    const awaited = Number(process.hrtime.bigint() - start) / 1e9;
    const awaitedCpu = process.cpuUsage(cpu);
    start = process.hrtime.bigint();
    const batchCpu = process.cpuUsage();
    for (let b = 0; b < calls / 1000; b++) {
      const results = await Promise.all(Array.from({ length: 1000 }, () => validate(sql, schema)));
      if (results.some((r) => r.valid !== valid)) throw new Error('validate');
    }
    const batched = Number(process.hrtime.bigint() - start) / 1e9;
    const batchedCpu = process.cpuUsage(batchCpu);
    const us = (t) => (t * 1e6 / calls).toFixed(1);
    const cpuUs = (c) => ((c.user + c.system) / calls).toFixed(1);
    console.log(`validate ${JSON.stringify(sql)}: one at a time ${us(awaited)} µs per call (${cpuUs(awaitedCpu)} µs CPU), ` +
      `in batches of 1000 ${us(batched)} µs per call (${cpuUs(batchedCpu)} µs CPU)`);
  }
}

// explain and lint over the TPC-H queries: the best of several rounds, in µs per call. The explain
// calls of one pass start together, so the hand-over to the task workers weighs little.
async function explainAndLintCalls() {
  const schema = Schema.fromYamlFile(path.join(FIXTURES, 'tpch', 'schema.yaml'));
  const dir = path.join(FIXTURES, 'tpch', 'queries');
  const queries = fs.readdirSync(dir).sort().map((file) => fs.readFileSync(path.join(dir, file), 'utf8'));
  const ROUNDS = 15;
  const REPEATS = 20;
  // Wall and CPU time (every thread's) of the best round, in µs.
  const best = { explain: [Infinity, Infinity], lint: [Infinity, Infinity] };
  const timed = async (name, pass) => {
    const cpu = process.cpuUsage();
    const start = process.hrtime.bigint();
    for (let r = 0; r < REPEATS; r++) await pass();
    const wall = Number(process.hrtime.bigint() - start) / 1e3;
    const used = process.cpuUsage(cpu);
    best[name] = [Math.min(best[name][0], wall), Math.min(best[name][1], used.user + used.system)];
  };
  for (let round = 0; round < ROUNDS; round++) {
    await timed('explain', async () => {
      const results = await Promise.all(queries.map((q) => explain(q, schema)));
      if (results.some((e) => typeof e.valid !== 'boolean')) throw new Error('explain');
    });
    await timed('lint', async () => {
      for (const q of queries) if (!Array.isArray(lint(q, schema).findings)) throw new Error('lint');
    });
  }
  const calls = REPEATS * queries.length;
  const perCall = ([wall, cpu]) => `${(wall / calls).toFixed(1)} µs per call (${(cpu / calls).toFixed(1)} µs CPU)`;
  console.log(`explain, TPC-H queries started together: ${perCall(best.explain)}`);
  console.log(`lint, TPC-H queries: ${perCall(best.lint)}`);
}

(async () => {
  if (part === undefined || part === 'validate') await validateCalls();
  if (part === undefined || part === 'explain') await explainAndLintCalls();
})();
