'use strict';
// SQL text of a row of JavaScript values, for the INSERT statements that load every engine.
const literal = (v) =>
  v === null ? 'NULL' : typeof v === 'number' ? String(v) : `'${String(v).replace(/'/g, "''")}'`;

// INSERT statements of at most `batch` rows each.
function insertStatements(table, rows, batch = 500) {
  const out = [];
  for (let i = 0; i < rows.length; i += batch) {
    const values = rows.slice(i, i + batch).map((r) => `(${r.map(literal).join(', ')})`);
    out.push(`INSERT INTO ${table} VALUES ${values.join(', ')}`);
  }
  return out;
}

module.exports = { insertStatements };
