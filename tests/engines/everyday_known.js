'use strict';
// The (query, engine) pairs of everyday_cases.js that do not pass yet, keyed by the source dialect
// and the query's place in its list (from 0), with the reason. A wrong answer listed here is a fault
// still open, named with its cause.
module.exports = {
  'bigquery 4': {
    postgres: "engine error: ERROR:  function format_date(unknown, date) does not exist",
    sqlite: "engine error: no such function: FORMAT_DATE",
    mariadb: "engine error: FUNCTION FORMAT_DATE does not exist",
  },
  'bigquery 9': {
    postgres: "engine error: ERROR:  syntax error at or near \"salary\"",
    sqlite: "engine error: near \"(\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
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
  'oracle 9': {
    sqlite: "engine error: near \"BY\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'mysql 2': {
    sqlite: "engine error: no such function: DATE_FORMAT",
  },
  'mysql 6': {
    sqlite: "engine error: no such function: DIV",
  },
  'mysql 8': {
    postgres: "engine error: ERROR:  function substring_index(text, unknown, integer) does not exist",
    sqlite: "engine error: no such function: SUBSTRING_INDEX",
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
  'postgres 8': {
    sqlite: "engine error: near \"'1 month'\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
  },
  'postgres 9': {
    sqlite: "engine error: near \"SELECT\": syntax error",
    mariadb: "engine error: You have an error in your SQL syntax",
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
    postgres: "engine error: ERROR:  function sort_array(character varying[]) does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name sort_array does not exist! (DuckDB target rules)",
  },
  'spark 4': {
    duckdb: "engine error: Catalog Error: Scalar Function with name pmod does not exist! (DuckDB target rules)",
  },
  'spark 11': {
    sqlite: "engine error: Parse error near line 1: near \"'1'\": syntax error",
  },
  'trino 5': {
    mariadb: "engine error: FUNCTION ARRAY_JOIN does not exist",
  },
  'redshift 10': {
    duckdb: "engine error: Catalog Error: Aggregate Function with name ratio_to_report does not exist! (DuckDB target rules)",
  },
  'clickhouse 1': {
    postgres: "engine error: ERROR:  function sumif(integer, boolean) does not exist",
    sqlite: "engine error: no such function: SUMIF",
    mariadb: "engine error: FUNCTION SUMIF does not exist",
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
    duckdb: "engine error: Catalog Error: Scalar Function with name intdiv does not exist! (DuckDB target rules)",
  },
  'clickhouse 8': {
    postgres: "engine error: ERROR:  function argmax(character varying, numeric) does not exist",
    sqlite: "engine error: no such function: ARGMAX",
    mariadb: "engine error: FUNCTION ARGMAX does not exist",
    duckdb: "engine error: Catalog Error: Scalar Function with name uniqexact does not exist! (DuckDB target rules)",
  },
  'sqlite 9': {
    duckdb: "engine error: Catalog Error: Scalar Function with name total does not exist! (DuckDB target rules)",
  },
};
