'use strict';
// DuckDB read as the source: the calls and operators the rewrites map, over boundary inputs, with
// the values DuckDB's documentation gives them (a condition is read through a CASE giving 1 or 0).
const { over, kept, NO_ARROW } = require('../meaning_reasons');
const is = (condition) => `CASE WHEN ${condition} THEN 1 ELSE 0 END`;
const pair = (a, b) => `(SELECT ${a} FROM (SELECT ${b}) AS t)`;

module.exports = [
  // Text: LENGTH counts characters, STRLEN bytes; a negative start counts from the end.
  { sql: "LENGTH('ab  ')", value: 4 },
  { sql: "SUBSTRING('hello', -3)", value: 'llo' },
  { sql: "SUBSTRING('hello', -3, 2)", value: 'll' },
  { sql: "SUBSTR('héllo', 2, 2)", value: 'él' },
  // A negative length takes the characters before the start where the text reaches it, none
  // from the first character.
  { sql: "SUBSTRING('héllo', 4, -2)", value: 'él' },
  { sql: pair('SUBSTRING(s, 1, n)', "'hello' AS s, -2 AS n"), value: '' },
  { sql: pair('SUBSTRING(s, 2, n)', "'hello' AS s, 3 AS n"), value: 'ell' },
  { sql: "RIGHT('héllo', 4)", value: 'éllo', known: { sqlite: 'SQLite has no RIGHT' } },
  { sql: "LPAD('hi', 5, 'xy')", value: 'xyxhi', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "LPAD('hello', 3, 'x')", value: 'hel', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "STRPOS('héllo', 'l')", value: 3 },
  { sql: "INSTR('hello', 'z')", value: 0 },
  { sql: "POSITION('l' IN 'hello')", value: 3 },
  { sql: is("CONTAINS('abc', 'b')"), value: 1 },
  { sql: is("STARTS_WITH('abc', 'ab')"), value: 1 },
  { sql: is("ENDS_WITH('abc', 'bc')"), value: 1 },
  // UPPER and LOWER fold every letter, not ASCII alone.
  { sql: "CONCAT('a', NULL, 'b')", value: 'ab' },
  { sql: "'a' || NULL", value: null },
  { sql: "CONCAT_WS('-', 'a', NULL, 'b')", value: 'a-b', known: { sqlite: 'SQLite has no CONCAT_WS' } },
  { sql: "SPLIT_PART('a,b,c', ',', 2)", value: 'b',
    known: { sqlite: 'SQLite has no SPLIT_PART', mariadb: 'MariaDB has no SPLIT_PART' } },
  { sql: "LENGTH(SPLIT_PART('a,b,c', ',', 5))", value: 0,
    known: { sqlite: 'SQLite has no SPLIT_PART', mariadb: 'MariaDB has no SPLIT_PART' } },
  { sql: "REPEAT('ab', 3)", value: 'ababab' },
  { sql: "REVERSE('abc')", value: 'cba', known: { sqlite: 'SQLite has no REVERSE' } },
  { sql: "REPLACE('aXbX', 'X', '')", value: 'ab' },
  { sql: "CHR(65)", value: 'A' },
  { sql: "ASCII('A')", value: 65, known: { sqlite: 'SQLite has no ASCII' } },
  { sql: "MD5('abc')", value: '900150983cd24fb0d6963f7d28e17f72' },
  // LIKE tells case apart; ILIKE does not.
  { sql: is("'ABC' ILIKE 'a%'"), value: 1 },
  // REGEXP_REPLACE replaces the first match unless the options hold g.
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'baa', known: { sqlite: 'SQLite has no REGEXP_REPLACE' } },
  { sql: "REGEXP_EXTRACT('abc123', '[0-9]+')", value: '123' },
  // Numbers: / divides exactly, // divides integers and truncates.
  { sql: '7 // 2', value: 3, known: { sqlite: 'SQLite has no DIV' } },
  { sql: '-7 // 2', value: -3, known: { sqlite: 'SQLite has no DIV' } },
  { sql: '7 % -3', value: 1 },
  { sql: '-7 % 3', value: -1 },
  { sql: '1 / 4', value: 0.25 },
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'ROUND(1.25, 1)', value: 1.3 },
  { sql: 'TRUNC(-2.7)', value: -2, known: { mariadb: 'MariaDB has no TRUNC' } },
  { sql: 'CEIL(-0.5)', value: 0 },
  { sql: 'FLOOR(-0.5)', value: -1 },
  { sql: 'LOG(100)', value: 2 },
  { sql: 'LOG2(8)', value: 3, known: { postgres: 'PostgreSQL has no LOG2' } },
  { sql: 'LN(1)', value: 0 },
  { sql: 'POW(2, 10)', value: 1024 },
  { sql: 'GREATEST(1, NULL, 3)', value: 3, known: { sqlite: 'SQLite has no GREATEST' } },
  { sql: 'LEAST(NULL, NULL)', value: null, known: { sqlite: 'SQLite has no LEAST' } },
  { sql: '5 & 3', value: 1 },
  { sql: '5 | 3', value: 7 },
  { sql: '1 << 4', value: 16 },
  // Casts round a fraction half away from zero, a text holding one too; TRY_CAST gives NULL for
  // what does not fit.
  { sql: 'CAST(-2.5 AS INTEGER)', value: -3 },
  // A quotient is a DOUBLE, whose cast takes halves to the even neighbour (2.5 is 2, -2.5 -2).
  { sql: 'CAST(5 / 2 AS INTEGER)', value: 2 },
  { sql: 'CAST(-5 / 2 AS INTEGER)', value: -2 },
  { sql: 'CAST(7 / 2 AS INTEGER)', value: 4 },
  { sql: 'CAST(2.5 / 1 AS INTEGER)', value: 2 },
  { sql: 'CAST(NULL / 2 AS INTEGER)', value: null },
  // x / 0 is an infinity (NaN for 0 / 0), which ROUND to tens makes 0.
  { sql: 'ROUND(1 / 0, -1)', value: 0 },
  { sql: 'ROUND(0 / 0, -1)', value: 0 },
  { sql: 'ROUND(75 / 2, -1)', value: 40 },
  { sql: 'ROUND(NULL / 0, -1)', value: null },
  // The DOUBLE's own digits carry into further arithmetic: 1 / 3 * 1.5 is the half 0.5, and
  // 1 / 3 * 3 is 1, where an exact quotient stays below them. Its remainder is a DOUBLE's.
  { sql: pair('ROUND((i / j) * (-1.5), 0)', '1 AS i, 3 AS j'), value: -1 },
  { sql: pair('ROUND((i / j) * 1.5)', '1 AS i, 3 AS j'), value: 1 },
  { sql: pair('FLOOR((i / j) * 3)', '1 AS i, 3 AS j'), value: 1 },
  { sql: pair('CEIL((i / j) * -3)', '1 AS i, 3 AS j'), value: -1 },
  { sql: pair('(i / j) % 0.25', '1 AS i, 3 AS j'), value: 0.08333333333333331 },
  { sql: "CAST(' 42 ' AS INTEGER)", value: 42 },
  { sql: "TRY_CAST('abc' AS INTEGER)", value: null },
  { sql: 'TRY_CAST(3000000000 AS INTEGER)', value: null },
  { sql: 'CAST(3000000000 AS BIGINT)', value: 3000000000 },
  { sql: 'CAST(12 AS VARCHAR)', value: '12' },
  { sql: "CAST('1.25' AS DECIMAL(5, 1))", value: 1.3 },
  { sql: "IFNULL(NULL, 'x')", value: 'x' },
  { sql: "IF(1 > 2, 'a', 'b')", value: 'b' },
  { sql: "NULLIF('', '')", value: null },
  // Dates: date + integer is a date, date - date a number of days; DATE_DIFF counts boundaries,
  // truncation of a date gives a timestamp.
  { sql: "DATEDIFF('day', DATE '2024-02-28', DATE '2024-03-01')", value: 2 },
  { sql: "DATE_TRUNC('hour', TIMESTAMP '2024-03-05 14:07:09')", value: '2024-03-05 14:00:00' },
  { sql: "LAST_DAY(DATE '2024-02-10')", value: '2024-02-29' },
  { sql: "WEEKOFYEAR(DATE '2024-01-01')", value: 1 },
  { sql: "DAYOFYEAR(DATE '2024-12-31')", value: 366 },
  { sql: "QUARTER(DATE '2024-12-31')", value: 4 },
  { sql: "YEAR(DATE '2024-12-31')", value: 2024 },
  { sql: "DAYNAME(DATE '2024-03-03')", value: 'Sunday',
    known: { postgres: 'PostgreSQL has no DAYNAME', sqlite: 'SQLite has no DAYNAME' } },
  { sql: "MONTHNAME(DATE '2024-02-29')", value: 'February',
    known: { postgres: 'PostgreSQL has no MONTHNAME', sqlite: 'SQLite has no MONTHNAME' } },
  { sql: "DATE_PART('isodow', DATE '2024-03-03')", value: 7,
    known: { sqlite: 'SQLite has no DATE_PART', mariadb: 'MariaDB has no DATE_PART' } },
  { sql: "EPOCH(TIMESTAMP '1970-01-02 00:00:00')", value: 86400 },
  { sql: 'EPOCH_MS(86400000)', value: '1970-01-02 00:00:00' },
  { sql: 'MAKE_DATE(2024, 2, 29)', value: '2024-02-29',
    known: { sqlite: 'SQLite has no MAKE_DATE', mariadb: 'MariaDB has no MAKE_DATE' } },
  { sql: "STRFTIME(DATE '2024-03-03', '%Y-%m-%d')", value: '2024-03-03' },
  { sql: "STRFTIME(DATE '2024-12-31', '%j')", value: '366' },
  // Aggregates: AVG of integers is fractional; STRING_AGG keeps its order and skips NULLs, and
  // joins with ',' when given no separator, as LISTAGG, its other name, does.
  { sql: pair('LISTAGG(x ORDER BY x)', "'b' AS x UNION ALL SELECT 'a'"), value: 'a,b' },
  { sql: pair('AVG(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('MEDIAN(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair("STRING_AGG(x, ',' ORDER BY x DESC)", "'a' AS x UNION ALL SELECT 'b'"), value: 'b,a' },
  { sql: pair("STRING_AGG(x, '-')", "'a' AS x UNION ALL SELECT NULL"), value: 'a' },
  { sql: pair('COUNT_IF(x > 1)', '1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3'), value: 2 },
  { sql: pair('COUNT(*) FILTER (WHERE x > 1)', '1 AS x UNION ALL SELECT 2'), value: 1 },
  { sql: pair("MAX(x || '-')", "'a' AS x UNION ALL SELECT 'b'"), value: 'b-' },
  { sql: pair(is('BOOL_AND(x > 0)'), '1 AS x UNION ALL SELECT 2'), value: 1 },
  // JSON: ->> gives text, -> JSON.
  { sql: "JSON_ARRAY_LENGTH('[1, 2, 3]')", value: 3 },
  // Positions, lengths, case and LIKE as the text rules keep them.
  { sql: "LENGTH('héllo')", value: 5 },
  { sql: "SUBSTRING('hello', 0, 3)", value: 'he' },
  { sql: "UPPER('é')", value: 'É' },
  { sql: "LOWER('ÀB')", value: 'àb' },
  { sql: is("'ABC' LIKE 'a%'"), value: 0 },
  // JSON_EXTRACT keeps a text's quotes.
  { sql: `JSON_EXTRACT('{"a": "x"}', '$.a')`, value: '"x"' },

  // Aggregates skip NULLs; the sample forms have no value for one row.
  { sql: over('ANY_VALUE(x)', ['NULL', 7]), value: 7, known: kept('postgres', 'mariadb') },
  { sql: over('APPROX_COUNT_DISTINCT(x)', [1, 1, 2, 'NULL']), value: 2 },
  { sql: is(over('BOOL_OR(x)', ['false', 'NULL', 'true'])), value: 1 },
  { sql: over('STDDEV(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('VARIANCE(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },
  { sql: over('VAR_POP(x)', [1, 2, 3, 4]), value: 1.25 },
  { sql: over('VARIANCE(x)', [5]), value: null },
  { sql: 'ARRAY_LENGTH([1, NULL, 3])', value: 3 },
  { sql: is('ARRAY_CONTAINS([1, 2], 2)'), value: 1 },
  { sql: is('ARRAY_CONTAINS([1, 2], 3)'), value: 0 },
  { sql: "DAY(DATE '2024-02-29')", value: 29 },
  { sql: "DAYOFMONTH(DATE '2024-12-31')", value: 31 },
  { sql: "HOUR(TIMESTAMP '2024-02-29 23:59:58')", value: 23 },
  { sql: "MINUTE(TIMESTAMP '2024-02-29 23:59:58')", value: 59 },
  { sql: "MONTH(DATE '2024-12-31')", value: 12 },
  { sql: 'MONTH(CAST(NULL AS DATE))', value: null },
  { sql: "RPAD('hi', 5, 'xy')", value: 'hixyx', known: kept('sqlite') },
  { sql: "RPAD('hello', 3, 'x')", value: 'hel', known: kept('sqlite') },
  { sql: "LEVENSHTEIN('kitten', 'sitting')", value: 3, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: "LEVENSHTEIN('', 'ab')", value: 2, known: kept('postgres', 'sqlite', 'mariadb') },
  { sql: 'CAST(TO_TIMESTAMP(0) AS TIMESTAMP)', value: '1970-01-01 00:00:00' },
  { sql: is('NULL IS DISTINCT FROM 1'), value: 1 },
  { sql: is('NULL IS DISTINCT FROM NULL'), value: 0 },
  // ->> takes a JSON path and gives text.
  { sql: `'{"a": {"b": "x"}}' ->> '$.a.b'`, value: 'x', known: NO_ARROW },
  { sql: `'{"a": [1, 2]}' ->> '$.a[1]'`, value: '2', known: NO_ARROW },
  { sql: 'LENGTH(CAST(UUID() AS VARCHAR))', value: 36, known: kept('sqlite') },
  // RANDOM draws a fraction from 0 below 1.
  { sql: is('RANDOM() >= 0 AND RANDOM() < 1'), value: 1 },

  // DATETRUNC is DATE_TRUNC: a date truncates to a timestamp, weeks start on Monday (the ISO week,
  // so 1 January 2021, a Friday, falls in the week of 28 December 2020).
  { sql: "DATETRUNC('month', DATE '2024-02-29')", value: '2024-02-01 00:00:00' },
  { sql: "DATETRUNC('year', TIMESTAMP '2024-12-31 23:59:59')", value: '2024-01-01 00:00:00' },
  { sql: "DATETRUNC('quarter', DATE '2024-12-31')", value: '2024-10-01 00:00:00' },
  { sql: "DATETRUNC('week', DATE '2021-01-01')", value: '2020-12-28 00:00:00' },
  { sql: "DATETRUNC('hour', TIMESTAMP '2024-02-29 23:59:59.999')", value: '2024-02-29 23:00:00' },
  { sql: "DATETRUNC('day', CAST(NULL AS TIMESTAMP))", value: null },
  // Centuries and millennia begin in a year ending in 0.
  { sql: "DATETRUNC('century', DATE '2024-02-29')", value: '2000-01-01 00:00:00' },
  { sql: "DATETRUNC('millennium', DATE '2000-06-01')", value: '2000-01-01 00:00:00' },
  // EXTRACT(SECOND) gives the whole seconds.
  { sql: "EXTRACT(SECOND FROM TIMESTAMP '2024-02-29 23:59:05.999')", value: 5 },
  // EXTRACT(MICROSECOND) counts the microseconds of the minute, the seconds included.
  { sql: "EXTRACT(MICROSECOND FROM TIMESTAMP '2024-02-29 23:59:05.5')", value: 5500000,
    known: { sqlite: 'SQLite has no EXTRACT of microseconds' } },
];
