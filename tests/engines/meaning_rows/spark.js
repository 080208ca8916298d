'use strict';
// Spark's mapped functions over boundary inputs, with the values its documentation gives (ANSI
// mode off, Spark 3's default: a failed cast is NULL). 2024-03-03 is a Sunday; 2024 is a leap year.
const { NO_REGEX, kept } = require('../meaning_reasons');

module.exports = [
  // NULLs: concat gives NULL, concat_ws and greatest skip them.
  { sql: "concat('a', NULL)", value: null },
  { sql: "concat_ws(',', 'a', NULL, 'b')", value: 'a,b', known: kept('sqlite') },
  { sql: 'greatest(1, NULL, 3)', value: 3, known: kept('sqlite') },
  { sql: 'least(2, NULL)', value: 2, known: kept('sqlite') },
  { sql: 'nvl(NULL, 1)', value: 1 },
  { sql: 'nvl2(NULL, 1, 2)', value: 2 },
  { sql: 'if(NULL, 1, 2)', value: 2 },
  { sql: 'nullif(1, 1)', value: null },

  // Text: positions from 1; a negative start counts from the end.
  { sql: "substring('hello', -3)", value: 'llo' },
  { sql: "substr('hello', 2, 3)", value: 'ell' },
  { sql: "substring('héllo', 2, 2)", value: 'él' },
  { sql: "left('hello', 2)", value: 'he', known: kept('sqlite') },
  { sql: "right('hello', 2)", value: 'lo', known: kept('sqlite') },
  { sql: "lpad('ab', 5, 'xy')", value: 'xyxab', known: kept('sqlite') },
  { sql: "lpad('abcdef', 3, 'x')", value: 'abc', known: kept('sqlite') },
  { sql: "rpad('ab', 3, 'x')", value: 'abx', known: kept('sqlite') },
  { sql: "length('ab  ')", value: 4 },
  { sql: "length('héllo')", value: 5 },
  { sql: "instr('hello', 'l')", value: 3 },
  { sql: "locate('l', 'hello', 4)", value: 4 },
  { sql: "replace('aaa', 'a', 'b')", value: 'bbb' },
  { sql: "reverse('abc')", value: 'cba', known: kept('sqlite') },
  { sql: "initcap('hello world')", value: 'Hello World' },
  { sql: "upper('abc')", value: 'ABC' },

  // Numbers: `/` gives a fraction, div truncates, pmod is never negative; round takes halves away
  // from zero, bround to even; a cast to INT truncates.
  { sql: '7 / 2', value: 3.5 },
  { sql: '-7 / 2', value: -3.5 },
  { sql: '7 div 2', value: 3, known: kept('sqlite') },
  { sql: '-7 div 2', value: -3, known: kept('sqlite') },
  { sql: '-7 % 3', value: -1 },
  { sql: 'pmod(-7, 3)', value: 2, known: kept('duckdb') },
  { sql: 'pmod(7, 3)', value: 1, known: kept('duckdb') },
  { sql: 'round(2.5)', value: 3 },
  { sql: 'round(-2.5)', value: -3 },
  { sql: 'bround(2.5)', value: 2, known: kept('sqlite', 'postgres', 'mariadb', 'duckdb') },
  { sql: 'cast(2.7 AS INT)', value: 2 },
  { sql: "cast('12' AS INT)", value: 12 },

  // Dates: add_months keeps the day, clamped to the month's end.
  { sql: "date_add(DATE '2024-02-28', 2)", value: '2024-03-01', known: kept('sqlite') },
  { sql: "date_sub(DATE '2024-03-01', 1)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "add_months(DATE '2024-02-29', 12)", value: '2025-02-28', known: kept('sqlite') },
  { sql: "add_months(DATE '2024-03-31', -1)", value: '2024-02-29',
    known: kept('sqlite') },
  { sql: "last_day(DATE '2024-02-10')", value: '2024-02-29' },
  { sql: "to_date('2024-02-29')", value: '2024-02-29' },
  { sql: "datediff(DATE '2025-01-01', DATE '2024-12-31')", value: 1 },
  { sql: "weekofyear(DATE '2024-12-30')", value: 1 },
  { sql: "dayofyear(DATE '2024-12-31')", value: 366 },
  { sql: "quarter(DATE '2024-12-31')", value: 4 },
  { sql: "year(DATE '2024-02-29')", value: 2024 },
  { sql: "month(DATE '2024-02-29')", value: 2 },
  { sql: "dayofmonth(DATE '2024-02-29')", value: 29 },
  { sql: "trunc(DATE '2024-03-09', 'MM')", value: '2024-03-01' },
  { sql: "cast(date_trunc('week', DATE '2024-03-03') AS DATE)", value: '2024-02-26' },
  { sql: "date_format(DATE '2024-03-03', 'EEEE')", value: 'Sunday', known: kept('sqlite') },

  // Regular expressions: $1 names a group in the replacement.
  { sql: "regexp_replace('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: NO_REGEX } },
  { sql: "regexp_replace('abc', '(b)', '[$1]')", value: 'a[b]c', known: { sqlite: NO_REGEX } },
  { sql: "if('abc' rlike 'b', 1, 0)", value: 1, known: { sqlite: NO_REGEX } },

  // Aggregates: avg of whole numbers is a double.
  { sql: '(SELECT avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT count_if(x > 2) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },
];
