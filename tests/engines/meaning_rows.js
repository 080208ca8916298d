'use strict';
const fs = require('node:fs');
const path = require('node:path');
// The meaning tables: per source dialect, expressions over boundary inputs with the value the
// source dialect's documentation gives them, worked out by hand (the reasoning of the tricky ones
// beside them). `known` names the engines that cannot run a row as written for them, with the
// reason; a known row must still never give another value. `skip` names the engines that lack
// what a row needs in this setup (not in the engine itself), with the reason: not evaluated there.
//
// Boundary days: 2024-03-03 is a Sunday, 2024-03-09 a Saturday; 2024 is a leap year.

const NO_TO_DATE = 'SQLite has no TO_DATE';
const { NO_REGEX, NO_ARROW, kept, over } = require('./meaning_reasons');
const NO_EXTRACT = 'REGEXP_EXTRACT with a group is kept as written';
const NO_SUBSTR = 'REGEXP_SUBSTR of two arguments is kept as written';
const NO_FORMATTING = 'SQLite has no call that formats dates with a pattern as written for it';
const NO_INTERVAL = 'no INTERVAL arithmetic on this engine as written for it';

// Parsing and writing dates with a pattern: every letter of the format counts (HH is the hour of
// 24, mm the minutes, MM the month).
const DATE_PATTERNS = {
  spark: [
    { sql: "date_format(to_timestamp('2024-03-05 14:07', 'yyyy-MM-dd HH:mm'), 'yyyy-MM-dd HH:mm')",
      value: '2024-03-05 14:07', known: { sqlite: NO_TO_DATE } },
    { sql: "date_format(to_timestamp('05/03/2024 02:07', 'dd/MM/yyyy hh:mm'), 'yyyy-MM-dd HH:mm:ss')",
      value: '2024-03-05 02:07:00', known: { sqlite: NO_TO_DATE } },
    { sql: "to_date('05/03/2024', 'dd/MM/yyyy')", value: '2024-03-05', known: { sqlite: NO_TO_DATE } },
    { sql: "to_date('2024-3-5', 'yyyy-M-d')", value: '2024-03-05', known: { sqlite: NO_TO_DATE } },
    { sql: "date_format(TIMESTAMP '2024-03-05 14:07:09', 'yyyy-MM-dd HH:mm:ss')", value: '2024-03-05 14:07:09',
      known: { sqlite: NO_FORMATTING } },
    { sql: "date_format(TIMESTAMP '2024-03-05 14:07:09', 'MM/dd/yy')", value: '03/05/24',
      known: { sqlite: NO_FORMATTING } },
  ],
  snowflake: [
    { sql: "TO_CHAR(TO_TIMESTAMP('2024-03-05 14:07:09', 'YYYY-MM-DD HH24:MI:SS'), 'YYYY-MM-DD HH24:MI:SS')",
      value: '2024-03-05 14:07:09', known: { sqlite: NO_TO_DATE } },
    { sql: "TO_DATE('05.03.2024', 'DD.MM.YYYY')", value: '2024-03-05', known: { sqlite: NO_TO_DATE } },
  ],
  postgres: [
    { sql: "TO_CHAR(TIMESTAMP '2024-03-05 14:07:09', 'YYYY-MM-DD HH24:MI:SS')", value: '2024-03-05 14:07:09',
      known: { sqlite: NO_FORMATTING } },
    { sql: "TO_CHAR(TIMESTAMP '2024-03-05 14:07:09', 'DD/MM/YYYY')", value: '05/03/2024',
      known: { sqlite: NO_FORMATTING } },
    { sql: "TO_DATE('05/03/2024', 'DD/MM/YYYY')", value: '2024-03-05', known: { sqlite: NO_TO_DATE } },
  ],
};

// A FLOAT of T-SQL, PostgreSQL and Snowflake holds eight bytes, one of DuckDB and MySQL four: 0.1
// read back as a double is 0.1 in the first and 0.10000000149011612 in the second.
const FLOATS = {
  tsql: [{ sql: 'CAST(CAST(0.1 AS FLOAT) AS FLOAT(53))', value: 0.1 }],
  postgres: [{ sql: 'CAST(CAST(0.1 AS FLOAT) AS DOUBLE PRECISION)', value: 0.1 }],
  snowflake: [{ sql: 'CAST(CAST(0.1 AS FLOAT) AS DOUBLE)', value: 0.1 }],
  duckdb: [{ sql: 'CAST(CAST(0.1 AS FLOAT) AS DOUBLE)', value: 0.10000000149011612,
  }],
};

// Weekday numbers: EXTRACT(DAYOFWEEK) counts from Sunday 1 in BigQuery and Spark, DATEPART(weekday)
// too in T-SQL (DATEFIRST 7, its default), from Sunday 0 in PostgreSQL, DuckDB and Snowflake.
const WEEKDAYS = {
  bigquery: [
    { sql: "EXTRACT(DAYOFWEEK FROM DATE '2024-03-03')", value: 1 },
    { sql: "EXTRACT(DAYOFWEEK FROM DATE '2024-03-09')", value: 7 },
  ],
  spark: [
    { sql: "EXTRACT(DAYOFWEEK FROM DATE '2024-03-03')", value: 1 },
    { sql: "dayofweek(DATE '2024-03-09')", value: 7 },
  ],
  tsql: [
    { sql: "DATEPART(weekday, CAST('2024-03-03' AS DATE))", value: 1 },
    { sql: "DATEPART(dw, CAST('2024-03-09' AS DATE))", value: 7 },
  ],
  postgres: [
    { sql: "EXTRACT(DOW FROM DATE '2024-03-03')", value: 0 },
    { sql: "DATE_PART('dow', DATE '2024-03-09')", value: 6,
      known: { sqlite: 'DATE_PART is kept as written', mariadb: 'DATE_PART is kept as written' } },
  ],
  duckdb: [
    { sql: "dayofweek(DATE '2024-03-03')", value: 0 },
    { sql: "EXTRACT(DOW FROM DATE '2024-03-09')", value: 6 },
  ],
  snowflake: [{ sql: "DAYOFWEEK(DATE '2024-03-03')", value: 0 }],
  mysql: [{ sql: "DAYOFWEEK(DATE '2024-03-03')", value: 1 }],
};

// Regular expression extraction: BigQuery gives the pattern's one group, Spark group 1, DuckDB and
// Trino the whole match; no match is NULL in BigQuery, Trino and Snowflake and '' in Spark and DuckDB.
const EXTRACTS = {
  bigquery: [
    { sql: "REGEXP_EXTRACT('xabbcx', r'a(b+)c')", value: 'bb', known: { sqlite: NO_REGEX } },
    { sql: "REGEXP_EXTRACT('xabbcx', r'b+')", value: 'bb', known: { sqlite: NO_REGEX } },
    { sql: "REGEXP_EXTRACT('xyz', r'a(b+)c')", value: null, known: { sqlite: NO_REGEX } },
  ],
  spark: [
    { sql: "regexp_extract('xabbcx', 'a(b+)c')", value: 'bb', known: { sqlite: NO_REGEX } },
    { sql: "regexp_extract('xyz', 'a(b+)c')", value: '', known: { sqlite: NO_REGEX } },
    { sql: "regexp_extract('xabbcx', 'a(b+)c', 0)", value: 'abbc',
      known: { sqlite: NO_REGEX, postgres: NO_EXTRACT, mariadb: NO_EXTRACT } },
  ],
  duckdb: [
    { sql: "regexp_extract('xabbcx', 'a(b+)c')", value: 'abbc', known: { sqlite: NO_REGEX } },
    { sql: "regexp_extract('xyz', 'a(b+)c')", value: '', known: { sqlite: NO_REGEX } },
  ],
  trino: [
    { sql: "REGEXP_EXTRACT('xabbcx', 'a(b+)c')", value: 'abbc', known: { sqlite: NO_REGEX } },
    { sql: "REGEXP_EXTRACT('xyz', 'a(b+)c')", value: null, known: { sqlite: NO_REGEX } },
  ],
  snowflake: [
    { sql: "REGEXP_SUBSTR('xabbcx', 'a(b+)c')", value: 'abbc', known: { duckdb: NO_SUBSTR } },
    { sql: "REGEXP_SUBSTR('xyz', 'a(b+)c')", value: null, known: { duckdb: NO_SUBSTR } },
  ],
};

// T-SQL's CONVERT with a date style writes the style's text, cut to the length of the type.
const DATETIME = "CAST('2024-03-05 14:07:09' AS DATETIME)";
const CONVERTS = {
  tsql: [
    { sql: `CONVERT(VARCHAR(10), ${DATETIME}, 120)`, value: '2024-03-05' },
    { sql: `CONVERT(VARCHAR(19), ${DATETIME}, 120)`, value: '2024-03-05 14:07:09' },
    { sql: `CONVERT(VARCHAR(30), ${DATETIME}, 120)`, value: '2024-03-05 14:07:09' },
    { sql: `CONVERT(VARCHAR(5), ${DATETIME}, 103)`, value: '05/03' },
    { sql: `CONVERT(VARCHAR(8), ${DATETIME}, 112)`, value: '20240305' },
  ],
};

// A cast to VARCHAR(n) keeps the first n characters in T-SQL, PostgreSQL and MySQL.
const TEXT_CASTS = {
  tsql: [{ sql: "CAST('abcdef' AS VARCHAR(3))", value: 'abc' }],
  postgres: [{ sql: "CAST('abcdef' AS VARCHAR(3))", value: 'abc' }],
  mysql: [{ sql: "CAST('abcdef' AS CHAR(3))", value: 'abc' }],
};

// Casts that may fail give NULL under TRY_CAST and SAFE_CAST; a cast to a whole number rounds
// halves away from zero in BigQuery, PostgreSQL and DuckDB and truncates in T-SQL, Spark and SQLite.
const CASTS = {
  bigquery: [
    { sql: "SAFE_CAST('12x' AS INT64)", value: null },
    { sql: "SAFE_CAST('42' AS INT64)", value: 42 },
    { sql: 'CAST(2.5 AS INT64)', value: 3 },
    { sql: 'CAST(-2.5 AS INT64)', value: -3 },
    { sql: "SAFE_CAST('abc' AS STRING)", value: 'abc' },
  ],
  duckdb: [
    { sql: "TRY_CAST('12x' AS INTEGER)", value: null },
    { sql: "TRY_CAST('2024-02-30' AS DATE)", value: null },
    { sql: "TRY_CAST('2024-02-29' AS DATE)", value: '2024-02-29' },
    { sql: 'CAST(2.5 AS INTEGER)', value: 3 },
  ],
  tsql: [
    { sql: "TRY_CAST('12x' AS INT)", value: null },
    { sql: 'CAST(2.7 AS INT)', value: 2 },
    { sql: 'CAST(-2.7 AS INT)', value: -2 },
  ],
  spark: [{ sql: 'CAST(-2.7 AS INT)', value: -2 }],
  postgres: [
    { sql: 'CAST(2.5 AS INT)', value: 3 },
    { sql: 'CAST(-2.5 AS INT)', value: -3 },
  ],
  sqlite: [{ sql: 'CAST(2.7 AS INTEGER)', value: 2 }],
};

