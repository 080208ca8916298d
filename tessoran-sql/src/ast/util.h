// Records of the utility, session, transaction and maintenance statements, and
// of the small pieces they share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/dml.h"
#include "ast/optional.h"

namespace tessoran::ast {

TESSORAN_ENUM(TruncateTarget, Table, Database)
TESSORAN_ENUM(TruncateIdentity, Restart, Continue)
TESSORAN_ENUM(UseKind, Database, Schema, Role, Warehouse, Catalog, SecondaryRoles)

// A further table of TRUNCATE; `star` for name*.
struct TruncateTableEntry {
  TableRef table;
  bool star = false;
  TESSORAN_FIELDS(TruncateTableEntry, table, star)
};

// TRUNCATE [TABLE | DATABASE] table, ... as the parser reads it.
struct Truncate {
  TruncateTarget target{};
  TableRef table;
  Optional<OnCluster> on_cluster;
  bool cascade = false;
  std::vector<TruncateTableEntry> extra_tables;
  Optional<TruncateIdentity> identity;
  bool restrict = false;
  OptExpr partition;
  TESSORAN_FIELDS(Truncate, target, table, on_cluster, cascade, extra_tables, identity, restrict,
                  partition)
};

// TRUNCATE TABLE over table expressions.
struct TruncateTable {
  std::vector<Expression> expressions;
  OptExpr is_database;
  bool exists = false;
  OptExpr only;
  OptExpr cluster;
  OptExpr identity;
  OptExpr option;
  OptExpr partition;
  TESSORAN_FIELDS(TruncateTable, expressions, is_database, exists, only, cluster, identity, option,
                  partition)
};

// USE [kind] name.
struct Use {
  Optional<UseKind> kind;
  Identifier this_;
  TESSORAN_FIELDS(Use, kind, (this_, "this"))
};

// CACHE [LAZY] TABLE name [OPTIONS (...)] [[AS] query].
struct Cache {
  Identifier table;
  bool lazy = false;
  std::vector<std::pair<Expression, Expression>> options;
  OptExpr query;
  TESSORAN_FIELDS(Cache, table, lazy, options, query)
};

// UNCACHE TABLE [IF EXISTS] name.
struct Uncache {
  Identifier table;
  bool if_exists = false;
  TESSORAN_FIELDS(Uncache, table, if_exists)
};

// LOAD DATA [LOCAL] INPATH 'path' [OVERWRITE] INTO TABLE name [PARTITION (...)].
struct LoadData {
  bool local = false;
  std::string inpath;
  bool overwrite = false;
  Expression table;
  std::vector<std::pair<Identifier, Expression>> partition;
  Optional<std::string> input_format;
  Optional<std::string> serde;
  TESSORAN_FIELDS(LoadData, local, inpath, overwrite, table, partition, input_format, serde)
};

// PRAGMA [schema.]name [= value | (args)].
struct Pragma {
  Optional<Identifier> schema;
  Identifier name;
  OptExpr value;
  std::vector<Expression> args;
  TESSORAN_FIELDS(Pragma, schema, name, value, args)
};

// One privilege of GRANT or REVOKE (words joined by blanks) with its column list.
struct Privilege {
  std::string name;
  std::vector<std::string> columns;
  TESSORAN_FIELDS(Privilege, name, columns)
};

// One grantee, written with ROLE or GROUP when flagged.
struct GrantPrincipal {
  Identifier name;
  bool is_role = false;
  bool is_group = false;
  Optional<std::string> host;  // MySQL's account 'name'@'host'
  TESSORAN_FIELDS(GrantPrincipal, name, is_role, is_group, host)
};

// GRANT privileges ON [kind] securable TO principals [WITH GRANT OPTION] [AS grantor].
struct Grant {
  std::vector<Privilege> privileges;
  Optional<std::string> kind;
  DottedName securable;
  std::vector<std::string> function_params;
  std::vector<GrantPrincipal> principals;
  bool grant_option = false;
  Optional<Identifier> as_principal;
  TESSORAN_FIELDS(Grant, privileges, kind, securable, function_params, principals, grant_option,
                  as_principal)
};

// REVOKE [GRANT OPTION FOR] privileges ON [kind] securable FROM principals.
struct Revoke {
  std::vector<Privilege> privileges;
  Optional<std::string> kind;
  DottedName securable;
  std::vector<std::string> function_params;
  std::vector<GrantPrincipal> principals;
  bool grant_option = false;
  bool cascade = false;
  bool restrict = false;
  TESSORAN_FIELDS(Revoke, privileges, kind, securable, function_params, principals, grant_option,
                  cascade, restrict)
};

// COMMENT [IF EXISTS] ON kind name IS 'text'.
struct Comment {
  Expression this_;
  std::string kind;
  Expression expression;
  bool exists = false;
  bool materialized = false;
  TESSORAN_FIELDS(Comment, (this_, "this"), kind, expression, exists, materialized)
};

// One assignment of SET; `kind` holds the scope or form word (SESSION, NAMES ...).
struct SetItem {
  Expression name;
  Expression value;
  Optional<std::string> kind;
  bool no_equals = false;
  TESSORAN_FIELDS(SetItem, name, value, kind, no_equals)
};

// SET with one or more assignments.
struct SetStatement {
  std::vector<SetItem> items;
  TESSORAN_FIELDS(SetStatement, items)
};

// SET QUERY_BAND = value [UPDATE] FOR scope.
struct QueryBand {
  Expression this_;
  OptExpr scope;
  OptExpr update;
  TESSORAN_FIELDS(QueryBand, (this_, "this"), scope, update)
};

// A SET or UNSET option list as a node.
struct Set {
  std::vector<Expression> expressions;
  OptExpr unset;
  OptExpr tag;
  TESSORAN_FIELDS(Set, expressions, unset, tag)
};

// ALTER SESSION SET | UNSET.
struct AlterSession {
  std::vector<Expression> expressions;
  OptExpr unset;
  TESSORAN_FIELDS(AlterSession, expressions, unset)
};

// DESCRIBE / DESC / EXPLAIN.
struct Describe {
  Expression target;
  bool extended = false;
  bool formatted = false;
  Optional<std::string> kind;
  std::vector<std::pair<std::string, std::string>> properties;
  Optional<std::string> style;
  OptExpr partition;
  Comments leading_comments;
  TESSORAN_FIELDS(Describe, target, extended, formatted, kind, properties, style, partition,
                  leading_comments)
};

// SHOW with its object words as written.
struct Show {
  std::string this_;
  bool terse = false;
  bool history = false;
  OptExpr like;
  Optional<std::string> scope_kind;
  OptExpr scope;
  OptExpr starts_with;
  Optional<Limit> limit;
  OptExpr from;
  OptExpr where_clause;
  OptExpr for_target;
  OptExpr db;
  OptExpr target;
  Optional<bool> mutex;
  std::vector<std::string> privileges;
  TESSORAN_FIELDS(Show, (this_, "this"), terse, history, like, scope_kind, scope, starts_with,
                  limit, from, where_clause, for_target, db, target, mutex, privileges)
};

// A statement kept as text rebuilt from its tokens, written back unchanged.
struct Command {
  std::string this_;
  TESSORAN_FIELDS(Command, (this_, "this"))
};

// A statement or fragment kept as source text, written back unchanged.
struct Raw {
  std::string sql;
  TESSORAN_FIELDS(Raw, sql)
};

// KILL [CONNECTION | QUERY] id.
struct Kill {
  Expression this_;
  Optional<std::string> kind;
  TESSORAN_FIELDS(Kill, (this_, "this"), kind)
};

// One argument of EXECUTE.
struct ExecuteParameter {
  std::string name;
  Expression value;
  TESSORAN_FIELDS(ExecuteParameter, name, value)
};

// EXECUTE / EXEC procedure [parameters].
struct ExecuteStatement {
  Expression this_;
  std::vector<ExecuteParameter> parameters;
  TESSORAN_FIELDS(ExecuteStatement, (this_, "this"), parameters)
};

// REFRESH [kind] target; an empty `kind` is not written.
struct Refresh {
  Expression this_;
  std::string kind;
  TESSORAN_FIELDS(Refresh, (this_, "this"), kind)
};

// A LOCKING request modifier followed by the statement it applies to.
struct LockingStatement {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(LockingStatement, (this_, "this"), expression)
};

// [SHALLOW] CLONE | COPY source.
struct Clone {
  Expression this_;
  OptExpr shallow;
  OptExpr copy;
  TESSORAN_FIELDS(Clone, (this_, "this"), shallow, copy)
};

// ATTACH [DATABASE] [IF NOT EXISTS] path [AS alias] [(options)].
struct Attach {
  Expression this_;
  bool exists = false;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Attach, (this_, "this"), exists, expressions)
};

