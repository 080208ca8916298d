'use strict';
// Differences between engines that the transpiler does not mend yet, each with its reason: an
// expression that uses the call on that pair (source and target dialect, '*' for any) is counted
// apart. Every entry is a fault to fix, not a rule.

// Text compared under a column's collation, which is the schema's and not the statement's:
// MySQL's default ones ignore case and accents in comparisons, MIN and MAX, DISTINCT and the
// search of INSTR and LOCATE, where the other engines compare code points.
const COLLATION = 'text compared under the column collation (MySQL ignores case and accents)';
const COLLATED_CALLS = ['text_eq', 'text_lt', 'text_nullif', 'max', 'count_distinct', 'position',
  'position_in'];
const KNOWN = [
  ...COLLATED_CALLS.map((call) => ({ source: '*', target: 'mysql', call, reason: COLLATION })),
  ...COLLATED_CALLS.map((call) => ({ source: 'mysql', target: '*', call, reason: COLLATION })),
];

function knownReason(source, target, node) {
  const calls = new Set();
  const visit = (n) => {
    if (!n.call) return;
    calls.add(n.call.name);
    n.args.forEach(visit);
  };
  visit(node);
  const entry = KNOWN.find((k) => (k.source === '*' || k.source === source) &&
    (k.target === '*' || k.target === target) && calls.has(k.call));
  return entry ? entry.reason : null;
}

module.exports = { KNOWN, knownReason };
