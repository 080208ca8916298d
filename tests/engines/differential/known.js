'use strict';
// Differences between engines that the transpiler does not mend yet, each with its reason and the
// family that owns it: an expression that uses the call on that pair (source and target dialect,
// '*' for any) is counted apart. Every entry is a fault to fix or a meaning no target form has,
// not a rule.
const TEXT = 'text functions (d55str)';
const DATES = 'dates (w55)';
const NUMBERS = 'numbers (d55num)';

// `when`, where given, narrows an entry to the calls it holds for.
const entries = (owner, reason, pairs, calls, when) =>
  pairs.flatMap(([source, target]) => calls.map((call) => ({ source, target, call, owner, reason, when })));
const ALL = [['*', '*']];

const KNOWN = [
  // Text compared under a column's collation, which is the schema's and not the statement's:
  // MySQL's default ones ignore case and accents (and trailing spaces) in comparisons, MIN and MAX,
  // DISTINCT and the search of INSTR and LOCATE, where the other engines compare code points. The
  // tree knows neither a column's type nor its collation: a collation written on an operand not
  // known to be text would turn a comparison of numbers or dates into one of texts, and the binary
  // collation both MySQL and MariaDB know (utf8mb4_bin) still pads trailing spaces.
  ...entries(TEXT, 'text compared under the column collation (MySQL ignores case and accents)',
    [['*', 'mysql'], ['mysql', '*']],
    ['text_eq', 'text_lt', 'text_nullif', 'max', 'count_distinct', 'position', 'position_in']),
  ...entries(TEXT, "MariaDB's REPLACE with a NULL replacement keeps the text where nothing matches for some " +
    'arguments and gives NULL for others (by whether they are constants): no one form gives both',
  [['mysql', '*']], ['replace']),
  // MySQL's LENGTH counts the bytes of a text in its character set, a column's the schema's: the
  // library writes the byte count of MySQL's default, UTF-8, where the fixture's MariaDB columns
  // take its server default, latin1 (one byte for 'é').
  ...entries(TEXT, "MySQL's LENGTH counts bytes in the column's character set, the schema's (MariaDB's default " +
    "latin1 here, MySQL's utf8mb4 written)", [['mysql', '*']], ['length'], (n) => n.args.some(holdsColumn)),
  // Dates. A date the tree cannot tell from a number: the bare column, or sums and choices of such
  // (a cast, a DATE literal or a date call makes it plain).
  ...entries(DATES, "`d + n` and `d - e` of a column whose type the tree does not know: a date's days in " +
    'PostgreSQL and DuckDB, a number in MySQL and SQLite; refusing it would refuse all arithmetic of columns',
  [['postgres', 'mysql'], ['postgres', 'sqlite'], ['duckdb', 'mysql'], ['duckdb', 'sqlite']],
  ['add_days', 'add_days_op', 'day_diff'], (n) => n.args.some(untypedDate)),
  // Numbers.
  // DuckDB's `/` gives a DOUBLE, whose 0 / 0 is NaN: its text is '-nan', and a DOUBLE's
  // remainder by zero is NaN too, where PostgreSQL's exact quotients give 'NaN' and its remainder
  // by zero is written NULL, as DuckDB's remainder of integers is.
  ...entries(NUMBERS, "DuckDB's NaN of a DOUBLE quotient: written '-nan' as text, and a DOUBLE's remainder by " +
    'zero NaN, which PostgreSQL writes otherwise', [['duckdb', 'postgres']], ['int_to_text', 'mod'],
  (n) => n.args.some(holdsQuotient)),
  // MySQL's unsigned 64-bit bitwise results are 128-bit integers on DuckDB, and arithmetic of them
  // with a decimal a DECIMAL(38, s): a choice between that and a decimal of more places takes the
  // 38 digits' type and rounds the other's last places away.
  ...entries(NUMBERS, "MySQL's unsigned bitwise result as DuckDB's 38-digit DECIMAL, whose choice with a decimal of " +
    'more places rounds those away', [['mysql', 'duckdb']], ['dec_case', 'dec_coalesce'],
  (n) => n.args.some(holdsBitwise)),
  // SQLite stores a whole value of a DECIMAL column as an integer, which its `/` truncates: the
  // stored value is an integer there, a fact of the data and not of the statement.
  ...entries(NUMBERS, 'SQLite keeps a whole DECIMAL value as an integer, which its `/` truncates',
    [['sqlite', '*'], ['*', 'sqlite']], ['dec_div', 'floor', 'ceil']),
];

const holdsQuotient = (n) =>
  Boolean(n.call && (['dec_div', 'int_div_exact'].includes(n.call.name) || n.args.some(holdsQuotient)));
const holdsBitwise = (n) =>
  Boolean(n.call && (['bit_and', 'bit_or', 'bit_not'].includes(n.call.name) || n.args.some(holdsBitwise)));
const holdsColumn = (n) => Boolean(n.column || (n.call && n.args.some(holdsColumn)));

function untypedDate(n) {
  if (n.column) return true;
  const sums = ['add_days', 'add_days_op', 'date_coalesce'];
  return Boolean(n.call && sums.includes(n.call.name) && n.args.filter((a) => !a.literal).every(untypedDate));
}

function knownReason(source, target, node) {
  const calls = [];
  const visit = (n) => {
    if (!n.call) return;
    calls.push(n);
    n.args.forEach(visit);
  };
  visit(node);
  const entry = KNOWN.find((k) => (k.source === '*' || k.source === source) &&
    (k.target === '*' || k.target === target) &&
    calls.some((n) => n.call.name === k.call && (!k.when || k.when(n))));
  return entry ? `${entry.reason} (${entry.owner})` : null;
}

module.exports = { KNOWN, knownReason };
