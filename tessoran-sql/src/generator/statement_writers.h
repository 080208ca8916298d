// Writers of the statements that are neither queries nor DDL (data changes, session and
// transaction control, privileges, COPY and utility statements) and of their clauses.
#pragma once

#include "ast/expression.h"
#include "generator/generator.h"

namespace tessoran {

namespace ast {
struct AlterColumnAction;
struct OnCluster;
}  // namespace ast

// " ON CLUSTER c": ClickHouse's alone; for other dialects the statement is refused.
Status write_on_cluster(Generator& g, const ast::OnCluster& cluster);

// Writes `e` when it is one of the data-change kinds (INSERT, UPDATE, DELETE, MERGE and their
// clauses); `handled` tells whether it was.
Status generate_dml_statement(Generator& g, const ast::Expression& e, bool& handled);
// Likewise for the session and transaction statements.
Status generate_session_statement(Generator& g, const ast::Expression& e, bool& handled);
// Likewise for SHOW, GRANT, REVOKE, DESCRIBE / EXPLAIN, COPY, TRUNCATE and the small utility
// statements.
Status generate_utility_statement(Generator& g, const ast::Expression& e, bool& handled);

// Likewise for CREATE, ALTER and DROP TABLE and column definitions.
Status generate_ddl_statement(Generator& g, const ast::Expression& e, bool& handled);
// Writes one table or storage property of CREATE TABLE, led by a space, or by a line break in
// pretty output when `own_line`; a property kind or field it does not know refuses `statement`.
Status generate_table_property(Generator& g, const ast::Expression& property,
                               const ast::Expression& statement, bool own_line = false);
// One option of ALTER TABLE ... SET (...): SYSTEM_VERSIONING=..., DATA_DELETION=... or an
// assignment.
Status generate_table_option(Generator& g, const ast::Expression& option);
// The words after the column name of an ALTER COLUMN action (SET DATA TYPE, SET DEFAULT, ...),
// shared by ALTER TABLE and ALTER VIEW.
Status generate_alter_column_action(Generator& g, const ast::AlterColumnAction& a);
// A ClickHouse dictionary clause (SOURCE, LAYOUT, LIFETIME or RANGE) of `statement`.
Status generate_dictionary_clause(Generator& g, const ast::Expression& clause,
                                  const ast::Expression& statement);
// RANGE_N(column BETWEEN ranges [EACH step] [, NO RANGE ...]), the Teradata partitioning call.
Status generate_range_n(Generator& g, const ast::RangeN& range);
// Likewise for views, indexes, schemas, databases, sequences (CREATE and DROP) and routines.
Status generate_ddl_object_statement(Generator& g, const ast::Expression& e, bool& handled);
// Likewise for CREATE FUNCTION and CREATE PROCEDURE.
Status generate_routine_statement(Generator& g, const ast::Expression& e, bool& handled);
// Likewise for CREATE TYPE / DOMAIN, CREATE TRIGGER and DROP TYPE, TRIGGER, FUNCTION, PROCEDURE.
Status generate_type_trigger_statement(Generator& g, const ast::Expression& e, bool& handled);

}  // namespace tessoran
