'use strict';
// A few deterministic rows for every table of a CREATE TABLE script: keys 1..n so that joins
// meet, dates in 2000, texts cut to the column's length. Enough to run every query; most return
// few rows.
const { rng } = require('./tpch_data');

// [{name, columns: [{name, type, length}]}] from the script's CREATE TABLE statements.
function parseTables(script) {
  const tables = [];
  for (const m of script.matchAll(/create\s+table\s+(\w+)\s*\(([\s\S]*?)\)\s*;/gi)) {
    const columns = [];
    for (const piece of m[2].split(/,(?![^(]*\))/)) {
      const col = piece.trim().match(/^(\w+)\s+(\w+)(?:\s*\((\d+)(?:\s*,\s*\d+)?\))?/);
      if (!col || /^primary$/i.test(col[1])) continue;
      columns.push({ name: col[1], type: col[2].toLowerCase(), length: col[3] ? Number(col[3]) : 0 });
    }
    tables.push({ name: m[1], columns });
  }
  return tables;
}

// Values the queries filter on often, by the column's name; other columns draw from the pools.
const BY_SUFFIX = [
  [/_year$/, [1998, 1999, 2000, 2001, 2002]],
  [/_moy$/, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]],
  [/_qoy$/, [1, 2, 3, 4]],
  [/_dom$/, [1, 2, 3, 10, 20, 25]],
  [/_category$/, ['Books', 'Home', 'Electronics', 'Music', 'Jewelry', 'Women', 'Men', 'Sports']],
  [/_state$/, ['TN', 'GA', 'TX', 'CA', 'KY', 'SD', 'IL']],
  [/_gender$/, ['M', 'F']],
  [/_marital_status$/, ['S', 'M', 'D', 'W', 'U']],
  [/_education_status$/, ['College', 'Primary', 'Secondary', 'Unknown', 'Advanced Degree']],
];
const INTS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1998, 1999, 2000, 2001, 2002];
const WORDS = ['Books', 'Music', 'Home', 'Sports', 'Jewelry', 'Women', 'Men', 'Children', 'TN', 'GA',
  'Williamson County', 'N', 'Y', 'M', 'F', 'S', 'D', 'W', 'Unknown', 'Primary', 'store', 'web'];
const pool = (name) => BY_SUFFIX.find(([re]) => re.test(name))?.[1];

function generate(script, rowsPerTable = 30, seed = 7) {
  const r = rng(seed);
  const data = {};
  for (const table of parseTables(script)) {
    const rows = [];
    for (let i = 1; i <= rowsPerTable; i++) {
      rows.push(table.columns.map((c) => {
        const values = pool(c.name);
        if (values && !/_sk$/.test(c.name)) {
          const v = r.pick(values);
          const text = /char/.test(c.type);
          if (text) return c.length ? String(v).slice(0, c.length) : String(v);
          return typeof v === 'number' ? v : 1;
        }
        if (c.type === 'integer' || c.type === 'int' || c.type === 'bigint') {
          return /_sk$/.test(c.name) ? i : r.pick(INTS);
        }
        if (c.type === 'decimal' || c.type === 'numeric') return r.money(1, 200);
        if (c.type === 'date') return `${r.int(1998, 2002)}-0${r.int(1, 9)}-1${r.int(0, 9)}`;
        if (c.type === 'time') return `0${r.int(0, 9)}:30:00`;
        const text = `${r.pick(WORDS)}`;
        return c.length ? text.slice(0, c.length) : text;
      }));
    }
    data[table.name] = rows;
  }
  return data;
}

module.exports = { generate, parseTables };
