'use strict';
// Trino's mapped functions over boundary inputs, with the values its documentation gives.
// 2024-03-03 is a Sunday; 2024 is a leap year. Integer division truncates; date_diff counts whole
// elapsed units.
const { NO_REGEX, NO_GREATEST, kept, over } = require('../meaning_reasons');

module.exports = [
  { sql: "concat('a', NULL)", value: null },
  { sql: "'a' || NULL", value: null },
  { sql: 'greatest(1, NULL, 3)', value: null, known: { sqlite: NO_GREATEST } },
  { sql: 'if(NULL, 1, 2)', value: 2 },
  { sql: 'coalesce(NULL, 2)', value: 2 },
  { sql: 'nullif(1, 1)', value: null },
  { sql: "try_cast('12x' AS integer)", value: null },

  // Text: positions from 1; strpos finds the n-th instance.
  { sql: "substr('hello', 2, 2)", value: 'el' },
  { sql: "substr('héllo', 2, 2)", value: 'él' },
  { sql: "length('héllo')", value: 5 },
  { sql: "strpos('hello', 'l')", value: 3 },
  { sql: "strpos('hello', 'z')", value: 0 },
  { sql: "position('l' IN 'hello')", value: 3 },
  { sql: "lpad('ab', 5, 'xy')", value: 'xyxab', known: kept('sqlite') },
  { sql: "lpad('abcdef', 3, 'x')", value: 'abc', known: kept('sqlite') },
  { sql: "split_part('a,b,c', ',', 2)", value: 'b', known: kept('sqlite', 'mariadb') },
  { sql: "replace('aaa', 'a', 'b')", value: 'bbb' },
  { sql: "replace('abca', 'a')", value: 'bc' },
  { sql: "reverse('abc')", value: 'cba', known: kept('sqlite') },
  { sql: "if(starts_with('hello', 'he'), 1, 0)", value: 1 },

  // Numbers: `/` of integers truncates; round takes halves away from zero; a cast to an integer
  // rounds.
  { sql: '7 / 2', value: 3 },
  { sql: '-7 / 2', value: -3 },
  { sql: '7.0 / 2', value: 3.5 },
  { sql: 'mod(-7, 2)', value: -1 },
  { sql: 'round(2.5)', value: 3 },
  { sql: 'round(-2.5)', value: -3 },
  { sql: 'truncate(-2.7)', value: -2, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: 'cast(2.5 AS integer)', value: 3 },
  { sql: 'cast(-2.5 AS integer)', value: -3 },
  { sql: 'bitwise_and(12, 10)', value: 8, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },

  // Dates: month arithmetic clamps to the month's end; date_diff counts whole units elapsed.
  { sql: "cast(date_add('month', 1, DATE '2024-01-31') AS date)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "cast(date_add('day', -1, DATE '2024-03-01') AS date)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "cast(date_add('year', 1, DATE '2024-02-29') AS date)", value: '2025-02-28', known: kept('sqlite') },
  { sql: "date_diff('day', DATE '2024-02-28', DATE '2024-03-01')", value: 2 },
  { sql: "date_diff('month', DATE '2024-01-15', DATE '2024-02-14')", value: 0 },
  { sql: "date_diff('month', DATE '2024-01-15', DATE '2024-02-15')", value: 1 },
  { sql: "date_diff('year', DATE '2023-12-31', DATE '2024-01-01')", value: 0 },
  { sql: "date_diff('day', TIMESTAMP '2024-01-01 23:59:00', TIMESTAMP '2024-01-02 00:01:00')", value: 0 },
  { sql: "cast(date_trunc('week', DATE '2024-03-03') AS date)", value: '2024-02-26' },
  { sql: "cast(date_trunc('month', DATE '2024-02-29') AS date)", value: '2024-02-01' },
  { sql: "day_of_week(DATE '2024-03-03')", value: 7 },
  { sql: "day_of_year(DATE '2024-12-31')", value: 366 },
  { sql: "year_of_week(DATE '2024-12-30')", value: 2025, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "last_day_of_month(DATE '2024-02-10')", value: '2024-02-29', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "date_format(TIMESTAMP '2024-03-05 14:07:09', '%Y-%m-%d %H:%i:%s')", value: '2024-03-05 14:07:09', known: kept('sqlite') },
  { sql: "date_parse('05/03/2024', '%d/%m/%Y')", value: '2024-03-05 00:00:00', known: kept('postgres', 'sqlite', 'mariadb') },

  // Regular expressions: $1 names a group in the replacement; regexp_like searches.
  { sql: "if(regexp_like('abc', 'b'), 1, 0)", value: 1, known: { sqlite: NO_REGEX } },
  { sql: "regexp_replace('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: NO_REGEX } },
  { sql: "regexp_replace('abc', '(b)', '[$1]')", value: 'a[b]c', known: { sqlite: NO_REGEX } },

  // Aggregates: avg of whole numbers is a double.
  { sql: '(SELECT avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT count_if(x > 2) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },
  { sql: '(SELECT approx_distinct(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 4 },
  { sql: "(SELECT array_join(array_agg(s ORDER BY k), ',') FROM (SELECT 'b' AS s, 2 AS k UNION ALL SELECT 'a', 1 UNION ALL SELECT NULL, 3) AS t)", value: 'a,b',
    known: kept('sqlite', 'mariadb') },

  // Arrays: positions from 1 (0 when absent), element_at from the end for a negative index.
  { sql: 'array_position(ARRAY[3, 2, 1], 1)', value: 3 },
  { sql: 'array_position(ARRAY[3, 2, 1], 5)', value: 0 },
  { sql: 'cardinality(ARRAY[1, NULL, 3])', value: 3 },
  { sql: 'CASE WHEN contains(ARRAY[1, 2], 2) THEN 1 ELSE 0 END', value: 1, known: { mariadb: 'MariaDB has no arrays' } },
  { sql: 'element_at(ARRAY[1, 2, 3], -1)', value: 3 },
  // Dates.
  { sql: "day(DATE '2024-02-29')", value: 29 },
  { sql: "hour(TIMESTAMP '2024-02-29 23:59:58')", value: 23 },
  { sql: "minute(TIMESTAMP '2024-02-29 23:59:58')", value: 59 },
  { sql: "month(DATE '2024-12-31')", value: 12 },
  { sql: "year(DATE '2024-12-31')", value: 2024 },
  { sql: "to_unixtime(TIMESTAMP '2024-01-01 00:00:00')", value: 1704067200, known: kept('postgres', 'sqlite', 'mariadb') },
  // JSON: json_extract gives JSON text, json_extract_scalar the scalar's text.
  { sql: `json_extract('{"a": {"b": "x"}}', '$.a.b')`, value: '"x"' },
  { sql: `json_extract_scalar('{"a": {"b": "x"}}', '$.a.b')`, value: 'x' },
  { sql: `json_extract_scalar('{"a": [1, 2]}', '$.a[1]')`, value: '2' },
  // Aggregates and the rest.
  { sql: 'least(1, NULL)', value: null, known: { sqlite: NO_GREATEST } },
  { sql: over("listagg(x, '-') WITHIN GROUP (ORDER BY x)", ["'b'", "'a'"]), value: 'a-b' },
  { sql: over('stddev(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('variance(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },
  { sql: over('var_pop(x)', [1, 2, 3, 4]), value: 1.25 },
  { sql: over('var_samp(x)', [5]), value: null },
  { sql: "substring('hello', -3, 2)", value: 'll' },
  { sql: 'CASE WHEN NULL IS DISTINCT FROM NULL THEN 1 ELSE 0 END', value: 0 },
  { sql: 'CASE WHEN random() >= 0 AND random() < 1 THEN 1 ELSE 0 END', value: 1 },
];
