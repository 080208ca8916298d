'use strict';
// SQLite read as the source: the calls and operators the rewrites map, over boundary inputs, with
// the values SQLite's documentation gives them (a condition is read through a CASE giving 1 or 0).
const { NO_ARROW } = require('../meaning_reasons');
const is = (condition) => `CASE WHEN ${condition} THEN 1 ELSE 0 END`;
const NO_GLOB = { postgres: 'PostgreSQL has no GLOB', mariadb: 'MariaDB has no GLOB' };
const pair = (a, b) => `(SELECT ${a} FROM (SELECT ${b}) AS t)`;

module.exports = [
  // Text: LENGTH counts characters; SUBSTR counts from 1, from the end below 0, and a negative
  // length takes the characters before the start.
  { sql: "LENGTH('ab  ')", value: 4 },
  { sql: 'LENGTH(NULL)', value: null },
  { sql: "SUBSTR('hello', 2)", value: 'ello' },
  { sql: "SUBSTR('hello', -3)", value: 'llo' },
  { sql: "SUBSTR('hello', -3, 2)", value: 'll' },
  { sql: "SUBSTR('héllo', 2, 2)", value: 'él' },
  { sql: "SUBSTRING('hello', 2, 3)", value: 'ell' },
  { sql: "INSTR('hello', 'l')", value: 3 },
  { sql: "INSTR('héllo', 'z')", value: 0 },
  { sql: "UPPER('abc')", value: 'ABC' },
  // UPPER and LOWER fold ASCII letters only.
  { sql: "LENGTH(RTRIM('a  '))", value: 1 },
  { sql: "REPLACE('aXbX', 'X', '')", value: 'ab' },
  { sql: "'a' || NULL", value: null },
  { sql: "'a' || 1", value: 'a1' },
  { sql: "HEX('A')", value: '41', known: { postgres: 'PostgreSQL has no HEX' } },
  // LIKE ignores the case of ASCII letters; GLOB and = tell it apart.
  { sql: is("'ABC' LIKE 'a%'"), value: 1 },
  { sql: is("'abc' LIKE 'A_C'"), value: 1 },
  { sql: is("'abc' GLOB 'a*'"), value: 1, known: NO_GLOB },
  { sql: is("'ABC' GLOB 'a*'"), value: 0, known: NO_GLOB },
  // NULLs and conditions: MAX and MIN of several arguments are NULL when one is.
  { sql: "IFNULL(NULL, 'x')", value: 'x' },
  { sql: "IIF(1 > 2, 'a', 'b')", value: 'b' },
  { sql: "NULLIF('', '')", value: null },
  { sql: 'COALESCE(NULL, 2)', value: 2 },
  // Numbers: integers divide to integers; division and modulo by zero give NULL.
  { sql: '-7 / 2', value: -3 },
  { sql: '7 % -3', value: 1 },
  { sql: '-7 % 3', value: -1 },
  { sql: '7.0 / 2', value: 3.5 },
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'ROUND(1.25, 1)', value: 1.3 },
  { sql: 'ROUND(0.125, 2)', value: 0.13 },
  { sql: 'ABS(-3)', value: 3 },
  { sql: '5 & 3', value: 1 },
  { sql: '5 | 3', value: 7 },
  { sql: '1 << 4', value: 16 },
  // Casts: a text cast to a number reads its leading number (0 when there is none); a fraction
  // cast to an integer is cut.
  { sql: "CAST(' 42' AS INTEGER)", value: 42 },
  { sql: 'CAST(-2.7 AS INTEGER)', value: -2 },
  { sql: 'CAST(12 AS TEXT)', value: '12' },
  { sql: "CAST('3.50' AS REAL)", value: 3.5 },
  // Dates are texts; DATE and DATETIME apply their modifiers in order. A month or year added
  // past the month's end runs over into the next month.
  { sql: "DATE('2024-03-05 14:07:09')", value: '2024-03-05' },
  // %w counts from Sunday 0; %W counts weeks from the year's first Monday, from 00.
  // Aggregates: AVG is fractional; GROUP_CONCAT joins with ',' and skips NULLs; TOTAL of no rows is 0.
  { sql: pair('AVG(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('SUM(x)', 'CAST(NULL AS INTEGER) AS x'), value: null },
  { sql: pair('TOTAL(x)', 'CAST(NULL AS INTEGER) AS x'), value: 0, known: { duckdb: 'DuckDB has no TOTAL' } },
  { sql: pair('GROUP_CONCAT(x)', "'a' AS x UNION ALL SELECT NULL UNION ALL SELECT 'b'"), value: 'a,b' },
  { sql: pair("GROUP_CONCAT(x, '-')", "'a' AS x"), value: 'a' },
  { sql: pair("MAX(x || '-')", "'a' AS x UNION ALL SELECT 'b'"), value: 'b-' },
  // JSON: json_extract gives a text unquoted, -> the JSON text, ->> the value.
  { sql: "JSON_ARRAY_LENGTH('[1, 2, 3]')", value: 3 },
  // JSON: json_extract gives a JSON text as the text it holds.
  { sql: `JSON_EXTRACT('{"a": "x"}', '$.a')`, value: 'x' },
  { sql: `JSON_EXTRACT('{"a": {"b": 2}}', '$.a.b')`, value: 2 },
  { sql: `JSON_EXTRACT('[1, 2, 3]', '$[1]')`, value: 2 },
  // Positions, lengths, case and LIKE as the text rules keep them.
  { sql: "LENGTH('héllo')", value: 5 },
  { sql: "SUBSTR('hello', 0, 3)", value: 'he' },
  { sql: "SUBSTR('hello', 3, -2)", value: 'he' },
  // A negative length takes the characters before the start, none before the first and none past
  // the end of the text, computed as written out; from 0 or 1 it takes none.
  { sql: "SUBSTR('ab', 4, -2)", value: 'b' },
  { sql: "SUBSTR('héllo', 3, -5)", value: 'hé' },
  { sql: pair("SUBSTR(NULLIF(' ', s), 4, -2)", "'x' AS s"), value: '' },
  { sql: pair('SUBSTR(s, 2, n)', "'hello' AS s, -1 AS n"), value: 'h' },
  { sql: pair('SUBSTR(s, 4, n)', "'héllo' AS s, -5 AS n"), value: 'hél' },
  { sql: pair('SUBSTR(s, 4, n)', "'ab' AS s, -2 AS n"), value: 'b' },
  { sql: pair('SUBSTR(s, 7, n)', "'ab' AS s, -2 AS n"), value: '' },
  { sql: pair('SUBSTR(s, 3, n)', "'' AS s, -2 AS n"), value: '' },
  { sql: pair('SUBSTR(s, 1, n)', "'hello' AS s, -3 AS n"), value: '' },
  { sql: pair('SUBSTR(s, 0, n)', "'hello' AS s, -1 AS n"), value: '' },
  { sql: pair('SUBSTR(s, 2, n)', "'hello' AS s, CAST(NULL AS INTEGER) AS n"), value: null },
  { sql: pair('SUBSTR(s, LENGTH(s) + 1, -2)', "'héllo' AS s"), value: 'lo' },
  { sql: "UPPER('é')", value: 'é' },
  { sql: "LOWER('ÀB')", value: 'Àb' },

  // Numbers: LOG of one argument is decimal; MOD keeps the dividend's sign and gives NULL for 0.
  { sql: 'LOG(100)', value: 2 },
  { sql: 'LOG(2, 8)', value: 3 },
  { sql: 'MOD(-7, 2)', value: -1 },
  { sql: 'MOD(7, 0)', value: null },
  { sql: 'MOD(7.5, 2)', value: 1.5 },
  { sql: '-8 >> 1', value: -4 },
  // Integers have 64 bits.
  { sql: '1 << 62 >> 61', value: 2, known: { duckdb: "DuckDB's 1 is a 32-bit INTEGER: shifting it by 62 is out of range" } },
  { sql: is('NULL IS DISTINCT FROM 1'), value: 1 },
  { sql: is('NULL IS NOT DISTINCT FROM NULL'), value: 1 },
  // ->> takes a path or a key and gives SQL values (a number stays a number).
  { sql: `'{"a": [1, 2]}' ->> '$.a[1]'`, value: 2, known: NO_ARROW },
  { sql: `'{"a": "x"}' ->> 'a'`, value: 'x', known: NO_ARROW },
  { sql: `'{"a": "x"}' ->> '$.z'`, value: null, known: NO_ARROW },
  { sql: is('RANDOM() IS NOT NULL'), value: 1 },

  // SIGN is the integer -1, 0 or 1 (so halving it divides integers), NULL for NULL; a text that
  // holds a number counts as that number.
  { sql: 'SIGN(-0.5)', value: -1 },
  { sql: 'SIGN(0.0)', value: 0 },
  { sql: 'SIGN(9223372036854775807)', value: 1 },
  { sql: 'SIGN(NULL)', value: null },
  { sql: 'SIGN(2.5) / 2', value: 0 },
  { sql: "SIGN('-3.5')", value: -1, known: { duckdb: "DuckDB's SIGN takes no text" } },
];
