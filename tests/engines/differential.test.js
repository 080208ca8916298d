'use strict';
// The differential stage: expressions generated from a fixed seed in each engine's dialect,
// evaluated on that engine and, transpiled, on the three others (tests/engines/differential/).
// Every value compared must be equal, save the differences `known.js` lists with their reason;
// the target's errors and the library's refusals are counted apart. Prints each pair's tallies
// and, for a difference, the seed and the smallest expression that shows it.
// `scripts/differential.js` makes longer runs from other seeds.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { TOOL } = require('./transpile_tool');
const { run } = require('./differential/run');
const { knownReason } = require('./differential/known');

const SEED = 1;
const COUNT = 20000;

test('generated expressions give the same values on every engine pair', { timeout: 900000 }, async (t) => {
  assert.ok(fs.existsSync(TOOL), `build ${TOOL} first (scripts/setup.sh)`);
  const engines = ENGINES.filter((e) => ['postgres', 'sqlite', 'mariadb', 'duckdb'].includes(e.name));
  assert.deepStrictEqual(engines.filter((e) => !e.available()).map((e) => e.name), [],
    'engines missing: run scripts/setup.sh');
  const faults = [];
  await run({
    seed: SEED, count: COUNT, engines, known: knownReason,
    log: (p) => {
      t.diagnostic(`${p.source} -> ${p.target}: ${p.equal} equal, ${p.mismatches} differ, ${p.known} known, ` +
        `${p.refused} refused, ${p.targetErrors} target errors, ${p.transpileErrors} other errors, ` +
        `${p.sourceErrors} failed at the source`);
      for (const f of p.faults) {
        faults.push(`seed ${SEED}, ${p.source} -> ${p.target}: ${f.source}\n  -> ${f.target}` +
          (f.expected ? `\n  expected ${JSON.stringify(f.expected)}\n  got      ${JSON.stringify(f.got)}` : ''));
      }
    },
  });
  assert.deepStrictEqual(faults, []);
});
