'use strict';
// Differential runs: expressions generated in each engine's dialect are evaluated on that engine
// and, transpiled, on every other engine; a value that differs is a fault of the transpiler.
// Queries the source engine fails are left out, and the target's errors and the library's refusals
// are counted apart from the values compared.
//
// Expressions are evaluated many to a statement (`SELECT e1, e2, ... FROM dv ORDER BY id`, the
// aggregates apart), each batch transpiled as one statement: a batch that is refused or fails is
// split in halves until each failing expression stands alone, so one error costs a few statements
// and the rest keep their batches.
const { FIXTURE, DIALECTS } = require('./grammar');
const { generate, batchQuery, subexpressions, isAggregate } = require('./generate');
const { transpileLines } = require('../transpile_tool');
const { normaliseCell, cellsEqual } = require('../compare');

// Cells as comparable values: numbers by value, dates without a midnight time, texts exactly.
function cell(v) {
  const c = normaliseCell(v, true);
  return typeof c === 'string' ? c.replace(/^(\d{4}-\d\d-\d\d)[ T]00:00:00(\.0+)?$/, '$1') : c;
}

const sameValues = (a, b) => a.length === b.length && a.every((v, k) => cellsEqual(v, b[k]));

function fixtureStatements() {
  const cols = FIXTURE.columns.map(([n, t]) => `${n} ${t}`).join(', ');
  const literal = (v) => (v === null ? 'NULL' : typeof v === 'number' ? String(v) : `'${v}'`);
  const rows = FIXTURE.rows.map((r) => `(${r.map(literal).join(', ')})`).join(', ');
  return [`CREATE TABLE ${FIXTURE.table} (${cols})`, `INSERT INTO ${FIXTURE.table} VALUES ${rows}`];
}

async function startEngines(engines) {
  const started = {};
  for (const engine of engines) {
    const db = await engine.start();
    await db.exec(fixtureStatements());
    started[engine.dialect] = { name: engine.name, db };
  }
  return started;
}

const BATCH = 32;
// A small first wave learns the failure rates, which the larger ones then batch by.
const WAVES = [500, 2000];
const CHUNK = 2000;
const isRefusal = (error) => /^Unsupported: /.test(error);

function callsOf(node, out = new Set()) {
  if (node.call) {
    out.add(node.call.name);
    node.args.forEach((a) => callsOf(a, out));
  }
  return out;
}

// Each call's share of the failures of expressions holding it, from which the chance that an
// expression fails is guessed (errors follow the calls: a call the target lacks, a division by
// zero of the fixture). A failure is blamed on its calls in proportion to their rates so far, so
// the calls that fail stand out from the ones that only appear beside them.
class FailureRates {
  constructor() { this.tried = new Map(); this.blame = new Map(); }
  rate(call) { return (this.blame.get(call) || 0) / ((this.tried.get(call) || 0) + 1); }
  record(node, failed) {
    const calls = [...callsOf(node)];
    for (const c of calls) this.tried.set(c, (this.tried.get(c) || 0) + 1);
    if (!failed) return;
    const weights = calls.map((c) => this.rate(c) + 0.01);
    const total = weights.reduce((a, b) => a + b, 0);
    calls.forEach((c, i) => this.blame.set(c, (this.blame.get(c) || 0) + weights[i] / total));
  }
  chance(node) {
    let passes = 1;
    for (const c of callsOf(node)) passes *= 1 - this.rate(c);
    return 1 - passes;
  }
}

// Batches that each fail with about even odds at most, so a failure costs a few statements: the
// likeliest failures alone, the rest filled up to BATCH.
function batchesOf(indices, nodes, rates) {
  const out = [];
  for (const aggregate of [false, true]) {
    const group = indices.filter((k) => isAggregate(nodes[k]) === aggregate)
      .map((k) => ({ k, chance: rates.chance(nodes[k]) }))
      .sort((a, b) => a.chance - b.chance);
    let batch = [];
    let expected = 0;
    for (const { k, chance } of group) {
      if (batch.length && (batch.length === BATCH || expected + chance > 0.5)) {
        out.push(batch);
        batch = [];
        expected = 0;
      }
      batch.push(k);
      expected += chance;
    }
    if (batch.length) out.push(batch);
  }
  return out;
}

// Each of `nodes` (those at `indices`) written in `source`, evaluated on `db` as `target` reads
// it: per index {values} (the expression's column over the fixture), {refused}, {transpileError}
// or {error} (the engine failed it). Taken in waves, each batched by what the waves before it
// failed on.
async function evaluate(db, nodes, indices, source, target) {
  const out = {};
  const rates = new FailureRates();
  for (let at = 0, wave = 0; at < indices.length; wave++) {
    const size = WAVES[Math.min(wave, WAVES.length - 1)];
    let batches = batchesOf(indices.slice(at, at + size), nodes, rates);
    at += size;
    while (batches.length) batches = await evaluateBatches(db, nodes, batches, source, target, out, rates);
  }
  return out;
}

