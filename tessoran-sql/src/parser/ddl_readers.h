// Readers of the data-definition statements: CREATE (tables, views, indexes, schemas,
// databases, sequences and the forms kept as text), ALTER TABLE and DROP, with the clause
// readers they share (column definitions, constraints, references and table options).
//
// All are free functions over the shared `Parser` cursor and follow its conventions
// (parser.h): the first error ends the statement; optional readers return an empty value and
// consume nothing when their clause does not start at the cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/expression.h"
#include "parser/parser.h"

namespace tessoran {

// ---- Statements -------------------------------------------------------------------------------

// CREATE ... at the `Create` token: modifiers, then the reader of the object kind; object
// kinds without a reader of their own become a `Raw` text of the statement.
Result<ast::Expression> parse_create(Parser& p);
// DROP ... at the `Drop` token.
Result<ast::Expression> parse_drop(Parser& p);
// DROP [MATERIALIZED] VIEW, at the `View` token.
Result<ast::Expression> parse_drop_view(Parser& p, bool materialized);
// ALTER ... at the `Alter` token: ALTER TABLE, VIEW, INDEX and SEQUENCE; other objects become
// a `Command` text of the statement.
Result<ast::Expression> parse_alter(Parser& p);

// The SET / UNSET actions of ALTER TABLE, after SET / UNSET.
Result<ast::AlterTableAction> parse_alter_table_set(Parser& p);
Result<ast::AlterTableAction> parse_alter_table_unset(Parser& p);
// The change of ALTER [COLUMN] name in ALTER TABLE and ALTER VIEW.
Result<ast::AlterColumnAction> parse_alter_column(Parser& p);
// ALTER VIEW at the `View` token with the MySQL view options read before it.
Result<ast::Expression> parse_alter_view(Parser& p, std::optional<std::string> algorithm,
                                         std::optional<std::string> definer,
                                         std::optional<std::string> sql_security);
// After ALTER: SEQUENCE, or [view options] VIEW; empty (nothing consumed) for other objects.
Result<ast::OptExpr> parse_alter_other(Parser& p);

// The body of CREATE TABLE after its modifiers, at the `Table` token (or `Dictionary`).
Result<ast::Expression> parse_create_table(Parser& p, bool or_replace, bool temporary,
                                           ast::Comments leading_comments,
                                           std::optional<std::string> modifier);

// PARTITION OF parent ... at the `Partition` token, filling `table`.
Result<void> parse_partition_of_form(Parser& p, ast::CreateTable& table);

struct ViewModifiers {
  bool or_replace = false;
  bool materialized = false;
  bool temporary = false;
  bool secure = false;
  std::optional<std::string> algorithm;
  std::optional<std::string> definer;
  std::optional<ast::SecurityMode> security;
};
// CREATE VIEW after its modifiers, at the `View` token.
Result<ast::Expression> parse_create_view(Parser& p, ViewModifiers modifiers);
// CREATE INDEX after UNIQUE and the clustering words, at the `Index` token.
Result<ast::Expression> parse_create_index(Parser& p, bool unique,
                                           std::optional<std::string> clustered);
// CREATE [TABLE] FUNCTION and CREATE PROCEDURE, at the `Function` / `Procedure` token.
Result<ast::Expression> parse_create_function(Parser& p, bool or_replace, bool temporary,
                                              bool is_table_function);
Result<ast::Expression> parse_create_procedure(Parser& p, bool or_replace);
// [IN | OUT | INOUT] [name] type [DEFAULT value], ... inside a routine's parentheses.
Result<std::vector<ast::FunctionParameter>> parse_routine_parameters(Parser& p);
// CREATE [CONSTRAINT] TRIGGER at the `Trigger` token; CREATE TYPE / DOMAIN at their token.
Result<ast::Expression> parse_create_trigger(Parser& p, bool or_replace, bool temporary,
                                             bool constraint);
Result<ast::Expression> parse_create_type(Parser& p);
Result<ast::Expression> parse_create_domain(Parser& p);
Result<ast::Expression> parse_create_schema(Parser& p, ast::Comments leading_comments);
Result<ast::Expression> parse_create_database(Parser& p);
Result<ast::Expression> parse_create_sequence(Parser& p, bool temporary);

// ---- Columns and constraints ------------------------------------------------------------------

// One column definition at the column name.
Result<ast::ColumnDef> parse_column_def(Parser& p);
// The same, read into a default-built definition in place (the element list fills its vector
// this way: a definition is large and most of the SQL of a table).
Result<void> parse_column_def_into(Parser& p, ast::ColumnDef& column);
// AS ( expression ) [STORED | VIRTUAL | PERSISTED ...] at the `LParen`, added to `column`.
Result<void> parse_generated_column(Parser& p, ast::ColumnDef& column);
// The target of a foreign key, after REFERENCES.
Result<ast::ForeignKeyRef> parse_references(Parser& p);
Result<ast::ReferentialAction> parse_referential_action(Parser& p);
// ON DELETE ..., NOT ENFORCED, DEFERRABLE, ... as `Var` texts; never fails.
std::vector<ast::Expression> parse_reference_options(Parser& p);
// A table-level constraint at its keyword; `name` when CONSTRAINT name was read.
Result<ast::TableConstraint> parse_table_constraint(Parser& p, std::optional<ast::Identifier> name);
// Trailing constraint attributes; never fails.
ast::ConstraintModifiers parse_constraint_attributes(Parser& p);
// name [(length)] [ASC | DESC], ... after the opening parenthesis.
Result<std::vector<ast::Identifier>> parse_index_column_names(Parser& p);
// The element list of CREATE TABLE after its opening parenthesis.
Result<std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>>>
parse_table_elements(Parser& p);

// ( name = value, ... ) as `Property` nodes, for TAG lists.
Result<std::vector<ast::Expression>> parse_property_assignments(Parser& p);

// Folds a constraint node of parse_column_constraint into a column definition's fields.
void fold_column_constraint(ast::ColumnDef& column, ast::Expression constraint);
// One constraint of a table-function column (JSON_TABLE, XMLTABLE) as a node, or none.
Result<ast::OptExpr> parse_column_constraint(Parser& p);
// CONSTRAINT name kinds... or one constraint kind, as nodes; none when no constraint starts here.
Result<ast::OptExpr> parse_constraint(Parser& p);
// ( column definitions and constraints ) after `table` as a `Schema`; `table` unchanged when no
// parenthesis follows or it opens a query.
Result<ast::OptExpr> parse_schema(Parser& p, ast::OptExpr table);
// FORMAT ... after ROW, as its row-format node; none when FORMAT does not follow.
Result<ast::OptExpr> parse_optional_row_format(Parser& p);

// ---- Table options ----------------------------------------------------------------------------

// The key of a TBLPROPERTIES / SERDEPROPERTIES / OPTIONS list: a string or a dotted name.
Result<ast::Expression> parse_property_key(Parser& p);
// ( key [[=] value], ... ) at the `LParen`: each item a key alone or an `Eq` of key and value.
Result<std::vector<ast::Expression>> parse_key_value_primaries(Parser& p);
// ( key = value, ... ) as text pairs, at the `LParen`.
Result<std::vector<std::pair<std::string, std::string>>> parse_with_option_pairs(Parser& p);
// ENGINE = ..., DEFAULT CHARSET = ..., COMMENT = '...' ...; never fails.
std::vector<std::pair<std::string, std::string>> parse_mysql_table_options(Parser& p);
// ROW FORMAT, STORED AS, USING, LOCATION, TBLPROPERTIES, CLUSTERED BY, PARTITIONED BY, ...
Result<std::vector<ast::Expression>> parse_hive_table_properties(Parser& p);
// What follows ROW FORMAT.
Result<ast::Expression> parse_row_format(Parser& p);
// DISTRIBUTED BY HASH | RANDOM ..., after DISTRIBUTED.
Result<ast::OptExpr> parse_distributed_by(Parser& p);
// UNIQUE KEY / DUPLICATE KEY / DISTRIBUTED BY / PROPERTIES (doris, starrocks) and
// WITH (SYSTEM_VERSIONING = ...).
Result<std::vector<ast::Expression>> parse_with_table_options(Parser& p);
// The ( HISTORY_TABLE = t, DATA_CONSISTENCY_CHECK = x, ... ) list after SYSTEM_VERSIONING = ON,
// read into `versioning` when a parenthesis follows; unknown items are skipped.
Result<void> parse_system_versioning_options(Parser& p,
                                             ast::WithSystemVersioningProperty& versioning);
// ON CLUSTER name (clickhouse only).
Result<std::optional<ast::OnCluster>> parse_on_cluster(Parser& p);
// ENGINE, ORDER BY, PARTITION BY, PRIMARY KEY, SAMPLE BY, TTL, SETTINGS, COMMENT (clickhouse).
Result<void> parse_clickhouse_properties(Parser& p, std::vector<ast::Expression>& properties);
// [n] unit of a retention period (6 MONTHS, INFINITE) as a `Var` text.
Result<ast::Expression> parse_retention_period(Parser& p);
// DISTKEY, [COMPOUND | INTERLEAVED] SORTKEY, DISTSTYLE, BACKUP; appends what it reads. After a
// column list the readers are lenient and INTERLEAVED is not read.
Result<void> parse_distribution_attributes(Parser& p, std::vector<ast::Expression>& out,
                                           bool after_column_list);
// PARTITION BY after the two words, as text or (doris, starrocks) the partitioning node.
Result<ast::Expression> parse_partition_by_text(Parser& p);
// The partition columns and definitions after PARTITION BY RANGE | LIST (doris, starrocks).
Result<ast::Expression> parse_partition_by_property(Parser& p, const std::string& method);
// CLUSTER BY after the two words, as text.
Result<ast::Expression> parse_cluster_by_text(Parser& p);

// AT | BEFORE ( ... ) of a clone after its keyword, as a `Raw` text starting with `keyword`.
Result<ast::Expression> parse_at_before_text(Parser& p, std::string keyword);
// A sequence option's value: an optionally signed integer.
Result<std::int64_t> parse_sequence_number(Parser& p);

// IF NOT EXISTS / IF EXISTS, consumed when all of their words are there.
bool match_if_not_exists(Parser& p);
bool match_if_exists(Parser& p);

}  // namespace tessoran
