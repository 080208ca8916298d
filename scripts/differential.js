#!/usr/bin/env node
'use strict';
// Differential runs longer than the CI stage's (tests/engines/differential.test.js):
//   node scripts/differential.js [--seed S] [--count N] [--engines duckdb,postgres,...] [--all]
//     [--shrink K]
// N expressions per source dialect (each evaluated on every other engine). Prints each pair's
// tallies and, for the first K differences (50), the smallest expression that shows it with both
// texts and values, then how many of those each call heads. --all also shows the differences
// listed as known. Needs the build's transpile tool.
const ENGINES = require('../tests/engines/engines');
const { run } = require('../tests/engines/differential/run');
const { knownReason } = require('../tests/engines/differential/known');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(`--${name}`);
  return at >= 0 ? args[at + 1] : fallback;
};
const seed = Number(option('seed', 1));
const count = Number(option('count', 20000));
const names = option('engines', ENGINES.map((e) => e.name).join(',')).split(',');
const engines = ENGINES.filter((e) => names.includes(e.name) && e.available());

(async () => {
  console.log(`seed ${seed}, ${count} expressions per source dialect`);
  let differ = 0;
  await run({
    seed, count, engines, shrinkLimit: Number(option('shrink', 50)),
    known: args.includes('--all') ? () => null : knownReason,
    log: (p) => {
      differ += p.mismatches;
      console.log(`${p.source} -> ${p.target}: ${p.equal} equal, ${p.mismatches} differ, ${p.known} known, ` +
        `${p.refused} refused, ${p.targetErrors} target errors, ${p.transpileErrors} other errors, ` +
        `${p.sourceErrors} failed at the source`);
      const byCall = {};
      for (const f of p.faults) {
        console.log(`  ${f.source}\n  -> ${f.target}`);
        if (f.expected) console.log(`  expected ${JSON.stringify(f.expected)}\n  got      ${JSON.stringify(f.got)}`);
        byCall[f.call || '?'] = (byCall[f.call || '?'] || 0) + 1;
      }
      const heads = Object.entries(byCall).sort((a, b) => b[1] - a[1]);
      if (heads.length) console.log(`  smallest differing calls: ${heads.map(([c, n]) => `${c} ${n}`).join(', ')}`);
    },
  });
  process.exitCode = differ ? 1 : 0;
})();
