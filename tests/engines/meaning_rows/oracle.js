'use strict';
// Oracle read as the source: the calls and operators the rewrites map, over boundary inputs, with
// the values Oracle's documentation gives them (a condition is read through a CASE giving 1 or 0;
// the empty text is NULL).
const { over } = require('../meaning_reasons');
const is = (condition) => `CASE WHEN ${condition} THEN 1 ELSE 0 END`;
const pair = (a, b) => `(SELECT ${a} FROM (SELECT ${b}) t)`;

module.exports = [
  // The empty text is NULL: its length is NULL and concatenation skips it, and NULL too.
  { sql: "CONCAT('a', NULL)", value: 'a' },
  // SUBSTR reads a start of 0 as 1, a negative one from the end; a length below 1 gives NULL.
  { sql: "SUBSTR('hello', 2)", value: 'ello' },
  { sql: "SUBSTR('hello', -3)", value: 'llo' },
  { sql: "SUBSTR('hello', -3, 2)", value: 'll' },
  { sql: "SUBSTR('héllo', 2, 2)", value: 'él' },
  { sql: "INSTR('hello', 'l')", value: 3 },
  { sql: "INSTR('hello', 'l', 1, 2)", value: 4 },
  { sql: "INSTR('hello', 'z')", value: 0 },
  { sql: "LPAD('hi', 5, 'xy')", value: 'xyxhi', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "LPAD('hello', 3, 'x')", value: 'hel', known: { sqlite: 'SQLite has no LPAD' } },
  { sql: "RPAD('hi', 4, 'x')", value: 'hixx', known: { sqlite: 'SQLite has no RPAD' } },
  { sql: "INITCAP('hello wORLD')", value: 'Hello World' },
  { sql: "UPPER('abc')", value: 'ABC' },
  { sql: "TRIM(BOTH 'x' FROM 'xxaxx')", value: 'a' },
  { sql: "REPLACE('aXbX', 'X', '')", value: 'ab' },
  { sql: "TRANSLATE('abc', 'ab', 'x')", value: 'xc',
    known: { sqlite: 'SQLite has no TRANSLATE', mariadb: 'MariaDB has no TRANSLATE' } },
  { sql: is("REGEXP_LIKE('abc', 'B', 'i')"), value: 1, known: { sqlite: 'SQLite has no REGEXP_LIKE' } },
  // REGEXP_REPLACE replaces every match; REGEXP_SUBSTR gives the first match, NULL when none.
  { sql: "REGEXP_REPLACE('aaa', 'a', 'b')", value: 'bbb', known: { sqlite: 'SQLite has no REGEXP_REPLACE' } },
  { sql: "REGEXP_SUBSTR('abc123', '[0-9]+')", value: '123', known: { duckdb: 'DuckDB has no REGEXP_SUBSTR' } },
  { sql: "REGEXP_SUBSTR('abc', '[0-9]+')", value: null, known: { duckdb: 'DuckDB has no REGEXP_SUBSTR' } },
  { sql: "REGEXP_INSTR('abc123', '[0-9]')", value: 4,
    known: { duckdb: 'DuckDB has no REGEXP_INSTR', sqlite: 'SQLite has no REGEXP_INSTR' } },
  // Numbers: / divides exactly; MOD takes the dividend's sign and MOD(m, 0) is m.
  { sql: '7 / 2', value: 3.5 },
  { sql: 'MOD(-7, 3)', value: -1 },
  { sql: 'ROUND(2.5)', value: 3 },
  { sql: 'ROUND(-2.5)', value: -3 },
  { sql: 'ROUND(1.25, 1)', value: 1.3 },
  { sql: 'TRUNC(1.789, 2)', value: 1.78,
    known: { sqlite: "SQLite's TRUNC takes one argument", mariadb: 'MariaDB has no TRUNC' } },
  { sql: 'TRUNC(125, -1)', value: 120,
    known: { sqlite: "SQLite's TRUNC takes one argument", mariadb: 'MariaDB has no TRUNC' } },
  { sql: 'TRUNC(-2.7)', value: -2, known: { mariadb: 'MariaDB has no TRUNC' } },
  { sql: 'CEIL(-0.5)', value: 0 },
  { sql: 'FLOOR(-0.5)', value: -1 },
  { sql: 'POWER(2, 10)', value: 1024 },
  { sql: 'LOG(2, 8)', value: 3 },
  { sql: 'LN(1)', value: 0 },
  { sql: 'SIGN(-2)', value: -1 },
  { sql: "TO_NUMBER('42')", value: 42 },
  { sql: "TO_NUMBER('-1.5')", value: -1.5 },
  { sql: 'CAST(2.5 AS INTEGER)', value: 3 },
  { sql: 'GREATEST(1, 3, 2)', value: 3, known: { sqlite: 'SQLite has no GREATEST' } },
  { sql: 'LEAST(1, NULL)', value: null, known: { sqlite: 'SQLite has no LEAST' } },
  // NULLs and conditions: DECODE finds NULL equal to NULL.
  { sql: "NVL(NULL, 'x')", value: 'x' },
  { sql: "NVL2(NULL, 'a', 'b')", value: 'b' },
  { sql: "NVL2('x', 'a', 'b')", value: 'a' },
  { sql: "DECODE(2, 1, 'one', 2, 'two', 'other')", value: 'two' },
  { sql: "DECODE(NULL, NULL, 'null', 'other')", value: 'null' },
  { sql: "DECODE(3, 1, 'one')", value: null },
  { sql: 'NULLIF(1, 1)', value: null },
  { sql: 'COALESCE(NULL, 2)', value: 2 },
  // Dates: ADD_MONTHS keeps a month's last day the last day of the result's month.
  { sql: "LAST_DAY(DATE '2024-02-10')", value: '2024-02-29' },
  { sql: "LAST_DAY(DATE '2023-12-01')", value: '2023-12-31' },
  { sql: "MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-02-29')", value: 1 },
  { sql: "MONTHS_BETWEEN(DATE '2024-02-15', DATE '2024-01-01')", value: 1.4516129032258065 },
  { sql: "MONTHS_BETWEEN(DATE '2024-01-01', DATE '2024-02-01')", value: -1 },
  { sql: "TRUNC(DATE '2024-03-05', 'MM')", value: '2024-03-01' },
  { sql: "TRUNC(DATE '2024-12-31', 'YYYY')", value: '2024-01-01' },
  { sql: "TRUNC(DATE '2024-03-03', 'IW')", value: '2024-02-26' },
  { sql: "NEXT_DAY(DATE '2024-03-03', 'MONDAY')", value: '2024-03-04' },
  { sql: "NEXT_DAY(DATE '2024-03-04', 'MONDAY')", value: '2024-03-11' },
  { sql: "EXTRACT(YEAR FROM DATE '2024-12-31')", value: 2024 },
  { sql: "EXTRACT(DAY FROM DATE '2024-02-29')", value: 29 },
  { sql: "TO_CHAR(DATE '2024-03-03', 'YYYY-MM-DD')", value: '2024-03-03',
    known: { sqlite: 'SQLite has no call that formats dates with a pattern as written for it' } },
  // FM toggles fill mode: the elements after it lose their padding until the next FM.
  { sql: "TO_CHAR(DATE '2024-03-05', 'FMMonth DD')", value: 'March 5',
    known: { sqlite: 'SQLite has no call that formats dates with a pattern as written for it' } },
  { sql: "TO_CHAR(DATE '2024-03-05', 'FMDD.FMMM.YYYY')", value: '5.03.2024',
    known: { sqlite: 'SQLite has no call that formats dates with a pattern as written for it' } },
  // WW counts weeks from the year's first day, IW is the ISO week.
  { sql: "TO_CHAR(DATE '2024-12-31', 'DDD')", value: '366',
    known: { sqlite: 'SQLite has no call that formats dates with a pattern as written for it' } },
  { sql: "TO_DATE('05/03/2024', 'DD/MM/YYYY')", value: '2024-03-05', known: { sqlite: 'SQLite has no TO_DATE' } },
  // Aggregates: LISTAGG follows its WITHIN GROUP order and skips NULLs.
  { sql: pair("LISTAGG(x, ',') WITHIN GROUP (ORDER BY x DESC)", "'a' AS x UNION ALL SELECT 'b'"), value: 'b,a' },
  { sql: pair('LISTAGG(x) WITHIN GROUP (ORDER BY x)', "'b' AS x UNION ALL SELECT NULL UNION ALL SELECT 'a'"),
    value: 'ab' },
  { sql: pair('AVG(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('MEDIAN(x)', '1 AS x UNION ALL SELECT 2'), value: 1.5 },
  { sql: pair('SUM(NVL2(x, 1, 0))', '1 AS x UNION ALL SELECT NULL'), value: 1 },
  // Concatenation over NULL, positions, lengths and LIKE as the text rules keep them.
  { sql: "'a' || NULL || 'b'", value: 'ab' },
  { sql: "SUBSTR('hello', 0, 3)", value: 'hel' },
  // A length below 1 gives NULL from any start, written out or computed (DuckDB reads a column's
  // negative length apart from a constant's); a start further back than the text is long, NULL.
  { sql: "SUBSTR('hello', 2, -1)", value: null },
  { sql: "SUBSTR('hello', 0, 0)", value: null },
  { sql: "SUBSTR('hello', -6, 2)", value: null },
  { sql: pair('SUBSTR(s, 2, n)', "'hello' AS s, -1 AS n"), value: null },
  { sql: pair('SUBSTR(s, 4, n)', "'hello' AS s, 0 AS n"), value: null },
  { sql: pair('SUBSTR(s, -2, n)', "'hello' AS s, -1 AS n"), value: null },
  { sql: pair('SUBSTR(s, k, n)', "'hello' AS s, 3 AS k, LENGTH('ab') - 4 AS n"), value: null },
  { sql: pair('SUBSTR(s, 2, n)', "'héllo' AS s, 2 AS n"), value: 'él' },
  { sql: pair('SUBSTR(s, -3, n)', "'hello' AS s, 2 AS n"), value: 'll' },
  { sql: pair('SUBSTR(s, k, n)', "'hello' AS s, 0 AS k, 2 AS n"), value: 'he' },
  { sql: pair('SUBSTR(s, k, n)', "'hello' AS s, -6 AS k, 2 AS n"), value: null },
  { sql: "LENGTH('héllo')", value: 5 },
  { sql: "INSTR('hello', 'l', -1)", value: 4 },
  { sql: is("'ABC' LIKE 'a%'"), value: 0 },

  // The clock: SYSDATE and SYSTIMESTAMP are the database server's time.
  { sql: is('EXTRACT(YEAR FROM SYSDATE) >= 2024'), value: 1 },
  { sql: is('EXTRACT(YEAR FROM SYSTIMESTAMP) >= 2024'), value: 1 },
  { sql: is('EXTRACT(YEAR FROM LOCALTIMESTAMP) >= 2024'), value: 1 },
  { sql: over('STDDEV(x)', [1, 2, 3, 4]), value: 1.2909944487358056 },
  { sql: over('VARIANCE(x)', [1, 2, 3, 4]), value: 1.6666666666666667 },

  // LTRIM and RTRIM take the characters of the set (a blank when none is given, not tabs) off one
  // end; a result left empty is NULL, and so is any result of a NULL set ('' is NULL).
  { sql: "LENGTH(LTRIM('  a  '))", value: 3 },
  { sql: "LENGTH(RTRIM('a' || CHR(9) || ' '))", value: 2 },
  { sql: "LTRIM('   ')", value: null },
  { sql: "LTRIM('xxyab', 'xy')", value: 'ab' },
  { sql: "RTRIM('abxyx', 'xy')", value: 'ab' },
  { sql: "RTRIM('xy', 'xy')", value: null },
  { sql: "LTRIM('ééa', 'é')", value: 'a' },
  { sql: "LTRIM('abc', '')", value: null },
  // CURRENT_TIMESTAMP is the session's time; a precision of 0 leaves whole seconds.
  { sql: is('EXTRACT(YEAR FROM CURRENT_TIMESTAMP) >= 2024'), value: 1 },
  { sql: is('EXTRACT(SECOND FROM CURRENT_TIMESTAMP(0)) = FLOOR(EXTRACT(SECOND FROM CURRENT_TIMESTAMP(0)))'),
    value: 1 },
  // EXTRACT(SECOND) of a timestamp keeps the fraction of the second.
  { sql: "EXTRACT(SECOND FROM TIMESTAMP '2024-02-29 23:59:05.5')", value: 5.5 },
  { sql: "EXTRACT(SECOND FROM TIMESTAMP '1999-12-31 23:59:59.999999')", value: 59.999999 },
];