// One option of ATTACH: name [value].
struct AttachOption {
  Expression this_;
  OptExpr expression;
  TESSORAN_FIELDS(AttachOption, (this_, "this"), expression)
};

// DETACH [DATABASE] [IF EXISTS] name.
struct Detach {
  Expression this_;
  bool exists = false;
  TESSORAN_FIELDS(Detach, (this_, "this"), exists)
};

// [FORCE] INSTALL extension [FROM repository].
struct Install {
  Expression this_;
  OptExpr from_;
  OptExpr force;
  TESSORAN_FIELDS(Install, (this_, "this"), from_, force)
};

// SUMMARIZE [TABLE] query | table | expression.
struct Summarize {
  Expression this_;
  OptExpr table;
  TESSORAN_FIELDS(Summarize, (this_, "this"), table)
};

// DECLARE item, ....
struct Declare {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Declare, expressions)
};

// One DECLARE item: name [AS] type [DEFAULT value], name CURSOR FOR query ....
struct DeclareItem {
  Expression this_;
  Optional<std::string> kind;
  OptExpr default_;
  bool has_as = false;
  std::vector<Expression> additional_names;
  TESSORAN_FIELDS(DeclareItem, (this_, "this"), kind, (default_, "default"), has_as,
                  additional_names)
};

