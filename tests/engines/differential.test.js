'use strict';
// Differential run with a fixed seed: expressions generated from the calls and operators of each
// engine's dialect (differential/grammar.js) over a fixture of boundary values, evaluated on that
// engine and, transpiled, on each other engine. Every value must be equal, but for the differences
// listed with their reason in differential/known.js; a pair the library refuses, or that the target
// engine fails, is counted apart. Longer runs and other seeds: scripts/differential.js.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');

const ENGINES = require('./engines');
const { TOOL } = require('./transpile_tool');
const { run } = require('./differential/run');
const { knownReason } = require('./differential/known');

const SEED = 1;
const COUNT = Number(process.env.QUENLITH_DIFFERENTIAL_COUNT || 20000);

test('generated expressions give the same values on every engine', { timeout: 900000 }, async (t) => {
  if (!fs.existsSync(TOOL)) return t.skip('the transpile tool is not built');
  const engines = ENGINES.filter((e) => e.available());
  if (engines.length < 2) return t.skip('fewer than two engines');
  const faults = [];
  await run({
    seed: SEED,
    count: COUNT,
    engines,
    known: knownReason,
    log: (p) => {
      t.diagnostic(`${p.source} -> ${p.target}: ${p.equal} equal, ${p.mismatches} differ, ` +
        `${p.known} known, ${p.refused} refused, ${p.targetErrors} target errors, ` +
        `${p.transpileErrors} other errors, ${p.sourceErrors} failed at the source`);
      for (const f of p.faults) faults.push({ pair: `${p.source} -> ${p.target}`, ...f });
    },
  });
  assert.deepStrictEqual(faults, [], `seed ${SEED}: values that differ`);
});