// DATEDIFF counts the unit's boundaries crossed in Snowflake and T-SQL: one hour from 10:59 to
// 11:01, one day from 23:59 to 00:01; Snowflake's weeks start on Monday, T-SQL's on Sunday. Spark's
// DATEDIFF of two dates counts days.
const ts = (text) => `CAST('${text}' AS TIMESTAMP)`;
const DATEDIFFS = {
  snowflake: [
    { sql: `DATEDIFF(hour, ${ts('2024-01-01 10:59:00')}, ${ts('2024-01-01 11:01:00')})`, value: 1 },
    { sql: `DATEDIFF(hour, ${ts('2024-01-01 10:00:00')}, ${ts('2024-01-01 10:59:59')})`, value: 0 },
    { sql: `DATEDIFF(day, ${ts('2024-01-01 23:59:00')}, ${ts('2024-01-02 00:01:00')})`, value: 1 },
    { sql: `DATEDIFF(minute, ${ts('2024-01-01 10:00:59')}, ${ts('2024-01-01 10:01:00')})`, value: 1 },
    { sql: `DATEDIFF(second, ${ts('2024-01-01 10:00:00')}, ${ts('2024-01-01 10:00:01')})`, value: 1 },
    { sql: `DATEDIFF(hour, ${ts('2024-01-01 11:01:00')}, ${ts('2024-01-01 10:59:00')})`, value: -1 },
    { sql: "DATEDIFF(month, DATE '2024-01-31', DATE '2024-02-01')", value: 1 },
    { sql: "DATEDIFF(year, DATE '2023-12-31', DATE '2024-01-01')", value: 1 },
    { sql: "DATEDIFF(week, DATE '2024-03-03', DATE '2024-03-04')", value: 1 },
    { sql: "DATEDIFF(week, DATE '2024-03-02', DATE '2024-03-03')", value: 0 },
  ],
  tsql: [
    { sql: `DATEDIFF(hour, ${ts('2024-01-01 10:59:00')}, ${ts('2024-01-01 11:01:00')})`, value: 1 },
    { sql: `DATEDIFF(day, ${ts('2024-01-01 23:59:00')}, ${ts('2024-01-02 00:01:00')})`, value: 1 },
    { sql: "DATEDIFF(week, CAST('2024-03-02' AS DATE), CAST('2024-03-03' AS DATE))", value: 1 },
    { sql: "DATEDIFF(week, CAST('2024-03-03' AS DATE), CAST('2024-03-02' AS DATE))", value: -1 },
    { sql: "DATEDIFF(week, CAST('2024-03-09' AS DATE), CAST('2024-03-17' AS DATE))", value: 2 },
  ],
  spark: [{ sql: "datediff(DATE '2024-03-05', DATE '2024-02-28')", value: 6 }],
};

// Dates at their boundaries. 2020-12-31 (Thursday) and 2021-01-03 (Sunday) are in ISO week 53 of
// 2020, 2024-12-30 (Monday) in ISO week 1 of 2025; 2021-01-03 is the first Sunday of 2021 (week 1
// counted from the first Sunday, MySQL's WEEK mode 0, BigQuery's WEEK and %U), 2024-01-01 a Monday
// before 2024's first Sunday (week 0 there). T-SQL's DATEPART(week) puts January 1 in week 1 and
// starts weeks on Sunday: 2024-01-07 is week 2. MySQL's %V and %X count weeks from Sunday into the
// previous year's last week, %u from Monday with week 1 the first of four days: no other engine
// has them. WW counts days 1-7 of the year as week 1, D the weekday from Sunday 1, ID from Monday 1.
// A DATE moved by days or months stays a DATE where the source keeps it one; 29 February plus a
// year is 28 February; ADD_MONTHS of a month's last day is the last day in Snowflake and Oracle.
const date = (text) => `DATE '${text}'`;
const KEPT = 'the call is kept as written, which this engine lacks';
const NO_DATE_STEPS = 'no date arithmetic on this engine as written for it';
const DATES = {
  postgres: [
    { sql: `EXTRACT(WEEK FROM ${date('2020-12-31')})`, value: 53 },
    { sql: `EXTRACT(WEEK FROM ${date('2021-01-03')})`, value: 53 },
    { sql: `EXTRACT(WEEK FROM ${date('2024-12-30')})`, value: 1 },
    { sql: `EXTRACT(ISOYEAR FROM ${date('2021-01-03')})`, value: 2020, known: { sqlite: KEPT } },
    { sql: `EXTRACT(ISODOW FROM ${date('2024-03-03')})`, value: 7, known: { sqlite: KEPT } },
    { sql: `EXTRACT(DOY FROM ${date('2024-12-31')})`, value: 366 },
    { sql: `EXTRACT(QUARTER FROM ${date('2024-03-31')})`, value: 1, known: { sqlite: KEPT } },
    { sql: `EXTRACT(EPOCH FROM ${date('2024-02-29')})`, value: 1709164800, known: { mariadb: KEPT } },
    { sql: `${date('2024-02-28')} + 1`, value: '2024-02-29', known: { sqlite: NO_DATE_STEPS } },
    { sql: `${date('2024-12-31')} + 1`, value: '2025-01-01', known: { sqlite: NO_DATE_STEPS } },
    { sql: `1 + ${date('2024-02-28')}`, value: '2024-02-29', known: { sqlite: NO_DATE_STEPS } },
    { sql: `${date('2024-03-01')} - 1`, value: '2024-02-29', known: { sqlite: NO_DATE_STEPS } },
    { sql: `${date('2024-03-01')} - ${date('2024-02-28')}`, value: 2 },
    { sql: `${date('2025-01-01')} - ${date('2024-01-01')}`, value: 366 },
    { sql: `CAST(${date('2024-02-29')} + INTERVAL '1 year' AS DATE)`, value: '2025-02-28',
      known: { sqlite: NO_INTERVAL, mariadb: NO_INTERVAL } },
    { sql: `CAST(DATE_TRUNC('week', ${date('2024-03-03')}) AS DATE)`, value: '2024-02-26' },
    { sql: `TO_CHAR(${date('2021-01-03')}, 'IW')`, value: '53' },
    { sql: `TO_CHAR(${date('2024-12-30')}, 'IYYY-IW')`, value: '2025-01' },
    { sql: `TO_CHAR(${date('2024-01-08')}, 'WW')`, value: '02' },
    { sql: `TO_CHAR(${date('2024-03-03')}, 'D')`, value: '1' },
    { sql: `TO_CHAR(${date('2024-03-03')}, 'ID')`, value: '7' },
    { sql: `TO_CHAR(${date('2024-02-29')}, 'DDD')`, value: '060', known: { sqlite: NO_FORMATTING } },
    // MMMM is MM twice; IDDD the day of the ISO year, which no %-code gives (refused there).
    { sql: `TO_CHAR(${date('2024-02-29')}, 'MMMM')`, value: '0202', known: { sqlite: NO_FORMATTING } },
    { sql: `TO_CHAR(${date('2021-01-03')}, 'MMIDDD')`, value: '01371' },
  ],
  mysql: [
    { sql: `WEEK(${date('2020-12-31')})`, value: 52 },
    { sql: `WEEK(${date('2021-01-03')})`, value: 1 },
    { sql: `WEEK(${date('2024-01-01')})`, value: 0 },
    { sql: `WEEK(${date('2024-12-30')})`, value: 52 },
    { sql: `WEEK(${date('2021-01-03')}, 3)`, value: 53 },
    { sql: `WEEK(${date('2024-12-30')}, 3)`, value: 1 },
    { sql: `WEEK(${date('2024-01-01')}, 1)`, value: 1 },
    { sql: `WEEKOFYEAR(${date('2021-01-03')})`, value: 53 },
    { sql: `YEARWEEK(${date('2021-01-03')})`, value: 202101 },
    { sql: `DAYOFWEEK(${date('2024-03-03')})`, value: 1 },
    { sql: `WEEKDAY(${date('2024-03-03')})`, value: 6 },
    { sql: `WEEKDAY(${date('2024-03-04')})`, value: 0 },
    { sql: `DAYOFYEAR(${date('2024-12-31')})`, value: 366 },
    { sql: `LAST_DAY(${date('2024-02-10')})`, value: '2024-02-29' },
    { sql: `DATE_ADD(${date('2024-01-31')}, INTERVAL 1 MONTH)`, value: '2024-02-29',
      known: { sqlite: NO_INTERVAL } },
    { sql: `DATE_SUB(${date('2024-03-31')}, INTERVAL 1 MONTH)`, value: '2024-02-29',
      known: { sqlite: NO_INTERVAL } },
    { sql: `DATE_ADD(${date('2024-02-29')}, INTERVAL 1 YEAR)`, value: '2025-02-28',
      known: { sqlite: NO_INTERVAL } },
    { sql: `DATEDIFF(${date('2024-03-01')}, ${date('2024-02-28')})`, value: 2 },
    { sql: `DATE_FORMAT(${date('2021-01-03')}, '%v')`, value: '53' },
    { sql: `DATE_FORMAT(${date('2021-01-03')}, '%x')`, value: '2020' },
    { sql: `DATE_FORMAT(${date('2021-01-03')}, '%V')`, value: '01' },
    { sql: `DATE_FORMAT(${date('2021-01-03')}, '%X')`, value: '2021' },
    { sql: `DATE_FORMAT(${date('2021-01-03')}, '%U')`, value: '01' },
    { sql: `DATE_FORMAT(${date('2021-01-03')}, '%u')`, value: '00' },
    { sql: `DATE_FORMAT(${date('2024-03-03')}, '%w')`, value: '0', known: { sqlite: KEPT } },
    { sql: `DATE_FORMAT(${date('2024-03-03')}, '%a %b %e')`, value: 'Sun Mar 3', known: { sqlite: KEPT } },
  ],
  duckdb: [
    { sql: `WEEK(${date('2021-01-03')})`, value: 53 },
    { sql: `WEEKOFYEAR(${date('2024-12-30')})`, value: 1 },
    { sql: `WEEKDAY(${date('2024-03-03')})`, value: 0 },
    { sql: `STRFTIME(${date('2021-01-03')}, '%V')`, value: '53' },
    { sql: `STRFTIME(${date('2021-01-03')}, '%G')`, value: '2020' },
    { sql: `STRFTIME(${date('2021-01-03')}, '%U')`, value: '01' },
    { sql: `STRFTIME(${date('2021-01-03')}, '%W')`, value: '00' },
    { sql: `STRFTIME(${date('2024-03-03')}, '%u')`, value: '7' },
    { sql: `STRFTIME(${date('2024-03-03')}, '%w')`, value: '0' },
    { sql: `${date('2024-02-28')} + 1`, value: '2024-02-29', known: { sqlite: NO_DATE_STEPS } },
    { sql: `LAST_DAY(${date('2024-02-10')})`, value: '2024-02-29' },
    // Whole weeks of the days between: a Sunday and the next Monday are 0 weeks apart.
    { sql: `DATE_DIFF('week', ${date('2024-03-03')}, ${date('2024-03-04')})`, value: 0 },
    { sql: `DATE_DIFF('week', ${date('2024-03-04')}, ${date('2024-03-17')})`, value: 1 },
  ],
  bigquery: [
    { sql: `EXTRACT(WEEK FROM ${date('2021-01-03')})`, value: 1 },
    { sql: `EXTRACT(WEEK FROM ${date('2024-01-01')})`, value: 0 },
    { sql: `EXTRACT(ISOWEEK FROM ${date('2021-01-03')})`, value: 53 },
    { sql: `EXTRACT(DAYOFYEAR FROM ${date('2024-12-31')})`, value: 366 },
    { sql: `DATE_TRUNC(${date('2024-03-06')}, WEEK)`, value: '2024-03-03' },
    { sql: `DATE_TRUNC(${date('2024-03-06')}, ISOWEEK)`, value: '2024-03-04' },
    // Sunday boundaries: Saturday to Sunday crosses one.
    { sql: `DATE_DIFF(${date('2024-03-03')}, ${date('2024-03-02')}, WEEK)`, value: 1 },
    { sql: `DATE_ADD(${date('2024-01-31')}, INTERVAL 1 MONTH)`, value: '2024-02-29',
      known: { sqlite: NO_INTERVAL } },
    { sql: `LAST_DAY(${date('2024-02-10')})`, value: '2024-02-29' },
  ],
  snowflake: [
    { sql: `WEEKOFYEAR(${date('2021-01-03')})`, value: 53 },
    { sql: `DAYOFWEEK(${date('2024-03-03')})`, value: 0 },
    { sql: `ADD_MONTHS(${date('2024-02-29')}, 1)`, value: '2024-03-31' },
    { sql: `ADD_MONTHS(${date('2024-01-31')}, 1)`, value: '2024-02-29' },
    { sql: `DATEADD(month, 1, ${date('2024-01-31')})`, value: '2024-02-29', known: { sqlite: KEPT } },
    { sql: `DATE_TRUNC('week', ${date('2024-03-03')})`, value: '2024-02-26' },
    { sql: `LAST_DAY(${date('2024-02-10')})`, value: '2024-02-29' },
  ],
  spark: [
    { sql: `weekofyear(${date('2021-01-03')})`, value: 53 },
    { sql: `weekday(${date('2024-03-03')})`, value: 6 },
    { sql: `add_months(${date('2024-02-29')}, 1)`, value: '2024-03-29', known: { sqlite: NO_INTERVAL } },
    { sql: `date_add(${date('2024-02-28')}, 1)`, value: '2024-02-29', known: { sqlite: KEPT } },
    { sql: `datediff(${date('2024-03-01')}, ${date('2024-02-28')})`, value: 2 },
    { sql: `extract(DOW FROM ${date('2024-03-03')})`, value: 1 },
  ],
  tsql: [
    { sql: "DATEPART(week, CAST('2024-01-07' AS DATE))", value: 2 },
    { sql: "DATEPART(week, CAST('2024-01-06' AS DATE))", value: 1 },
    { sql: "DATEPART(week, CAST('2023-01-01' AS DATE))", value: 1 },
    { sql: "DATEPART(iso_week, CAST('2021-01-03' AS DATE))", value: 53 },
    { sql: "DATEADD(month, 1, CAST('2024-01-31' AS DATE))", value: '2024-02-29', known: { sqlite: KEPT } },
    { sql: "DATEDIFF(day, CAST('2024-02-28' AS DATE), CAST('2024-03-01' AS DATE))", value: 2 },
  ],
  oracle: [
    { sql: `ADD_MONTHS(${date('2024-02-29')}, 1)`, value: '2024-03-31' },
    { sql: `ADD_MONTHS(${date('2024-01-31')}, 1)`, value: '2024-02-29' },
    { sql: `LAST_DAY(${date('2024-02-10')})`, value: '2024-02-29' },
    { sql: `TO_CHAR(${date('2021-01-03')}, 'IW')`, value: '53' },
    { sql: `TO_CHAR(${date('2024-01-08')}, 'WW')`, value: '02' },
    { sql: `${date('2024-02-28')} + 1`, value: '2024-02-29', known: { sqlite: NO_DATE_STEPS } },
  ],
  redshift: [
    { sql: `DATE_PART(week, ${date('2021-01-03')})`, value: 53 },
    { sql: `CAST(DATEADD(month, 1, ${date('2024-01-31')}) AS DATE)`, value: '2024-02-29', known: { sqlite: KEPT } },
    { sql: `CAST(ADD_MONTHS(${date('2024-02-29')}, 1) AS DATE)`, value: '2024-03-31' },
    { sql: `${date('2024-02-28')} + 1`, value: '2024-02-29', known: { sqlite: NO_DATE_STEPS } },
  ],
  trino: [
    { sql: `week(${date('2021-01-03')})`, value: 53 },
    { sql: `day_of_week(${date('2024-03-03')})`, value: 7 },
    { sql: `date_add('month', 1, ${date('2024-01-31')})`, value: '2024-02-29', known: { sqlite: KEPT } },
    { sql: `date_trunc('week', ${date('2024-03-03')})`, value: '2024-02-26' },
  ],
  sqlite: [
    { sql: "STRFTIME('%W', '2021-01-03')", value: '00', known: { duckdb: 'a text argument is no date there' } },
    { sql: "STRFTIME('%w', '2024-03-03')", value: '0', known: { duckdb: 'a text argument is no date there' } },
  ],
};

