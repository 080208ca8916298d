'use strict';
// Redshift read as the source: the calls and operators the rewrites map, over boundary inputs,
// with the values Redshift's documentation gives them (a condition is read through a CASE giving
// 1 or 0).
const { over, kept, NO_GREATEST } = require('../meaning_reasons');
const is = (condition) => `CASE WHEN ${condition} THEN 1 ELSE 0 END`;
const NO_PATH_TEXT = { sqlite: 'SQLite has no JSON_EXTRACT_PATH_TEXT' };
const pair = (a, b) => `(SELECT ${a} FROM (SELECT ${b}) AS t)`;

module.exports = [
  // Text: lengths count characters; positions are 1-based.
  { sql: "OCTET_LENGTH('é')", value: 2,
    known: { duckdb: "DuckDB's OCTET_LENGTH takes a BLOB", sqlite: 'SQLite has no OCTET_LENGTH' } },
  { sql: "CHARINDEX('l', 'hello')", value: 3 },
  { sql: "CHARINDEX('z', 'hello')", value: 0 },
  { sql: "STRPOS('héllo', 'l')", value: 3 },
  { sql: "POSITION('l' IN 'hello')", value: 3 },
  { sql: "SUBSTRING('hello', 2)", value: 'ello' },
  { sql: "SUBSTRING('héllo', 2, 2)", value: 'él' },
  { sql: "LEFT('héllo', 2)", value: 'hé', known: { sqlite: 'SQLite has no LEFT' } },
  { sql: "RIGHT('hello', 3)", value: 'llo', known: { sqlite: 'SQLite has no RIGHT' } },
  { sql: "LPAD('hi', 5, 'xy')", value: 'xyxhi', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "LPAD('hello', 3, 'x')", value: 'hel', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "RPAD('hi', 4, 'x')", value: 'hixx', known: { sqlite: 'SQLite has no RPAD' } },
  { sql: "REPEAT('ab', 3)", value: 'ababab' },
  { sql: "CONCAT('a', 'b')", value: 'ab' },
  { sql: "'a' || NULL", value: null },
  { sql: "TRIM(BOTH 'x' FROM 'xxaxx')", value: 'a' },
  { sql: "SPLIT_PART('a,b,c', ',', 2)", value: 'b',
    known: { sqlite: 'SQLite has no SPLIT_PART', mariadb: 'MariaDB has no SPLIT_PART' } },
  { sql: "LENGTH(SPLIT_PART('a,b,c', ',', 5))", value: 0,
    known: { sqlite: 'SQLite has no SPLIT_PART', mariadb: 'MariaDB has no SPLIT_PART' } },
  { sql: "INITCAP('hello wORLD')", value: 'Hello World' },
  { sql: "REVERSE('abc')", value: 'cba', known: { sqlite: 'SQLite has no REVERSE' } },
  { sql: "TRANSLATE('abc', 'ab', 'x')", value: 'xc',
    known: { sqlite: 'SQLite has no TRANSLATE', mariadb: 'MariaDB has no TRANSLATE' } },
  { sql: "MD5('abc')", value: '900150983cd24fb0d6963f7d28e17f72' },
  { sql: is("'ABC' ILIKE 'a%'"), value: 1 },
  { sql: is("'abc' ~ 'b'"), value: 1, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  // REGEXP_REPLACE replaces every match; REGEXP_SUBSTR gives the first match, '' when none.
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: 'SQLite has no REGEXP_REPLACE' } },
  { sql: "REGEXP_SUBSTR('abc123', '[0-9]+')", value: '123', known: { duckdb: 'DuckDB has no REGEXP_SUBSTR' } },
  { sql: "REGEXP_INSTR('abc123', '[0-9]')", value: 4,
    known: { duckdb: 'DuckDB has no REGEXP_INSTR', sqlite: 'SQLite has no REGEXP_INSTR' } },
  // Numbers: integers divide to integers; a fraction cast to an integer rounds.
  { sql: '7 / 2', value: 3 },
  { sql: '-7 / 2', value: -3 },
  { sql: '7 % -3', value: 1 },
  { sql: '7.0 / 2', value: 3.5 },
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'ROUND(1.25, 1)', value: 1.3 },
  { sql: 'TRUNC(-2.7)', value: -2, known: { mariadb: 'MariaDB has no TRUNC' } },
  { sql: 'TRUNC(1.789, 2)', value: 1.78,
    known: { sqlite: "SQLite's TRUNC takes one argument", mariadb: 'MariaDB has no TRUNC' } },
  { sql: 'CEILING(-0.5)', value: 0 },
  // LOG of one argument is the decimal logarithm.
  { sql: 'LOG(100)', value: 2 },
  { sql: 'LN(1)', value: 0 },
  { sql: 'POWER(2, 10)', value: 1024 },
  { sql: 'CAST(109.652 AS INTEGER)', value: 110 },
  { sql: 'CAST(-2.5 AS INTEGER)', value: -3 },
  { sql: "CAST('42' AS INTEGER)", value: 42 },
  { sql: 'GREATEST(1, NULL, 3)', value: 3, known: { sqlite: 'SQLite has no GREATEST' } },
  // NULLs and conditions.
  { sql: "NVL(NULL, 'x')", value: 'x' },
  { sql: "NVL2(NULL, 'a', 'b')", value: 'b' },
  { sql: "NVL2('', 'a', 'b')", value: 'a' },
  { sql: "DECODE(2, 1, 'one', 2, 'two', 'other')", value: 'two' },
  { sql: "DECODE(NULL, NULL, 'null', 'other')", value: 'null' },
  { sql: "NULLIF('', '')", value: null },
  { sql: 'COALESCE(NULL, 2)', value: 2 },
  // Dates: DATEADD adds calendar units, a month kept to the month's last day; DATEDIFF counts the
  // unit's boundaries crossed.
  { sql: "DATEDIFF(day, TIMESTAMP '2024-01-01 23:59:00', TIMESTAMP '2024-01-02 00:01:00')", value: 1 },
  { sql: "DATEDIFF(hour, TIMESTAMP '2024-01-01 10:59:00', TIMESTAMP '2024-01-01 11:01:00')", value: 1 },
  { sql: "DATEDIFF(month, DATE '2024-01-31', DATE '2024-02-01')", value: 1 },
  { sql: "DATEDIFF(year, DATE '2023-12-31', DATE '2024-01-01')", value: 1 },
  { sql: "DATEDIFF(day, DATE '2024-03-01', DATE '2024-02-28')", value: -2 },
  // ADD_MONTHS keeps a month's last day the last day of the result's month.
  { sql: "CAST(ADD_MONTHS(DATE '2024-01-31', 1) AS DATE)", value: '2024-02-29' },
  { sql: "CAST(ADD_MONTHS(DATE '2024-02-29', 1) AS DATE)", value: '2024-03-31' },
  { sql: "MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-02-29')", value: 1 },
  { sql: "LAST_DAY(DATE '2024-02-10')", value: '2024-02-29' },
  { sql: "DATE_TRUNC('week', TIMESTAMP '2024-03-03 10:00:00')", value: '2024-02-26 00:00:00' },
  { sql: "EXTRACT(DOW FROM DATE '2024-03-09')", value: 6 },
  { sql: "EXTRACT(YEAR FROM DATE '2024-12-31')", value: 2024 },
  { sql: "TO_CHAR(DATE '2024-03-03', 'YYYY-MM-DD')", value: '2024-03-03',
    known: { sqlite: 'SQLite has no call that formats dates with a pattern as written for it' } },
  { sql: "TO_DATE('05/03/2024', 'DD/MM/YYYY')", value: '2024-03-05', known: { sqlite: 'SQLite has no TO_DATE' } },
  // Aggregates: LISTAGG follows its WITHIN GROUP order.
  { sql: pair("LISTAGG(x, ',') WITHIN GROUP (ORDER BY x DESC)", "'a' AS x UNION ALL SELECT 'b'"), value: 'b,a' },
  { sql: pair("LISTAGG(x, '-') WITHIN GROUP (ORDER BY x)", "'b' AS x UNION ALL SELECT NULL UNION ALL SELECT 'a'"),
    value: 'a-b' },
  { sql: pair('AVG(x)', '1.0 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('MEDIAN(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('COUNT(x)', '1 AS x UNION ALL SELECT NULL'), value: 1 },
  { sql: pair("SUM(NVL2(x, 1, 0))", '1 AS x UNION ALL SELECT NULL'), value: 1 },
  // JSON: paths are lists of keys; the values come back as text.
  { sql: `JSON_EXTRACT_PATH_TEXT('{"a": {"b": 2}}', 'a', 'b')`, value: '2', known: NO_PATH_TEXT },
  { sql: `JSON_EXTRACT_PATH_TEXT('{"a": "x"}', 'a')`, value: 'x', known: NO_PATH_TEXT },
  { sql: "JSON_ARRAY_LENGTH('[1, 2, 3]')", value: 3 },

  // Boolean and statistical aggregates skip NULLs.
  { sql: is(over('BOOL_AND(x)', ['true', 'NULL', 'false'])), value: 0 },
  { sql: is(over('BOOL_OR(x)', ['false', 'NULL', 'true'])), value: 1 },
  { sql: over('STDDEV(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('VARIANCE(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },
  { sql: over('VAR_POP(x)', [1, 2, 3, 4]), value: 1.25 },
  { sql: over('VAR_SAMP(x)', [5]), value: null },
  // LEAST skips NULLs; bit operators on signed integers, # is XOR, >> keeps the sign.
  { sql: 'LEAST(3, NULL, 2)', value: 2, known: { sqlite: NO_GREATEST } },
  { sql: '12 & 10', value: 8 },
  { sql: '12 | 10', value: 14 },
  { sql: '12 # 10', value: 6, known: { sqlite: 'SQLite has no XOR operator' } },
  { sql: '1 << 4', value: 16 },
  { sql: '-16 >> 2', value: -4 },
  // LIKE tells case apart.
  { sql: is("'ABC' LIKE 'a%'"), value: 0 },
  { sql: is('NULL IS DISTINCT FROM 1'), value: 1 },
  { sql: "SHA2('abc', 256)", value: 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad' },
  { sql: "EXTRACT(HOUR FROM TO_TIMESTAMP('2024-02-29 13:05:09', 'YYYY-MM-DD HH24:MI:SS'))", value: 13, known: kept('sqlite') },
  // A random draw is a fraction from 0 below 1.
  { sql: is('RANDOM() >= 0 AND RANDOM() < 1'), value: 1 },
  // The clocks read the session's zone, as CURRENT_DATE does.
  { sql: is('CAST(SYSDATE AS DATE) = CURRENT_DATE AND CAST(GETDATE() AS DATE) = CURRENT_DATE'), value: 1 },
  // MOD takes the dividend's sign.
  { sql: 'MOD(-7, 3)', value: -1 },
  { sql: 'MOD(7, -3)', value: 1 },

  // CURRENT_DATE is a date (its text has no time) of the session's clock.
  { sql: 'LENGTH(CAST(CURRENT_DATE AS VARCHAR))', value: 10 },
  { sql: is('EXTRACT(YEAR FROM CURRENT_DATE) >= 2024'), value: 1 },
];
