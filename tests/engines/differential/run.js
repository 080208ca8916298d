'use strict';
// Differential runs: expressions generated in each engine's dialect are evaluated on that engine
// and, transpiled, on every other engine; a value that differs is a fault of the transpiler.
// Queries the source engine fails are left out, and the target's errors and the library's refusals
// are counted apart from the values compared.
const { FIXTURE, DIALECTS } = require('./grammar');
const { generate, render, query, subexpressions, isAggregate } = require('./generate');
const { transpileLines } = require('../transpile_tool');
const { normaliseCell, cellsEqual } = require('../compare');

// Cells as comparable values: numbers by value, dates without a midnight time, texts exactly.
function cell(v) {
  const c = normaliseCell(v, true);
  return typeof c === 'string' ? c.replace(/^(\d{4}-\d\d-\d\d)[ T]00:00:00(\.0+)?$/, '$1') : c;
}

const values = (rows) => rows.map((r) => cell(r[0]));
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

const CHUNK = 2000;
async function evaluate(db, sqls) {
  const out = [];
  for (let k = 0; k < sqls.length; k += CHUNK) out.push(...(await db.queryMany(sqls.slice(k, k + CHUNK))));
  return out;
}

const isRefusal = (error) => /^Unsupported: /.test(error);

// For each node, the smallest subexpression whose value differs between the source and the
// target, with both texts and values (null where none does on its own), found in one batch.
async function smallest(nodes, source, target, engines) {
  const subs = nodes.map(subexpressions);
  const flat = subs.flat();
  const sqls = flat.map((n) => query(n, source));
  const written = transpileLines(source, target, sqls);
  const a = await engines[source].db.queryMany(sqls);
  const b = await engines[target].db.queryMany(written.map((w) => w.sql || 'SELECT'));
  let offset = 0;
  return subs.map((list) => {
    let found = null;
    for (let at = offset; at < offset + list.length && !found; at++) {
      const [x, y] = [a[at], b[at]];
      if (written[at].sql && x.rows && y.rows && !sameValues(values(x.rows), values(y.rows))) {
        found = { call: flat[at].call.name, source: sqls[at], target: written[at].sql, expected: values(x.rows), got: values(y.rows) };
      }
    }
    offset += list.length;
    return found;
  });
}

// `known(source, target, node)` names the reason of a difference already known, which is then
// counted apart and not made smaller.
async function run({ seed, count, engines, shrinkLimit = 10, known = () => null, log = () => {} }) {
  const started = await startEngines(engines);
  const dialects = DIALECTS.filter((d) => started[d]);
  const pairs = [];
  try {
    for (const [s, source] of dialects.entries()) {
      const nodes = generate(seed + s, count, source);
      const sqls = nodes.map((n) => query(n, source));
      const expected = await evaluate(started[source].db, sqls);
      const valid = [];
      expected.forEach((e, k) => { if (e.rows) valid.push(k); });
      for (const target of dialects) {
        if (target === source) continue;
        const tally = { source, target, generated: nodes.length, sourceErrors: nodes.length - valid.length,
          equal: 0, mismatches: 0, known: 0, refused: 0, transpileErrors: 0, targetErrors: 0, faults: [] };
        const written = transpileLines(source, target, valid.map((k) => sqls[k]));
        const runnable = [];
        written.forEach((w, i) => {
          if (w.sql !== undefined) runnable.push(i);
          else if (isRefusal(w.error)) tally.refused++;
          else tally.transpileErrors++;
        });
        const got = await evaluate(started[target].db, runnable.map((i) => written[i].sql));
        const mismatched = [];
        got.forEach((g, r) => {
          const k = valid[runnable[r]];
          if (!g.rows) { tally.targetErrors++; return; }
          if (sameValues(values(expected[k].rows), values(g.rows))) tally.equal++;
          else if (known(source, target, nodes[k])) tally.known++;
          else { tally.mismatches++; mismatched.push(k); }
        });
        const shown = mismatched.slice(0, shrinkLimit);
        const found = await smallest(shown.map((k) => nodes[k]), source, target, started);
        shown.forEach((k, i) => tally.faults.push(found[i] || { source: sqls[k], target: written[valid.indexOf(k)].sql }));
        log(tally);
        pairs.push(tally);
      }
    }
  } finally {
    for (const { db } of Object.values(started)) await db.stop();
  }
  return pairs;
}

module.exports = { run, render, isAggregate };