// What date calls give and count. DATE_TRUNC gives a timestamp in PostgreSQL, Redshift, DuckDB
// and Spark whatever it cuts (the values here are written without a zone), and a value of its
// argument's type in Snowflake, Trino and T-SQL. Redshift's ADD_MONTHS gives a TIMESTAMP.
// TIMESTAMPDIFF counts whole units elapsed in MySQL (January 31 to February 29 is no whole month;
// a quarter from January 15 needs April 15) and boundaries in Snowflake, as its DATEDIFF. Format
// fields without padding: MySQL's %e, %c, %k and %l, strftime's %-d, %-m, %-H and %-I, FM in a
// format model; %s is MySQL's seconds. Snowflake writes DY and MON as 'Tue' and 'Mar'. SQLite's
// DATE and DATETIME apply their modifiers in turn; a month added to January 31 carries into
// March (2024-03-02), which no interval of the other engines does.
const NO_TIMESTAMPDIFF = 'SQLite has no TIMESTAMPDIFF';
const STAMP = "TIMESTAMP '2024-03-05 14:07:09'";
const DATE_TYPES = {
  postgres: [
    { sql: `DATE_TRUNC('month', ${STAMP})`, value: '2024-03-01 00:00:00' },
    { sql: `DATE_TRUNC('year', ${STAMP})`, value: '2024-01-01 00:00:00' },
    { sql: `DATE_TRUNC('day', ${STAMP})`, value: '2024-03-05 00:00:00' },
    { sql: `TO_CHAR(${STAMP}, 'FMDD FMMM AM SS FMHH12')`, value: '5 3 PM 09 2', known: { sqlite: NO_FORMATTING } },
    { sql: `TO_CHAR(${date('2024-01-31')}, 'DDDYYYY')`, value: '0312024', known: { sqlite: NO_FORMATTING } },
  ],
  duckdb: [
    { sql: `DATE_TRUNC('month', ${date('2024-03-05')})`, value: '2024-03-01 00:00:00' },
    { sql: `DATE_TRUNC('year', ${date('2024-03-05')})`, value: '2024-01-01 00:00:00' },
    { sql: `STRFTIME(${STAMP}, '%-d %-m %p %S %-H %-I')`, value: '5 3 PM 09 14 2' },
  ],
  mysql: [
    { sql: `TIMESTAMPDIFF(MONTH, ${date('2024-01-31')}, ${date('2024-02-29')})`, value: 0,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `TIMESTAMPDIFF(MONTH, ${date('2024-02-29')}, ${date('2024-01-31')})`, value: 0,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `TIMESTAMPDIFF(MONTH, ${date('2024-03-31')}, ${date('2024-02-29')})`, value: -1,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `TIMESTAMPDIFF(YEAR, ${date('2023-03-01')}, ${date('2024-02-29')})`, value: 0,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `TIMESTAMPDIFF(YEAR, ${date('2023-02-28')}, ${date('2024-02-29')})`, value: 1,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `TIMESTAMPDIFF(QUARTER, ${date('2024-01-15')}, ${date('2024-04-14')})`, value: 0,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `TIMESTAMPDIFF(QUARTER, ${date('2024-01-15')}, ${date('2024-04-15')})`, value: 1,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: "TIMESTAMPDIFF(DAY, TIMESTAMP '2024-01-01 23:00:00', TIMESTAMP '2024-01-02 01:00:00')", value: 0,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: "TIMESTAMPDIFF(HOUR, TIMESTAMP '2024-01-01 10:59:00', TIMESTAMP '2024-01-01 12:58:59')", value: 1,
      known: { sqlite: NO_TIMESTAMPDIFF } },
    { sql: `DATE_FORMAT(${STAMP}, '%e %c %p %s %k %l')`, value: '5 3 PM 09 14 2', known: { sqlite: KEPT } },
    { sql: `DATE_FORMAT(${date('2024-03-05')}, 'Day %e of %c')`, value: 'Day 5 of 3', known: { sqlite: KEPT } },
  ],
  snowflake: [
    { sql: `TO_CHAR(${date('2024-03-05')}, 'DY DD MON')`, value: 'Tue 05 Mar', known: { sqlite: KEPT } },
    { sql: `TO_CHAR(${date('2024-03-05')}, 'dy')`, value: 'Tue', known: { sqlite: KEPT } },
    { sql: `TIMESTAMPDIFF(month, ${date('2024-01-31')}, ${date('2024-02-29')})`, value: 1 },
    { sql: `DATE_TRUNC('month', ${STAMP})`, value: '2024-03-01 00:00:00' },
    { sql: `DATE_TRUNC('month', ${date('2024-03-05')})`, value: '2024-03-01' },
  ],
  redshift: [
    { sql: `ADD_MONTHS(${date('2024-02-29')}, 1)`, value: '2024-03-31 00:00:00' },
    { sql: `DATE_TRUNC('month', ${date('2024-03-05')})`, value: '2024-03-01 00:00:00' },
  ],
  spark: [{ sql: `date_trunc('MONTH', ${date('2024-03-05')})`, value: '2024-03-01 00:00:00' }],
  trino: [
    { sql: `date_trunc('month', ${STAMP})`, value: '2024-03-01 00:00:00' },
    { sql: `date_trunc('month', ${date('2024-03-05')})`, value: '2024-03-01' },
  ],
  tsql: [{ sql: "DATETRUNC(month, CAST('2024-03-05' AS DATE))", value: '2024-03-01' }],
  sqlite: [
    { sql: "DATE('2024-02-28', '+1 day')", value: '2024-02-29' },
    { sql: "DATE('2024-03-01', '-1 day', 'start of month')", value: '2024-02-01' },
    { sql: "DATE('2024-12-31', 2 || ' days')", value: '2025-01-02' },
    { sql: "DATE('2024-01-31', '+1 month')", value: '2024-03-02' },
    { sql: "DATETIME('2024-02-28 23:00:00', '+2 hours')", value: '2024-02-29 01:00:00' },
  ],
};

