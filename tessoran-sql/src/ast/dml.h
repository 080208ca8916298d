// Records of the data-changing statements (INSERT, UPDATE, DELETE, MERGE, COPY,
// PUT) and of their clauses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/optional.h"

namespace tessoran::ast {

// ROW FORMAT DELIMITED of INSERT OVERWRITE DIRECTORY; each terminator as written.
struct RowFormat {
  bool delimited = false;
  Optional<std::string> fields_terminated_by;
  Optional<std::string> collection_items_terminated_by;
  Optional<std::string> map_keys_terminated_by;
  Optional<std::string> lines_terminated_by;
  Optional<std::string> null_defined_as;
  TESSORAN_FIELDS(RowFormat, delimited, fields_terminated_by, collection_items_terminated_by,
                  map_keys_terminated_by, lines_terminated_by, null_defined_as)
};

// INSERT OVERWRITE [LOCAL] DIRECTORY path [ROW FORMAT ...] [STORED AS format].
struct DirectoryInsert {
  bool local = false;
  std::string path;
  Optional<RowFormat> row_format;
  Optional<std::string> stored_as;
  TESSORAN_FIELDS(DirectoryInsert, local, path, row_format, stored_as)
};

// The OUTPUT clause of INSERT, UPDATE and DELETE: columns [INTO table].
struct OutputClause {
  std::vector<Expression> columns;
  OptExpr into_table;
  TESSORAN_FIELDS(OutputClause, columns, into_table)
};

// ON CLUSTER name.
struct OnCluster {
  Expression this_;
  TESSORAN_FIELDS(OnCluster, (this_, "this"))
};

// INSERT, REPLACE INTO, INSERT OVERWRITE and INSERT ... DIRECTORY.
struct Insert {
  TableRef table;
  std::vector<Identifier> columns;
  std::vector<std::vector<Expression>> values;
  OptExpr query;
  bool overwrite = false;
  std::vector<std::pair<Identifier, OptExpr>> partition;
  Optional<DirectoryInsert> directory;
  std::vector<Expression> returning;
  Optional<OutputClause> output;
  OptExpr on_conflict;
  Comments leading_comments;
  bool if_exists = false;
  Optional<With> with;
  bool ignore = false;
  Optional<Identifier> source_alias;
  Optional<Identifier> alias;
  bool alias_explicit_as = false;
  bool default_values = false;
  bool by_name = false;
  Optional<std::string> conflict_action;
  bool is_replace = false;
  Optional<Hint> hint;
  OptExpr replace_where;
  OptExpr source;
  OptExpr function_target;
  OptExpr partition_by;
  std::vector<Expression> settings;
  TESSORAN_FIELDS(Insert, table, columns, values, query, overwrite, partition, directory, returning,
                  output, on_conflict, leading_comments, if_exists, with, ignore, source_alias,
                  alias, alias_explicit_as, default_values, by_name, conflict_action, is_replace,
                  hint, replace_where, source, function_target, partition_by, settings)
};

// [LOCAL] DIRECTORY path [row format], as a node.
struct Directory {
  Expression this_;
  OptExpr local;
  OptExpr row_format;
  TESSORAN_FIELDS(Directory, (this_, "this"), local, row_format)
};

// RETURNING expressions [INTO targets].
struct Returning {
  std::vector<Expression> expressions;
  OptExpr into;
  TESSORAN_FIELDS(Returning, expressions, into)
};

// ON CONFLICT ... DO ... or ON DUPLICATE KEY UPDATE (when `duplicate` is set).
struct OnConflict {
  OptExpr duplicate;
  std::vector<Expression> expressions;
  OptExpr action;
  OptExpr conflict_keys;
  OptExpr index_predicate;
  OptExpr constraint;
  OptExpr where_;
  TESSORAN_FIELDS(OnConflict, duplicate, expressions, action, conflict_keys, index_predicate,
                  constraint, where_)
};

// An INTO target: INTO [TEMPORARY | UNLOGGED] target, or BULK COLLECT INTO targets.
struct IntoClause {
  OptExpr this_;
  bool temporary = false;
  OptExpr unlogged;
  OptExpr bulk_collect;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(IntoClause, (this_, "this"), temporary, unlogged, bulk_collect, expressions)
};

// INSERT ALL | FIRST with its branches (ConditionalInsert nodes).
struct MultitableInserts {
  std::vector<Expression> expressions;
  std::string kind;
  OptExpr source;
  Comments leading_comments;
  TESSORAN_FIELDS(MultitableInserts, expressions, kind, source, leading_comments)
};

// One branch of a multi-table INSERT: [WHEN condition THEN | ELSE] INTO ....
struct ConditionalInsert {
  Expression this_;
  OptExpr expression;
  OptExpr else_;
  TESSORAN_FIELDS(ConditionalInsert, (this_, "this"), expression, else_)
};

// UPDATE, with the multi-table, FROM and MySQL ORDER BY / LIMIT forms.
struct Update {
  TableRef table;
  std::vector<TableRef> extra_tables;
  std::vector<Join> table_joins;
  std::vector<std::pair<DottedName, Expression>> set;
  Optional<From> from_clause;
  std::vector<Join> from_joins;
  Optional<Where> where_clause;
  std::vector<Expression> returning;
  Optional<OutputClause> output;
  Optional<With> with;
  Comments leading_comments;
  OptExpr limit;
  Optional<OrderBy> order_by;
  bool from_before_set = false;
  TESSORAN_FIELDS(Update, table, extra_tables, table_joins, set, from_clause, from_joins,
                  where_clause, returning, output, with, leading_comments, limit, order_by,
                  from_before_set)
};

// DELETE, with the USING, multi-table and MySQL ORDER BY / LIMIT forms.
struct Delete {
  TableRef table;
  Optional<OnCluster> on_cluster;
  Optional<Identifier> alias;
  bool alias_explicit_as = false;
  std::vector<TableRef> using_;
  Optional<Where> where_clause;
  Optional<OutputClause> output;
  Comments leading_comments;
  Optional<With> with;
  OptExpr limit;
  Optional<OrderBy> order_by;
  std::vector<Expression> returning;
  std::vector<TableRef> tables;
  bool tables_from_using = false;
  std::vector<Join> joins;
  Optional<std::string> force_index;
  bool no_from = false;
  TESSORAN_FIELDS(Delete, table, on_cluster, alias, alias_explicit_as, (using_, "using"),
                  where_clause, output, leading_comments, with, limit, order_by, returning, tables,
                  tables_from_using, joins, force_index, no_from)
};

// MERGE INTO this USING using [ON on] [USING (using_cond)] whens [returning].
struct Merge {
  Expression this_;
  Expression using_;
  OptExpr on;
  OptExpr using_cond;
  OptExpr whens;
  OptExpr with_;
  OptExpr returning;
  TESSORAN_FIELDS(Merge, (this_, "this"), (using_, "using"), on, using_cond, whens, with_,
                  returning)
};

// The WHEN clauses of MERGE, in source order.
struct Whens {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Whens, expressions)
};

