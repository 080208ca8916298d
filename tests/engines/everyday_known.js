'use strict';
// The (query, engine) pairs of everyday_cases.js that do not pass yet, keyed by the source dialect
// and the query's place in its list (from 0), with the reason. A wrong answer listed here is a fault
// still open, named with its cause.
module.exports = {
  'snowflake 8': {
    duckdb: "engine error: Catalog Error: Scalar Function with name initcap does not exist! (DuckDB target rules)",
  },
  'snowflake 9': {
    postgres: "engine error: ERROR:  function listagg(character varying, unknown, integer) does not exist",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
    duckdb: "engine error: Parser Error: Unknown ordered aggregate \"LISTAGG\". (DuckDB target rules)",
  },
  'bigquery 4': {
    postgres: "engine error: ERROR:  function format_date(unknown, date) does not exist",
    sqlite: "engine error: no such function: FORMAT_DATE",
    mariadb: "engine error: FUNCTION FORMAT_DATE does not exist",
  },
  'bigquery 5': {
    sqlite: "engine error: near \"ORDER\": syntax error",
  },
  'bigquery 9': {
    postgres: "engine error: ERROR:  syntax error at or near \"salary\"",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'tsql 3': {
    postgres: "engine error: ERROR:  function pg_catalog.extract(unknown, unknown) is not unique",
  },
  'tsql 8': {
    sqlite: "engine error: near \"(\": syntax error (17)",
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
  'mysql 2': {
    sqlite: "engine error: no such function: DATE_FORMAT",
  },
  'mysql 4': {
    duckdb: "engine error: Binder Error: No function matches the given name and argument types 'datediff(STRING_LITERAL, DATE)'. You migh (DuckDB target rules)",
  },
  'mysql 5': {
    sqlite: "engine error: near \"ORDER\": syntax error",
  },
  'mysql 6': {
    sqlite: "engine error: no such function: DIV",
  },
  'mysql 8': {
    postgres: "engine error: ERROR:  function mid(character varying, integer, integer) does not exist",
    sqlite: "engine error: no such function: MID",
    duckdb: "engine error: Catalog Error: Scalar Function with name mid does not exist! (DuckDB target rules)",
  },
  'mysql 11': {
    postgres: "engine error: ERROR:  syntax error at or near \"WITH\"",
    duckdb: "engine error: Parser Error: syntax error at or near \"WITH\" (DuckDB target rules)",
  },
  'postgres 2': {
    sqlite: "engine error: near \"ON\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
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
  'duckdb 3': {
    postgres: "engine error: ERROR:  syntax error at or near \"salary\"",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'duckdb 10': {
    sqlite: "engine error: no such function: GREATEST",
  },
  'spark 2': {
    sqlite: "engine error: no such function: DATE_FORMAT",
  },
  'spark 3': {
    postgres: "engine error: ERROR:  function collect_list(character varying) does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name sort_array does not exist! (DuckDB target rules)",
  },
  'spark 4': {
    duckdb: "engine error: Catalog Error: Scalar Function with name pmod does not exist! (DuckDB target rules)",
  },
  'spark 5': {
    duckdb: "engine error: Binder Error: No function matches the given name and argument types 'datediff(STRING_LITERAL, DATE)'. You migh (DuckDB target rules)",
  },
  'spark 11': {
    sqlite: "engine error: Parse error near line 1: near \"'1'\": syntax error",
  },
  'trino 1': {
    postgres: "engine error: ERROR:  function date_diff(unknown, date, date) does not exist",
    mariadb: "engine error: FUNCTION DATE_DIFF does not exist",
  },
  'trino 5': {
    postgres: "engine error: ERROR:  function array_join(character varying[], unknown) does not exist",
    mariadb: "engine error: FUNCTION ARRAY_JOIN does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name array_join does not exist! (DuckDB target rules)",
  },
  'trino 7': {
    postgres: "engine error: ERROR:  invalid input syntax for type integer: \"open\"",
  },
  'trino 11': {
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'redshift 3': {
    postgres: "engine error: ERROR:  function listagg(character varying, unknown, integer) does not exist",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
    duckdb: "engine error: Parser Error: Unknown ordered aggregate \"LISTAGG\". (DuckDB target rules)",
  },
  'redshift 10': {
    duckdb: "engine error: Catalog Error: Aggregate Function with name ratio_to_report does not exist! (DuckDB target rules)",
  },
  'clickhouse 1': {
    postgres: "engine error: ERROR:  function sumif(integer, boolean) does not exist",
    sqlite: "engine error: no such function: SUMIF",
    mariadb: "engine error: FUNCTION COUNT_IF does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name sumif does not exist! (DuckDB target rules)",
  },
  'clickhouse 2': {
    duckdb: "engine error: Catalog Error: Scalar Function with name toyear does not exist! (DuckDB target rules)",
  },
  'clickhouse 3': {
    duckdb: "engine error: Catalog Error: Scalar Function with name tostartofmonth does not exist! (DuckDB target rules)",
  },
  'clickhouse 5': {
    duckdb: "engine error: Catalog Error: Scalar Function with name multiif does not exist! (DuckDB target rules)",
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
  'sqlite 9': {
    duckdb: "engine error: Catalog Error: Scalar Function with name total does not exist! (DuckDB target rules)",
  },
};