// Date calls whose result type or reading differs by dialect. MySQL's TIMESTAMPADD of a DATE by
// days or longer is a DATE; its TIMESTAMP(x), FROM_UNIXTIME and Spark's from_unixtime give a
// time without a zone, and UNIX_TIMESTAMP reads one, in the session's zone (UTC on these engines).
// DuckDB's DATE_SUB(part, a, b) counts whole parts, by months with a month's last day ending a
// month begun later in the month (January 31 to February 29 is one), which no other engine
// counts so. T-SQL's DATETRUNC keeps its argument's type (a CONVERT to DATE too), ISO weeks
// starting on Monday. Snowflake's TIME_FROM_PARTS carries parts beyond their range and wraps at
// midnight. BigQuery's DATE(y, m, d) builds a date, which SQLite's DATE would read as modifiers.
// TO_TIMESTAMP(text, format) gives a timestamp without a zone outside PostgreSQL and Redshift.
// PostgreSQL's and Oracle's DY and MON are capitals, which the %-codes and MariaDB's TO_CHAR write
// in title case. The current instant is compared with the current date, not as a value.
const NO_ZONES = { mariadb: 'the test server has no time-zone tables: CONVERT_TZ of a zone name gives NULL' };
const now = (condition) => `CASE WHEN ${condition} THEN 1 ELSE 0 END`;
const DATE_CALLS = {
  mysql: [
    { sql: `TIMESTAMPADD(MONTH, 1, ${date('2024-01-31')})`, value: '2024-02-29', known: kept('postgres', 'sqlite') },
    { sql: `TIMESTAMPADD(YEAR, 1, ${date('2024-02-29')})`, value: '2025-02-28', known: kept('postgres', 'sqlite') },
    { sql: `TIMESTAMPADD(HOUR, 1, ${date('2024-02-29')})`, value: '2024-02-29 01:00:00', known: kept('postgres', 'sqlite') },
    { sql: "TIMESTAMP('2024-03-05')", value: '2024-03-05 00:00:00' },
    { sql: "TIMESTAMP('2024-03-05 14:07:09')", value: '2024-03-05 14:07:09' },
    { sql: 'FROM_UNIXTIME(1709647629)', value: '2024-03-05 14:07:09', known: kept('sqlite') },
    { sql: "UNIX_TIMESTAMP('2024-02-29 00:00:00')", value: 1709164800, known: kept('sqlite') },
    { sql: "FROM_UNIXTIME(86400 * 59 + 3723, '%d/%c/%y %H:%i:%s')", value: '01/3/70 01:02:03', known: kept('sqlite') },
  ],
  duckdb: [
    { sql: `DATE_SUB('day', ${date('2024-02-28')}, ${date('2024-03-01')})`, value: 2, known: kept('sqlite') },
    { sql: `DATE_SUB('hour', ${STAMP}, TIMESTAMP '2024-03-05 16:07:08')`, value: 1, known: kept('sqlite') },
    { sql: `DATE_SUB('week', ${date('2024-03-03')}, ${date('2024-03-09')})`, value: 0, known: kept('sqlite') },
    { sql: `DATE_SUB('month', ${date('2024-01-31')}, ${date('2024-02-29')})`, value: 1 },
  ],
  spark: [
    { sql: 'from_unixtime(0)', value: '1970-01-01 00:00:00', known: kept('sqlite') },
    { sql: 'from_unixtime(1709647629)', value: '2024-03-05 14:07:09', known: kept('sqlite') },
    { sql: "unix_timestamp('2024-02-29 00:00:00')", value: 1709164800, known: kept('sqlite') },
    { sql: `unix_timestamp(${date('2024-02-29')})`, value: 1709164800, known: kept('sqlite') },
    // With a pattern, the text of that time; 59 days after 1970-01-01 is 1970-03-01. A quarter has
    // no field in the engines' formatting calls.
    { sql: "from_unixtime(0, 'yyyy-MM-dd HH:mm:ss')", value: '1970-01-01 00:00:00', known: kept('sqlite') },
    { sql: "from_unixtime(86400 * 59 + 3723, 'd/M/yy H:mm')", value: '1/3/70 1:02', known: kept('sqlite') },
    { sql: "from_unixtime(0, 'QQQ')", value: 'Q1' },
    { sql: "to_timestamp('2024-03-05 14:07', 'yyyy-MM-dd HH:mm')", value: '2024-03-05 14:07:00', known: kept('sqlite') },
    { sql: `to_char(${date('2024-03-05')}, 'yyyy-MM-dd')`, value: '2024-03-05', known: kept('sqlite') },
  ],
  postgres: [
    { sql: 'CAST(TO_TIMESTAMP(1709647629) AS TIMESTAMP)', value: '2024-03-05 14:07:09', known: kept('sqlite') },
    { sql: "TO_CHAR(TO_TIMESTAMP(0), 'YYYY-MM-DD HH24:MI:SS')", value: '1970-01-01 00:00:00', known: kept('sqlite') },
    { sql: `TO_CHAR(${date('2024-03-05')}, 'DY')`, value: 'TUE' },
    { sql: `TO_CHAR(${date('2024-03-05')}, 'DD MON YYYY')`, value: '05 MAR 2024' },
    { sql: now('CAST(CURRENT_TIMESTAMP AS DATE) = CURRENT_DATE'), value: 1 },
    { sql: "DATE('2024-02-29 13:45:00')", value: '2024-02-29' },
  ],
  oracle: [
    { sql: "TO_TIMESTAMP('2024-03-05 14:07:09', 'YYYY-MM-DD HH24:MI:SS')", value: '2024-03-05 14:07:09',
      known: kept('sqlite') },
    { sql: `TO_CHAR(${date('2024-03-05')}, 'MON')`, value: 'MAR' },
    { sql: now('EXTRACT(YEAR FROM CURRENT_TIMESTAMP) >= 2024'), value: 1 },
  ],
  redshift: [
    { sql: "CONVERT_TIMEZONE('UTC', 'America/New_York', TIMESTAMP '2024-03-05 14:07:09')", value: '2024-03-05 09:07:09',
      known: kept('postgres', 'sqlite'), skip: NO_ZONES },
    { sql: now('CAST(CURRENT_TIMESTAMP AS DATE) = CURRENT_DATE'), value: 1 },
  ],
  tsql: [
    { sql: "DATETRUNC(month, CONVERT(DATE, '2024-02-29'))", value: '2024-02-01' },
    { sql: "DATETRUNC(iso_week, CAST('2024-03-09' AS DATE))", value: '2024-03-04' },
    { sql: "DATETRUNC(iso_week, CAST('2024-03-04' AS DATE))", value: '2024-03-04' },
  ],
  snowflake: [
    { sql: 'TIME_FROM_PARTS(0, 100, 0)', value: '01:40:00', known: kept('sqlite') },
    { sql: 'TIME_FROM_PARTS(25, 0, 0)', value: '01:00:00', known: kept('sqlite') },
    { sql: 'TIME_FROM_PARTS(12, 0, -1)', value: '11:59:59', known: kept('sqlite') },
    { sql: "TO_TIMESTAMP('05.03.2024 14:07', 'DD.MM.YYYY HH24:MI')", value: '2024-03-05 14:07:00', known: kept('sqlite') },
    { sql: "TO_TIMESTAMP_NTZ('2024-03-05 14:07', 'YYYY-MM-DD HH24:MI')", value: '2024-03-05 14:07:00',
      known: kept('postgres', 'sqlite', 'mariadb') },
    { sql: "CONVERT_TIMEZONE('UTC', 'America/New_York', TIMESTAMP '2024-03-05 14:07:09')", value: '2024-03-05 09:07:09',
      known: kept('postgres', 'sqlite'), skip: NO_ZONES },
    // SYSDATE() is the UTC time without a zone, CURRENT_TIMESTAMP the session's.
    { sql: now('YEAR(SYSDATE()) >= 2024'), value: 1 },
  ],
  bigquery: [
    { sql: 'DATE(2024, 2, 29)', value: '2024-02-29', known: kept('postgres', 'mariadb') },
    { sql: 'TIME(13, 5, 9)', value: '13:05:09', known: kept('postgres', 'mariadb') },
  ],
};

// The axes every dialect spells alike and reads otherwise: NULL in CONCAT and GREATEST, integer
// division, halves, substrings from the end, month ends.
const AXES = {
  postgres: [
    { sql: "CONCAT('a', NULL, 'b')", value: 'ab' },
    { sql: 'GREATEST(1, NULL, 3)', value: 3, known: { sqlite: 'GREATEST is kept as written for SQLite' } },
    { sql: '7 / 2', value: 3 },
    { sql: '-7 / 2', value: -3 },
    { sql: 'ROUND(2.5)', value: 3 },
    { sql: 'ROUND(-2.5)', value: -3 },
    { sql: "CAST(DATE '2024-01-31' + INTERVAL '1 month' AS DATE)", value: '2024-02-29',
      known: { sqlite: NO_INTERVAL, mariadb: NO_INTERVAL } },
  ],
  mysql: [
    { sql: "CONCAT('a', NULL, 'b')", value: null },
    { sql: 'GREATEST(1, NULL, 3)', value: null, known: { sqlite: 'GREATEST is kept as written for SQLite' } },
    { sql: '7 / 2', value: 3.5 },
  ],
  tsql: [
    { sql: '7 / 2', value: 3 },
    { sql: "CONCAT('a', NULL, 'b')", value: 'ab' },
  ],
  duckdb: [{ sql: '7 / 2', value: 3.5 }],
  sqlite: [{ sql: '7 / 2', value: 3 }],
  snowflake: [{ sql: '7 / 2', value: 3.5 }],
  presto: [
    { sql: "substr('hello', -3)", value: 'llo' },
    { sql: "substr('hi', -3)", value: '' },
  ],
  spark: [
    { sql: "add_months(DATE '2024-01-31', 1)", value: '2024-02-29', known: { sqlite: NO_INTERVAL } },
    { sql: "substring('hello', -3, 2)", value: 'll' },
  ],
};