// WHEN [NOT] MATCHED [BY SOURCE] [AND condition] THEN action.
struct When {
  OptExpr matched;
  OptExpr source;
  OptExpr condition;
  Expression then;
  TESSORAN_FIELDS(When, matched, source, condition, then)
};

// One option of COPY or PUT: name [=] value or name [=] (values).
struct CopyParameter {
  std::string name;
  OptExpr value;
  std::vector<Expression> values;
  bool eq = false;
  TESSORAN_FIELDS(CopyParameter, name, value, values, eq)
};

// CREDENTIALS (key = value ...) [ENCRYPTION ...] [STORAGE_INTEGRATION ...].
struct Credentials {
  std::vector<std::pair<std::string, std::string>> credentials;
  Optional<std::string> encryption;
  Optional<std::string> storage;
  TESSORAN_FIELDS(Credentials, credentials, encryption, storage)
};

// COPY [INTO] this FROM | TO files [options] [credentials]; `kind` is set for FROM.
struct CopyStmt {
  Expression this_;
  bool kind = false;
  std::vector<Expression> files;
  std::vector<CopyParameter> params;
  Optional<Credentials> credentials;
  bool is_into = false;
  bool with_wrapped = false;
  TESSORAN_FIELDS(CopyStmt, (this_, "this"), kind, files, params, credentials, is_into,
                  with_wrapped)
};

// PUT file stage [options].
struct PutStmt {
  std::string source;
  bool source_quoted = false;
  Expression target;
  std::vector<CopyParameter> params;
  TESSORAN_FIELDS(PutStmt, source, source_quoted, target, params)
};

// A stage reference @name[/path] with its table-function options.
struct StageReference {
  std::string name;
  Optional<std::string> path;
  OptExpr file_format;
  Optional<std::string> pattern;
  bool quoted = false;
  TESSORAN_FIELDS(StageReference, name, path, file_format, pattern, quoted)
};

// The ON ERROR, ON EMPTY and ON NULL behaviours of a JSON function.
struct OnCondition {
  OptExpr error;
  OptExpr empty;
  OptExpr null;
  TESSORAN_FIELDS(OnCondition, error, empty, null)
};

}  // namespace tessoran::ast
