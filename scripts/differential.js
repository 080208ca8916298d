#!/usr/bin/env node
'use strict';
// Differential runs longer than the CI stage's (tests/engines/differential.test.js):
//   node scripts/differential.js [--seed S] [--count N] [--engines duckdb,postgres,...] [--all]
//     [--shrink K] [--out FILE]
//   node scripts/differential.js --summary FILE...
// N expressions per source dialect (each evaluated on every other engine). Prints each pair's
// tallies and, for the first K differences (50), the smallest expression that shows it with both
// texts and values, then a summary of those by class: the pair and the call heading the smallest
// expression, known (with the reason `known.js` gives for that expression) or new. --all also
// makes smaller the differences listed as known, so that a new fault behind a broad entry shows.
// --out writes the tallies and every difference as JSON lines; --summary prints the tallies and
// classes of such files together (runs of several seeds in parallel processes).
// Needs the build's transpile tool.
const fs = require('node:fs');
const ENGINES = require('../tests/engines/engines');
const { run } = require('../tests/engines/differential/run');
const { knownReason } = require('../tests/engines/differential/known');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(`--${name}`);
  return at >= 0 ? args[at + 1] : fallback;
};

const COUNTS = ['equal', 'mismatches', 'known', 'refused', 'targetErrors', 'transpileErrors', 'sourceErrors'];

function printTally(p) {
  console.log(`${p.source} -> ${p.target}: ${p.generated} generated, ${p.equal} equal, ${p.mismatches} differ, ` +
    `${p.known} known, ${p.refused} refused, ${p.targetErrors} target errors, ${p.transpileErrors} other errors, ` +
    `${p.sourceErrors} failed at the source`);
}

const showFault = (f) => `${f.sourceText}\n    -> ${f.targetText}` +
  (f.expected ? `\n    expected ${JSON.stringify(f.expected)}\n    got      ${JSON.stringify(f.got)}` : '');

// The tallies of each pair summed over runs, then the differences by class, the largest first.
function printSummary(tallies, faults) {
  const pairs = new Map();
  for (const t of tallies) {
    const key = `${t.source} -> ${t.target}`;
    const sum = pairs.get(key) || { source: t.source, target: t.target, generated: 0, seeds: [] };
    sum.generated += t.generated;
    sum.seeds.push(t.seed);
    for (const c of COUNTS) sum[c] = (sum[c] || 0) + t[c];
    pairs.set(key, sum);
  }
  console.log('\n== pairs');
  const perSource = new Map();
  for (const p of pairs.values()) {
    printTally(p);
    perSource.set(p.source, p.generated);
  }
  const total = [...perSource.values()].reduce((a, b) => a + b, 0);
  console.log(`${total} expressions generated in ${perSource.size} source dialects, each evaluated on the other engines`);
  const classes = new Map();
  for (const f of faults) {
    const key = `${f.known ? 'known' : 'new'} ${f.source} -> ${f.target} ${f.call || '(not made smaller)'}`;
    const c = classes.get(key) || { key, count: 0, first: f };
    c.count++;
    if (f.sourceText.length < c.first.sourceText.length) c.first = f;
    classes.set(key, c);
  }
  console.log(`\n== differences by class (${faults.length} made smaller)`);
  for (const c of [...classes.values()].sort((a, b) => b.count - a.count || (a.key < b.key ? -1 : 1))) {
    console.log(`${c.count}  ${c.key}  (seed ${c.first.seed})${c.first.known ? `\n    known: ${c.first.known}` : ''}`);
    console.log(`    ${showFault(c.first)}`);
  }
}

const readLines = (files) => files.flatMap((file) => fs.readFileSync(file, 'utf8').split('\n').filter(Boolean)
  .map((line) => JSON.parse(line)));

function summarise(files) {
  const records = readLines(files);
  printSummary(records.filter((r) => r.tally).map((r) => r.tally), records.filter((r) => r.fault).map((r) => r.fault));
}

async function differential() {
  const seed = Number(option('seed', 1));
  const count = Number(option('count', 20000));
  const names = option('engines', ENGINES.map((e) => e.name).join(',')).split(',');
  const engines = ENGINES.filter((e) => names.includes(e.name) && e.available());
  const out = option('out', null);
  if (out) fs.writeFileSync(out, '');
  const record = (r) => out && fs.appendFileSync(out, `${JSON.stringify(r)}\n`);
  const started = Date.now();
  console.log(`seed ${seed}, ${count} expressions per source dialect`);
  const tallies = [];
  const faults = [];
  await run({
    seed, count, engines, shrinkLimit: Number(option('shrink', 50)),
    known: args.includes('--all') ? () => null : knownReason,
    log: (p) => {
      printTally(p);
      const { faults: found, ...tally } = p;
      tallies.push(tally);
      record({ tally });
      for (const f of found) {
        const fault = { seed: p.seed, source: p.source, target: p.target, call: f.call,
          known: f.node && knownReason(p.source, p.target, f.node), sourceText: f.source, targetText: f.target, expected: f.expected, got: f.got };
        faults.push(fault);
        record({ fault });
      }
    },
  });
  printSummary(tallies, faults);
  console.log(`${Math.round((Date.now() - started) / 1000)} s`);
  process.exitCode = tallies.some((t) => t.mismatches) ? 1 : 0;
}

if (args.includes('--summary')) summarise(args.slice(args.indexOf('--summary') + 1));
else differential();
