'use strict';
// The (query, engine) pairs of everyday_cases.js that do not pass yet, keyed by the source dialect
// and the query's place in its list (from 0), with the reason. A wrong answer is listed only where
// its class is fixed elsewhere; the number names the class of wrong answers it belongs to.
module.exports = {
  'snowflake 2': {
    postgres: "engine error: ERROR:  function zeroifnull(integer) does not exist",
    sqlite: "engine error: no such function: ZEROIFNULL",
    mariadb: "engine error: FUNCTION ZEROIFNULL does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name zeroifnull does not exist! (DuckDB target rules)",
  },
  'snowflake 5': {
    postgres: "engine error: ERROR:  column \"raised\" does not exist",
    sqlite: "engine error: no such column: raised",
    mariadb: "engine error: Unknown column 'raised' in 'SELECT'",
  },
  'snowflake 6': {
    postgres: "engine error: ERROR:  function div0(integer, integer) does not exist",
    sqlite: "engine error: no such function: DIV0",
    mariadb: "engine error: FUNCTION DIV0 does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name div0 does not exist! (DuckDB target rules)",
  },
  'snowflake 7': {
    postgres: "wrong: DATEDIFF counts month boundaries here and whole months in the AGE form written for PostgreSQL; the tree does not say which the source meant",
    sqlite: "engine error: no such column: month",
    mariadb: "engine error: Incorrect parameter count in the call to native function 'DATEDIFF'",
  },
  'snowflake 8': {
    postgres: "engine error: ERROR:  function to_varchar(integer) does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name initcap does not exist! (DuckDB target rules)",
  },
  'snowflake 9': {
    postgres: "engine error: ERROR:  function listagg(character varying, unknown, integer) does not exist",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
    duckdb: "engine error: Parser Error: Unknown ordered aggregate \"LISTAGG\". (DuckDB target rules)",
  },
  'snowflake 11': {
    sqlite: "wrong: class 2, default NULL order not made explicit",
    mariadb: "wrong: class 2, default NULL order not made explicit",
  },
  'bigquery 0': {
    postgres: "engine error: ERROR:  function safe_divide(integer, integer) does not exist",
    sqlite: "engine error: no such function: SAFE_DIVIDE",
    mariadb: "engine error: FUNCTION SAFE_DIVIDE does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name safe_divide does not exist! (DuckDB target rules)",
  },
  'bigquery 2': {
    postgres: "wrong: class 1, division",
  },
  'bigquery 3': {
    postgres: "engine error: ERROR:  column \"day\" does not exist",
    mariadb: "engine error: FUNCTION DATE_DIFF does not exist",
    duckdb: "engine error: Binder Error: Referenced column \"DAY\" not found in FROM clause! (DuckDB target rules)",
  },
  'bigquery 4': {
    postgres: "engine error: ERROR:  function format_date(unknown, date) does not exist",
    sqlite: "engine error: no such function: FORMAT_DATE",
    mariadb: "engine error: FUNCTION FORMAT_DATE does not exist",
  },
  'bigquery 5': {
    sqlite: "engine error: near \"ORDER\": syntax error",
  },
  'bigquery 7': {
    mariadb: "engine error: FUNCTION COUNT_IF does not exist",
  },
  'bigquery 8': {
    sqlite: "engine error: no such column: MONTH",
    mariadb: "engine error: Incorrect parameter count in the call to native function 'LAST_DAY'",
  },
  'bigquery 9': {
    postgres: "engine error: ERROR:  syntax error at or near \"salary\"",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'bigquery 11': {
    sqlite: "engine error: no such function: STARTS_WITH",
    mariadb: "engine error: FUNCTION STARTS_WITH does not exist",
  },
  'tsql 3': {
    postgres: "wrong: DATEDIFF counts month boundaries here and whole months in the AGE form written for PostgreSQL; the tree does not say which the source meant",
    sqlite: "engine error: no such column: MONTH",
    mariadb: "engine error: Incorrect parameter count in the call to native function 'DATEDIFF'",
  },
  'tsql 4': {
    postgres: "engine error: ERROR:  function month(date) does not exist",
    sqlite: "engine error: no such column: year",
    mariadb: "engine error: FUNCTION DATE_PART does not exist",
  },
  'tsql 5': {
    mariadb: "wrong: class 3, CONCAT with a NULL part",
  },
  'tsql 6': {
    postgres: "wrong: class 3, LIKE character class copied",
    sqlite: "wrong: class 3, LIKE character class copied",
    mariadb: "wrong: class 3, LIKE character class copied",
    duckdb: "wrong: class 3, LIKE character class copied",
  },
  'tsql 8': {
    sqlite: "engine error: near \"(\": syntax error (17)",
  },
  'tsql 9': {
    sqlite: "wrong: class 1, division",
    mariadb: "wrong: class 1, division",
    duckdb: "wrong: class 1, division",
  },
  'oracle 3': {
    postgres: "engine error: ERROR:  subquery in FROM must have an alias",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'oracle 4': {
    sqlite: "engine error: no such function: TO_CHAR",
  },
  'oracle 5': {
    mariadb: "engine error: FUNCTION TRUNC does not exist",
  },
  'oracle 6': {
    postgres: "engine error: ERROR:  function listagg(character varying, unknown, integer) does not exist",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
    duckdb: "engine error: Parser Error: Unknown ordered aggregate \"LISTAGG\". (DuckDB target rules)",
  },
  'oracle 7': {
    duckdb: "engine error: Catalog Error: Scalar Function with name initcap does not exist! (DuckDB target rules)",
  },
  'oracle 9': {
    sqlite: "engine error: near \"BY\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'oracle 10': {
    postgres: "wrong: class 1, division",
  },
  'oracle 11': {
    sqlite: "wrong: class 2, default NULL order not made explicit",
    mariadb: "wrong: class 2, default NULL order not made explicit",
    duckdb: "wrong: class 2, default NULL order not made explicit",
  },
  'mysql 2': {
    sqlite: "engine error: no such function: DATE_FORMAT",
  },
  'mysql 3': {
    postgres: "wrong: class 3, CONCAT with a NULL part",
    sqlite: "wrong: class 3, CONCAT with a NULL part",
    duckdb: "wrong: class 3, CONCAT with a NULL part",
  },
  'mysql 4': {
    sqlite: "engine error: no such function: DATEDIFF",
    duckdb: "engine error: Binder Error: No function matches the given name and argument types 'datediff(STRING_LITERAL, DATE)'. You migh (DuckDB target rules)",
  },
  'mysql 5': {
    sqlite: "engine error: near \"ORDER\": syntax error",
  },
  'mysql 6': {
    postgres: "wrong: class 1, division",
    sqlite: "engine error: no such function: DIV",
  },
  'mysql 7': {
    postgres: "engine error: ERROR:  function year(date) does not exist",
    sqlite: "engine error: no such function: YEAR",
  },
  'mysql 8': {
    postgres: "engine error: ERROR:  function mid(character varying, integer, integer) does not exist",
    sqlite: "engine error: no such function: MID",
    duckdb: "engine error: Catalog Error: Scalar Function with name mid does not exist! (DuckDB target rules)",
  },
  'mysql 9': {
    postgres: "wrong: class 2, default NULL order not made explicit",
    duckdb: "wrong: class 2, default NULL order not made explicit",
  },
  'mysql 11': {
    postgres: "engine error: ERROR:  syntax error at or near \"WITH\"",
    duckdb: "engine error: Parser Error: syntax error at or near \"WITH\" (DuckDB target rules)",
  },
  'postgres 2': {
    sqlite: "engine error: near \"ON\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'postgres 3': {
    sqlite: "wrong: class 1, division",
    mariadb: "wrong: class 1, division",
    duckdb: "wrong: class 1, division",
  },
  'postgres 4': {
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'postgres 5': {
    sqlite: "engine error: near \"ORDER\": syntax error",
  },
  'postgres 8': {
    sqlite: "engine error: near \"'1 month'\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'postgres 9': {
    sqlite: "engine error: near \"SELECT\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'duckdb 0': {
    sqlite: "engine error: no such function: DIV",
  },
  'duckdb 1': {
    postgres: "wrong: class 1, division",
  },
  'duckdb 3': {
    postgres: "engine error: ERROR:  syntax error at or near \"salary\"",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'duckdb 5': {
    postgres: "engine error: ERROR:  column \"b\" does not exist",
    sqlite: "engine error: no such column: b",
    mariadb: "engine error: Unknown column 'b' in 'SELECT'",
  },
  'duckdb 8': {
    postgres: "wrong: class 4, the unit of datediff('month', a, b) is lost when read",
    sqlite: "wrong: class 3, DATEDIFF with a quoted unit",
    mariadb: "engine error: Incorrect parameter count in the call to native function 'DATEDIFF'",
  },
  'duckdb 10': {
    sqlite: "engine error: no such function: GREATEST",
    mariadb: "wrong: class 3, GREATEST with a NULL argument",
  },
  'duckdb 11': {
    postgres: "wrong: class 2, default NULL order not made explicit",
  },
  'spark 1': {
    postgres: "wrong: class 3, CAST to INT truncates in the source",
    mariadb: "wrong: class 3, CAST to INT truncates in the source",
    duckdb: "wrong: class 3, CAST to INT truncates in the source",
  },
  'spark 2': {
    sqlite: "engine error: no such function: DATE_FORMAT",
  },
  'spark 3': {
    postgres: "engine error: ERROR:  function collect_list(character varying) does not exist",
    sqlite: "engine error: no such function: CONCAT_WS",
    mariadb: "engine error: FUNCTION SORT_ARRAY does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name sort_array does not exist! (DuckDB target rules)",
  },
  'spark 4': {
    postgres: "engine error: ERROR:  function pmod(integer, integer) does not exist",
    sqlite: "engine error: no such function: PMOD",
    mariadb: "engine error: FUNCTION PMOD does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name pmod does not exist! (DuckDB target rules)",
  },
  'spark 5': {
    sqlite: "engine error: no such function: DATEDIFF",
    duckdb: "engine error: Binder Error: No function matches the given name and argument types 'datediff(STRING_LITERAL, DATE)'. You migh (DuckDB target rules)",
  },
  'spark 6': {
    postgres: "wrong: class 1, division",
  },
  'spark 9': {
    postgres: "wrong: class 2, default NULL order not made explicit",
    duckdb: "wrong: class 2, default NULL order not made explicit",
  },
  'spark 11': {
    postgres: "engine error: ERROR:  function year(date) does not exist",
    sqlite: "engine error: no such function: YEAR",
    duckdb: "wrong: date plus interval gives a timestamp (DuckDB target rules)",
  },
  'trino 1': {
    postgres: "engine error: ERROR:  function date_diff(unknown, date, date) does not exist",
    sqlite: "wrong: class 3, DATEDIFF with a quoted unit",
    mariadb: "engine error: FUNCTION DATE_DIFF does not exist",
  },
  'trino 2': {
    sqlite: "wrong: class 1, division",
    mariadb: "wrong: class 1, division",
    duckdb: "wrong: class 1, division",
  },
  'trino 3': {
    postgres: "wrong: class 3, negative SUBSTRING start",
  },
  'trino 4': {
    postgres: "wrong: class 3, $n back-references in REGEXP_REPLACE",
    sqlite: "engine error: no such function: REGEXP_REPLACE",
    mariadb: "wrong: class 3, $n back-references in REGEXP_REPLACE",
    duckdb: "wrong: class 3, $n back-references in REGEXP_REPLACE",
  },
  'trino 5': {
    postgres: "engine error: ERROR:  function array_join(character varying[], unknown) does not exist",
    sqlite: "engine error: near \"ORDER\": syntax error",
    mariadb: "engine error: FUNCTION ARRAY_JOIN does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name array_join does not exist! (DuckDB target rules)",
  },
  'trino 6': {
    mariadb: "engine error: FUNCTION COUNT_IF does not exist",
  },
  'trino 7': {
    postgres: "engine error: ERROR:  invalid input syntax for type integer: \"open\"",
    sqlite: "wrong: class 3, TRY_CAST written as CAST",
    mariadb: "wrong: class 3, TRY_CAST written as CAST",
  },
  'trino 8': {
    postgres: "engine error: ERROR:  function dayofweek(date) does not exist",
    sqlite: "engine error: no such function: DAYOFWEEK",
    mariadb: "wrong: day_of_week (Monday 1) read as the day-of-week node, which MySQL writes as DAYOFWEEK (Sunday 1)",
  },
  'trino 10': {
    postgres: "wrong: class 2, default NULL order not made explicit",
  },
  'trino 11': {
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'redshift 2': {
    sqlite: "engine error: no such column: day",
    mariadb: "engine error: Incorrect parameter count in the call to native function 'DATEDIFF'",
  },
  'redshift 3': {
    postgres: "engine error: ERROR:  function listagg(character varying, unknown, integer) does not exist",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
    duckdb: "engine error: Parser Error: Unknown ordered aggregate \"LISTAGG\". (DuckDB target rules)",
  },
  'redshift 4': {
    sqlite: "wrong: class 1, division",
    mariadb: "wrong: class 1, division",
    duckdb: "wrong: class 1, division",
  },
  'redshift 10': {
    postgres: "engine error: ERROR:  function ratio_to_report(integer) does not exist",
    sqlite: "engine error: no such function: RATIO_TO_REPORT",
    mariadb: "engine error: You have an error in your SQL syntax",
    duckdb: "engine error: Catalog Error: Aggregate Function with name ratio_to_report does not exist! (DuckDB target rules)",
  },
  'redshift 11': {
    sqlite: "wrong: class 2, default NULL order not made explicit",
    mariadb: "wrong: class 2, default NULL order not made explicit",
  },
  'clickhouse 1': {
    postgres: "engine error: ERROR:  function sumif(integer, boolean) does not exist",
    sqlite: "engine error: no such function: SUMIF",
    mariadb: "engine error: FUNCTION COUNT_IF does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name sumif does not exist! (DuckDB target rules)",
  },
  'clickhouse 2': {
    postgres: "engine error: ERROR:  function toyear(date) does not exist",
    sqlite: "engine error: no such function: TOYEAR",
    mariadb: "engine error: FUNCTION TOYEAR does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name toyear does not exist! (DuckDB target rules)",
  },
  'clickhouse 3': {
    postgres: "engine error: ERROR:  function tostartofmonth(date) does not exist",
    sqlite: "engine error: no such function: TOSTARTOFMONTH",
    mariadb: "engine error: FUNCTION TOSTARTOFMONTH does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name tostartofmonth does not exist! (DuckDB target rules)",
  },
  'clickhouse 4': {
    postgres: "wrong: class 3, LIMIT n BY written as LIMIT",
    sqlite: "wrong: class 3, LIMIT n BY written as LIMIT",
    mariadb: "wrong: class 3, LIMIT n BY written as LIMIT",
    duckdb: "wrong: class 3, LIMIT n BY written as LIMIT",
  },
  'clickhouse 5': {
    postgres: "engine error: ERROR:  function multiif(boolean, unknown, boolean, unknown, unknown) does not exist",
    sqlite: "engine error: no such function: MULTIIF",
    mariadb: "engine error: FUNCTION MULTIIF does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name multiif does not exist! (DuckDB target rules)",
  },
  'clickhouse 6': {
    postgres: "engine error: ERROR:  function lowerutf8(character varying) does not exist",
    sqlite: "engine error: no such function: LOWERUTF8",
    mariadb: "engine error: FUNCTION LOWERUTF8 does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name lowerutf8 does not exist! (DuckDB target rules)",
  },
  'clickhouse 7': {
    postgres: "engine error: ERROR:  function intdiv(integer, integer) does not exist",
    sqlite: "engine error: no such function: INTDIV",
    mariadb: "engine error: FUNCTION INTDIV does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name intdiv does not exist! (DuckDB target rules)",
  },
  'clickhouse 8': {
    postgres: "engine error: ERROR:  function uniqexact(character varying) does not exist",
    sqlite: "engine error: no such function: UNIQEXACT",
    mariadb: "engine error: FUNCTION UNIQEXACT does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name uniqexact does not exist! (DuckDB target rules)",
  },
  'clickhouse 9': {
    sqlite: "wrong: class 3, DATEDIFF with a quoted unit",
    mariadb: "engine error: Incorrect parameter count in the call to native function 'DATEDIFF'",
  },
  'clickhouse 10': {
    sqlite: "wrong: class 2, default NULL order not made explicit",
    mariadb: "wrong: class 2, default NULL order not made explicit",
  },
  'sqlite 1': {
    sqlite: "wrong: class 1, division",
    mariadb: "wrong: class 1, division",
    duckdb: "wrong: class 1, division",
  },
  'sqlite 2': {
    postgres: "wrong: class 3, group_concat separator concatenated to each value",
    sqlite: "wrong: class 3, group_concat separator concatenated to each value",
    mariadb: "wrong: class 3, group_concat separator concatenated to each value",
    duckdb: "wrong: class 3, group_concat separator concatenated to each value",
  },
  'sqlite 5': {
    postgres: "wrong: class 3, SQLite's case-insensitive LIKE",
    duckdb: "wrong: class 3, SQLite's case-insensitive LIKE",
  },
  'sqlite 7': {
    postgres: "wrong: class 3, CAST to INT truncates in the source",
    mariadb: "wrong: class 3, CAST to INT truncates in the source",
    duckdb: "wrong: class 3, CAST to INT truncates in the source",
  },
  'sqlite 8': {
    postgres: "wrong: class 2, default NULL order not made explicit",
    duckdb: "wrong: class 2, default NULL order not made explicit",
  },
  'sqlite 9': {
    postgres: "engine error: ERROR:  function total(integer) does not exist",
    mariadb: "engine error: FUNCTION TOTAL does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name total does not exist! (DuckDB target rules)",
  },
};
