'use strict';
// Typed expressions drawn at random from the grammar, from a seed: the same seed gives the same
// expressions on every machine. A node is {call, args} (a call of the grammar), {column}, or
// {literal} (text spelt the same everywhere), so an expression can be written in any dialect that
// has all of its calls, and cut into its subexpressions when a failure is made smaller.
const { COLUMNS, LITERALS, CALLS, FORMAT_TOKENS, FORMAT_SEPARATORS, AGGREGATES } = require('./grammar');

// mulberry32: small, fast and the same everywhere.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = (rand, list) => list[Math.floor(rand() * list.length)];

function callsOf(dialect) {
  const byType = {};
  for (const [name, type, args, spell] of CALLS) {
    if (!spell[dialect]) continue;
    (byType[type] ||= []).push({ name, type, args, spell });
  }
  return byType;
}

// A date format of one to three tokens that the dialect has, with separators.
function format(rand, dialect) {
  const tokens = FORMAT_TOKENS.filter((t) => t[dialect]);
  const count = 1 + Math.floor(rand() * 3);
  const parts = [];
  for (let k = 0; k < count; k++) {
    if (k) parts.push(pick(rand, FORMAT_SEPARATORS));
    parts.push(pick(rand, tokens));
  }
  return { format: parts };
}

function expression(rand, byType, type, depth, dialect) {
  const leaf = depth <= 0 || rand() < 0.25;
  if (leaf && COLUMNS[type]) return { column: pick(rand, COLUMNS[type]) };
  const calls = byType[type];
  const call = leaf ? calls.find((c) => c.args.every((a) => a.startsWith('lit:'))) || pick(rand, calls)
    : pick(rand, calls);
  const args = call.args.map((a) => {
    if (a.startsWith('lit:')) return { literal: pick(rand, LITERALS[a.slice(4)]) };
    if (a === 'format') return format(rand, dialect);
    return expression(rand, byType, a, depth - 1, dialect);
  });
  return { call, args };
}

// `count` distinct expressions that `dialect` can write, a fifth of them aggregates over the
// fixture (one row) and the rest evaluated row by row.
function generate(seed, count, dialect) {
  const rand = random(seed);
  const byType = callsOf(dialect);
  const aggregates = AGGREGATES.filter((a) => a[3][dialect]);
  const seen = new Set();
  const out = [];
  for (let tries = 0; out.length < count && tries < count * 20; tries++) {
    let node;
    if (rand() < 0.2) {
      const [name, type, arg, spell] = pick(rand, aggregates);
      node = { call: { name, type, args: [arg], spell, aggregate: true },
        args: [expression(rand, byType, arg, 2, dialect)] };
    } else {
      node = expression(rand, byType, pick(rand, ['I', 'N', 'S', 'D', 'B']), 3, dialect);
    }
    const text = render(node, dialect);
    if (seen.has(text)) continue;
    seen.add(text);
    out.push(node);
  }
  return out;
}

function render(node, dialect) {
  if (node.column) return node.column;
  if (node.literal) return node.literal;
  if (node.format) {
    const text = node.format.map((p) => (typeof p === 'string' ? p : p[dialect])).join('');
    return `'${text}'`;
  }
  const args = node.args.map((a) => render(a, dialect));
  return node.call.spell[dialect].replace(/\$(\d)/g, (_, k) => args[k - 1]);
}

const typeOf = (node) => (node.column ? columnType(node.column) : node.call ? node.call.type : null);
const columnType = (name) => Object.keys(COLUMNS).find((t) => COLUMNS[t].includes(name));
const isAggregate = (node) => Boolean(node.call && node.call.aggregate);

// A select item that evaluates an expression: truth values as 1 and 0.
function item(node, dialect) {
  const text = render(node, dialect);
  return typeOf(node) === 'B' ? `CASE WHEN ${text} THEN 1 WHEN NOT ${text} THEN 0 END` : text;
}

// The query that evaluates expressions (all aggregates, or none) over the fixture: a column each,
// a row per fixture row in order, or one row for aggregates.
function batchQuery(nodes, dialect) {
  const items = nodes.map((n) => item(n, dialect)).join(', ');
  return isAggregate(nodes[0]) ? `SELECT ${items} FROM dv` : `SELECT ${items} FROM dv ORDER BY id`;
}

// Every subexpression that can stand as a query of its own, smallest first.
function subexpressions(node) {
  const out = [];
  const visit = (n) => {
    if (!n.call) return;
    n.args.forEach(visit);
    out.push(n);
  };
  visit(node);
  return out;
}

module.exports = { generate, render, item, batchQuery, subexpressions, isAggregate };
