// Records of CREATE and DROP TABLE.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/optional.h"

namespace tessoran::ast {

// What happens to a temporary table at commit. CreateTable wraps it in Optional, so a missing
// clause stays distinct from PreserveRows.
TESSORAN_ENUM(OnCommit, PreserveRows, DeleteRows, Drop)

// CREATE TABLE in all its forms (column list, AS query, LIKE, CLONE, COPY, PARTITION OF).
struct CreateTable {
  TableRef name;
  Optional<OnCluster> on_cluster;
  std::vector<ColumnDef> columns;
  // Kept apart from the columns, so their interleaving is lost: (a INT, PRIMARY KEY (a), b INT)
  // gives columns a and b and one constraint.
  std::vector<TableConstraint> constraints;
  bool if_not_exists = false;
  bool temporary = false;
  bool or_replace = false;
  Optional<std::string> table_modifier;
  OptExpr as_select;
  // Separates AS (SELECT 1) from AS SELECT 1, whose query is the same.
  bool as_select_parenthesized = false;
  Optional<OnCommit> on_commit;
  Optional<TableRef> clone_source;
  OptExpr clone_at_clause;
  // CLONE and COPY share clone_source; this flag says which word applies.
  bool is_copy = false;
  bool shallow_clone = false;
  Comments leading_comments;
  std::vector<std::pair<std::string, std::string>> with_properties;
  std::vector<std::string> teradata_post_name_options;
  // Three states: unset without the clause, true for WITH DATA, false for WITH NO DATA. Test for
  // presence before reading the value.
  Optional<bool> with_data;
  Optional<bool> with_statistics;
  std::vector<TeradataIndex> teradata_indexes;
  Optional<With> with_cte;
  std::vector<Expression> properties;
  OptExpr partition_of;
  std::vector<Expression> post_table_properties;
  std::vector<std::pair<std::string, std::string>> mysql_table_options;
  std::vector<TableRef> inherits;
  Optional<OnProperty> on_property;
  bool copy_grants = false;
  OptExpr using_template;
  Optional<RollupProperty> rollup;
  Optional<TableRef> as_table;      // ClickHouse: AS other, the structure of another table
  // An empty columns list is not enough to tell, since CREATE TABLE t AS SELECT 1 has one too.
  bool empty_element_list = false;  // CREATE TABLE t (): a table without columns
  TESSORAN_FIELDS(CreateTable, name, on_cluster, columns, constraints, if_not_exists, temporary,
                  or_replace, table_modifier, as_select, as_select_parenthesized, on_commit,
                  clone_source, clone_at_clause, is_copy, shallow_clone, leading_comments,
                  with_properties, teradata_post_name_options, with_data, with_statistics,
                  teradata_indexes, with_cte, properties, partition_of, post_table_properties,
                  mysql_table_options, inherits, on_property, copy_grants, using_template, rollup,
                  as_table, empty_element_list)
};

// DROP TABLE.
struct DropTable {
  // DROP TABLE a, b gives two names that share the flags below.
  std::vector<TableRef> names;
  bool if_exists = false;
  bool cascade = false;
  // Oracle's CASCADE CONSTRAINTS, which drops the referencing constraints, kept separate from a
  // plain CASCADE.
  bool cascade_constraints = false;
  bool purge = false;
  bool temporary = false;
  Optional<std::string> table_modifier;  // DICTIONARY, as CreateTable keeps it
  Optional<OnCluster> on_cluster;
  bool sync = false;
  TESSORAN_FIELDS(DropTable, names, if_exists, cascade, cascade_constraints, purge, temporary,
                  table_modifier, on_cluster, sync)
};

}  // namespace tessoran::ast
