'use strict';
// Spark's mapped functions over boundary inputs, with the values its documentation gives (ANSI
// mode off, Spark 3's default: a failed cast is NULL). 2024-03-03 is a Sunday; 2024 is a leap year.
const { NO_REGEX, kept, over } = require('../meaning_reasons');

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
  // A Java pattern: letters are fields (d and H unpadded), quoted text is copied.
  { sql: "date_format(TIMESTAMP '2024-03-05 04:07:09', 'd/M/yy ''at'' H:mm')", value: '5/3/24 at 4:07' },
  { sql: "date_format(TIMESTAMP '2024-03-05 14:07:09', 'yyyy-MM-dd HH:mm:ss')", value: '2024-03-05 14:07:09' },
  { sql: "date_format(DATE '2024-03-05', 'MMM yyyy')", value: 'Mar 2024' },

  // Regular expressions: $1 names a group in the replacement.
  { sql: "regexp_replace('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: NO_REGEX } },
  { sql: "regexp_replace('abc', '(b)', '[$1]')", value: 'a[b]c', known: { sqlite: NO_REGEX } },
  { sql: "if('abc' rlike 'b', 1, 0)", value: 1, known: { sqlite: NO_REGEX } },

  // Aggregates: avg of whole numbers is a double.
  { sql: '(SELECT avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT count_if(x > 2) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },

  // Arrays: positions from 1, element_at from the end for a negative index, NULL past the end.
  { sql: 'array_size(array(1, NULL, 3))', value: 3 },
  { sql: 'array_size(array_compact(array(1, NULL, 2)))', value: 2 },
  { sql: 'CASE WHEN array_contains(array(1, 2), 2) THEN 1 ELSE 0 END', value: 1 },
  { sql: 'array_position(array(3, 2, 1), 1)', value: 3 },
  { sql: 'array_position(array(3, 2, 1), 5)', value: 0 },
  { sql: 'element_at(array_prepend(array(1, 2), 0), 1)', value: 0 },
  { sql: 'element_at(array(1, 2, 3), -1)', value: 3 },
  { sql: 'element_at(array(1, 2, 3), 5)', value: null },
  // Aggregates skip NULLs.
  { sql: over('approx_count_distinct(x)', [1, 1, 2, 'NULL']), value: 2 },
  { sql: `CASE WHEN ${over('bool_and(x)', ['true', 'NULL', 'false'])} THEN 1 ELSE 0 END`, value: 0 },
  { sql: `CASE WHEN ${over('bool_or(x)', ['false', 'NULL', 'true'])} THEN 1 ELSE 0 END`, value: 1 },
  { sql: over('array_size(collect_list(x))', [1, 'NULL', 2]), value: 2 },
  { sql: over('array_size(collect_set(x))', [1, 1, 'NULL']), value: 1 },
  { sql: over('stddev(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('variance(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },
  { sql: over('var_pop(x)', [1, 2, 3, 4]), value: 1.25 },
  // Numbers: ceil to a scale, log(base, x), mod keeps the dividend's sign and is NULL for 0.
  { sql: 'ceil(1.234, 2)', value: 1.24, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: 'ceil(-1.234, 1)', value: -1.2, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: 'log(2, 8)', value: 3 },
  { sql: 'mod(-7, 2)', value: -1 },
  { sql: 'mod(7, 0)', value: null },
  { sql: '5 | 2', value: 7 },
  // Dates and text.
  { sql: "day(DATE '2024-02-29')", value: 29 },
  { sql: "hour(TIMESTAMP '2024-02-29 23:59:58')", value: 23 },
  { sql: "minute(TIMESTAMP '2024-02-29 23:59:58')", value: 59 },
  { sql: "dayname(DATE '2024-03-03')", value: 'Sun', known: kept('postgres', 'sqlite') },
  { sql: "unix_timestamp(TIMESTAMP '2024-01-01 00:00:00')", value: 1704067200, known: kept('sqlite') },
  { sql: "CASE WHEN endswith('hello', 'lo') THEN 1 ELSE 0 END", value: 1 },
  { sql: "CASE WHEN startswith('hello', 'He') THEN 1 ELSE 0 END", value: 0 },
  { sql: "CASE WHEN 'ABC' ILIKE 'a%' THEN 1 ELSE 0 END", value: 1 },
  { sql: 'CASE WHEN NULL IS DISTINCT FROM NULL THEN 1 ELSE 0 END', value: 0 },
  { sql: 'length(CAST(uuid() AS STRING))', value: 36, known: kept('sqlite') },
  { sql: 'CASE WHEN rand() >= 0 AND rand() < 1 THEN 1 ELSE 0 END', value: 1 },
  { sql: 'CASE WHEN random() >= 0 AND random() < 1 THEN 1 ELSE 0 END', value: 1 },
];
