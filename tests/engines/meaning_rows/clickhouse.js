'use strict';
// ClickHouse's mapped functions over boundary inputs, with the values its documentation gives.
// 2024-03-03 is a Sunday; 2024 is a leap year. lengthUTF8 counts characters; `/` always gives a
// Float64.
const { kept, over } = require('../meaning_reasons');
const day = (text) => `toDate('${text}')`;

module.exports = [
  { sql: "concat('a', NULL)", value: null },
  { sql: "if(1 > 2, 'a', 'b')", value: 'b' },
  { sql: "multiIf(1 > 2, 'a', 2 > 1, 'b', 'c')", value: 'b', known: kept('duckdb') },
  { sql: 'ifNull(NULL, 1)', value: 1 },
  { sql: 'nullIf(1, 1)', value: null },

  // Text.
  { sql: "lengthUTF8('héllo')", value: 5, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "substring('hello', 2, 3)", value: 'ell' },
  { sql: "position('hello', 'l')", value: 3 },
  { sql: "replaceAll('aaa', 'a', 'b')", value: 'bbb', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "replaceOne('aaa', 'a', 'b')", value: 'baa', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "if(startsWith('hello', 'he'), 1, 0)", value: 1 },
  { sql: "if(endsWith('hello', 'lo'), 1, 0)", value: 1 },
  { sql: "leftPad('ab', 5, 'xy')", value: 'xyxab', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "reverse('abc')", value: 'cba', known: kept('sqlite') },
  { sql: "empty('')", value: 1, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },

  // Numbers: `/` gives a fraction, intDiv and a cast to an integer truncate.
  { sql: '7 / 2', value: 3.5 },
  { sql: '-7 / 2', value: -3.5 },
  { sql: 'intDiv(7, 2)', value: 3, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: 'modulo(-7, 2)', value: -1, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: 'toInt32(2.7)', value: 2, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: 'toInt32(-2.7)', value: -2, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "toInt32OrNull('12x')", value: null, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: 'toString(12)', value: '12', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },

  // Dates.
  { sql: `toYear(${day('2024-02-29')})`, value: 2024, known: kept('duckdb') },
  { sql: `toMonth(${day('2024-02-29')})`, value: 2, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `toDayOfMonth(${day('2024-02-29')})`, value: 29, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `toDayOfWeek(${day('2024-03-03')})`, value: 7, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `toDayOfYear(${day('2024-12-31')})`, value: 366, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `toStartOfMonth(${day('2024-02-29')})`, value: '2024-02-01', known: kept('duckdb') },
  { sql: `toMonday(${day('2024-03-03')})`, value: '2024-02-26', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `toLastDayOfMonth(${day('2024-02-10')})`, value: '2024-02-29', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `addMonths(${day('2024-01-31')}, 1)`, value: '2024-02-29', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `addDays(${day('2024-02-28')}, 2)`, value: '2024-03-01', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `dateDiff('day', ${day('2024-02-28')}, ${day('2024-03-01')})`, value: 2 },
  { sql: `dateDiff('month', ${day('2024-01-31')}, ${day('2024-02-01')})`, value: 1 },
  { sql: `dateDiff('year', ${day('2023-12-31')}, ${day('2024-01-01')})`, value: 1 },
  { sql: "formatDateTime(toDateTime('2024-03-05 14:07:09'), '%Y-%m-%d %H:%i:%S')", value: '2024-03-05 14:07:09', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },

  // Aggregates: avg of whole numbers is a Float64.
  { sql: '(SELECT avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT countIf(x > 2) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },
  { sql: '(SELECT uniqExact(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 4, known: kept('duckdb') },

  // || gives NULL when a side is NULL.
  { sql: "'a' || 'b'", value: 'ab' },
  { sql: "'a' || NULL", value: null },
  { sql: "CASE WHEN 'ABC' ILIKE 'a%' THEN 1 ELSE 0 END", value: 1 },
  { sql: `EXTRACT(DAY FROM ${day('2024-02-29')})`, value: 29 },
  { sql: `DAY(${day('2024-02-29')})`, value: 29 },
  { sql: "editDistance('kitten', 'sitting')", value: 3, known: kept('postgres', 'sqlite', 'mariadb') },
  // MOD takes the dividend's sign; REGEXP_REPLACE replaces every match.
  { sql: 'MOD(-7, 3)', value: -1 },
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: 'SQLite has no REGEXP_REPLACE' } },

  // REGEXP_LIKE, the REGEXP operator, finds the pattern anywhere in the text and tells case apart.
  { sql: "if(REGEXP_LIKE('abc', 'b'), 1, 0)", value: 1, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  { sql: "if(REGEXP_LIKE('abc', 'B'), 1, 0)", value: 0, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  { sql: "if(REGEXP_LIKE('abc', '^b'), 1, 0)", value: 0, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  { sql: "if('ABC' REGEXP 'a', 1, 0)", value: 0, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  { sql: "REGEXP_LIKE(NULL, 'a')", value: null, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
];
