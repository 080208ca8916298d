'use strict';
// Many queries in one run of an engine's command-line client, which goes on after a failed one:
// each query is followed by a marker row, so the rows before the k-th marker are the k-th query's.
// A failed query prints no rows; callers of queryMany run queries that return at least one row,
// so an empty result stands for an error.
const MARK = '\u0002mark';

function markedScript(sqls) {
  return sqls.map((sql, k) => `${sql};\nSELECT '${MARK}${k}';\n`).join('');
}

// The rows split at the markers: [{rows} | {error}] in the order of the queries.
function splitMarked(rows, count) {
  const results = [];
  let current = [];
  for (const row of rows) {
    if (row.length === 1 && typeof row[0] === 'string' && row[0].startsWith(MARK)) {
      results[Number(row[0].slice(MARK.length))] = current;
      current = [];
    } else {
      current.push(row);
    }
  }
  const out = [];
  for (let k = 0; k < count; k++) {
    const r = results[k];
    out.push(r && r.length ? { rows: r } : { error: 'the query failed or returned no rows' });
  }
  return out;
}

module.exports = { markedScript, splitMarked };