// One round: the batches that failed, split in halves, for the next.
async function evaluateBatches(db, nodes, batches, source, target, out, rates) {
  const texts = batches.map((b) => batchQuery(b.map((k) => nodes[k]), source));
  const written = target === source ? texts.map((sql) => ({ sql })) : transpileLines(source, target, texts);
  const runnable = [];
  written.forEach((w, i) => { if (w.sql !== undefined) runnable.push(i); });
  const results = [];
  for (let k = 0; k < runnable.length; k += CHUNK) {
    results.push(...(await db.queryMany(runnable.slice(k, k + CHUNK).map((i) => written[i].sql))));
  }
  const got = new Map(runnable.map((i, r) => [i, results[r]]));
  const next = [];
  batches.forEach((batch, i) => {
    const result = got.get(i);
    const rows = result && result.rows;
    const expectedRows = isAggregate(nodes[batch[0]]) ? 1 : FIXTURE.rows.length;
    const ok = rows && rows.length === expectedRows && rows.every((r) => r.length === batch.length);
    if (ok || batch.length === 1) batch.forEach((k) => rates.record(nodes[k], !ok));
    if (ok) {
      batch.forEach((k, c) => { out[k] = { values: rows.map((r) => cell(r[c])) }; });
    } else if (batch.length > 1) {
      const half = Math.ceil(batch.length / 2);
      next.push(batch.slice(0, half), batch.slice(half));
    } else if (!result) {
      const { error } = written[i];
      out[batch[0]] = isRefusal(error) ? { refused: error } : { transpileError: error };
    } else {
      out[batch[0]] = { error: result.error || 'unexpected rows' };
    }
  });
  return next;
}

// For each node, the smallest subexpression whose value differs between the source and the
// target, with both texts and values (null where none does on its own).
async function smallest(nodes, source, target, engines) {
  const subs = nodes.map(subexpressions);
  const flat = subs.flat();
  const all = flat.map((_, k) => k);
  const a = await evaluate(engines[source].db, flat, all, source, source);
  const b = await evaluate(engines[target].db, flat, all, source, target);
  let offset = 0;
  const found = subs.map((list) => {
    let at = offset;
    while (at < offset + list.length && !(a[at].values && b[at].values && !sameValues(a[at].values, b[at].values))) at++;
    const smallest = at < offset + list.length ? at : null;
    offset += list.length;
    return smallest;
  });
  const texts = found.filter((at) => at !== null).map((at) => batchQuery([flat[at]], source));
  const written = transpileLines(source, target, texts);
  let next = 0;
  return found.map((at) => {
    if (at === null) return null;
    const w = written[next];
    return { call: flat[at].call.name, node: flat[at], source: texts[next++], target: w.sql, expected: a[at].values,
      got: b[at].values };
  });
}

// `known(source, target, node)` names the reason of a difference already known, which is then
// counted apart and not made smaller.
async function run({ seed, count, engines, shrinkLimit = 10, known = () => null, log = () => {} }) {
  const started = await startEngines(engines);
  const dialects = DIALECTS.filter((d) => started[d]);
  const pairs = [];
  try {
    for (const source of dialects) {
      // Each dialect's expressions come from its own seed, whichever engines the run starts.
      const s = DIALECTS.indexOf(source);
      const nodes = generate(seed + s, count, source);
      const expected = await evaluate(started[source].db, nodes, nodes.map((_, k) => k), source, source);
      const valid = nodes.map((_, k) => k).filter((k) => expected[k].values);
      for (const target of dialects) {
        if (target === source) continue;
        const tally = { source, target, seed: seed + s, generated: nodes.length, sourceErrors: nodes.length - valid.length,
          equal: 0, mismatches: 0, known: 0, refused: 0, transpileErrors: 0, targetErrors: 0, faults: [] };
        const got = await evaluate(started[target].db, nodes, valid, source, target);
        const mismatched = [];
        for (const k of valid) {
          const g = got[k];
          if (g.refused) tally.refused++;
          else if (g.transpileError) tally.transpileErrors++;
          else if (g.error) tally.targetErrors++;
          else if (sameValues(expected[k].values, g.values)) tally.equal++;
          else if (known(source, target, nodes[k])) tally.known++;
          else { tally.mismatches++; mismatched.push(k); }
        }
        const shown = mismatched.slice(0, shrinkLimit);
        const found = await smallest(shown.map((k) => nodes[k]), source, target, started);
        const whole = shown.map((k) => batchQuery([nodes[k]], source));
        const written = transpileLines(source, target, whole);
        shown.forEach((k, i) => tally.faults.push(found[i] || { node: nodes[k], source: whole[i], target: written[i].sql }));
        log(tally);
        pairs.push(tally);
      }
    }
  } finally {
    for (const { db } of Object.values(started)) await db.stop();
  }
  return pairs;
}

module.exports = { run, evaluate };
