'use strict';
// BigQuery's mapped functions over boundary inputs, with the values its documentation gives.
// 2024-03-03 is a Sunday, 2024-03-09 a Saturday; 2024 is a leap year. BigQuery's weeks (WEEK,
// DATE_TRUNC, DATE_DIFF) start on Sunday; a literal with a point is a FLOAT64.
const { NO_REGEX, NO_GREATEST, kept, over } = require('../meaning_reasons');
const pair = (a, b) => `(SELECT ${a} FROM (SELECT ${b}) AS t)`;
const NO_FORMAT = 'SQLite has no call that formats dates with a pattern as written for it';

module.exports = [
  // NULL in concatenation and in GREATEST/LEAST makes the result NULL.
  { sql: "CONCAT('a', NULL, 'b')", value: null },
  { sql: "'a' || NULL", value: null },
  { sql: "CONCAT('a', '', 'b')", value: 'ab' },
  { sql: 'GREATEST(1, NULL, 3)', value: null, known: { sqlite: NO_GREATEST } },
  { sql: 'LEAST(2, NULL)', value: null, known: { sqlite: NO_GREATEST } },
  { sql: 'LEAST(2, 1, 3)', value: 1, known: { sqlite: NO_GREATEST } },

  // Positions count characters from 1.
  { sql: "SUBSTR('hello', 2, 0)", value: '' },
  { sql: "SUBSTR('héllo', 2, 2)", value: 'él' },
  // A start of 0 is 1, a negative one counts from the end (from the first character where the
  // text is shorter); a negative length is an error, so only lengths of 0 or more have a value.
  { sql: pair('SUBSTR(s, 2, n)', "'hello' AS s, 0 AS n"), value: '' },
  { sql: pair('SUBSTR(s, 0, n)', "'hello' AS s, 2 AS n"), value: 'he' },
  { sql: pair('SUBSTR(s, -2, n)', "'hello' AS s, 5 AS n"), value: 'lo' },
  { sql: pair('SUBSTR(s, -7, n)', "'hello' AS s, 2 AS n"), value: 'he' },
  { sql: pair('SUBSTR(s, k, n)', "'héllo' AS s, -4 AS k, 2 AS n"), value: 'él' },
  { sql: "LEFT('hello', 2)", value: 'he', known: kept('sqlite') },
  { sql: "RIGHT('hello', 2)", value: 'lo', known: kept('sqlite') },
  { sql: "LEFT('abc', 0)", value: '', known: kept('sqlite') },
  { sql: "LPAD('ab', 5, 'xy')", value: 'xyxab', known: kept('sqlite') },
  { sql: "LPAD('abcdef', 3)", value: 'abc', known: kept('sqlite', 'duckdb') },
  { sql: "LENGTH(RPAD('ab', 4))", value: 4, known: kept('sqlite', 'duckdb') },
  { sql: "LENGTH('ab  ')", value: 4 },
  { sql: "LENGTH('héllo')", value: 5 },
  { sql: "BYTE_LENGTH('héllo')", value: 6, known: kept('sqlite', 'duckdb', 'postgres', 'mariadb') },
  { sql: "STRPOS('hello', 'l')", value: 3 },
  { sql: "STRPOS('hello', 'z')", value: 0 },
  { sql: "INSTR('hello', 'l', 1, 2)", value: 4 },
  { sql: "REPLACE('aaa', 'a', 'b')", value: 'bbb' },
  { sql: "REVERSE('abc')", value: 'cba', known: kept('sqlite') },
  { sql: "IF(STARTS_WITH('hello', 'he'), 1, 0)", value: 1 },
  { sql: "IF(ENDS_WITH('hello', 'he'), 1, 0)", value: 0 },
  { sql: "TRIM('  a  ')", value: 'a' },
  { sql: "LTRIM('xxaxx', 'x')", value: 'axx', known: kept('mariadb') },
  { sql: "UPPER('abc')", value: 'ABC' },

  // ROUND takes halves away from zero; DIV truncates; MOD takes the dividend's sign; `/` and
  // SAFE_DIVIDE give FLOAT64 quotients, SAFE_DIVIDE NULL for a zero divisor.
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'TRUNC(-2.7)', value: -2 },
  { sql: 'DIV(7, 2)', value: 3, known: kept('sqlite', 'duckdb', 'mariadb') },
  { sql: 'DIV(-7, 2)', value: -3, known: kept('sqlite', 'duckdb', 'mariadb') },
  { sql: 'MOD(-7, 2)', value: -1 },
  { sql: '7 / 2', value: 3.5 },
  { sql: '-7 / 2', value: -3.5 },
  { sql: 'SAFE_DIVIDE(1, 0)', value: null },
  { sql: 'SAFE_DIVIDE(7, 2)', value: 3.5 },
  { sql: 'IF(NULL, 1, 2)', value: 2 },
  { sql: 'IFNULL(NULL, 3)', value: 3 },
  { sql: 'NULLIF(1, 1)', value: null },
  { sql: "CAST('12' AS INT64)", value: 12 },
  { sql: "SAFE_CAST('2024-02-30' AS DATE)", value: null },
  { sql: "SAFE_CAST('2024-02-29' AS DATE)", value: '2024-02-29' },
  { sql: 'CAST(1.5 AS INT64)', value: 2 },

  // Month arithmetic keeps the day, clamped to the month's end.
  { sql: "DATE_ADD(DATE '2024-01-31', INTERVAL 1 MONTH)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "DATE_ADD(DATE '2024-02-29', INTERVAL 1 YEAR)", value: '2025-02-28', known: kept('sqlite') },
  { sql: "DATE_SUB(DATE '2024-03-31', INTERVAL 1 MONTH)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "DATE_ADD(DATE '2024-12-31', INTERVAL 1 DAY)", value: '2025-01-01', known: kept('sqlite') },
  { sql: "DATE_SUB(DATE '2024-03-01', INTERVAL 1 DAY)", value: '2024-02-29', known: kept('sqlite') },
  // DATE_DIFF counts the unit's boundaries between the second date and the first.
  { sql: "DATE_DIFF(DATE '2024-03-01', DATE '2024-02-28', DAY)", value: 2 },
  { sql: "DATE_DIFF(DATE '2024-01-01', DATE '2023-12-31', YEAR)", value: 1 },
  { sql: "DATE_DIFF(DATE '2024-02-01', DATE '2024-01-31', MONTH)", value: 1 },
  { sql: "DATE_DIFF(DATE '2024-01-31', DATE '2024-02-01', MONTH)", value: -1 },
  { sql: "DATE_DIFF(DATE '2024-03-10', DATE '2024-03-09', WEEK)", value: 1 },
  { sql: "DATE_DIFF(DATE '2024-03-09', DATE '2024-03-03', WEEK)", value: 0 },
  { sql: "CAST(DATE_TRUNC(DATE '2024-03-09', MONTH) AS DATE)", value: '2024-03-01' },
  { sql: "CAST(DATE_TRUNC(DATE '2024-03-09', WEEK) AS DATE)", value: '2024-03-03' },
  { sql: "CAST(DATE_TRUNC(DATE '2024-03-03', WEEK) AS DATE)", value: '2024-03-03' },
  { sql: "CAST(DATE_TRUNC(DATE '2024-03-09', ISOWEEK) AS DATE)", value: '2024-03-04' },
  { sql: "CAST(DATE_TRUNC(DATE '2024-05-15', QUARTER) AS DATE)", value: '2024-04-01' },
  { sql: "LAST_DAY(DATE '2024-02-10')", value: '2024-02-29' },
  { sql: "EXTRACT(ISOWEEK FROM DATE '2024-12-30')", value: 1 },
  { sql: "EXTRACT(ISOYEAR FROM DATE '2024-12-30')", value: 2025, known: kept('sqlite') },
  { sql: "EXTRACT(DAYOFYEAR FROM DATE '2024-12-31')", value: 366 },
  { sql: "EXTRACT(QUARTER FROM DATE '2024-12-31')", value: 4, known: kept('sqlite') },
  { sql: "EXTRACT(MONTH FROM DATE '2024-02-29')", value: 2 },
  { sql: "FORMAT_DATE('%Y-%m-%d', DATE '2024-03-05')", value: '2024-03-05', known: { ...kept('postgres', 'mariadb'), sqlite: NO_FORMAT } },
  { sql: "FORMAT_DATE('%d/%m/%y', DATE '2024-03-05')", value: '05/03/24', known: kept('postgres', 'mariadb') },
  { sql: "FORMAT_DATE('%A', DATE '2024-03-03')", value: 'Sunday', known: kept('postgres', 'mariadb') },
  { sql: "FORMAT_DATE('%b', DATE '2024-03-03')", value: 'Mar', known: kept('postgres', 'mariadb') },
  { sql: "FORMAT_DATE('%j', DATE '2024-12-31')", value: '366', known: { ...kept('postgres', 'mariadb'), sqlite: NO_FORMAT } },
  { sql: "PARSE_DATE('%d/%m/%Y', '05/03/2024')", value: '2024-03-05', known: { ...kept('postgres', 'mariadb', 'duckdb'), sqlite: NO_FORMAT } },

  // Regular expressions: REGEXP_REPLACE replaces every match, \1 names a group.
  { sql: "IF(REGEXP_CONTAINS('abc', r'b'), 1, 0)", value: 1, known: { sqlite: NO_REGEX } },
  { sql: "REGEXP_REPLACE('aaa', r'a', 'b')", value: 'bbb', known: { sqlite: NO_REGEX } },
  { sql: "REGEXP_REPLACE('abc', r'(b)', r'[\\1]')", value: 'a[b]c', known: { sqlite: NO_REGEX } },

  // Aggregates: AVG of whole numbers is a FLOAT64; STRING_AGG leaves NULLs out.
  { sql: '(SELECT AVG(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT COUNTIF(x > 2) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },
  { sql: "(SELECT STRING_AGG(s, ',' ORDER BY k) FROM (SELECT 'b' AS s, 2 AS k UNION ALL SELECT 'a', 1 UNION ALL SELECT NULL, 3) AS t)", value: 'a,b',
    known: { sqlite: 'SQLite has no ORDER BY inside an aggregate as written for it' } },

  // Aggregates, arrays and edit distance.
  { sql: over('APPROX_COUNT_DISTINCT(x)', [1, 1, 2, 'NULL']), value: 2 },
  { sql: 'ARRAY_LENGTH([1, 2, 3])', value: 3 },
  { sql: "ARRAY_LENGTH(SPLIT('a,b,,c', ','))", value: 4, known: kept('postgres') },
  { sql: "(SELECT MAX_BY(x, y) FROM (SELECT 'a' AS x, 1 AS y UNION ALL SELECT 'b', 3 UNION ALL SELECT 'c', 2) t)",
    value: 'b', known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: over('STDDEV(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('VARIANCE(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },
  { sql: over('VAR_POP(x)', [1, 2, 3, 4]), value: 1.25 },
  { sql: "EDIT_DISTANCE('kitten', 'sitting')", value: 3, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: 'LENGTH(CAST(GENERATE_UUID() AS STRING))', value: 36, known: kept('duckdb', 'sqlite') },
  // JSON_EXTRACT gives JSON text: a string keeps its quotes.
  { sql: `JSON_EXTRACT('{"a": {"b": "x"}}', '$.a.b')`, value: '"x"' },
  { sql: `JSON_EXTRACT('{"a": [1, 2]}', '$.a[1]')`, value: '2' },
  { sql: `JSON_EXTRACT('{"a": 1}', '$.z')`, value: null },
  // LOG(x, base); DATE of a TIMESTAMP is its UTC day; UNIX_DATE counts days from 1970.
  { sql: 'LOG(8, 2)', value: 3 },
  { sql: 'LOG(100, 10)', value: 2 },
  { sql: "DATE(TIMESTAMP '2024-02-29 23:59:59')", value: '2024-02-29' },
  { sql: "EXTRACT(HOUR FROM PARSE_TIMESTAMP('%Y-%m-%d %H:%M', '2024-02-29 13:05'))", value: 13,
    known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "EXTRACT(MINUTE FROM PARSE_TIMESTAMP('%Y-%m-%d %H:%M', '2024-02-29 13:05'))", value: 5,
    known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "EXTRACT(HOUR FROM TIMESTAMP('2024-02-29 13:05:09'))", value: 13, known: kept('postgres', 'sqlite') },
  { sql: "SUBSTRING('hello', 2, 2)", value: 'el' },
  { sql: "UNIX_DATE(DATE '2024-02-29')", value: 19782, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "UNIX_DATE(DATE '1969-12-31')", value: -1, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: '5 | 2', value: 7 },
  { sql: 'CASE WHEN NULL IS DISTINCT FROM 1 THEN 1 ELSE 0 END', value: 1 },
  { sql: 'CASE WHEN EXTRACT(YEAR FROM CURRENT_DATE()) >= 2024 THEN 1 ELSE 0 END', value: 1 },
  { sql: "(SELECT MIN_BY(x, y) FROM (SELECT 'a' AS x, 1 AS y UNION ALL SELECT 'b', 3 UNION ALL SELECT 'c', 2) t)",
    value: 'a', known: kept('postgres', 'sqlite', 'mariadb') },
  // A random draw is a fraction from 0 below 1.
  { sql: 'CASE WHEN RAND() >= 0 AND RAND() < 1 THEN 1 ELSE 0 END', value: 1 },
];