// Numbers: ROUND to tens and hundreds where its digits are negative (SQLite reads them as 0); `%`
// and MOD take the dividend's sign; a quotient or remainder by zero is NULL in MySQL, SQLite and
// Spark (which the engines that fail there must keep), `%` and `//` by zero NULL in DuckDB;
// bitwise results are unsigned 64-bit numbers in MySQL (~0 is 2^64 - 1, -5 & -3 is 2^64 - 7) and
// signed elsewhere; `^` is XOR in MySQL, Spark, T-SQL and BigQuery, `#` in PostgreSQL; LOG of one
// argument is decimal in PostgreSQL.
const NO_XOR = 'SQLite has no XOR operator';
const NO_DIV = 'SQLite has no integer division call as written for it';
const SHIFT_OVERFLOW = 'DuckDB fails on a left shift past its 64 bits, which BigQuery wraps';
const NO_HEX_BYTES = 'TO_HEX of bytes is kept as written';
const NO_HEX_DECODE = 'HEX_DECODE_BINARY is kept as written';
const NO_SKEW = 'SKEW is kept as written';
const NO_SAMPLE_DISTINCT = 'MySQL has no DISTINCT in VAR_SAMP';
// A number written with an exponent is a DOUBLE in MySQL (its ROUND takes halves to even) and a
// NUMERIC in PostgreSQL and Oracle (halves away from zero, divided exactly, written without a point).
const EXPONENTS = {
  mysql: [
    { sql: 'ROUND(2.5e0)', value: 2 },
    { sql: 'ROUND(-0.5E1)', value: -5 },
    { sql: '1e2 / 3', value: 33.333333333333336 },
  ],
  postgres: [
    { sql: 'ROUND(2.5e0)', value: 3 },
    { sql: '1e2 / 8', value: 12.5 },
    { sql: 'CAST(1e2 AS TEXT)', value: '100' },
    { sql: 'CAST(1.50e1 AS TEXT)', value: '15.0' },
    { sql: '1.5e-3 * 2', value: 0.003 },
  ],
  oracle: [
    { sql: '1e2 / 8', value: 12.5 },
    { sql: 'ROUND(2.5E0)', value: 3 },
  ],
};
const NUMBERS = {
  postgres: [
    { sql: 'ROUND(25, -1)', value: 30 },
    { sql: 'ROUND(-25, -1)', value: -30 },
    { sql: 'ROUND(1234.5678, -2)', value: 1200 },
    { sql: 'ROUND(1234.5678, 2)', value: 1234.57 },
    { sql: '-7 % 3', value: -1 },
    { sql: 'MOD(-7, 3)', value: -1 },
    { sql: '7.5 / 2', value: 3.75 },
    { sql: '-5 & -3', value: -7 },
    { sql: '5 | 3', value: 7 },
    { sql: '5 # 3', value: 6, known: { sqlite: NO_XOR } },
    { sql: '~5', value: -6 },
    { sql: '-8 >> 1', value: -4 },
    { sql: '1 << 4', value: 16 },
    { sql: 'SIGN(-2.5)', value: -1 },
    { sql: 'ABS(-7)', value: 7 },
    { sql: 'POWER(2, 10)', value: 1024 },
    { sql: 'SQRT(16)', value: 4 },
    { sql: 'LOG(100)', value: 2 },
    { sql: 'LN(1)', value: 0 },
    // EXTRACT gives a NUMERIC and SIGN a DOUBLE PRECISION: their quotients are exact.
    { sql: "EXTRACT(DAY FROM DATE '2024-03-05') / 2", value: 2.5 },
    { sql: 'SIGN(-3) / 2', value: -0.5 },
    { sql: 'CAST(10.0 / 4 AS INTEGER)', value: 3 },
    // A choice between a NUMERIC and an integer is a NUMERIC.
    { sql: "9 / COALESCE(EXTRACT(DAY FROM DATE '2024-03-04'), 1)", value: 2.25 },
    { sql: "9 / GREATEST(EXTRACT(DAY FROM DATE '2024-03-04'), 2)", value: 2.25, known: { sqlite: 'GREATEST is kept as written for SQLite' } },
  ],
  mysql: [
    { sql: '~0', value: '18446744073709551615' },
    { sql: '-1 | 0', value: '18446744073709551615' },
    { sql: '-5 & -3', value: '18446744073709551609' },
    { sql: '-1 & 255', value: 255 },
    { sql: '5 ^ 3', value: 6, known: { sqlite: NO_XOR } },
    { sql: '7 DIV 2', value: 3, known: { sqlite: NO_DIV } },
    { sql: '-7 DIV 2', value: -3, known: { sqlite: NO_DIV } },
    { sql: '7 / 0', value: null },
    { sql: '7.5 / 0', value: null },
    { sql: '7 % 0', value: null },
    { sql: 'MOD(7, 0)', value: null },
    { sql: '7 DIV 0', value: null, known: { sqlite: NO_DIV } },
    { sql: '-7 % 3', value: -1 },
    { sql: 'ROUND(-25, -1)', value: -30 },
    { sql: 'ROUND(1250, -2)', value: 1300 },
    // SIGN is an integer: 0.50 is a DECIMAL's half, rounded away from zero.
    { sql: 'ROUND(-0.50 - SIGN(-3))', value: 1 },
    // A quotient is an exact DECIMAL: its cast takes the half away from zero.
    { sql: 'CAST(10 / 4 AS SIGNED)', value: 3 },
    { sql: 'CAST(-10 / 4 AS SIGNED)', value: -3 },
    // MOD of integers is an integer (0, not 0.0), of fractions a fraction.
    { sql: 'CAST(MOD(7, 7) AS CHAR)', value: '0' },
    { sql: '(SELECT CAST(MOD(i, j) AS CHAR) FROM (SELECT 7 AS i, 7 AS j) t)', value: '0' },
    { sql: '(SELECT CAST(MOD(x, 2) AS CHAR) FROM (SELECT 7.5 AS x) t)', value: '1.5' },
  ],
  sqlite: [
    { sql: '7 / 0', value: null },
    { sql: '7.5 / 0', value: null },
    { sql: '7 % 0', value: null },
    { sql: '-7 / 2', value: -3 },
    { sql: 'ROUND(25, -1)', value: 25 },
    { sql: 'ROUND(2.5)', value: 3 },
    { sql: '-5 & -3', value: -7 },
    { sql: '~5', value: -6 },
  ],
  duckdb: [
    { sql: '7 // 0', value: null, known: { sqlite: NO_DIV } },
    { sql: '7 % 0', value: null },
    { sql: 'ROUND(-25, -1)', value: -30 },
    { sql: '-5 & -3', value: -7 },
    { sql: '~5', value: -6 },
    { sql: '-8 >> 1', value: -4 },
    { sql: 'ROUND(-0.50 - SIGN(-3))', value: 1 },
  ],
  spark: [
    { sql: '7 / 0', value: null },
    { sql: '7 % 0', value: null },
    { sql: 'ROUND(-25, -1)', value: -30 },
    { sql: '-5 & -3', value: -7 },
    { sql: '5 ^ 3', value: 6, known: { sqlite: NO_XOR } },
    { sql: '~5', value: -6 },
    { sql: '7 div 2', value: 3, known: { sqlite: NO_DIV } },
  ],
  tsql: [
    { sql: '5 ^ 3', value: 6, known: { sqlite: NO_XOR } },
    { sql: '-5 & -3', value: -7 },
    { sql: '~5', value: -6 },
    { sql: 'ROUND(1250, -2)', value: 1300 },
    { sql: '-7 % 3', value: -1 },
  ],
  bigquery: [
    { sql: '5 ^ 3', value: 6, known: { sqlite: NO_XOR } },
    { sql: '-5 & -3', value: -7 },
    { sql: '~5', value: -6 },
    // Shifts are of 64 bits: `<<` wraps and gives 0 from 64 places on, `>>` shifts zeros in.
    { sql: '1 << 40', value: 1099511627776 },
    { sql: '1 << 62 << 1', value: '-9223372036854775808', known: { duckdb: SHIFT_OVERFLOW } },
    { sql: '3 << 64', value: 0 },
    { sql: '-8 >> 1', value: '9223372036854775804' },
    { sql: '-1 >> 63', value: 1 },
    { sql: '-8 >> 0', value: -8 },
    { sql: '-8 >> 70', value: 0 },
    { sql: '(SELECT x >> 2 FROM (SELECT -8 AS x) t)', value: '4611686018427387902' },
    { sql: "TO_HEX(b'abc')", value: '616263', known: { postgres: NO_HEX_BYTES, mariadb: NO_HEX_BYTES, sqlite: NO_HEX_BYTES } },
    { sql: 'MOD(-7, 3)', value: -1 },
    { sql: 'DIV(7, 2)', value: 3,
      known: { sqlite: 'DIV is kept as written', mariadb: 'DIV is kept as written', duckdb: 'DIV is kept as written' } },
    { sql: 'ROUND(-25.0, -1)', value: -30 },
  ],
  snowflake: [
    { sql: 'ROUND(-25, -1)', value: -30 },
    { sql: 'MOD(-7, 3)', value: -1 },
    // TO_NUMBER without a precision is a NUMBER(38, 0): the fraction is rounded away from zero.
    { sql: "TO_NUMBER('12.5')", value: 13 },
    { sql: "TO_NUMBER('-12.5')", value: -13 },
    { sql: "TO_DECIMAL('12.4')", value: 12 },
    { sql: "TO_NUMBER('12.345', 10, 2)", value: 12.35 },
    // RANDOM() is a 64-bit integer.
    { sql: '(SELECT CASE WHEN r = FLOOR(r) THEN 1 ELSE 0 END FROM (SELECT RANDOM() AS r) t)', value: 1 },
    // The sample skewness: n / ((n - 1)(n - 2)) times the sum of cubed standardised deviations.
    { sql: '(SELECT SKEW(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 10) t)', value: 1.652316740332991,
      known: { postgres: NO_SKEW, sqlite: NO_SKEW, mariadb: NO_SKEW } },
    { sql: "HEX_DECODE_BINARY('616263')", value: 'abc',
      known: { postgres: NO_HEX_DECODE, sqlite: NO_HEX_DECODE, mariadb: NO_HEX_DECODE } },
  ],
  oracle: [
    { sql: 'ROUND(1250, -2)', value: 1300 },
    { sql: 'MOD(-7, 3)', value: -1 },
    // STDDEV and VARIANCE are the sample's, but 0 of a single value.
    { sql: '(SELECT STDDEV(x) FROM (SELECT 2 AS x FROM DUAL) t)', value: 0 },
    { sql: '(SELECT VARIANCE(x) FROM (SELECT 2 AS x FROM DUAL) t)', value: 0 },
    { sql: '(SELECT VARIANCE(x) FROM (SELECT 2 AS x FROM DUAL UNION ALL SELECT 4 FROM DUAL) t)', value: 2 },
    { sql: '(SELECT STDDEV(x) FROM (SELECT 2 AS x FROM DUAL WHERE 1 = 0) t)', value: null },
    { sql: '(SELECT VARIANCE(DISTINCT x) FROM (SELECT 2 AS x FROM DUAL UNION ALL SELECT 2 FROM DUAL) t)', value: 0,
      known: { mariadb: NO_SAMPLE_DISTINCT } },
    { sql: '(SELECT MIN(s) FROM (SELECT STDDEV(x) OVER (ORDER BY x) AS s FROM ' +
      '(SELECT 2 AS x FROM DUAL UNION ALL SELECT 4 FROM DUAL) t) u)', value: 0,
    known: { sqlite: 'the spread written for SQLite is no window function' } },
    { sql: 'TRUNC(1234.5, -2)', value: 1200,
      known: { sqlite: 'SQLite\'s TRUNC takes one argument', mariadb: 'TRUNC is kept as written' } },
  ],
  redshift: [
    { sql: 'ROUND(1250, -2)', value: 1300 },
    { sql: '-7 % 3', value: -1 },
  ],
  trino: [
    { sql: 'ROUND(-25, -1)', value: -30 },
    { sql: 'mod(-7, 3)', value: -1 },
  ],
  clickhouse: [
    { sql: '7 / 2', value: 3.5 },
  ],
};

// Fractions made whole: ROUND takes a DOUBLE's halves to the even neighbour in PostgreSQL, MySQL
// and Oracle (BINARY_DOUBLE), away from zero in DuckDB, SQLite, T-SQL, BigQuery, Snowflake and
// Spark; a DECIMAL's away from zero everywhere. A text with a fraction cast to an integer is cut
// in MySQL, SQLite and Spark ('2.5' is 2, '-2.7' -2), rounded in DuckDB, Snowflake and Oracle
// (3, -3). Oracle's MOD(m, 0) is m; PostgreSQL's DIV cuts any quotient; a truth value is 1 or 0
// in MySQL; AVG of integers is a truncated integer in Redshift. MOD inside an operator keeps
// its own operands (10 * MOD(7, 3) is 10, not 70 % 3).
const avgOf = (value) => `(SELECT AVG(${value}) FROM (SELECT 1 AS x UNION ALL SELECT 2) AS t)`;
const ROUNDING = {
  postgres: [
    { sql: 'ROUND(CAST(2.5 AS DOUBLE PRECISION))', value: 2 },
    { sql: 'ROUND(CAST(-3.5 AS DOUBLE PRECISION))', value: -4 },
    { sql: 'ROUND(-2.5)', value: -3 },
    { sql: 'DIV(7.5, 2)', value: 3, known: { sqlite: NO_DIV } },
    { sql: 'DIV(-7.5, 2)', value: -3, known: { sqlite: NO_DIV } },
    { sql: '10 * MOD(7, 3)', value: 10 },
    { sql: 'MOD(7 + 1, 3)', value: 2 },
    { sql: '7 % MOD(5, 3)', value: 1 },
  ],
  mysql: [
    { sql: 'ROUND(CAST(2.5 AS DOUBLE))', value: 2 },
    { sql: 'ROUND(2.5)', value: 3 },
    { sql: "CAST('2.5' AS SIGNED)", value: 2 },
    { sql: "CAST(' -2.7 ' AS SIGNED)", value: -2 },
    { sql: '(SELECT SUM(x > 1) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3) AS t)', value: 2 },
    { sql: '10 * MOD(7, 3)', value: 10 },
    { sql: '7 % MOD(5, 3)', value: 1 },
  ],
  duckdb: [
    { sql: 'ROUND(CAST(2.5 AS DOUBLE))', value: 3 },
    { sql: 'ROUND(CAST(-0.5 AS DOUBLE))', value: -1 },
    { sql: 'ROUND(CAST(0.125 AS DOUBLE), 2)', value: 0.13 },
    { sql: "CAST('2.5' AS INTEGER)", value: 3 },
    { sql: "CAST('-2.5' AS INTEGER)", value: -3 },
  ],
  sqlite: [
    { sql: 'ROUND(-2.5)', value: -3 },
    { sql: 'ROUND(CAST(0.5 AS REAL))', value: 1 },
    { sql: "CAST('2.5' AS INTEGER)", value: 2 },
    { sql: "CAST('-2.7' AS INTEGER)", value: -2 },
  ],
  oracle: [
    { sql: 'MOD(7, 0)', value: 7 },
    { sql: 'MOD(-7, 0)', value: -7 },
    { sql: "CAST('2.5' AS INTEGER)", value: 3 },
    { sql: "CAST('-2.5' AS INTEGER)", value: -3 },
  ],
  snowflake: [{ sql: "CAST('2.5' AS INT)", value: 3 }],
  spark: [{ sql: "CAST('2.5' AS INT)", value: 2 }],
  tsql: [{ sql: 'ROUND(CAST(2.5 AS FLOAT), 0)', value: 3 }],
  bigquery: [{ sql: 'ROUND(CAST(-2.5 AS FLOAT64))', value: -3 }],
  redshift: [
    { sql: avgOf('CAST(x AS INT)'), value: 1 },
    { sql: avgOf('-CAST(x AS INT)'), value: -1 },
    { sql: avgOf('CAST(x AS DECIMAL(5, 1))'), value: 1.5 },
  ],
};