// A dollar-quoted text $tag$content$tag$.
struct Heredoc {
  Expression this_;
  OptExpr tag;
  TESSORAN_FIELDS(Heredoc, (this_, "this"), tag)
};

// A tag placeholder: prefix, this, postfix.
struct Tag {
  OptExpr this_;
  OptExpr prefix;
  OptExpr postfix;
  TESSORAN_FIELDS(Tag, (this_, "this"), prefix, postfix)
};

// A table name with a parenthesised list of column definitions or other items.
struct Schema {
  OptExpr this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Schema, (this_, "this"), expressions)
};

// A call of a user-defined function.
struct UserDefinedFunction {
  Expression this_;
  std::vector<Expression> expressions;
  OptExpr wrapped;
  TESSORAN_FIELDS(UserDefinedFunction, (this_, "this"), expressions, wrapped)
};

// EXPORT DATA [WITH CONNECTION name] OPTIONS (...) AS query.
struct Export {
  Expression this_;
  OptExpr connection;
  std::vector<Expression> options;
  TESSORAN_FIELDS(Export, (this_, "this"), connection, options)
};

// GET stage-file target [options].
struct Get {
  Expression this_;
  OptExpr target;
  std::vector<Expression> properties;
  TESSORAN_FIELDS(Get, (this_, "this"), target, properties)
};

// BEGIN / START TRANSACTION.
struct Transaction {
  OptExpr this_;
  OptExpr modes;
  OptExpr mark;
  TESSORAN_FIELDS(Transaction, (this_, "this"), modes, mark)
};

// COMMIT / END.
struct Commit {
  OptExpr chain;
  OptExpr this_;
  OptExpr durability;
  TESSORAN_FIELDS(Commit, chain, (this_, "this"), durability)
};

// ROLLBACK [TRANSACTION name] [TO savepoint].
struct Rollback {
  OptExpr savepoint;
  OptExpr this_;
  TESSORAN_FIELDS(Rollback, savepoint, (this_, "this"))
};

// ANALYZE and the maintenance statements read with it.
struct Analyze {
  Optional<std::string> kind;
  OptExpr this_;
  std::vector<Expression> options;
  OptExpr mode;
  OptExpr partition;
  OptExpr expression;
  std::vector<Expression> properties;
  std::vector<std::string> columns;
  TESSORAN_FIELDS(Analyze, kind, (this_, "this"), options, mode, partition, expression, properties,
                  columns)
};

// [kind] STATISTICS [option] [FOR ...].
struct AnalyzeStatistics {
  std::string kind;
  OptExpr option;
  OptExpr this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(AnalyzeStatistics, kind, option, (this_, "this"), expressions)
};

// UPDATE | DROP HISTOGRAM ON columns [...].
struct AnalyzeHistogram {
  Expression this_;
  std::vector<Expression> expressions;
  OptExpr expression;
  OptExpr update_options;
  TESSORAN_FIELDS(AnalyzeHistogram, (this_, "this"), expressions, expression, update_options)
};

// SAMPLE n PERCENT | ROWS.
struct AnalyzeSample {
  std::string kind;
  OptExpr sample;
  TESSORAN_FIELDS(AnalyzeSample, kind, sample)
};

// LIST CHAINED ROWS [INTO table].
struct AnalyzeListChainedRows {
  OptExpr expression;
  TESSORAN_FIELDS(AnalyzeListChainedRows, expression)
};

// DELETE [SYSTEM] STATISTICS.
struct AnalyzeDelete {
  Optional<std::string> kind;
  TESSORAN_FIELDS(AnalyzeDelete, kind)
};

// WITH option, ....
struct AnalyzeWith {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(AnalyzeWith, expressions)
};

// VALIDATE REF UPDATE ... | VALIDATE STRUCTURE ... [INTO table].
struct AnalyzeValidate {
  std::string kind;
  OptExpr this_;
  OptExpr expression;
  TESSORAN_FIELDS(AnalyzeValidate, kind, (this_, "this"), expression)
};

// ADD [IF NOT EXISTS] PARTITION ... [LOCATION 'path'].
struct AddPartition {
  Expression this_;
  bool exists = false;
  OptExpr location;
  TESSORAN_FIELDS(AddPartition, (this_, "this"), exists, location)
};

// DROP [IF EXISTS] PARTITION ....
struct DropPartition {
  std::vector<Expression> expressions;
  bool exists = false;
  TESSORAN_FIELDS(DropPartition, expressions, exists)
};

// REPLACE PARTITION ... [FROM source].
struct ReplacePartition {
  Expression expression;
  OptExpr source;
  TESSORAN_FIELDS(ReplacePartition, expression, source)
};

}  // namespace tessoran::ast
