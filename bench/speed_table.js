'use strict';
// The add-on's speed as JavaScript callers see it, for one or more builds side by side in one run:
// `node bench/speed_table.js [BUILD_DIR...]` (default: build). Each measure runs in a child process
// per build, the builds taking turns round by round, and keeps each build's best round, so a
// change of load on a shared machine hits every build alike. The C++ references come from the
// first build's bench_bridge_thread (the library's own cost of the same work, on a big-stack
// thread), bench_parse_peer and bench_validate when they are built (`cmake --build BUILD --target
// benchmarks`).
//
// Rows: require over bare node (the wall and processor time `node -e` takes more with the add-on,
// medians of paired runs; the time of require() itself, threads and address space added by
// loading the add-on, size of the .node), transpile of the short statements one call each (within PostgreSQL and from
// PostgreSQL to MySQL) and of a one-line query, formatSql of a one-line query, and transpile of the
// TPC corpus repeated to 8.5 MB in one call against one call per statement.
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { tpcQueries, seconds, runChild } = require('./common');

const ROOT = path.join(__dirname, '..');
const ROUNDS = Number(process.env.SPEED_ROUNDS || 5);
const ONE_LINE = 'SELECT a, b FROM t WHERE c = 1';

// ---- child side: one measure on one add-on, printed as JSON ----

function perCallUs(calls, fn) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < calls; i++) fn(i);
  return Number(process.hrtime.bigint() - start) / 1e3 / calls;
}

function addressSpaceKb() {
  const status = fs.readFileSync('/proc/self/status', 'utf8');
  return Number(/VmSize:\s+(\d+)/.exec(status)[1]);
}

function threadCount() {
  return fs.readdirSync('/proc/self/task').length;
}

function corpus() {
  const queries = tpcQueries();
  const repeated = [];
  let bytes = 0;
  while (bytes < 8.5e6) {
    for (const q of queries) {
      repeated.push(q.trim().replace(/;$/, ''));
      bytes += Buffer.byteLength(q);
    }
  }
  return repeated;
}

const measures = {
  require(addon) {
    const vm = addressSpaceKb();
    const threads = threadCount();
    const start = process.hrtime.bigint();
    require(addon);
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    return { ms, threads: threadCount() - threads, mb: (addressSpaceKb() - vm) / 1024 };
  },
  short(addon, statementsFile) {
    const { transpile } = require(addon);
    const statements = fs.readFileSync(statementsFile, 'utf8').split('\n').filter(Boolean);
    const each = (to) => {
      for (const sql of statements.slice(0, 200)) transpile(sql, 'postgres', to);  // warm-up
      return perCallUs(statements.length, (i) => {
        if (!transpile(statements[i], 'postgres', to).success) throw new Error(statements[i]);
      });
    };
    return { within: each('postgres'), across: each('mysql') };
  },
  oneLine(addon) {
    const { transpile, formatSql } = require(addon);
    const calls = 5000;
    for (let i = 0; i < 500; i++) { transpile(ONE_LINE, 'generic', 'generic'); formatSql(ONE_LINE); }
    return {
      transpile: perCallUs(calls, () => transpile(ONE_LINE, 'generic', 'generic')),
      format: perCallUs(calls, () => formatSql(ONE_LINE)),
    };
  },
  large(addon) {
    const { transpile } = require(addon);
    const repeated = corpus();
    const whole = repeated.join(';\n');
    const mb = Buffer.byteLength(whole) / 1e6;
    const each = seconds(() => {
      for (const q of repeated) if (!transpile(q, 'generic', 'postgres').success) throw new Error('transpile');
    });
    let statements = 0;
    const one = seconds(() => {
      const result = transpile(whole, 'generic', 'postgres');
      if (!result.success) throw new Error(result.error);
      statements = result.transpiled_sql.length;
    });
    return { mb, statements, eachMbs: mb / each, oneMbs: mb / one };
  },
};

if (process.argv[2] === '--child') {
  const [, , , measure, addon, ...rest] = process.argv;
  process.stdout.write(JSON.stringify(measures[measure](addon, ...rest)));
  process.exit(0);
}

// ---- parent side ----

function runMeasure(measure, addon, ...rest) {
  const record = runChild(__filename, ['--child', measure, addon, ...rest]);
  if (record.failed) throw new Error(`${measure}: ${record.failed}`);
  return record;
}

// Best round per build, by `better` over the measure's record.
function bestOf(measure, builds, rest, better) {
  const best = builds.map(() => null);
  for (let round = 0; round < ROUNDS; round++) {
    builds.forEach((build, i) => {
      const record = runMeasure(measure, build.addon, ...rest);
      best[i] = best[i] === null ? record : better(best[i], record);
    });
  }
  return best;
}

const smallest = (keys) => (a, b) => Object.fromEntries(Object.keys(a).map((k) =>
  [k, keys.includes(k) ? Math.min(a[k], b[k]) : Math.max(a[k], b[k])]));

const REQUIRE_PAIRS = Number(process.env.SPEED_REQUIRE_PAIRS || 41);

