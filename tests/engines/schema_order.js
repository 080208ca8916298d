'use strict';
// CREATE TABLE statements ordered so that each comes after the tables it references.
function referenceOrder(statements) {
  const pending = [...statements];
  const created = new Set();
  const ordered = [];
  const tableName = (s) => (s.match(/create\s+(?:\w+\s+)*?table\s+(?:if\s+not\s+exists\s+)?[`"]?([\w.]+)/i) || [])[1];
  while (pending.length) {
    const i = pending.findIndex((s) =>
      [...s.matchAll(/references\s+[`"]?([\w.]+)/gi)].every((m) => created.has(m[1].toLowerCase())));
    const [next] = pending.splice(i < 0 ? 0 : i, 1);
    const name = tableName(next);
    if (name) created.add(name.toLowerCase());
    ordered.push(next);
  }
  return ordered;
}

// The statements of a schema file separated by semicolons, in reference order.
function schemaStatements(text) {
  return referenceOrder(text.split(';').map((s) => s.trim()).filter(Boolean));
}

module.exports = { referenceOrder, schemaStatements };