// Text: which letters UPPER and LOWER fold (every one, SQLite ASCII ones only), LIKE's case
// (told apart; SQLite ignores it for ASCII letters, T-SQL's and MySQL's default collations for
// every letter, MySQL's accents too), zero and negative positions and lengths, REPLACE of '' or
// with a NULL, Oracle's `||` over NULL.
const NO_LEFT = 'SQLite has no LEFT or RIGHT';
const NO_PAD = 'SQLite has no LPAD or RPAD';
const NO_GREATEST = 'SQLite has no GREATEST, which the search from a start is written with';
const NO_FUZZY = 'the test cluster has no fuzzystrmatch extension, which holds LEVENSHTEIN';
const like = (text, pattern, op = 'LIKE') => `CASE WHEN '${text}' ${op} '${pattern}' THEN 1 ELSE 0 END`;
const TEXT = {
  postgres: [
    { sql: "UPPER('äb')", value: 'ÄB' },
    { sql: "LOWER('ÄB')", value: 'äb' },
    { sql: "LENGTH('äb')", value: 2 },
    // Positions -2 .. 1 and 0 .. 1 hold one character.
    { sql: "SUBSTR('hello', -2, 4)", value: 'h' },
    { sql: "SUBSTR('hello', 0, 2)", value: 'h' },
    { sql: "SUBSTR('hello', 0)", value: 'hello' },
    { sql: "SUBSTR('hello', CAST(-2 AS INT), 4)", value: 'h' },
    { sql: "SUBSTR('hello', CAST(-5 AS INT), 4)", value: '' },
    { sql: "SUBSTR('hello', CAST(2 AS INT), 3)", value: 'ell' },
    { sql: "LEFT('hello', -2)", value: 'hel', known: { sqlite: NO_LEFT } },
    { sql: "RIGHT('hello', -2)", value: 'llo', known: { sqlite: NO_LEFT } },
    { sql: "LPAD('hello', -1, 'x')", value: '', known: { sqlite: NO_PAD } },
    { sql: "LPAD('hello', 2, '')", value: 'he' },
    { sql: "RPAD('ab', 5, '')", value: 'ab' },
    { sql: like('Ab', 'a%'), value: 0 },
    // The backslash escapes: `\_` is an underscore.
    { sql: like('a_b', 'a\\_%'), value: 1 },
    { sql: like('axb', 'a\\_%'), value: 0 },
    { sql: like('Ab', 'a%', 'ILIKE'), value: 1 },
    { sql: like('Äb', 'ä%', 'ILIKE'), value: 1 },
    { sql: like('é', 'e', 'ILIKE'), value: 0 },
    { sql: "REPLACE('abc', '', NULL)", value: null },
    // 'g' replaces every match; without it the first alone.
    { sql: "REGEXP_REPLACE('aaa', 'a', 'b', 'g')", value: 'bbb', known: { sqlite: NO_REGEX } },
    // A match tells case apart, as REGEXP_LIKE without flags does; with 'i' it ignores it.
    { sql: "CASE WHEN 'ABC' ~ 'b' THEN 1 ELSE 0 END", value: 0, known: { sqlite: NO_REGEX } },
    { sql: "(SELECT CASE WHEN x ~ 'é' THEN 1 ELSE 0 END FROM (SELECT 'É' AS x) t)", value: 0,
      known: { sqlite: NO_REGEX } },
    { sql: "CASE WHEN 'abc' ~ 'b' THEN 1 ELSE 0 END", value: 1, known: { sqlite: NO_REGEX } },
    { sql: "CASE WHEN REGEXP_LIKE('ABC', 'b') THEN 1 ELSE 0 END", value: 0, known: { sqlite: NO_REGEX } },
    { sql: "CASE WHEN REGEXP_LIKE('ABC', 'b', 'i') THEN 1 ELSE 0 END", value: 1, known: { sqlite: NO_REGEX } },
    { sql: "CASE WHEN 'ABC' ~* 'b' THEN 1 ELSE 0 END", value: 1, known: { sqlite: NO_REGEX } },
    // Flags that say nothing of case leave it told apart; 'c' says so.
    { sql: "CASE WHEN REGEXP_LIKE('ABC', 'b', 'c') THEN 1 ELSE 0 END", value: 0, known: { sqlite: NO_REGEX } },
    { sql: "CASE WHEN REGEXP_LIKE('ABC', 'b', 'ic') THEN 1 ELSE 0 END", value: 0, known: { sqlite: NO_REGEX } },
    { sql: "(SELECT CASE WHEN REGEXP_LIKE(x, p, 'i') THEN 1 ELSE 0 END FROM (SELECT 'ABC' AS x, 'b' AS p) t)",
      value: 1, known: { sqlite: NO_REGEX } },
    // The edit distance of fuzzystrmatch, which the test cluster does not install.
    { sql: "LEVENSHTEIN('kitten', 'sitting')", value: 3,
      known: { postgres: NO_FUZZY, sqlite: 'SQLite has no EDITDIST3 without spellfix', mariadb: 'MariaDB has no LEVENSHTEIN' } },
  ],
  sqlite: [
    { sql: "UPPER('äb')", value: 'äB' },
    { sql: "LOWER('ÄB')", value: 'Äb' },
    { sql: "LENGTH('äb')", value: 2 },
    { sql: "SUBSTR('hello', -3, 2)", value: 'll' },
    { sql: "SUBSTR('hi', -3, 2)", value: 'h' },
    { sql: "SUBSTR('hello', 3, -2)", value: 'he' },
    { sql: "SUBSTR('hello', 0, 2)", value: 'h' },
    { sql: like('Ab', 'a%'), value: 1 },
    { sql: like('É', 'é'), value: 0 },
    { sql: "REPLACE('abc', '', NULL)", value: 'abc' },
    // From before the first character the positions before it count, for columns as for constants.
    { sql: "(SELECT SUBSTR(x, -2, 1) FROM (SELECT 'x' AS x) t)", value: '' },
    { sql: "(SELECT SUBSTR(x, -3, 2) FROM (SELECT 'hi' AS x) t)", value: 'h' },
    { sql: "(SELECT SUBSTR(x, -3, n) FROM (SELECT 'hi' AS x, 3 AS n) t)", value: 'hi' },
    // A search for a space is not one for '', which MariaDB's `=` would not tell apart.
    { sql: "(SELECT REPLACE(s, f, NULL) FROM (SELECT 'a b' AS s, ' ' AS f) t)", value: null },
    { sql: "(SELECT REPLACE(s, f, NULL) FROM (SELECT 'a b' AS s, '' AS f) t)", value: 'a b' },
  ],
  mysql: [
    { sql: "UPPER('äb')", value: 'ÄB' },
    { sql: "SUBSTRING('hello', 0, 2)", value: '' },
    { sql: "SUBSTRING('hello', -3, 2)", value: 'll' },
    { sql: "SUBSTRING('hi', -3)", value: '' },
    { sql: "SUBSTRING('hello', 2, -1)", value: '' },
    { sql: "LEFT('hello', -2)", value: '', known: { sqlite: NO_LEFT } },
    { sql: "LPAD('hello', -1, 'x')", value: null, known: { sqlite: NO_PAD } },
    { sql: like('Ab', 'a%'), value: 1 },
    { sql: like('1-2', '1%'), value: 1 },
    // A search from a start below 1 finds nothing.
    { sql: "LOCATE('l', 'hello', 0)", value: 0 },
    { sql: "LOCATE('l', 'hello', 4)", value: 4 },
    { sql: "REPLACE('abc', '', NULL)", value: 'abc' },
    // LENGTH counts the bytes of UTF-8 text, CHAR_LENGTH its characters.
    { sql: "LENGTH('äb')", value: 3 },
    { sql: "(SELECT LENGTH(x) FROM (SELECT 'äb' AS x) t)", value: 3 },
    { sql: "(SELECT CHAR_LENGTH(x) FROM (SELECT 'äb' AS x) t)", value: 2 },
    // A start computed per row: 0 gives '', -k counts from the end, '' where the text is shorter.
    { sql: "(SELECT SUBSTRING(x, k, 2) FROM (SELECT 'hello' AS x, -3 AS k) t)", value: 'll' },
    { sql: "(SELECT SUBSTRING(x, k) FROM (SELECT 'héllo' AS x, -4 AS k) t)", value: 'éllo' },
    { sql: "(SELECT SUBSTRING(x, k) FROM (SELECT 'hi' AS x, -3 AS k) t)", value: '' },
    { sql: "(SELECT SUBSTRING(x, k, 2) FROM (SELECT 'hello' AS x, 0 AS k) t)", value: '' },
    { sql: "(SELECT SUBSTRING(x, k, 2) FROM (SELECT 'hello' AS x, 2 AS k) t)", value: 'el' },
    { sql: "(SELECT SUBSTRING(x, k) FROM (SELECT 'hello' AS x, NULLIF(1, 1) AS k) t)", value: null },
    // REPLACE of arguments all written out reads its NULL replacement first: NULL unless f is ''.
    { sql: "REPLACE('abc', 'z', NULL)", value: null },
    { sql: "REPLACE('abc', 'b', NULL)", value: null },
    // Flags without i or c leave case to the collation, which ignores it.
    { sql: "CASE WHEN REGEXP_LIKE('ABC', 'b', 'm') THEN 1 ELSE 0 END", value: 1, known: { sqlite: NO_REGEX } },
    // REGEXP ignores case under the default collation (accents still count).
    { sql: "CASE WHEN 'ABC' REGEXP 'b' THEN 1 ELSE 0 END", value: 1, known: { sqlite: NO_REGEX } },
    { sql: "(SELECT CASE WHEN x REGEXP 'é' THEN 1 ELSE 0 END FROM (SELECT 'É' AS x) t)", value: 1,
      known: { sqlite: NO_REGEX } },
    { sql: "CASE WHEN 'é' REGEXP 'e' THEN 1 ELSE 0 END", value: 0, known: { sqlite: NO_REGEX } },
    // HEX of a number gives the digits of the whole number (rounded; negatives in 64 bits), of a
    // text those of its bytes.
    { sql: 'HEX(255)', value: 'FF', known: { postgres: 'PostgreSQL has no HEX' } },
    { sql: 'HEX(-1)', value: 'FFFFFFFFFFFFFFFF', known: { postgres: 'PostgreSQL has no HEX' } },
    { sql: 'HEX(2.5)', value: '3',
      known: { postgres: 'PostgreSQL has no HEX', duckdb: "DuckDB's HEX takes no DECIMAL" } },
    { sql: "HEX('12')", value: '3132', known: { postgres: 'PostgreSQL has no HEX' } },
    { sql: '(SELECT HEX(n) FROM (SELECT 26 AS n) t)', value: '1A', known: { postgres: 'PostgreSQL has no HEX' } },
  ],
  duckdb: [
    { sql: "UPPER('äb')", value: 'ÄB' },
    { sql: "SUBSTRING('hello', -3, 2)", value: 'll' },
    { sql: "SUBSTRING('hi', -3, 2)", value: 'h' },
    { sql: "SUBSTRING('hello', 3, -2)", value: 'he' },
    { sql: "SUBSTRING('hello', 0, 2)", value: 'h' },
    // Refused elsewhere: over a column a start before the text starts at the first character.
    { sql: "(SELECT SUBSTRING(x, -3, 2) FROM (SELECT 'hi' AS x) t)", value: 'hi' },
    { sql: "LEFT('hello', -2)", value: 'hel', known: { sqlite: NO_LEFT } },
    { sql: "RIGHT('hello', -2)", value: 'llo', known: { sqlite: NO_LEFT } },
    { sql: "LPAD('hello', -1, 'x')", value: '', known: { sqlite: NO_PAD } },
    { sql: like('Ab', 'a%'), value: 0 },
    { sql: like('Äb', 'ä%', 'ILIKE'), value: 1 },
    { sql: "REPLACE('abc', '', NULL)", value: null },
    // No Part maps REGEXP_MATCHES: kept as written, which the other engines lack or read as
    // another call (PostgreSQL's gives the matches).
    { sql: "CASE WHEN REGEXP_MATCHES('abc', 'b') THEN 1 ELSE 0 END", value: 1,
      known: { ...kept('sqlite', 'mariadb'), postgres: 'PostgreSQL\'s REGEXP_MATCHES gives the matches' } },
  ],
  tsql: [
    { sql: like('Ab', 'a%'), value: 1 },
    { sql: like('Apple', '[a-c]%'), value: 1 },
    // A search from a start below 1 starts at the first character.
    { sql: "CHARINDEX('l', 'hello', 0)", value: 3, known: { sqlite: NO_GREATEST } },
    { sql: "CHARINDEX('l', 'hello', -5)", value: 3, known: { sqlite: NO_GREATEST } },
    { sql: "SUBSTRING('hello', -1, 3)", value: 'h' },
    { sql: "SUBSTRING('hello', 0, 2)", value: 'h' },
  ],
  oracle: [
    { sql: "UPPER('äb')", value: 'ÄB' },
    // NULL joins as no characters, and no characters are NULL.
    { sql: "'a' || NULL || 'b'", value: 'ab' },
    { sql: 'NULL || NULL', value: null },
    // '' is NULL, written out or made by a call: its length is NULL, NVL replaces it.
    { sql: "LENGTH('')", value: null },
    { sql: "CASE WHEN '' IS NULL THEN 1 ELSE 0 END", value: 1 },
    { sql: "NVL('', 'x')", value: 'x' },
    { sql: "NVL(TRIM('  '), 'none')", value: 'none' },
    { sql: "NVL(SUBSTR('abc', 5), 'none')", value: 'none' },
    { sql: "NVL(REPLACE('ab', 'ab', ''), 'none')", value: 'none' },
    { sql: "NVL(LPAD('ab', 0, 'x'), 'none')", value: 'none', known: { sqlite: NO_PAD } },
    // REPLACE without a replacement (or a NULL one) removes; a NULL search keeps the text.
    { sql: "REPLACE('aXbX', 'X')", value: 'ab' },
    { sql: "REPLACE('aXbX', NULL, 'y')", value: 'aXbX' },
    { sql: "REGEXP_REPLACE('aba', 'a')", value: 'b', known: { sqlite: NO_REGEX } },
    { sql: "REGEXP_REPLACE('aba', 'a', '')", value: 'b', known: { sqlite: NO_REGEX } },
    { sql: "'x' || TRIM(' ') || 'y'", value: 'xy' },
    // The one-row table.
    { sql: '(SELECT 1 FROM DUAL)', value: 1 },
    // From position 0 nothing is found; from -1 the search runs backwards from the end.
    { sql: "INSTR('hello', 'l', 0)", value: 0 },
    { sql: "INSTR('hello', 'l', -1)", value: 4 },
    { sql: "SUBSTR('hello', 0, 2)", value: 'he' },
    { sql: "SUBSTR('hello', -3, 2)", value: 'll' },
    { sql: "SUBSTR('hi', -3)", value: null },
  ],
  spark: [
    { sql: "upper('äb')", value: 'ÄB' },
    // concat_ws joins the elements of an array.
    { sql: "(SELECT concat_ws(',', collect_list(x)) FROM (SELECT 'a' AS x UNION ALL SELECT NULL) t)", value: 'a' },
    { sql: "substring('hello', 0, 2)", value: 'he' },
    { sql: "substring('hi', -3, 2)", value: 'h' },
    { sql: "left('hello', -1)", value: '', known: { sqlite: NO_LEFT } },
    { sql: like('Ab', 'a%'), value: 0 },
  ],
  trino: [
    { sql: "substr('hello', 0)", value: '' },
    { sql: "substr('hello', -3, 2)", value: 'll' },
    { sql: like('Ab', 'a%'), value: 0 },
  ],
  redshift: [{ sql: "SUBSTRING('caterpillar', -2, 6)", value: 'cat' }],
  snowflake: [
    { sql: "UPPER('äb')", value: 'ÄB' },
    { sql: like('Ab', 'a%'), value: 0 },
    // A start of 0 is 1, a negative one counts from the end; a negative length takes nothing.
    { sql: "SUBSTRING('hello', 0, 2)", value: 'he' },
    { sql: "(SELECT SUBSTRING(x, 0, 3) FROM (SELECT 'hello' AS x) t)", value: 'hel' },
    { sql: "SUBSTRING('hello', -3, 2)", value: 'll' },
    { sql: "SUBSTRING('hello', -3)", value: 'llo' },
    { sql: "SUBSTRING('hello', 2, -1)", value: '' },
    // Refused: what a text shorter than the start gives is not known here.
    { sql: "(SELECT SUBSTRING(x, -3) FROM (SELECT 'hello' AS x) t)", value: 'llo' },
    // Refused: a computed start may be negative and the text shorter. One after a position is not.
    { sql: "(SELECT SUBSTRING(x, k) FROM (SELECT 'hello' AS x, -3 AS k) t)", value: 'llo' },
    { sql: "(SELECT SUBSTRING(x, CHARINDEX('l', x) + 1) FROM (SELECT 'hello' AS x) t)", value: 'lo' },
  ],
  bigquery: [
    { sql: "UPPER('äb')", value: 'ÄB' },
    { sql: like('Ab', 'a%'), value: 0 },
    // A start off the left end starts at the first character.
    { sql: "SUBSTR('hello', -10, 2)", value: 'he' },
    { sql: "SUBSTR('hello', -6)", value: 'hello' },
    { sql: "SUBSTR('hello', -5, 2)", value: 'he' },
    { sql: "SUBSTR('hello', -2)", value: 'lo' },
    { sql: "(SELECT SUBSTRING(x, -3) FROM (SELECT 'hi' AS x) t)", value: 'hi' },
    { sql: "(SELECT SUBSTRING(x, -3) FROM (SELECT 'héllo' AS x) t)", value: 'llo' },
    // The same for a start computed per row; 0 is 1.
    { sql: "(SELECT SUBSTR(x, k, 2) FROM (SELECT 'hello' AS x, 0 AS k) t)", value: 'he' },
    { sql: "(SELECT SUBSTR(x, k) FROM (SELECT 'hello' AS x, -2 AS k) t)", value: 'lo' },
    { sql: "(SELECT SUBSTR(x, k, 2) FROM (SELECT 'héllo' AS x, -4 AS k) t)", value: 'él' },
    { sql: "(SELECT SUBSTR(x, k, 2) FROM (SELECT 'hello' AS x, -10 AS k) t)", value: 'he' },
    { sql: "(SELECT SUBSTR(x, k) FROM (SELECT 'hello' AS x, NULLIF(1, 1) AS k) t)", value: null },
    // Bytes: an escape in b'...' is one byte; a cast between STRING and BYTES reads UTF-8.
    { sql: "TO_HEX(b'\\xff\\x00a')", value: 'ff0061', known: { postgres: NO_HEX_BYTES, mariadb: NO_HEX_BYTES, sqlite: NO_HEX_BYTES } },
    { sql: "TO_HEX(b'é')", value: 'c3a9', known: { postgres: NO_HEX_BYTES, mariadb: NO_HEX_BYTES, sqlite: NO_HEX_BYTES } },
    { sql: "CAST(b'\\xc3\\xa9' AS STRING)", value: 'é' },
    { sql: "CAST(b'a\\x62' AS STRING)", value: 'ab' },
    { sql: "TO_HEX(CAST('é' AS BYTES))", value: 'c3a9', known: { ...kept('sqlite'), postgres: NO_HEX_BYTES, mariadb: NO_HEX_BYTES } },
  ],
  tidb: [
    // CHAR_LENGTH counts characters, LENGTH bytes.
    { sql: "(SELECT CHAR_LENGTH(x) FROM (SELECT 'äb' AS x) t)", value: 2 },
    { sql: "(SELECT LENGTH(x) FROM (SELECT 'äb' AS x) t)", value: 3 },
  ],
  singlestore: [
    { sql: "(SELECT CHAR_LENGTH(x) FROM (SELECT 'äb' AS x) t)", value: 2 },
    { sql: "(SELECT LENGTH(x) FROM (SELECT 'äb' AS x) t)", value: 3 },
  ],
  clickhouse: [
    { sql: like('Ab', 'a%'), value: 0 },
    // length counts bytes, lengthUTF8 characters.
    { sql: "length('äb')", value: 3 },
    { sql: "length('ab')", value: 2 },
    { sql: "(SELECT length(x) FROM (SELECT 'äb' AS x) t)", value: 3 },
    // like(s, p) is `s LIKE p`; lower and upper fold ASCII letters, lowerUTF8 and upperUTF8 all.
    { sql: "CASE WHEN like('Ab', 'A%') THEN 1 ELSE 0 END", value: 1 },
    { sql: "CASE WHEN like('Ab', 'a%') THEN 1 ELSE 0 END", value: 0 },
    { sql: "CASE WHEN notLike('Ab', 'a%') THEN 1 ELSE 0 END", value: 1 },
    { sql: "CASE WHEN ilike('Ab', 'a%') THEN 1 ELSE 0 END", value: 1 },
    { sql: "lowerUTF8('ÄB')", value: 'äb' },
    { sql: "(SELECT upperUTF8(x) FROM (SELECT 'äb' AS x) t)", value: 'ÄB' },
    { sql: "(SELECT lower(x) FROM (SELECT 'ÄB' AS x) t)", value: 'Äb' },
    { sql: "(SELECT upper(x) FROM (SELECT 'äb' AS x) t)", value: 'äB' },
  ],
};

