'use strict';
// Snowflake's mapped functions over boundary inputs, with the values its documentation gives.
// 2024-03-03 is a Sunday; 2024 is a leap year. Weeks start on Monday (WEEK_START 0) and WEEK
// numbers ISO weeks (WEEK_OF_YEAR_POLICY 0), the defaults. The empty text is not NULL.
const { NO_REGEX, NO_GREATEST, kept } = require('../meaning_reasons');

module.exports = [
  // NULLs: CONCAT, || and GREATEST give NULL for a NULL argument; DECODE matches NULL with NULL.
  { sql: "CONCAT('a', NULL)", value: null },
  { sql: "'a' || NULL || 'b'", value: null },
  { sql: 'GREATEST(1, NULL, 3)', value: null, known: { sqlite: NO_GREATEST } },
  { sql: 'IFF(NULL, 1, 2)', value: 2 },
  { sql: 'IFF(1 < 2, 1, 2)', value: 1 },
  { sql: 'NVL(NULL, 3)', value: 3 },
  { sql: "NVL('', 'x')", value: '' },
  { sql: 'NVL2(NULL, 1, 2)', value: 2 },
  { sql: 'NVL2(0, 1, 2)', value: 1 },
  { sql: 'ZEROIFNULL(NULL)', value: 0 },
  { sql: 'NULLIFZERO(0)', value: null, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: 'DIV0(1, 0)', value: 0 },
  { sql: 'DIV0(7, 2)', value: 3.5 },
  { sql: "DECODE(2, 1, 'a', 2, 'b', 'c')", value: 'b' },
  { sql: "DECODE(NULL, NULL, 'n', 'x')", value: 'n' },
  { sql: "DECODE(3, 1, 'a', 2, 'b')", value: null },

  // Text: positions count characters from 1.
  { sql: "SUBSTR('hello', 2, 3)", value: 'ell' },
  { sql: "SUBSTR('héllo', 2, 2)", value: 'él' },
  { sql: "LEFT('hello', 2)", value: 'he', known: kept('sqlite') },
  { sql: "RIGHT('hello', 2)", value: 'lo', known: kept('sqlite') },
  { sql: "LEN('ab  ')", value: 4 },
  { sql: "LENGTH('héllo')", value: 5 },
  { sql: "CHARINDEX('l', 'hello')", value: 3 },
  { sql: "CHARINDEX('z', 'hello')", value: 0 },
  { sql: "CHARINDEX('l', 'hello', 4)", value: 4 },
  { sql: "POSITION('l' IN 'hello')", value: 3 },
  { sql: "SPLIT_PART('a,b,c', ',', 2)", value: 'b', known: kept('sqlite', 'mariadb') },
  { sql: "SPLIT_PART('a,b,c', ',', 4)", value: '', known: kept('sqlite', 'mariadb') },
  { sql: "LPAD('ab', 5, 'xy')", value: 'xyxab', known: kept('sqlite') },
  { sql: "RPAD('abcdef', 3, 'x')", value: 'abc', known: kept('sqlite') },
  { sql: "REPLACE('aaa', 'a', 'b')", value: 'bbb' },
  { sql: "REPLACE('abca', 'a')", value: 'bc' },
  { sql: "INITCAP('hello world')", value: 'Hello World' },
  { sql: "IFF(STARTSWITH('hello', 'he'), 1, 0)", value: 1 },
  { sql: "IFF(ENDSWITH('hello', 'lo'), 1, 0)", value: 1 },
  { sql: "IFF(CONTAINS('hello', 'll'), 1, 0)", value: 1 },
  { sql: "TRIM('xxaxx', 'x')", value: 'a' },
  { sql: "TRIM('xyaxy', 'yx')", value: 'a' },

  // Numbers: ROUND takes halves away from zero; `/` gives a fraction; MOD the dividend's sign.
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'ROUND(2.567, 2)', value: 2.57 },
  { sql: 'TRUNC(-2.7)', value: -2 },
  { sql: 'TRUNCATE(2.567, 1)', value: 2.5, known: kept('duckdb', 'postgres', 'sqlite') },
  { sql: '-7 / 2', value: -3.5 },
  { sql: 'MOD(-7, 2)', value: -1 },
  { sql: 'SQUARE(3)', value: 9, known: kept('sqlite', 'postgres', 'mariadb') },
  { sql: "TRY_CAST('12x' AS INT)", value: null },
  { sql: "TRY_TO_NUMBER('12x')", value: null },
  { sql: "TRY_TO_DATE('2024-02-30')", value: null, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "TO_DATE('2024-02-29')", value: '2024-02-29' },
  { sql: 'CAST(2.5 AS INT)', value: 3 },
  { sql: 'CAST(-2.5 AS INT)', value: -3 },

  // Dates: month arithmetic keeps the day, clamped to the month's end.
  { sql: "CAST(DATEADD(month, 1, DATE '2024-01-31') AS DATE)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "CAST(DATEADD(day, -1, DATE '2024-03-01') AS DATE)", value: '2024-02-29', known: kept('sqlite') },
  { sql: "CAST(DATEADD(year, 1, DATE '2024-02-29') AS DATE)", value: '2025-02-28', known: kept('sqlite') },
  { sql: "DATEDIFF(day, DATE '2024-02-28', DATE '2024-03-01')", value: 2 },
  { sql: "CAST(DATE_TRUNC('month', DATE '2024-02-29') AS DATE)", value: '2024-02-01' },
  { sql: "CAST(DATE_TRUNC('week', DATE '2024-03-03') AS DATE)", value: '2024-02-26' },
  { sql: "LAST_DAY(DATE '2024-02-10')", value: '2024-02-29' },
  { sql: "DAYOFWEEKISO(DATE '2024-03-03')", value: 7, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "DAYNAME(DATE '2024-03-03')", value: 'Sun', known: kept('postgres', 'sqlite') },
  { sql: "MONTHNAME(DATE '2024-03-03')", value: 'Mar', known: kept('postgres', 'sqlite') },
  { sql: "WEEKOFYEAR(DATE '2024-12-30')", value: 1 },
  { sql: "WEEKISO(DATE '2024-12-30')", value: 1, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "YEAROFWEEKISO(DATE '2024-12-30')", value: 2025, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "DAYOFYEAR(DATE '2024-12-31')", value: 366 },
  { sql: "TO_CHAR(DATE '2024-03-05', 'YYYY-MM-DD')", value: '2024-03-05', known: kept('sqlite') },

  // Regular expressions: REGEXP_LIKE and RLIKE match the whole text.
  { sql: "IFF(REGEXP_LIKE('abc', 'b'), 1, 0)", value: 0, known: { sqlite: NO_REGEX } },
  { sql: "IFF(REGEXP_LIKE('abc', 'a.c'), 1, 0)", value: 1, known: { sqlite: NO_REGEX } },
  { sql: "IFF(RLIKE('abc', 'b'), 1, 0)", value: 0, known: { sqlite: NO_REGEX } },
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: NO_REGEX } },
  { sql: "REGEXP_REPLACE('abc', '(b)', '[\\\\1]')", value: 'a[b]c', known: { sqlite: NO_REGEX } },
  { sql: "REGEXP_COUNT('abab', 'b')", value: 2, known: { ...kept('duckdb', 'mariadb'), sqlite: NO_REGEX } },

  // Aggregates: AVG of whole numbers has a fraction.
  { sql: '(SELECT AVG(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT MEDIAN(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5, known: kept('sqlite', 'mariadb') },
  { sql: '(SELECT COUNT_IF(x > 2) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },
];
