'use strict';
// T-SQL's mapped functions over boundary inputs, with the values its documentation gives, under
// the defaults: DATEFIRST 7 (weeks start on Sunday), a case-blind collation. 2024-03-03 is a
// Sunday; 2024 is a leap year.
const { kept, over, NO_GREATEST } = require('../meaning_reasons');
const date = (text) => `CAST('${text}' AS DATE)`;

module.exports = [
  // LEN leaves trailing spaces out, not leading ones.
  { sql: "LEN('ab  ')", value: 2 },
  { sql: "LEN('  ab')", value: 4 },
  { sql: "LEN('')", value: 0 },
  { sql: 'LEN(NULL)', value: null },
  { sql: "LEN('héllo ')", value: 5 },
  { sql: "CHARINDEX('l', 'hello')", value: 3 },
  { sql: "CHARINDEX('z', 'hello')", value: 0 },
  { sql: "CHARINDEX('l', 'hello', 4)", value: 4 },
  { sql: "SUBSTRING('hello', 2, 100)", value: 'ello' },
  { sql: "LEFT('hello', 2)", value: 'he', known: kept('sqlite') },
  { sql: "RIGHT('hello', 2)", value: 'lo', known: kept('sqlite') },
  { sql: "LEFT('abc', 0)", value: '', known: kept('sqlite') },
  { sql: "REPLICATE('ab', 3)", value: 'ababab', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "STUFF('abcdef', 2, 3, 'X')", value: 'aXef', known: kept('duckdb', 'postgres', 'sqlite') },
  { sql: "REVERSE('abc')", value: 'cba', known: kept('sqlite') },
  { sql: "LTRIM('  a ') + 'b'", value: 'a b' },
  { sql: "'a' + NULL", value: null },
  { sql: "'a' + 'b'", value: 'ab' },
  { sql: "CONCAT('a', NULL)", value: 'a' },
  { sql: "CONCAT_WS(',', 'a', NULL, 'b')", value: 'a,b', known: kept('sqlite') },

  // NULL handling and choices.
  { sql: 'ISNULL(NULL, 1)', value: 1 },
  { sql: "IIF(1 > 2, 'a', 'b')", value: 'b' },
  { sql: "IIF(NULL = NULL, 'a', 'b')", value: 'b' },
  { sql: 'NULLIF(1, 1)', value: null },
  { sql: "CHOOSE(2, 'a', 'b', 'c')", value: 'b', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "CHOOSE(4, 'a', 'b', 'c')", value: null, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },

  // Numbers: integer division and % truncate toward zero; ROUND takes halves away from zero, its
  // third argument truncates; a cast to INT truncates.
  { sql: '-7 / 2', value: -3 },
  { sql: '7 % -3', value: 1 },
  { sql: '-7 % 3', value: -1 },
  { sql: '7.0 / 2', value: 3.5 },
  { sql: 'ROUND(2.5, 0)', value: 3 },
  { sql: 'ROUND(-2.5, 0)', value: -3 },
  { sql: 'ROUND(2.567, 1, 1)', value: 2.5 },
  { sql: 'CEILING(-2.5)', value: -2 },
  { sql: 'FLOOR(-2.5)', value: -3 },
  { sql: 'SQUARE(3)', value: 9, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: 'LOG(8, 2)', value: 3 },
  { sql: 'LOG10(100)', value: 2 },
  { sql: 'CAST(-2.7 AS INT)', value: -2 },
  { sql: "TRY_CONVERT(INT, '12x')", value: null, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: "CONVERT(INT, '12')", value: 12 },
  { sql: "TRY_CAST('2024-02-30' AS DATE)", value: null },

  // Dates: month arithmetic clamps to the month's end; DATEDIFF counts boundaries.
  { sql: `CAST(DATEADD(month, 1, ${date('2024-01-31')}) AS DATE)`, value: '2024-02-29', known: kept('sqlite') },
  { sql: `CAST(DATEADD(day, -1, ${date('2024-03-01')}) AS DATE)`, value: '2024-02-29', known: kept('sqlite') },
  { sql: `CAST(DATEADD(year, 1, ${date('2024-02-29')}) AS DATE)`, value: '2025-02-28', known: kept('sqlite') },
  { sql: `EOMONTH(${date('2024-02-10')})`, value: '2024-02-29', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `EOMONTH(${date('2024-01-31')}, 1)`, value: '2024-02-29', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `DATEDIFF(month, ${date('2024-01-31')}, ${date('2024-02-01')})`, value: 1 },
  { sql: `DATEDIFF(year, ${date('2023-12-31')}, ${date('2024-01-01')})`, value: 1 },
  { sql: `DATEDIFF(day, ${date('2024-02-28')}, ${date('2024-03-01')})`, value: 2 },
  // Text written out is read as a date.
  { sql: "DATEDIFF(month, '2024-01-31', '2024-02-01')", value: 1 },
  { sql: `DATEDIFF(year, '2023-12-31', ${date('2024-01-01')})`, value: 1 },
  { sql: "DATEDIFF(quarter, '2024-03-31', '2024-04-01')", value: 1 },
  { sql: "DATEDIFF(day, '2024-02-28', '2024-03-01')", value: 2 },
  // DATEPART(week) counts Sunday weeks from 1 January's week 1.
  { sql: `DATEPART(week, ${date('2024-01-06')})`, value: 1 },
  { sql: `DATEPART(week, ${date('2024-01-07')})`, value: 2 },
  { sql: `DATEPART(iso_week, ${date('2024-12-30')})`, value: 1 },
  { sql: `DATEPART(dayofyear, ${date('2024-12-31')})`, value: 366 },
  { sql: `DATEPART(y, ${date('2024-03-01')})`, value: 61 },
  { sql: `DATEPART(quarter, ${date('2024-12-31')})`, value: 4, known: kept('sqlite') },
  { sql: `YEAR(${date('2024-02-29')})`, value: 2024 },
  { sql: `MONTH(${date('2024-02-29')})`, value: 2 },
  { sql: `DAY(${date('2024-02-29')})`, value: 29 },
  { sql: `DATENAME(weekday, ${date('2024-03-03')})`, value: 'Sunday', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: `DATENAME(month, ${date('2024-03-03')})`, value: 'March', known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },
  { sql: 'DATEFROMPARTS(2024, 2, 29)', value: '2024-02-29', known: kept('postgres', 'sqlite', 'mariadb') },

  // Aggregates: AVG of whole numbers is a whole number, cut toward zero.
  { sql: '(SELECT AVG(CAST(x AS INT)) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2 },
  { sql: '(SELECT AVG(-CAST(x AS INT)) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: -2 },
  { sql: '(SELECT AVG(x * 1.0) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 2.5 },
  { sql: '(SELECT COUNT_BIG(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t)', value: 4, known: kept('duckdb', 'postgres', 'sqlite', 'mariadb') },

  // Statistical aggregates over 1, 2, 3, 4: STDEV and VAR are the sample forms, STDEVP and VARP the
  // population ones; one value has no sample deviation.
  { sql: over('APPROX_COUNT_DISTINCT(x)', [1, 1, 2, 'NULL']), value: 2 },
  { sql: over('STDEV(x)', [1, 2, 3, 4]), value: 1.2909944487358056, known: kept('duckdb', 'sqlite', 'mariadb') },
  { sql: over('STDEVP(x)', [1, 2, 3, 4]), value: 1.118033988749895, known: kept('duckdb', 'sqlite', 'mariadb') },
  { sql: over('VAR(x)', [1, 2, 3, 4]), value: 1.6666666666666667, known: kept('duckdb', 'sqlite', 'mariadb') },
  { sql: over('VARP(x)', [1, 2, 3, 4]), value: 1.25, known: kept('duckdb', 'sqlite', 'mariadb') },
  { sql: over('STDEV(x)', [5]), value: null, known: kept('duckdb', 'sqlite', 'mariadb') },
  // GREATEST and LEAST skip NULLs; STRING_AGG skips them too and is NULL over none.
  { sql: 'GREATEST(1, NULL, 3)', value: 3, known: { sqlite: NO_GREATEST } },
  { sql: 'LEAST(NULL, 2, -1)', value: -1, known: { sqlite: NO_GREATEST } },
  { sql: over("STRING_AGG(x, '-') WITHIN GROUP (ORDER BY x DESC)", ["'a'", 'NULL', "'b'"]), value: 'b-a' },
  { sql: over("STRING_AGG(x, '-')", ['NULL']), value: null },
  // DATETRUNC: weeks start on the session's first day (Sunday under DATEFIRST 7).
  { sql: `CAST(DATETRUNC(month, ${date('2024-02-29')}) AS DATE)`, value: '2024-02-01' },
  { sql: `CAST(DATETRUNC(year, ${date('2024-12-31')}) AS DATE)`, value: '2024-01-01' },
  { sql: `DATETRUNC(week, ${date('2024-03-09')})`, value: '2024-03-03' },
  { sql: `DATETRUNC(week, ${date('2024-03-03')})`, value: '2024-03-03' },
  { sql: 'IIF(NULL IS DISTINCT FROM 1, 1, 0)', value: 1 },
  { sql: 'IIF(NULL IS DISTINCT FROM NULL, 1, 0)', value: 0 },
  { sql: '5 | 2', value: 7 },
  { sql: 'CAST(-8 AS INT) | 1', value: -7 },
  // JSON_QUERY gives an object or an array as text.
  { sql: `JSON_QUERY('{"a":{"b":1}}', '$.a')`, value: '{"b":1}' },
  { sql: 'LEN(CAST(NEWID() AS VARCHAR(36)))', value: 36, known: kept('duckdb', 'sqlite', 'mariadb') },
  { sql: 'IIF(YEAR(GETDATE()) >= 2024, 1, 0)', value: 1 },
  { sql: '1 << 4', value: 16 },
  { sql: '64 >> 2', value: 16 },
  // A random draw is a fraction from 0 below 1.
  { sql: 'IIF(RAND() >= 0 AND RAND() < 1, 1, 0)', value: 1 },
  // REGEXP_REPLACE replaces every match unless told which.
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: 'SQLite has no REGEXP_REPLACE' } },
  // A cast to a type with a length keeps the first n characters, or bytes.
  { sql: "CAST(N'héllo' AS NVARCHAR(2))", value: 'hé' },
  { sql: "CAST('abcdef' AS NCHAR(3))", value: 'abc' },
  { sql: "CONVERT(VARCHAR(3), 'abcdef')", value: 'abc' },
  { sql: "CONVERT(NVARCHAR(3), N'abcdef')", value: 'abc' },
  { sql: "IIF(CAST('abcd' AS VARBINARY(2)) = CAST('ab' AS VARBINARY(10)), 1, 0)", value: 1 },
  { sql: "IIF(CAST('ab' AS VARBINARY(4)) = CAST('ab' AS VARBINARY(10)), 1, 0)", value: 1 },
];