// One `node -e code` process: its wall time and the processor time it used, in ms.
function nodeRun(code) {
  const report = 'const u = process.cpuUsage(); process.stdout.write(String((u.user + u.system) / 1e3))';
  const start = process.hrtime.bigint();
  const out = execFileSync(process.execPath, ['-e', `${code};${report}`], { encoding: 'utf8' });
  return { wallMs: Number(process.hrtime.bigint() - start) / 1e6, cpuMs: Number(out) };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// What `node -e require(add-on)` adds to a bare `node -e`, per build: each round runs, for every
// build, bare node and the build back to back as a pair, the bare run first in one round and
// second in the next, and takes the difference; the median of a build's differences stands. A
// single process's time swings by more than the add-on's load on a busy machine, so only many
// pairs taken close together give a difference that holds; the processor time a process used
// swings far less than its wall time, which includes its waits for a free core.
function requireOverBare(builds) {
  const wall = builds.map(() => []);
  const cpu = builds.map(() => []);
  const bare = [];
  for (let round = 0; round < REQUIRE_PAIRS; round++) {
    builds.forEach((build, b) => {
      const code = `require(${JSON.stringify(build.addon)})`;
      let without;
      let withAddon;
      if (round % 2) {
        without = nodeRun('');
        withAddon = nodeRun(code);
      } else {
        withAddon = nodeRun(code);
        without = nodeRun('');
      }
      bare.push(without);
      wall[b].push(withAddon.wallMs - without.wallMs);
      cpu[b].push(withAddon.cpuMs - without.cpuMs);
    });
  }
  return {
    bareWallMs: median(bare.map((r) => r.wallMs)),
    bareCpuMs: median(bare.map((r) => r.cpuMs)),
    wallMs: wall.map(median),
    cpuMs: cpu.map(median),
  };
}

function runBench(exe, args) {
  if (!fs.existsSync(exe)) return null;
  return execFileSync(exe, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
}

function main() {
  const dirs = process.argv.length > 2 ? process.argv.slice(2) : ['build'];
  const builds = dirs.map((dir) => {
    const abs = path.resolve(ROOT, dir);
    return { dir, abs, addon: path.join(abs, 'quenlith_core.node') };
  });
  for (const build of builds) {
    if (!fs.existsSync(build.addon)) throw new Error(`no add-on in ${build.abs}`);
  }
  const bridgeBench = path.join(builds[0].abs, 'bench', 'bench_bridge_thread');
  const statementsFile = path.join(require('node:os').tmpdir(), `speed-table-statements-${process.pid}.txt`);
  fs.writeFileSync(statementsFile, runBench(bridgeBench, ['statements']) ?? '');
  // The C++ costs too are the best of the rounds: one run on a busy machine can take twice as long.
  const cpp = {};
  for (let round = 0; round < ROUNDS; round++) {
    for (const [key, us] of Object.entries(JSON.parse(runBench(bridgeBench, ['json']) ?? '{}')))
      cpp[key] = Math.min(cpp[key] ?? Infinity, us);
  }

  const rows = [];
  const row = (label, values, cxx = '') => rows.push([label, ...values, cxx]);
  const fixed = (digits) => (v) => v.toFixed(digits);

  const loading = requireOverBare(builds);
  const loads = bestOf('require', builds, [], smallest(['ms', 'threads', 'mb']));
  row('node -e require(add-on) over bare node, wall ms (median of pairs)', loading.wallMs.map(fixed(1)),
    `bare node ${loading.bareWallMs.toFixed(1)} ms`);
  row('the same, processor ms (median of pairs)', loading.cpuMs.map(fixed(1)),
    `bare node ${loading.bareCpuMs.toFixed(1)} ms`);
  row('require() itself, ms', loads.map((l) => l.ms.toFixed(1)));
  row('threads started by require()', loads.map((l) => String(l.threads)));
  row('address space added by require(), MB', loads.map((l) => l.mb.toFixed(0)));
  row('.node size, MB', builds.map((b) => (fs.statSync(b.addon).size / 1e6).toFixed(1)));

  if (fs.statSync(statementsFile).size > 0) {
    const short = bestOf('short', builds, [statementsFile], smallest(['within', 'across']));
    row('transpile short statement postgres->postgres, µs', short.map((s) => fixed(1)(s.within)),
      cpp.transpile_within_us ? `C++ ${cpp.transpile_within_us.toFixed(2)} µs` : '');
    row('transpile short statement postgres->mysql, µs', short.map((s) => fixed(1)(s.across)),
      cpp.transpile_across_us ? `C++ ${cpp.transpile_across_us.toFixed(2)} µs` : '');
  }
  fs.rmSync(statementsFile, { force: true });
  const oneLine = bestOf('oneLine', builds, [], smallest(['transpile', 'format']));
  row(`transpile '${ONE_LINE}', µs`, oneLine.map((o) => fixed(1)(o.transpile)),
    cpp.transpile_one_line_us ? `C++ ${cpp.transpile_one_line_us.toFixed(2)} µs` : '');
  row('formatSql of the same, µs', oneLine.map((o) => fixed(1)(o.format)),
    cpp.format_one_line_us ? `C++ ${cpp.format_one_line_us.toFixed(2)} µs` : '');
  const large = bestOf('large', builds, [], (a, b) => ({ ...a, eachMbs: Math.max(a.eachMbs, b.eachMbs), oneMbs: Math.max(a.oneMbs, b.oneMbs) }));
  row(`transpile ${large[0].mb.toFixed(1)} MB (${large[0].statements} statements): one call, MB/s`, large.map((l) => fixed(1)(l.oneMbs)));
  row('the same, one call per statement, MB/s', large.map((l) => fixed(1)(l.eachMbs)));

  const header = ['measure', ...builds.map((b) => b.dir), 'reference'];
  const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => '| ' + cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join(' | ') + ' |';
  console.log(line(header));
  console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
  for (const r of rows) console.log(line(r));

  // The C++ peers' rows, from the first build's benchmarks when they are built.
  const peer = runBench(path.join(builds[0].abs, 'bench', 'bench_parse_peer'), []);
  if (peer) console.log(`\nbench_parse_peer (${builds[0].dir}):\n${peer.trim()}`);
  const validate = runBench(path.join(builds[0].abs, 'bench', 'bench_validate'), []);
  if (validate) console.log(`\nbench_validate (${builds[0].dir}):\n${validate.trim()}`);
}

main();
