#pragma once
// Tokenizer settings of the dialects whose lexical rules differ from the default by more than
// an identifier delimiter or a switch. Each starts from `TokenizerConfig::default_()`.
#include "tessoran/tokenizer.h"

namespace tessoran::dialects {

TokenizerConfig bigquery_tokenizer_config();
TokenizerConfig postgres_tokenizer_config();
TokenizerConfig redshift_tokenizer_config();
TokenizerConfig teradata_tokenizer_config();
TokenizerConfig snowflake_tokenizer_config();
TokenizerConfig starrocks_tokenizer_config();
TokenizerConfig solr_tokenizer_config();
TokenizerConfig hive_tokenizer_config();
TokenizerConfig spark_tokenizer_config();  // Spark and Databricks
TokenizerConfig mysql_tokenizer_config();
TokenizerConfig presto_tokenizer_config();  // Presto, Trino and Dune

// Default settings with small changes.
TokenizerConfig generic_tokenizer_config();  // hexadecimal numbers (0x1F) read as numbers
TokenizerConfig bracket_identifier_tokenizer_config();  // Tableau, Exasol
TokenizerConfig tsql_tokenizer_config();                // TSQL, Fabric: [names], 0x binaries
TokenizerConfig sqlite_tokenizer_config();
TokenizerConfig flat_comment_tokenizer_config();
TokenizerConfig doris_tokenizer_config();
TokenizerConfig mysql_compatible_tokenizer_config();  // SingleStore, TiDB
TokenizerConfig oracle_tokenizer_config();
TokenizerConfig postgres_family_tokenizer_config();  // Materialize, RisingWave, CockroachDB
TokenizerConfig duckdb_tokenizer_config();
TokenizerConfig clickhouse_tokenizer_config();
TokenizerConfig athena_tokenizer_config();

}  // namespace tessoran::dialects
