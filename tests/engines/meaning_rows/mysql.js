'use strict';
// MySQL read as the source: the calls and operators the rewrites map, over boundary inputs, with
// the values MySQL 8's documentation gives them (a condition is read through a CASE giving 1 or 0;
// texts compare under the default utf8mb4 collation, which ignores case).
const { over, kept, NO_ARROW } = require('../meaning_reasons');
const is = (condition) => `CASE WHEN ${condition} THEN 1 ELSE 0 END`;
const NO_TIMESTAMPDIFF = 'SQLite has no TIMESTAMPDIFF';
const pair = (a, b) => `(SELECT ${a} FROM (SELECT ${b}) AS t)`;

module.exports = [
  // Text: LENGTH counts bytes, CHAR_LENGTH characters; positions are 1-based, a start of 0 gives ''.
  { sql: "LENGTH('ab  ')", value: 4 },
  { sql: "CHAR_LENGTH(NULL)", value: null },
  { sql: "SUBSTRING('hello', 2)", value: 'ello' },
  { sql: "SUBSTRING('hello', -3)", value: 'llo' },
  { sql: "SUBSTRING('hello', -3, 2)", value: 'll' },
  { sql: "SUBSTRING('héllo', 2, 2)", value: 'él' },
  { sql: "MID('hello', 2, 3)", value: 'ell', known: { duckdb: 'DuckDB has no MID' } },
  { sql: "SUBSTRING('hello' FROM 2 FOR 2)", value: 'el' },
  { sql: "LEFT('héllo', 2)", value: 'hé', known: { sqlite: 'SQLite has no LEFT' } },
  { sql: "RIGHT('hello', 3)", value: 'llo', known: { sqlite: 'SQLite has no RIGHT' } },
  { sql: "LENGTH(RIGHT('hello', 0))", value: 0, known: { sqlite: 'SQLite has no RIGHT' } },
  // LPAD and RPAD cut a longer text to the length; a negative length gives NULL.
  { sql: "LPAD('hi', 5, 'xy')", value: 'xyxhi', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "RPAD('hi', 5, 'xy')", value: 'hixyx', known: { sqlite: 'SQLite has no RPAD' } },
  { sql: "LPAD('hello', 3, 'x')", value: 'hel', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "LOCATE('l', 'hello')", value: 3 },
  { sql: "LOCATE('l', 'hello', 4)", value: 4 },
  { sql: "LOCATE('z', 'hello')", value: 0 },
  { sql: "INSTR('héllo', 'l')", value: 3 },
  { sql: "POSITION('l' IN 'hello')", value: 3 },
  { sql: "UCASE('abc')", value: 'ABC' },
  { sql: "LCASE('ABC')", value: 'abc' },
  { sql: "LENGTH(REPEAT('ab', 0))", value: 0 },
  { sql: "REPEAT('ab', 2)", value: 'abab' },
  { sql: "REVERSE('abc')", value: 'cba', known: { sqlite: 'SQLite has no REVERSE' } },
  { sql: "REPLACE('aXbX', 'X', '')", value: 'ab' },
  { sql: "TRIM(LEADING 'x' FROM 'xxaxx')", value: 'axx' },
  { sql: "LENGTH(TRIM('  a  '))", value: 1 },
  { sql: "CONCAT_WS(',', 'a', NULL, 'b')", value: 'a,b', known: { sqlite: 'SQLite has no CONCAT_WS' } },
  { sql: "CONCAT(1, 'a')", value: '1a' },
  { sql: "ASCII('A')", value: 65, known: { sqlite: 'SQLite has no ASCII' } },
  { sql: "MD5('abc')", value: '900150983cd24fb0d6963f7d28e17f72' },
  { sql: "SHA1('abc')", value: 'a9993e364706816aba3e25717850c26c9cd0d89d' },
  // Comparisons and LIKE ignore case under the default collation.
  { sql: is("'abc' LIKE 'a_c'"), value: 1 },
  { sql: is("'abc' REGEXP 'b'"), value: 1, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  { sql: is("REGEXP_LIKE('abc', '^a')"), value: 1, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  // REGEXP_REPLACE replaces every match.
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: 'SQLite has no REGEXP_REPLACE' } },
  { sql: "REGEXP_SUBSTR('abc123', '[0-9]+')", value: '123',
    known: { duckdb: 'DuckDB has no REGEXP_SUBSTR', sqlite: 'SQLite has no REGEXP_SUBSTR' } },
  { sql: "REGEXP_INSTR('abc123', '[0-9]')", value: 4,
    known: { duckdb: 'DuckDB has no REGEXP_INSTR', sqlite: 'SQLite has no REGEXP_INSTR' } },
  // Numbers: / is exact, DIV truncates, division and modulo by zero give NULL.
  { sql: '7 DIV 2', value: 3, known: { sqlite: 'SQLite has no DIV' } },
  { sql: '-7 DIV 2', value: -3, known: { sqlite: 'SQLite has no DIV' } },
  { sql: 'MOD(-7, 3)', value: -1 },
  { sql: '7 % -3', value: 1 },
  { sql: '1 / 4', value: 0.25 },
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'ROUND(1.25, 1)', value: 1.3 },
  { sql: 'CEIL(-0.5)', value: 0 },
  { sql: 'FLOOR(-0.5)', value: -1 },
  { sql: 'POW(2, 10)', value: 1024 },
  // A quotient keeps a whole number of nine-digit words and drops the rest: in further arithmetic
  // it lies toward zero of the exact one (2 / 3 * -0.75 is just above -0.5, 1 / 3 * 3 below 1),
  // where a quotient with few digits (1 / 4) stays exact. How many digits it keeps is a server
  // setting: a comparison of 64-bit quotients that needs them has no one answer.
  { sql: pair('CAST((n - i) * (i / j) AS SIGNED)', '1.25 AS n, 2 AS i, 3 AS j'), value: 0 },
  { sql: pair('CAST((i / j) * (n - i) AS SIGNED)', '-0.50 AS n, -1 AS i, -3 AS j'), value: 0 },
  { sql: pair('ROUND((n + n) / (j / i))', '2.50 AS n, 2 AS j, -7 AS i'), value: -18 },
  { sql: pair('FLOOR((i / j) * 3)', '1 AS i, 3 AS j'), value: 0 },
  { sql: pair('CEIL(100.00 / (i / j))', '2 AS i, 3 AS j'), value: 151 },
  { sql: pair('CEIL(-(i / j) * 3)', '1 AS i, 3 AS j'), value: 0 },
  { sql: pair('CAST((i / j) * 2 AS SIGNED)', '1 AS i, 4 AS j'), value: 1 },
  { sql: pair('(i / j) * 3', '2 AS i, CAST(NULL AS SIGNED) AS j'), value: null },
  // A comparison takes the result rounded to its scale, where such a result is the exact one.
  { sql: pair(is('(i / j) * (-1.5) <= n'), '-1 AS i, -3 AS j, -0.50 AS n'), value: 1 },
  { sql: pair(is('(i / j) * 3 = 1'), '1 AS i, 3 AS j'), value: 1 },
  { sql: pair(is('(~j) / (i | i) <= -1.5 + n'), '2 AS j, -7 AS i, 2.50 AS n'), value: 0 },
  // LOG of one argument is the natural logarithm.
  { sql: 'LOG(100)', value: 4.605170185988092 },
  { sql: 'LOG(2, 8)', value: 3 },
  { sql: 'LOG10(100)', value: 2 },
  { sql: 'LOG2(8)', value: 3, known: { postgres: 'PostgreSQL has no LOG2' } },
  { sql: 'LN(1)', value: 0 },
  { sql: 'SIGN(-2)', value: -1 },
  // Bitwise operators work on unsigned 64-bit integers; ^ is XOR. DIV of them is exact:
  // ~7 is 2^64 - 8, -1 | 0 is 2^64 - 1.
  { sql: '(SELECT (~x) DIV 2 FROM (SELECT 7 AS x) t)', value: '9223372036854775804',
    known: { sqlite: 'SQLite has no DIV' } },
  { sql: '(SELECT (x | 0) DIV 3 FROM (SELECT -1 AS x) t)', value: '6148914691236517205',
    known: { sqlite: 'SQLite has no DIV' } },
  { sql: '(SELECT (~x) DIV 2 FROM (SELECT CAST(NULL AS SIGNED) AS x) t)', value: null,
    known: { sqlite: 'SQLite has no DIV' } },
  { sql: '5 & 3', value: 1 },
  { sql: '5 | 3', value: 7 },
  { sql: '1 << 4', value: 16 },
  { sql: "LEAST('b', 'a')", value: 'a', known: { sqlite: 'SQLite has no LEAST' } },
  // Casts: a text cast to a number reads its leading number (0 when there is none); a fraction
  // cast to an integer rounds half away from zero, a text holding one is cut.
  { sql: 'CAST(2.5 AS SIGNED)', value: 3 },
  { sql: 'CAST(-2.5 AS SIGNED)', value: -3 },
  { sql: "CAST('2024-02-29' AS DATE)", value: '2024-02-29' },
  { sql: 'CAST(12 AS CHAR)', value: '12' },
  { sql: "CAST('1.25' AS DECIMAL(5, 1))", value: 1.3 },
  { sql: 'CAST(3.14159 AS DECIMAL(5, 2))', value: 3.14 },
  { sql: "CONVERT('42', SIGNED)", value: 42 },
  // NULLs and conditions.
  { sql: "IFNULL(NULL, 'x')", value: 'x' },
  { sql: "IF(1 > 2, 'a', 'b')", value: 'b' },
  { sql: "IF(NULL, 'a', 'b')", value: 'b' },
  { sql: "NULLIF('', '')", value: null },
  { sql: 'COALESCE(NULL, NULL, 3)', value: 3 },
  // DATEDIFF counts days between the dates, the times ignored; TIMESTAMPDIFF whole units elapsed.
  { sql: "DATEDIFF('2024-03-01', '2024-02-28')", value: 2 },
  { sql: "DATEDIFF('2024-01-02 00:01:00', '2024-01-01 23:59:00')", value: 1 },
  { sql: "TIMESTAMPDIFF(MONTH, '2024-01-31', '2024-03-31')", value: 2, known: { sqlite: NO_TIMESTAMPDIFF } },
  { sql: "TIMESTAMPDIFF(HOUR, '2024-01-01 10:59:00', '2024-01-01 11:01:00')", value: 0,
    known: { sqlite: NO_TIMESTAMPDIFF } },
  // WEEKDAY counts from Monday 0; WEEK's default mode counts weeks from Sunday, 0 before the first.
  { sql: "DAYOFYEAR(DATE '2024-12-31')", value: 366 },
  { sql: "WEEK(DATE '2024-01-07')", value: 1 },
  { sql: "WEEKOFYEAR(DATE '2024-12-30')", value: 1 },
  { sql: "WEEKOFYEAR(DATE '2021-01-03')", value: 53 },
  { sql: "QUARTER(DATE '2024-12-31')", value: 4 },
  { sql: "YEAR(DATE '2024-12-31')", value: 2024 },
  { sql: "MONTH(DATE '2024-02-29')", value: 2 },
  { sql: "DAY(DATE '2024-02-29')", value: 29 },
  { sql: "HOUR(TIMESTAMP '2024-03-05 14:07:09')", value: 14 },
  { sql: "MONTHNAME(DATE '2024-02-29')", value: 'February',
    known: { postgres: 'PostgreSQL has no MONTHNAME', sqlite: 'SQLite has no MONTHNAME' } },
  { sql: "DAYNAME(DATE '2024-03-03')", value: 'Sunday',
    known: { postgres: 'PostgreSQL has no DAYNAME', sqlite: 'SQLite has no DAYNAME' } },
  { sql: "DATE('2024-03-05 14:07:09')", value: '2024-03-05' },
  { sql: "DATE_FORMAT(DATE '2024-03-03', '%Y-%m-%d')", value: '2024-03-03',
    known: { sqlite: 'SQLite has no DATE_FORMAT' } },
  { sql: "DATE_FORMAT(TIMESTAMP '2024-03-05 14:07:09', '%H:%i:%s')", value: '14:07:09',
    known: { sqlite: 'SQLite has no DATE_FORMAT' } },
  // A format without a code is text to copy, not a pattern of fields.
  { sql: "DATE_FORMAT(DATE '2024-03-03', 'day')", value: 'day' },
  // Aggregates: AVG of integers is exact; GROUP_CONCAT skips NULLs and joins with ','.
  { sql: pair('AVG(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('GROUP_CONCAT(x)', "'a' AS x UNION ALL SELECT NULL UNION ALL SELECT 'b'"), value: 'a,b' },
  { sql: pair("GROUP_CONCAT(x ORDER BY x DESC SEPARATOR '-')", "'a' AS x UNION ALL SELECT 'b'"), value: 'b-a' },
  { sql: pair('GROUP_CONCAT(DISTINCT x ORDER BY x)', "'b' AS x UNION ALL SELECT 'a' UNION ALL SELECT 'b'"),
    value: 'a,b' },
  // JSON: JSON_EXTRACT gives JSON (a text keeps its quotes), JSON_UNQUOTE the text.
  { sql: `JSON_EXTRACT('{"a": "x"}', '$.a')`, value: '"x"' },
  { sql: `JSON_EXTRACT('{"a": {"b": 2}}', '$.a.b')`, value: 2 },
  { sql: `JSON_EXTRACT('[1, 2, 3]', '$[1]')`, value: 2 },
  // Positions, lengths, case and LIKE as the text rules keep them.
  { sql: "LENGTH(SUBSTRING('hello', 0))", value: 0 },
  { sql: "LENGTH(SUBSTR('hello', 2, -1))", value: 0 },
  // A negative length takes nothing, computed as written out; a NULL one gives NULL, from 0 too.
  { sql: pair('SUBSTRING(s, 2, n)', "'hello' AS s, -1 AS n"), value: '' },
  { sql: pair('SUBSTRING(s, 4, n)', "'ab' AS s, -2 AS n"), value: '' },
  { sql: pair('SUBSTRING(s, 1, n)', "'héllo' AS s, -1 AS n"), value: '' },
  { sql: pair('SUBSTRING(s, 2, n)', "'héllo' AS s, 2 AS n"), value: 'él' },
  { sql: pair('SUBSTRING(s, 0, n)', "'hello' AS s, CAST(NULL AS SIGNED) AS n"), value: null },
  { sql: pair('SUBSTRING(s, -2, n)', "'a' AS s, NULL + 0 AS n"), value: null },
  { sql: is("'ABC' LIKE 'a%'"), value: 1 },

  // XOR is logical: any two true operands give false, NULL gives NULL.
  { sql: is('2 XOR 3'), value: 0 },
  { sql: is('2 XOR 0'), value: 1 },
  { sql: is('1 XOR NULL'), value: 0 },
  { sql: is('NULL <=> NULL'), value: 1 },
  { sql: is('1 <=> NULL'), value: 0 },
  // ->> takes a JSON path and gives the value unquoted.
  { sql: `'{"a": {"b": "x"}}' ->> '$.a.b'`, value: 'x', known: NO_ARROW },
  { sql: `'{"a": [1, 2]}' ->> '$.a[1]'`, value: '2', known: NO_ARROW },
  { sql: over('STDDEV_SAMP(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('VAR_SAMP(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },
  { sql: over('STDDEV_SAMP(x)', [5]), value: null },
  { sql: "DAYOFMONTH(DATE '2024-02-29')", value: 29 },
  { sql: 'DAYOFMONTH(CAST(NULL AS DATE))', value: null },
  { sql: 'CHAR_LENGTH(CAST(UUID() AS CHAR))', value: 36, known: kept('sqlite') },
  { sql: is('YEAR(NOW()) >= 2024'), value: 1 },
  { sql: is('UNIX_TIMESTAMP() > 1700000000'), value: 1, known: kept('sqlite') },
  // TIMESTAMPADD keeps the day of month where it can, else the month's last day.
  { sql: "CAST(TIMESTAMPADD(MONTH, 1, DATE '2024-01-31') AS DATE)", value: '2024-02-29', known: kept('postgres', 'sqlite') },
  { sql: "CAST(TIMESTAMPADD(DAY, -1, DATE '2024-03-01') AS DATE)", value: '2024-02-29', known: kept('postgres', 'sqlite') },
  { sql: "TIMESTAMP('2024-12-31', '24:00:00')", value: '2025-01-01 00:00:00', known: kept('postgres', 'sqlite', 'duckdb') },
  { sql: is('CURRENT_DATE() <= CURRENT_DATE'), value: 1 },
  // A random draw is a fraction from 0 below 1.
  { sql: is('RAND() >= 0 AND RAND() < 1'), value: 1 },
  // EXTRACT(SECOND) gives the whole seconds.
  { sql: "EXTRACT(SECOND FROM TIMESTAMP '2024-02-29 23:59:05.999')", value: 5 },
  // EXTRACT(MICROSECOND) counts the microseconds of the second only.
  { sql: "EXTRACT(MICROSECOND FROM TIMESTAMP '2024-02-29 23:59:05.5')", value: 500000,
    known: { sqlite: 'SQLite has no EXTRACT of microseconds' } },
];
