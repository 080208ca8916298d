'use strict';
// Differences between engines that the transpiler does not mend yet, each with its reason: an
// expression that uses the call on that pair (source and target dialect, '*' for any) is counted
// apart. Every entry is a fault to fix, not a rule.
const KNOWN = [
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