// JSON, arrays and type names. A scalar extraction (Trino's and BigQuery's JSON_EXTRACT_SCALAR,
// the standard JSON_VALUE) gives NULL for an object or an array, T-SQL's JSON_QUERY NULL for a
// scalar; Snowflake's JSON_EXTRACT_PATH_TEXT follows one dotted path. ARRAY_CONTAINS of a value the
// array lacks is NULL where the array holds a NULL in Spark and Trino (as `x = ANY(a)`), false in
// DuckDB. Type names are each dialect's own. Arrays, maps, structs and objects are compared
// through a scalar made of them: a length, an element, a field, a count or sum of a table
// function's rows. `known` reasons name engines that cannot run a row as written.
const NO_ARRAYS = 'no arrays on this engine';
const NO_ROW_FIELDS = "a row value's fields are not named as written there";
const PG_JSON_OBJECT = "PostgreSQL 15 reads no JSON_OBJECT('k': v)";
const NO_OBJECTS = kept('postgres', 'sqlite', 'mariadb');
const SPLIT_TABLE = 'STRING_SPLIT is kept as a table function the engine lacks';
// The sum of the first two elements of an aggregated array, whatever their order.
const firstTwo = (call, values) => `(SELECT a[1] + a[2] FROM ${over(`${call} AS a`, values)} s)`;
const state = (test) => `CASE WHEN ${test} IS NULL THEN 9 WHEN ${test} THEN 1 ELSE 0 END`;
const COLLECTIONS = {
  snowflake: [
    { sql: 'ARRAY_SIZE(ARRAY_PREPEND(ARRAY_CONSTRUCT(1, 2), 0))', value: 3 },
    { sql: 'GET(ARRAY_PREPEND(ARRAY_CONSTRUCT(1, 2), 0), 0)', value: 0, known: kept('postgres') },
    { sql: '(SELECT COUNT(*) FROM TABLE(FLATTEN(ARRAY_CONSTRUCT(1, 2, 3))))', value: 3, known: NO_OBJECTS },
    // FLATTEN's rows hold each element in `value` and its position from 0 in `index`.
    { sql: '(SELECT SUM(f.value * f.index) FROM TABLE(FLATTEN(INPUT => ARRAY_CONSTRUCT(10, 20, 30))) f)', value: 80,
      known: NO_OBJECTS },
    // A VARIANT path cast to text gives a string's characters, without the JSON quotes.
    { sql: `PARSE_JSON('{"a": "x"}'):a::STRING`, value: 'x' },
    { sql: `PARSE_JSON('{"a": {"b": "y"}}'):a.b::VARCHAR`, value: 'y' },
    { sql: "GET_PATH(OBJECT_CONSTRUCT('a', 1, 'b', 2), 'b')", value: 2, known: NO_OBJECTS },
    { sql: "GET_PATH(OBJECT_CONSTRUCT_KEEP_NULL('a', 1, 'b', 2), 'a')", value: 1, known: NO_OBJECTS },
    { sql: `JSON_EXTRACT_PATH_TEXT('{"a": {"b": "x"}}', 'a.b')`, value: 'x' },
    { sql: `JSON_EXTRACT_PATH_TEXT('{"a": [1, {"b": 2}]}', 'a[1].b')`, value: '2' },
    { sql: `JSON_EXTRACT_PATH_TEXT('{"a": 1}', 'a.b')`, value: null },
  ],
  trino: [
    { sql: `json_extract_scalar('{"a": {"b": 1}}', '$.a')`, value: null },
    { sql: `json_extract_scalar('{"a": [1, 2]}', '$.a')`, value: null },
    { sql: `json_extract_scalar('{"a": "{x"}', '$.a')`, value: '{x' },
    { sql: `JSON_VALUE('{"a": [1]}', '$.a')`, value: null },
    { sql: state('contains(ARRAY[1, NULL], 2)'), value: 9, known: { mariadb: NO_ARRAYS } },
    { sql: state('contains(ARRAY[1, NULL], 1)'), value: 1, known: { mariadb: NO_ARRAYS } },
    { sql: state('contains(ARRAY[1, 2], 3)'), value: 0, known: { mariadb: NO_ARRAYS } },
  ],
  bigquery: [
    { sql: `JSON_VALUE(JSON_OBJECT('a', 1, 'b', 'x'), '$.b')`, value: 'x', known: { postgres: PG_JSON_OBJECT } },
    { sql: "STRUCT(1 AS a, 'x' AS b).b", value: 'x',
      known: { postgres: NO_ROW_FIELDS, sqlite: NO_ROW_FIELDS, mariadb: NO_ROW_FIELDS } },
    // BYTES hold a text's UTF-8 bytes; LENGTH counts them.
    { sql: "CAST(CAST('héllo' AS BYTES) AS STRING)", value: 'héllo' },
    { sql: "LENGTH(CAST('héllo' AS BYTES))", value: 6, known: { duckdb: "DuckDB's LENGTH takes no BLOB" } },
    { sql: `JSON_EXTRACT_SCALAR('{"a": {"b": 1}}', '$.a')`, value: null },
    { sql: `JSON_EXTRACT_SCALAR('{"a": "x"}', '$.a')`, value: 'x' },
    { sql: `JSON_VALUE('{"a": [1]}', '$.a')`, value: null },
    { sql: `JSON_VALUE('{"a": "x"}', '$.a')`, value: 'x' },
  ],
  tsql: [
    { sql: "(SELECT COUNT(*) FROM STRING_SPLIT('a,b,,c', ','))", value: 4,
      known: { postgres: SPLIT_TABLE, sqlite: SPLIT_TABLE, mariadb: SPLIT_TABLE } },
    { sql: "(SELECT MAX(value) FROM STRING_SPLIT('a,c,b', ','))", value: 'c',
      known: { postgres: SPLIT_TABLE, sqlite: SPLIT_TABLE, mariadb: SPLIT_TABLE } },
    // A path in lax mode (the default) is NULL where the key is missing; in strict mode it raises
    // an error there, which no engine's extraction does.
    { sql: `JSON_VALUE('{"a": "x"}', 'lax $.a')`, value: 'x' },
    { sql: `JSON_VALUE('{"a": "x"}', 'lax $.b')`, value: null },
    { sql: `JSON_VALUE('{"a": "x"}', 'strict $.a')`, value: 'x' },
    { sql: `JSON_QUERY('{"a": 1}', '$.a')`, value: null },
    { sql: `JSON_QUERY('{"a": "x"}', '$.a')`, value: null },
    { sql: `JSON_QUERY('{"a": {}}', '$.a')`, value: '{}' },
    { sql: `JSON_VALUE('{"a": {"b": 1}}', '$.a')`, value: null },
    { sql: `JSON_VALUE('{"a": "x"}', '$.a')`, value: 'x' },
  ],
  spark: [
    { sql: state('array_contains(array(1, NULL), 2)'), value: 9 },
    { sql: state('array_contains(array(1, NULL), 1)'), value: 1 },
    { sql: state('array_contains(array(1, 2), NULL)'), value: 9 },
    { sql: state('array_contains(array(1, 2), 3)'), value: 0 },
    { sql: "array_join(array('a', NULL, 'b'), ',')", value: 'a,b', known: { mariadb: NO_ARRAYS } },
    { sql: "array_join(array('a', NULL, 'b'), ',', '-')", value: 'a,-,b', known: { mariadb: NO_ARRAYS } },
    { sql: '(SELECT SUM(x) FROM (SELECT explode(array(1, NULL, 3)) AS x) t)', value: 4 },
    { sql: 'array_size(flatten(array(array(1, 2), array(3))))', value: 3 },
    { sql: "element_at(map('a', 1, 'b', 2), 'b')", value: 2 },
    { sql: "struct(1 AS a, 'x' AS b).b", value: 'x',
      known: { postgres: NO_ROW_FIELDS, sqlite: NO_ROW_FIELDS, mariadb: NO_ROW_FIELDS } },
  ],
  duckdb: [
    { sql: state('array_contains([1, NULL], 2)'), value: 0 },
    { sql: state('array_contains([1, 2], NULL)'), value: 9 },
    { sql: over('ARRAY_LENGTH(ARRAY_AGG(x))', [1, 'NULL', 2]), value: 3 },
    { sql: "JSON_OBJECT('a', 1, 'b', 'x') ->> '$.b'", value: 'x', known: { ...NO_ARROW, postgres: PG_JSON_OBJECT } },
    { sql: 'len(flatten([[1, 2], [3]]))', value: 3,
      known: { postgres: 'PostgreSQL has no FLATTEN', mariadb: NO_ARRAYS } },
    { sql: 'TYPEOF(1)', value: 'INTEGER' },
  ],
  clickhouse: [
    { sql: 'toTypeName(1)', value: 'UInt8' },
    // groupArray, which array_agg names, leaves NULLs out; arrayJoin makes a row per element.
    { sql: firstTwo('array_agg(x)', [1, 'NULL', 2]), value: 3, known: { mariadb: NO_ARRAYS } },
    { sql: '(SELECT sum(x) FROM (SELECT arrayJoin([1, 2, 3]) AS x) t)', value: 6 },
    { sql: "map('a', 1, 'b', 2)['b']", value: 2 },
    // length counts an array's elements (a text's bytes).
    { sql: 'length([1, 2, 3])', value: 3 },
  ],
  oracle: [
    { sql: `JSON_VALUE('{"a": {"b": 1}}', '$.a')`, value: null },
    { sql: `JSON_VALUE('{"a": "x"}', '$.a')`, value: 'x' },
    { sql: `JSON_QUERY('{"a": 1}', '$.a')`, value: null },
  ],
  mysql: [
    { sql: `JSON_VALUE('{"a": "x"}', '$.a')`, value: 'x' },
    { sql: `JSON_VALUE('{"a": [1]}', '$.a')`, value: null },
    { sql: 'CASE WHEN SYSDATE() >= CURRENT_DATE THEN 1 ELSE 0 END', value: 1 },
  ],
  redshift: [
    // SUPER arrays count from 0.
    { sql: 'ARRAY_CONCAT(ARRAY(1, 2), ARRAY(3))[2]', value: 3, known: { mariadb: NO_ARRAYS } },
    { sql: '(SELECT COUNT(*) FROM GENERATE_SERIES(1, 5))', value: 5,
      known: { mariadb: 'MariaDB has no GENERATE_SERIES' } },
    { sql: "ARRAY_JOIN(ARRAY('a', 'b'), ',')", value: 'a,b', known: { mariadb: NO_ARRAYS } },
  ],
};

// Rows of every group above, then of each source dialect's own file under meaning_rows/ (named
// after the dialect: every function its rewrites map, over boundary inputs).
const ROWS = {};
for (const group of [DATE_PATTERNS, FLOATS, WEEKDAYS, EXTRACTS, CONVERTS, TEXT_CASTS, CASTS, DATEDIFFS,
  AXES, NUMBERS, EXPONENTS, ROUNDING, TEXT, DATES, DATE_TYPES, DATE_CALLS, COLLECTIONS]) {
  for (const [read, rows] of Object.entries(group)) (ROWS[read] ??= []).push(...rows);
}
const OWN = path.join(__dirname, 'meaning_rows');
for (const file of fs.existsSync(OWN) ? fs.readdirSync(OWN).filter((f) => f.endsWith('.js')).sort() : []) {
  (ROWS[path.basename(file, '.js')] ??= []).push(...require(path.join(OWN, file)));
}

module.exports = { ROWS };
