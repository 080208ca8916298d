// Records of the data-definition statements: CREATE, DROP and ALTER of views,
// indexes, schemas, databases, routines, sequences, triggers and types (the table
// statements are in ddl_table.h and ddl_alter_table.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/ddl_alter_table.h"
#include "ast/ddl_table.h"
#include "ast/optional.h"

namespace tessoran::ast {

// Plain data records for CREATE, DROP and ALTER statements other than those on tables; they store
// what was written and do no work of their own. Statement records such as CreateFunction own
// smaller records and variants by value, and reuse TableRef, DataType and the column records of
// coldef.h. Optional members separate an omitted clause from one written with its default, and the
// property_order lists keep clause order that typed fields lose. Variants declared out of line get
// their members in ddl.cpp, which also asserts that the in-class ones are default-constructible.
TESSORAN_ENUM(SecurityMode, Definer, Invoker, None)
TESSORAN_ENUM(SqlDataAccessKind, NoSql, ContainsSql, ReadsSqlData, ModifiesSqlData)
// One entry per routine clause, in the order the clauses were written.
TESSORAN_ENUM(FunctionPropertyKind, Set, As, Language, Determinism, NullInput, Security,
              SqlDataAccess, Options, Environment)
TESSORAN_ENUM(ParameterMode, In, Out, InOut)
// One entry per sequence option, in the order the options were written.
TESSORAN_ENUM(SequencePropertyKind, Start, Increment, Minvalue, Maxvalue, Cache, Cycle, NoCycle,
              OwnedBy, Order, NoOrder, Comment, As, NoCache)
TESSORAN_ENUM(TriggerTiming, Before, After, InsteadOf)
TESSORAN_ENUM(TriggerForEach, Row, Statement)

// MINVALUE / MAXVALUE of a sequence: a value, or NO MINVALUE / NO MAXVALUE.
struct SequenceBound {
  struct Value {
    // A signed 64-bit number, so a bound outside that range cannot be held. Descending sequences
    // use the negative half.
    std::int64_t value = 0;
    TESSORAN_TUPLE(Value, value)
  };
  struct None {
    TESSORAN_UNIT(None)
  };
  // Value is first and has a default initialiser, so ddl.cpp supplies the default constructor; a
  // default SequenceBound is therefore the number 0, not NO MINVALUE or NO MAXVALUE.
  TESSORAN_VARIANT_OUT_OF_LINE(SequenceBound, Value, None)
};

// The body of a routine.
struct FunctionBody {
  struct Block {
    // The body as one piece of text, in contrast to Statements, which holds a list of expression
    // nodes. A pass over the tree finds nothing to visit in here.
    std::string value;
    TESSORAN_TUPLE(Block, value)
  };
  struct StringLiteral {
    std::string value;
    TESSORAN_TUPLE(StringLiteral, value)
  };
  struct Expression {
    // The ast:: prefix is required, as the bare name inside FunctionBody means this nested struct.
    ast::Expression value;
    TESSORAN_TUPLE(Expression, value)
  };
  struct External {
    std::string value;
    TESSORAN_TUPLE(External, value)
  };
  struct Return {
    // Held apart from Expression so that a body written as RETURN a + b does not turn into AS a +
    // b, although both carry the same kind of tree.
    ast::Expression value;
    TESSORAN_TUPLE(Return, value)
  };
  struct Statements {
    std::vector<ast::Expression> value;
    TESSORAN_TUPLE(Statements, value)
  };
  struct DollarQuoted {
    std::string content;
    // The tag has to match at both ends: a body between two $fn$ marks has the tag fn. When
    // content is changed, it must not come to contain the closing mark, or the literal would end
    // early.
    Optional<std::string> tag;  // none: $$
    TESSORAN_FIELDS(DollarQuoted, content, tag)
  };
  TESSORAN_VARIANT_OUT_OF_LINE(FunctionBody, Block, StringLiteral, Expression, External, Return,
                               Statements, DollarQuoted)
};

// The value of a routine's SET clause.
struct FunctionSetValue {
  struct Value {
    std::string value;
    bool use_to = false;  // SET name TO value rather than SET name = value
    TESSORAN_FIELDS(Value, value, use_to)
  };
  struct FromCurrent {
    TESSORAN_UNIT(FromCurrent)
  };
  // Value is the first alternative and has a default initialiser in use_to, so the default
  // constructor is defined in ddl.cpp, where Value is complete.
  TESSORAN_VARIANT_OUT_OF_LINE(FunctionSetValue, Value, FromCurrent)
};

struct TriggerEvent {
  struct Insert {
    TESSORAN_UNIT(Insert)
  };
  // UPDATE [OF columns]
  struct Update {
    // Absent for a plain UPDATE, which fires whatever column is changed; UPDATE OF a, b holds the
    // two names. An empty list that is present matches neither form, so clear the optional when
    // the last column is removed.
    Optional<std::vector<Identifier>> value;
    TESSORAN_TUPLE(Update, value)
  };
  struct Delete {
    TESSORAN_UNIT(Delete)
  };
  struct Truncate {
    TESSORAN_UNIT(Truncate)
  };
  // Insert, the first alternative, has no data, so this variant can be default-constructed without
  // an out-of-line definition; a static_assert in ddl.cpp checks that.
  TESSORAN_VARIANT(TriggerEvent, Insert, Update, Delete, Truncate)
};

struct TriggerBody {
  // The statements between BEGIN and END, as written.
  struct Block {
    std::string value;
    TESSORAN_TUPLE(Block, value)
  };
  // EXECUTE FUNCTION name ( args )
  struct Execute {
    TableRef function;
    // Empty for a call with no arguments. The parentheses belong to the syntax either way, so no
    // flag is needed for them.
    std::vector<ast::Expression> args;
    TESSORAN_FIELDS(Execute, function, args)
  };
  TESSORAN_VARIANT(TriggerBody, Block, Execute)
};

// One routine parameter: [mode] [name] type [DEFAULT value].
struct FunctionParameter {
  // Optional because a parameter may be given by its type alone, as in f(INT). Code that looks
  // parameters up by name has to allow for unnamed ones.
  Optional<Identifier> name;
  DataType data_type;
  Optional<ParameterMode> mode;
  OptExpr default_;
  TESSORAN_FIELDS(FunctionParameter, name, data_type, mode, (default_, "default"))
};

// One SET clause of a routine.
struct FunctionSetOption {
  std::string name;
  FunctionSetValue value;
  TESSORAN_FIELDS(FunctionSetOption, name, value)
};

// REFERENCING OLD | NEW TABLE | ROW AS name ....
struct TriggerReferencing {
  // The four names are independent: REFERENCING OLD TABLE AS o NEW TABLE AS n fills old_table and
  // new_table and leaves the row pair absent. The order in which they were written is not kept.
  Optional<Identifier> old_table;
  Optional<Identifier> new_table;
  Optional<Identifier> old_row;
  Optional<Identifier> new_row;
  TESSORAN_FIELDS(TriggerReferencing, old_table, new_table, old_row, new_row)
};

// One attribute of a composite type.
struct TypeAttribute {
  Identifier name;
  DataType data_type;
  Optional<Identifier> collate;
  TESSORAN_FIELDS(TypeAttribute, name, data_type, collate)
};

// One constraint of a domain type: [CONSTRAINT name] CHECK (condition).
struct DomainConstraint {
  Optional<Identifier> name;
  // The condition is mandatory, while the name is optional: CHECK (VALUE > 0) has only this member
  // filled.
  Expression check;
  TESSORAN_FIELDS(DomainConstraint, name, check)
};

// One entry of a view's column list.
struct ViewColumn {
  Identifier name;
  Optional<std::string> comment;
  std::vector<Expression> options;
  Optional<DataType> data_type;  // a typed column of a view over a data source (Spark)
  TESSORAN_FIELDS(ViewColumn, name, comment, options, data_type)
};

// The definition of CREATE TYPE.
struct TypeDefinition {
  struct Enum {
    // The labels in declaration order. In PostgreSQL that order decides how enum values compare,
    // so the list must not be sorted.
    std::vector<std::string> value;
    TESSORAN_TUPLE(Enum, value)
  };
  struct Composite {
    std::vector<TypeAttribute> value;
    TESSORAN_TUPLE(Composite, value)
  };
  struct Range {
    DataType subtype;
    // The names of the optional support functions, as text; absent means the option was not given.
    Optional<std::string> subtype_diff;
    Optional<std::string> canonical;
    TESSORAN_FIELDS(Range, subtype, subtype_diff, canonical)
  };
  struct Base {
    // The input and output functions are plain strings, not optional, as PostgreSQL requires both
    // for a base type.
    std::string input;
    std::string output;
    Optional<std::int32_t> internallength;
    TESSORAN_FIELDS(Base, input, output, internallength)
  };
  struct Domain {
    DataType base_type;
    OptExpr default_;
    std::vector<DomainConstraint> constraints;
    TESSORAN_FIELDS(Domain, base_type, (default_, "default"), constraints)
  };
  TESSORAN_VARIANT_OUT_OF_LINE(TypeDefinition, Enum, Composite, Range, Base, Domain)
};

struct AlterViewAction {
  struct Rename {
    // A table reference, not an identifier as in OwnerTo and SetSchema, so the new name can be
    // qualified.
    TableRef value;
    TESSORAN_TUPLE(Rename, value)
  };
  struct OwnerTo {
    Identifier value;
    TESSORAN_TUPLE(OwnerTo, value)
  };
  struct SetSchema {
    Identifier value;
    TESSORAN_TUPLE(SetSchema, value)
  };
  struct SetAuthorization {
    std::string value;
    TESSORAN_TUPLE(SetAuthorization, value)
  };
  struct AlterColumn {
    Identifier name;
    // The same action type that ALTER TABLE uses, so an alternative added to AlterColumnAction has
    // to be handled for views as well.
    AlterColumnAction action;
    TESSORAN_FIELDS(AlterColumn, name, action)
  };
  struct AsSelect {
    ast::Expression value;
    TESSORAN_TUPLE(AsSelect, value)
  };
  struct SetTblproperties {
    // Pairs in written order; UnsetTblproperties needs only the keys and so holds single strings.
    std::vector<std::pair<std::string, std::string>> value;
    TESSORAN_TUPLE(SetTblproperties, value)
  };
  struct UnsetTblproperties {
    std::vector<std::string> value;
    TESSORAN_TUPLE(UnsetTblproperties, value)
  };
  TESSORAN_VARIANT_OUT_OF_LINE(AlterViewAction, Rename, OwnerTo, SetSchema, SetAuthorization,
                               AlterColumn, AsSelect, SetTblproperties, UnsetTblproperties)
};

struct AlterIndexAction {
  struct Rename {
    Identifier value;
    TESSORAN_TUPLE(Rename, value)
  };
  struct SetTablespace {
    Identifier value;
    TESSORAN_TUPLE(SetTablespace, value)
  };
  struct Visible {
    bool value = false;
    TESSORAN_TUPLE(Visible, value)
  };  // false: INVISIBLE
  // Rename has to stay first: it has no default member initialiser, whereas Visible has one, and
  // putting Visible first would run into the default-construction limit described in ddl.cpp,
  // where a static_assert guards this variant.
  TESSORAN_VARIANT(AlterIndexAction, Rename, SetTablespace, Visible)
};

struct DatabaseOption {
  struct CharacterSet {
    std::string value;
    TESSORAN_TUPLE(CharacterSet, value)
  };
  struct Collate {
    std::string value;
    TESSORAN_TUPLE(Collate, value)
  };
  struct Owner {
    Identifier value;
    TESSORAN_TUPLE(Owner, value)
  };
  struct Template {
    Identifier value;
    TESSORAN_TUPLE(Template, value)
  };
  struct Encoding {
    std::string value;
    TESSORAN_TUPLE(Encoding, value)
  };
  struct Location {
    std::string value;
    TESSORAN_TUPLE(Location, value)
  };
  // Each option is one entry in CreateDatabase::options, so their order is that of the list and
  // needs no separate record.
  TESSORAN_VARIANT(DatabaseOption, CharacterSet, Collate, Owner, Template, Encoding, Location)
};

// CREATE INDEX.
struct CreateIndex {
  Identifier name;
  TableRef table;
  std::vector<IndexColumn> columns;
  bool unique = false;
  bool if_not_exists = false;
  // The access method as text, as in USING btree; absent leaves the choice to the database.
  Optional<std::string> using_;
  Optional<std::string> clustered;
  bool concurrently = false;
  // The predicate of a partial index. Dropping it changes the meaning of a unique index, which
  // would then cover all rows.
  OptExpr where_clause;
  // Columns carried by the index but not part of its key. They are plain names because sort
  // direction and null placement apply only to the key columns.
  std::vector<Identifier> include_columns;
  std::vector<std::pair<std::string, std::string>> with_options;
  Optional<std::string> on_filegroup;
  // MySQL options after the columns, in source order: (word, value as written; empty for a
  // bare word such as VISIBLE).
  std::vector<std::pair<std::string, std::string>> index_options;
  TESSORAN_FIELDS(CreateIndex, name, table, columns, unique, if_not_exists, (using_, "using"),
                  clustered, concurrently, where_clause, include_columns, with_options,
                  on_filegroup, index_options)
};

// DROP INDEX.
struct DropIndex {
  Identifier name;
  // Absent where index names stand alone, as in PostgreSQL; MySQL needs the table, as in DROP
  // INDEX i ON t.
  Optional<TableRef> table;
  bool if_exists = false;
  bool concurrently = false;
  TESSORAN_FIELDS(DropIndex, name, table, if_exists, concurrently)
};

// CREATE [MATERIALIZED] VIEW.
struct CreateView {
  TableRef name;
  std::vector<ViewColumn> columns;
  Expression query;
  bool or_replace = false;
  bool if_not_exists = false;
  bool materialized = false;
  bool temporary = false;
  bool secure = false;
  Optional<std::string> algorithm;
  Optional<std::string> definer;
  // None is a value of SecurityMode, so a present None is something other than an absent security
  // clause.
  Optional<SecurityMode> security;
  // Separates the spelling SQL SECURITY from a plain SECURITY; the mode itself is in security.
  bool security_sql_style = false;
  // Keeps parentheses around the whole query, which the query tree in query does not need for its
  // meaning.
  bool query_parenthesized = false;
  Optional<std::string> locking_mode;
  Optional<std::string> locking_access;
  bool copy_grants = false;
  Optional<std::string> comment;
  std::vector<std::pair<std::string, std::string>> tags;
  std::vector<Expression> options;
  Optional<std::string> build;
  Optional<RefreshTriggerProperty> refresh;
  Optional<Schema> schema;
  Optional<UniqueKeyProperty> unique_key;
  bool no_schema_binding = false;
  // Three states: absent, an explicit yes and an explicit no. A plain bool would turn silence into
  // a setting.
  Optional<bool> auto_refresh;
  Optional<OnCluster> on_cluster;
  // The target of ClickHouse's CREATE MATERIALIZED VIEW v TO t: rows are stored in t instead of in
  // storage owned by the view.
  Optional<TableRef> to_table;
  std::vector<Expression> table_properties;
  Optional<bool> with_data;  // WITH DATA (true) / WITH NO DATA (false) after the query
  TESSORAN_FIELDS(CreateView, name, columns, query, or_replace, if_not_exists, materialized,
                  temporary, secure, algorithm, definer, security, security_sql_style,
                  query_parenthesized, locking_mode, locking_access, copy_grants, comment, tags,
                  options, build, refresh, schema, unique_key, no_schema_binding, auto_refresh,
                  on_cluster, to_table, table_properties, with_data)
};

// DROP [MATERIALIZED] VIEW.
struct DropView {
  TableRef name;
  bool if_exists = false;
  bool materialized = false;
  Optional<OnCluster> on_cluster;
  TESSORAN_FIELDS(DropView, name, if_exists, materialized, on_cluster)
};

// ALTER VIEW.
struct AlterView {
  TableRef name;
  // A list, so one statement can carry several actions in written order; the clauses below are
  // kept outside it.
  std::vector<AlterViewAction> actions;
  Optional<std::string> algorithm;
  Optional<std::string> definer;
  Optional<std::string> sql_security;
  Optional<std::string> with_option;
  std::vector<ViewColumn> columns;
  TESSORAN_FIELDS(AlterView, name, actions, algorithm, definer, sql_security, with_option, columns)
};

// ALTER INDEX.
struct AlterIndex {
  Identifier name;
  Optional<TableRef> table;
  std::vector<AlterIndexAction> actions;
  TESSORAN_FIELDS(AlterIndex, name, table, actions)
};

// CREATE SCHEMA.
struct CreateSchema {
  Identifier name;
  bool if_not_exists = false;
  Optional<Identifier> authorization;
  // The schema to copy; at_clause belongs with it and picks the moment of the copy, as in
  // Snowflake's CLONE s AT (...). Without a source, at_clause has nothing to apply to.
  Optional<Identifier> clone_from;
  OptExpr at_clause;
  std::vector<Expression> properties;
  // Comments that stood before the statement. They are listed in TESSORAN_FIELDS like other
  // members, so they take part in the same generic operations.
  Comments leading_comments;
  TESSORAN_FIELDS(CreateSchema, name, if_not_exists, authorization, clone_from, at_clause,
                  properties, leading_comments)
};

// DROP SCHEMA / NAMESPACE [IF EXISTS] name [CASCADE].
#define TESSORAN_DROP_NAMED_RECORD(Name)            \
  struct Name {                                     \
    Identifier name;                                \
    bool if_exists = false;                         \
    bool cascade = false;                           \
    TESSORAN_FIELDS(Name, name, if_exists, cascade) \
  };

// Both records have the same members but are distinct types, so the kind of statement is known
// from the type and no keyword flag is needed. The macro is undefined right after use to keep it
// out of files that include this header.
TESSORAN_DROP_NAMED_RECORD(DropSchema)
TESSORAN_DROP_NAMED_RECORD(DropNamespace)
#undef TESSORAN_DROP_NAMED_RECORD

// CREATE DATABASE.
struct CreateDatabase {
  Identifier name;
  bool if_not_exists = false;
  std::vector<DatabaseOption> options;
  Optional<Identifier> clone_from;
  OptExpr at_clause;
  TESSORAN_FIELDS(CreateDatabase, name, if_not_exists, options, clone_from, at_clause)
};

// DROP DATABASE.
struct DropDatabase {
  Identifier name;
  bool if_exists = false;
  // ClickHouse's ON CLUSTER, which runs the statement on the hosts of the cluster; absent for the
  // local server only.
  Optional<OnCluster> on_cluster;
  TESSORAN_FIELDS(DropDatabase, name, if_exists, on_cluster)
};

// CREATE [TEMPORARY] [TABLE] FUNCTION; `property_order` keeps the order of the
// routine clauses as written.
struct CreateFunction {
  TableRef name;
  std::vector<FunctionParameter> parameters;
  Optional<DataType> return_type;
  // Optional because a routine can be declared without an inline body. The variant inside decides
  // which of the written forms it has.
  Optional<FunctionBody> body;
  bool or_replace = false;
  bool if_not_exists = false;
  bool temporary = false;
  Optional<std::string> language;
  // Absent, DETERMINISTIC (true) and NOT DETERMINISTIC (false). Both written forms share the one
  // property kind Determinism, so property_order alone cannot tell which it was.
  Optional<bool> deterministic;
  // True for RETURNS NULL ON NULL INPUT, false for CALLED ON NULL INPUT. STRICT means the same as
  // the first but has its own flag, so a test for that behaviour has to look at both.
  Optional<bool> returns_null_on_null_input;
  Optional<SecurityMode> security;
  // Starts as true, unlike the other flags here: an empty parameter list is normally written as
  // (), and false records a name without parentheses. CreateProcedure does the same.
  bool has_parens = true;
  Optional<SqlDataAccessKind> sql_data_access;
  Optional<std::string> returns_table_body;
  bool language_first = false;
  // Each SET clause adds one element here and one Set entry to property_order. The entry carries
  // only its kind, so the pairing is by position: the second Set belongs to the second element.
  std::vector<FunctionSetOption> set_options;
  bool strict = false;
  std::vector<Expression> options;
  bool is_table_function = false;
  // For LANGUAGE sql STRICT SET a = 1 the order is Language, NullInput, Set. Adding or removing a
  // clause means changing this list together with the typed field.
  std::vector<FunctionPropertyKind> property_order;
  std::vector<Expression> environment;
  TESSORAN_FIELDS(CreateFunction, name, parameters, return_type, body, or_replace, if_not_exists,
                  temporary, language, deterministic, returns_null_on_null_input, security,
                  has_parens, sql_data_access, returns_table_body, language_first, set_options,
                  strict, options, is_table_function, property_order, environment)
};

// DROP FUNCTION / PROCEDURE; `parameters` is the type list that picks an overload.
#define TESSORAN_DROP_ROUTINE_RECORD(Name)                      \
  struct Name {                                                 \
    TableRef name;                                              \
    Optional<std::vector<DataType>> parameters;                 \
    bool if_exists = false;                                     \
    bool cascade = false;                                       \
    TESSORAN_FIELDS(Name, name, parameters, if_exists, cascade) \
  };

// The parameter list has three cases: absent for DROP FUNCTION f, present but empty for f(), and
// one element for f(INT). The first names no overload, the second picks the one without arguments,
// so an empty list must not be reduced to an absent one.
TESSORAN_DROP_ROUTINE_RECORD(DropFunction)
TESSORAN_DROP_ROUTINE_RECORD(DropProcedure)
#undef TESSORAN_DROP_ROUTINE_RECORD

// CREATE PROCEDURE / PROC.
struct CreateProcedure {
  TableRef name;
  std::vector<FunctionParameter> parameters;
  Optional<FunctionBody> body;
  bool or_replace = false;
  bool if_not_exists = false;
  Optional<std::string> language;
  Optional<SecurityMode> security;
  Optional<DataType> return_type;
  // The principal of SQL Server's EXECUTE AS, as text; it is separate from security, which holds
  // the definer or invoker mode.
  Optional<std::string> execute_as;
  std::vector<std::string> with_options;
  bool has_parens = true;
  // Keeps the short spelling PROC, which SQL Server accepts for PROCEDURE.
  bool use_proc_keyword = false;
  TESSORAN_FIELDS(CreateProcedure, name, parameters, body, or_replace, if_not_exists, language,
                  security, return_type, execute_as, with_options, has_parens, use_proc_keyword)
};

// CREATE SEQUENCE; `property_order` keeps the order of the options as written.
struct CreateSequence {
  TableRef name;
  bool if_not_exists = false;
  bool temporary = false;
  Optional<std::int64_t> increment;
  // Absent means no clause; NO MINVALUE is a present bound that holds None. The kind Minvalue in
  // property_order covers both forms, since the bound tells them apart.
  Optional<SequenceBound> minvalue;
  Optional<SequenceBound> maxvalue;
  Optional<std::int64_t> start;
  Optional<std::int64_t> cache;
  // False both for NO CYCLE and for no clause at all; only the NoCycle entry in property_order
  // shows the difference. NO CACHE works likewise: it has the entry NoCache and no number in
  // cache.
  bool cycle = false;
  Optional<TableRef> owned_by;
  Optional<bool> order;
  Optional<std::string> comment;
  // START WITH 5 INCREMENT BY 2 NO CYCLE gives start 5, increment 2, cycle false and the order
  // Start, Increment, NoCycle. Changing a field without this list leaves the two in disagreement.
  std::vector<SequencePropertyKind> property_order;
  Optional<DataType> data_type;  // AS type
  TESSORAN_FIELDS(CreateSequence, name, if_not_exists, temporary, increment, minvalue, maxvalue,
                  start, cache, cycle, owned_by, order, comment, property_order, data_type)
};

// DROP SEQUENCE / TYPE [IF EXISTS] name [CASCADE].
#define TESSORAN_DROP_QUALIFIED_RECORD(Name)        \
  struct Name {                                     \
    TableRef name;                                  \
    bool if_exists = false;                         \
    bool cascade = false;                           \
    TESSORAN_FIELDS(Name, name, if_exists, cascade) \
  };

// These differ from DropSchema and DropNamespace only in the name, which is a table reference here
// because sequences and types live inside a schema and can be qualified.
TESSORAN_DROP_QUALIFIED_RECORD(DropSequence)
TESSORAN_DROP_QUALIFIED_RECORD(DropType)
#undef TESSORAN_DROP_QUALIFIED_RECORD

// ALTER SEQUENCE. `restart` and `owned_by` have two levels of absence: no clause,
// a bare RESTART (OWNED BY NONE), or the clause with its value.
struct AlterSequence {
  TableRef name;
  bool if_exists = false;
  Optional<std::int64_t> increment;
  Optional<SequenceBound> minvalue;
  Optional<SequenceBound> maxvalue;
  Optional<std::int64_t> start;
  // For RESTART WITH 10 both levels are present and the inner one is 10; for a bare RESTART only
  // the outer one is. Check the inner level before reading a number.
  Optional<Optional<std::int64_t>> restart;
  Optional<std::int64_t> cache;
  // An optional bool, unlike in CreateSequence: this record has no property_order, so the field
  // itself has to separate NO CYCLE from silence.
  Optional<bool> cycle;
  Optional<Optional<TableRef>> owned_by;
  TESSORAN_FIELDS(AlterSequence, name, if_exists, increment, minvalue, maxvalue, start, restart,
                  cache, cycle, owned_by)
};

// Sequence options as a property node.
struct SequenceProperties {
  OptExpr increment;
  OptExpr minvalue;
  OptExpr maxvalue;
  OptExpr cache;
  OptExpr start;
  // The owner as a general expression, where CreateSequence and AlterSequence hold a table
  // reference.
  OptExpr owned;
  std::vector<Expression> options;
  TESSORAN_FIELDS(SequenceProperties, increment, minvalue, maxvalue, cache, start, owned, options)
};

// CREATE [CONSTRAINT] TRIGGER.
struct CreateTrigger {
  Identifier name;
  TableRef table;
  // The braces zero-initialise the enum, here and in for_each; without them a default-constructed
  // trigger would hold indeterminate values. Neither field has an absent state.
  TriggerTiming timing{};
  // The events joined by OR, in written order: INSERT OR UPDATE OF a gives Insert and then Update
  // with one column.
  std::vector<TriggerEvent> events;
  TriggerForEach for_each{};
  OptExpr when;
  TriggerBody body;
  bool or_replace = false;
  bool constraint = false;
  // Used with constraint, since PostgreSQL allows deferral only for CREATE CONSTRAINT TRIGGER.
  // Absent, true and false keep silence, DEFERRABLE and NOT DEFERRABLE apart.
  Optional<bool> deferrable;
  Optional<bool> initially_deferred;
  Optional<TriggerReferencing> referencing;
  bool if_not_exists = false;
  bool temporary = false;  // SQLite's TEMP triggers, dropped with the connection
  TESSORAN_FIELDS(CreateTrigger, name, table, timing, events, for_each, when, body, or_replace,
                  constraint, deferrable, initially_deferred, referencing, if_not_exists, temporary)
};

// DROP TRIGGER.
struct DropTrigger {
  Identifier name;
  // PostgreSQL requires the table, as in DROP TRIGGER g ON t, because trigger names are unique
  // only within a table; other systems name the trigger alone.
  Optional<TableRef> table;
  bool if_exists = false;
  bool cascade = false;
  TESSORAN_FIELDS(DropTrigger, name, table, if_exists, cascade)
};

// CREATE TYPE.
struct CreateType {
  TableRef name;
  // Not optional, so this record always carries some definition. The variant's alternative, not a
  // separate field, tells an enum from a composite, range, base or domain type.
  TypeDefinition definition;
  bool if_not_exists = false;
  TESSORAN_FIELDS(CreateType, name, definition, if_not_exists)
};

}  // namespace tessoran::ast
