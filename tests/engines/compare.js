'use strict';
// Result comparison between engines: cells normalised to numbers or trimmed texts, numbers equal
// to a relative 1e-9, rows in order where the query orders them and as a multiset otherwise.
const NUMBER = /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/;

// With `exactText` a text is kept as it is (one with spaces around a number stays a text).
function normaliseCell(v, exactText = false) {
  if (v === null || v === undefined) return null;
  if (typeof v === 'number') return v;
  if (typeof v === 'bigint') return Number(v);
  if (typeof v === 'boolean') return v ? 1 : 0;
  const text = String(v);
  if (NUMBER.test(exactText ? text : text.trim())) return Number(text);
  // CHAR(n) values come back padded from some engines only.
  return exactText ? text : text.replace(/ +$/, '');
}

const normaliseRows = (rows) => rows.map((row) => row.map((v) => normaliseCell(v)));

function cellsEqual(a, b) {
  if (typeof a === 'number' && typeof b === 'number') {
    if (a === b) return true;
    // Relative, and absolute near zero: a sum of inexact quotients may end 1e-16 from an exact 0.
    return Math.abs(a - b) <= Math.max(1e-12, 1e-9 * Math.max(Math.abs(a), Math.abs(b)));
  }
  return a === b;
}

// A sort key that keeps numbers equal within the tolerance together.
const sortKey = (row) => JSON.stringify(row.map((c) => (typeof c === 'number' ? Number(c.toPrecision(8)) : c)));

// Undefined when the two results agree, else a text saying where they differ.
function compareRows(left, right, ordered) {
  const a = normaliseRows(left);
  const b = normaliseRows(right);
  if (a.length !== b.length) return `${a.length} rows against ${b.length}`;
  if (!ordered) {
    a.sort((x, y) => (sortKey(x) < sortKey(y) ? -1 : sortKey(x) > sortKey(y) ? 1 : 0));
    b.sort((x, y) => (sortKey(x) < sortKey(y) ? -1 : sortKey(x) > sortKey(y) ? 1 : 0));
  }
  for (let i = 0; i < a.length; i++) {
    if (a[i].length !== b[i].length) return `row ${i}: ${a[i].length} columns against ${b[i].length}`;
    for (let j = 0; j < a[i].length; j++) {
      if (!cellsEqual(a[i][j], b[i][j])) return `row ${i} column ${j}: ${JSON.stringify(a[i][j])} against ${JSON.stringify(b[i][j])}`;
    }
  }
  return undefined;
}

// Whether the outermost query orders its rows (an ORDER BY after the last closing parenthesis).
function hasOrderBy(sql) {
  const tail = sql.slice(sql.lastIndexOf(')') + 1);
  return /\border\s+by\b/i.test(tail) || (!sql.includes(')') && /\border\s+by\b/i.test(sql));
}

module.exports = { compareRows, hasOrderBy, normaliseCell, cellsEqual };
