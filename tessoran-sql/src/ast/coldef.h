// Column definitions, column and table constraints, keys, indexes, TTL clauses
// and the ALTER COLUMN forms.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/optional.h"
#include "ast/props.h"

namespace tessoran::ast {

// Plain data records for columns, constraints, indexes and TTL clauses, with no parsing or writing
// logic. They come in two styles: typed records such as ColumnDef and TableConstraint hold flags,
// names and enums, with extra flags or lists that keep how the SQL was spelled, while node records
// such as AlterColumn hold their parts mostly as general expressions, often with the main operand
// in this_. The TESSORAN_VARIANT types hold one alternative out of several. TESSORAN_FIELDS,
// TESSORAN_TUPLE or TESSORAN_UNIT restates a record's members for the generic operations, so a new
// member has to be entered there as well as declared.
TESSORAN_ENUM(SortOrder, Asc, Desc)
TESSORAN_ENUM(ReferentialAction, Cascade, SetNull, SetDefault, Restrict, NoAction)
TESSORAN_ENUM(MatchType, Full, Partial, Simple)
TESSORAN_ENUM(LikeOptionAction, Including, Excluding)
TESSORAN_ENUM(TeradataIndexKind, NoPrimary, Primary, PrimaryAmp, Unique, UniquePrimary, Secondary)
// The column clauses whose written order ColumnDef::constraint_order keeps.
TESSORAN_ENUM(ConstraintType, NotNull, Null, PrimaryKey, Unique, Default, AutoIncrement, Collate,
              Comment, References, Check, GeneratedAsIdentity, Tags, ComputedColumn, GeneratedAsRow,
              OnUpdate, Path, Encode)

// FIRST or AFTER column, in ADD COLUMN.
struct ColumnPosition {
  struct First {
    TESSORAN_UNIT(First)
  };
  // ADD COLUMN c INT AFTER b holds b here. Both alternatives name a place, so a column added with
  // neither word has to be expressed by the absence of a ColumnPosition.
  struct After {
    Identifier value;
    TESSORAN_TUPLE(After, value)
  };
  TESSORAN_VARIANT(ColumnPosition, First, After)
};

// The action of ALTER COLUMN in an ALTER TABLE or ALTER VIEW.
struct AlterColumnAction {
  struct SetDataType {
    DataType data_type;
    // The expression that converts the old values, as in PostgreSQL's ALTER COLUMN a TYPE INT
    // USING a::INT. The member ends in an underscore because using is a C++ keyword; the quoted
    // name in TESSORAN_FIELDS supplies the plain word. Members such as default_, this_, delete_
    // and operator_ below are paired in the same way.
    OptExpr using_;
    Optional<std::string> collate;
    TESSORAN_FIELDS(SetDataType, data_type, (using_, "using"), collate)
  };
  struct SetDefault {
    ast::Expression value;
    TESSORAN_TUPLE(SetDefault, value)
  };
  // A separate alternative, not a SetDefault without a value: SET DEFAULT NULL carries a NULL
  // expression and is a different statement from DROP DEFAULT.
  struct DropDefault {
    TESSORAN_UNIT(DropDefault)
  };
  struct SetNotNull {
    TESSORAN_UNIT(SetNotNull)
  };
  struct DropNotNull {
    TESSORAN_UNIT(DropNotNull)
  };
  struct Comment {
    std::string value;
    TESSORAN_TUPLE(Comment, value)
  };
  struct SetVisible {
    TESSORAN_UNIT(SetVisible)
  };
  struct SetInvisible {
    TESSORAN_UNIT(SetInvisible)
  };
  // SET OPTIONS (name = value, ...), BigQuery's column options.
  struct SetOptions {
    std::vector<ast::Expression> value;
    TESSORAN_TUPLE(SetOptions, value)
  };
  // The out-of-line form leaves the variant's members to be defined in a source file, as ddl.cpp
  // does with TESSORAN_VARIANT_DEFINE for the variants of ddl.h.
  TESSORAN_VARIANT_OUT_OF_LINE(AlterColumnAction, SetDataType, SetDefault, DropDefault, SetNotNull,
                               DropNotNull, Comment, SetVisible, SetInvisible, SetOptions)
};

// REFERENCES table (columns) [MATCH ...] [ON DELETE ...] [ON UPDATE ...].
struct ForeignKeyRef {
  TableRef table;
  std::vector<Identifier> columns;
  // Absent when no ON DELETE clause was written, which stays distinct from an explicit ON DELETE
  // NO ACTION, held as NoAction.
  Optional<ReferentialAction> on_delete;
  Optional<ReferentialAction> on_update;
  // The two actions sit in separate fields, which lose their relative order, so this flag keeps
  // it. ON UPDATE CASCADE ON DELETE SET NULL gives on_update Cascade, on_delete SetNull and true
  // here; it says nothing unless both actions are present.
  bool on_update_first = false;
  Optional<MatchType> match_type;
  // Keeps the place of MATCH in the same way: true when it follows the ON DELETE and ON UPDATE
  // clauses instead of preceding them.
  bool match_after_actions = false;
  Optional<std::string> constraint_name;
  // Three states: absent when nothing was written, true for DEFERRABLE, false for NOT DEFERRABLE.
  // Testing only for presence would treat the last two alike.
  Optional<bool> deferrable;
  bool has_foreign_key_keywords = false;
  TESSORAN_FIELDS(ForeignKeyRef, table, columns, on_delete, on_update, on_update_first, match_type,
                  match_after_actions, constraint_name, deferrable, has_foreign_key_keywords)
};

// GENERATED ALWAYS | BY DEFAULT [ON NULL] AS IDENTITY [(options)].
struct GeneratedAsIdentity {
  // False stands for BY DEFAULT, so GENERATED BY DEFAULT ON NULL AS IDENTITY is always false with
  // on_null true.
  bool always = false;
  bool on_null = false;
  OptExpr start;
  OptExpr increment;
  OptExpr minvalue;
  OptExpr maxvalue;
  // True for CYCLE, false for NO CYCLE, absent when neither was written.
  Optional<bool> cycle;
  TESSORAN_FIELDS(GeneratedAsIdentity, always, on_null, start, increment, minvalue, maxvalue, cycle)
};

// A generated column: [type] AS (expression) [PERSISTED [NOT NULL] | STORED | VIRTUAL].
struct ComputedColumn {
  Expression expression;
  bool persisted = false;
  bool not_null = false;
  // The STORED or VIRTUAL keyword as text. PERSISTED has its own flag above, and not_null belongs
  // to that form, since the syntax allows NOT NULL only after PERSISTED.
  Optional<std::string> persistence_kind;
  Optional<DataType> data_type;
  TESSORAN_FIELDS(ComputedColumn, expression, persisted, not_null, persistence_kind, data_type)
};

// GENERATED ALWAYS AS ROW START | END [HIDDEN].
struct GeneratedAsRow {
  // True for ROW START, false for ROW END; there is no third state, so a default-constructed
  // record reads as ROW END.
  bool start = false;
  bool hidden = false;
  TESSORAN_FIELDS(GeneratedAsRow, start, hidden)
};

// A structured clause of a column definition.
struct ColumnConstraint {
  struct NotNull {
    TESSORAN_UNIT(NotNull)
  };
  struct Null {
    TESSORAN_UNIT(Null)
  };
  struct Unique {
    TESSORAN_UNIT(Unique)
  };
  struct PrimaryKey {
    TESSORAN_UNIT(PrimaryKey)
  };
  struct Default {
    ast::Expression value;
    TESSORAN_TUPLE(Default, value)
  };
  struct Check {
    ast::Expression value;
    TESSORAN_TUPLE(Check, value)
  };
  struct References {
    Box<ForeignKeyRef> value;  // boxed: a table reference is large beside the other clauses
    TESSORAN_TUPLE(References, value)
  };
  struct GeneratedAsIdentity {
    // The ast:: prefix is required: inside this struct the bare name means the nested
    // GeneratedAsIdentity, which cannot contain itself. Tags, ComputedColumn and GeneratedAsRow
    // below need it for the same reason.
    ast::GeneratedAsIdentity value;
    TESSORAN_TUPLE(GeneratedAsIdentity, value)
  };
  struct Collate {
    Identifier value;
    TESSORAN_TUPLE(Collate, value)
  };
  struct Comment {
    std::string value;
    TESSORAN_TUPLE(Comment, value)
  };
  struct Tags {
    ast::Tags value;
    TESSORAN_TUPLE(Tags, value)
  };
  struct ComputedColumn {
    ast::ComputedColumn value;
    TESSORAN_TUPLE(ComputedColumn, value)
  };
  struct GeneratedAsRow {
    ast::GeneratedAsRow value;
    TESSORAN_TUPLE(GeneratedAsRow, value)
  };
  struct Path {
    ast::Expression value;
    TESSORAN_TUPLE(Path, value)
  };
  TESSORAN_VARIANT_OUT_OF_LINE(ColumnConstraint, NotNull, Null, Unique, PrimaryKey, Default, Check,
                               References, GeneratedAsIdentity, Collate, Comment, Tags,
                               ComputedColumn, GeneratedAsRow, Path)
};

// One column of a table definition. Each clause has a typed field; `constraint_order`
// keeps the order in which the clauses were written. The texts of clauses few columns carry are
// boxed (one pointer each), which keeps the record small for the common column.
struct ColumnDef {
  Identifier name;
  DataType data_type;
  // Absent when the column says neither NULL nor NOT NULL; an explicit NULL is true and NOT NULL
  // is false. Reading absent as true would lose the difference between an implied and a written
  // NULL.
  Optional<bool> nullable;
  OptExpr default_;
  bool primary_key = false;
  // Qualifies primary_key, as in PRIMARY KEY DESC; absent when no direction was written.
  Optional<SortOrder> primary_key_order;
  bool unique = false;
  bool unique_nulls_not_distinct = false;
  bool auto_increment = false;
  Optional<std::string> comment;
  std::vector<ColumnConstraint> constraints;
  // Holds only the kinds; the contents stay in the typed fields and in constraints, so a change
  // that adds or removes a clause has to update both sides. AutoIncrement, OnUpdate and Encode
  // have no ColumnConstraint alternative: their data is in auto_increment, on_update and encoding.
  // Clauses without a ConstraintType entry, such as codec and ttl_expr, have no recorded position.
  // For example, c INT DEFAULT 0 NOT NULL gives the order Default, NotNull.
  std::vector<ConstraintType> constraint_order;
  OptBox<std::string> format;
  OptBox<std::string> title;
  Optional<std::uint64_t> inline_length;
  // The box and the list are two separate levels: no box means no COMPRESS clause, while a box
  // with an empty list can stand for COMPRESS without values. Test the box before the list.
  OptBox<std::vector<Expression>> compress;
  OptBox<std::string> character_set;
  bool uppercase = false;
  Optional<bool> casespecific;
  OptExpr auto_increment_start;
  OptExpr auto_increment_increment;
  // Three states, since ORDER and NOORDER are both words that can be written and neither is the
  // same as silence.
  Optional<bool> auto_increment_order;
  bool unsigned_ = false;
  bool zerofill = false;
  OptExpr on_update;
  // The names given with CONSTRAINT name before an inline clause. There is one slot for each of
  // these four clause kinds, separate from the clause itself, so removing the clause should clear
  // its name too.
  OptBox<std::string> unique_constraint_name;
  OptBox<std::string> not_null_constraint_name;
  OptBox<std::string> primary_key_constraint_name;
  OptBox<std::string> check_constraint_name;
  std::vector<Expression> options;
  // True when the column was written with a name and no type, as SQLite permits. data_type is not
  // optional and exists even then, so check this flag before relying on it.
  bool no_type = false;
  OptBox<std::string> encoding;
  OptBox<std::string> codec;
  // Two levels of absence: the outer one means no EPHEMERAL clause, the inner one EPHEMERAL
  // without an expression. For EPHEMERAL 5 both are present and the inner expression is 5.
  Optional<OptExpr> ephemeral;
  OptExpr materialized_expr;
  OptExpr alias_expr;
  OptExpr ttl_expr;
  bool not_for_replication = false;
  TESSORAN_FIELDS(ColumnDef, name, data_type, nullable, (default_, "default"), primary_key,
                  primary_key_order, unique, unique_nulls_not_distinct, auto_increment, comment,
                  constraints, constraint_order, format, title, inline_length, compress,
                  character_set, uppercase, casespecific, auto_increment_start,
                  auto_increment_increment, auto_increment_order, (unsigned_, "unsigned"), zerofill,
                  on_update, unique_constraint_name, not_null_constraint_name,
                  primary_key_constraint_name, check_constraint_name, options, no_type, encoding,
                  codec, ephemeral, materialized_expr, alias_expr, ttl_expr, not_for_replication)
};

struct PeriodForSystemTimeConstraint {
  // The two columns of PERIOD FOR SYSTEM_TIME (a, b): a goes here and b in expression.
  // TableConstraint::PeriodForSystemTime is the typed form, with identifiers in place of
  // expressions.
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(PeriodForSystemTimeConstraint, (this_, "this"), expression)
};

struct CaseSpecificColumnConstraint {
  OptExpr not_;
  TESSORAN_FIELDS(CaseSpecificColumnConstraint, not_)
};

struct CharacterSetColumnConstraint {
  Expression this_;
  TESSORAN_FIELDS(CharacterSetColumnConstraint, (this_, "this"))
};

struct CheckColumnConstraint {
  Expression this_;
  OptExpr enforced;
  TESSORAN_FIELDS(CheckColumnConstraint, (this_, "this"), enforced)
};

struct CompressColumnConstraint {
  // Optional, so that COMPRESS without a value can be held.
  OptExpr this_;
  TESSORAN_FIELDS(CompressColumnConstraint, (this_, "this"))
};

struct DateFormatColumnConstraint {
  Expression this_;
  TESSORAN_FIELDS(DateFormatColumnConstraint, (this_, "this"))
};

struct EphemeralColumnConstraint {
  // One level of absence is enough here, unlike ColumnDef::ephemeral, because the existence of the
  // node already says that the clause was written.
  OptExpr this_;
  TESSORAN_FIELDS(EphemeralColumnConstraint, (this_, "this"))
};

struct WithOperator {
  // The operand before WITH; op keeps the operator as text, so a WITH = has a here and = there.
  Expression this_;
  std::string op;
  TESSORAN_FIELDS(WithOperator, (this_, "this"), op)
};

struct GeneratedAsIdentityColumnConstraint {
  // Parts that are flags in GeneratedAsIdentity are optional expressions here, and order and
  // expression have no counterpart in that record. A conversion between the two therefore has to
  // handle them explicitly.
  OptExpr this_;
  OptExpr expression;
  OptExpr on_null;
  OptExpr start;
  OptExpr increment;
  OptExpr minvalue;
  OptExpr maxvalue;
  OptExpr cycle;
  OptExpr order;
  TESSORAN_FIELDS(GeneratedAsIdentityColumnConstraint, (this_, "this"), expression, on_null, start,
                  increment, minvalue, maxvalue, cycle, order)
};

struct GeneratedAsRowColumnConstraint {
  OptExpr start;
  OptExpr hidden;
  TESSORAN_FIELDS(GeneratedAsRowColumnConstraint, start, hidden)
};

struct IndexColumnConstraint {
  OptExpr this_;
  // A list, not to be confused with the single expression below, which sits beside granularity as
  // in ClickHouse's INDEX name expression TYPE type GRANULARITY n.
  std::vector<Expression> expressions;
  Optional<std::string> kind;
  OptExpr index_type;
  std::vector<Expression> options;
  OptExpr expression;
  OptExpr granularity;
  TESSORAN_FIELDS(IndexColumnConstraint, (this_, "this"), expressions, kind, index_type, options,
                  expression, granularity)
};

struct MaskingPolicyColumnConstraint {
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(MaskingPolicyColumnConstraint, (this_, "this"), expressions)
};

struct NotNullColumnConstraint {
  // Absent for a plain NOT NULL. The node also serves the opposite case through this field, so its
  // type alone does not prove that nulls are forbidden.
  OptExpr allow_null;
  TESSORAN_FIELDS(NotNullColumnConstraint, allow_null)
};

struct PrimaryKeyColumnConstraint {
  OptExpr desc;
  std::vector<Expression> options;
  TESSORAN_FIELDS(PrimaryKeyColumnConstraint, desc, options)
};

struct UniqueColumnConstraint {
  OptExpr this_;
  OptExpr index_type;
  OptExpr on_conflict;
  OptExpr nulls;
  std::vector<Expression> options;
  TESSORAN_FIELDS(UniqueColumnConstraint, (this_, "this"), index_type, on_conflict, nulls, options)
};

struct WatermarkColumnConstraint {
  // In WATERMARK FOR ts AS ts - INTERVAL '5' SECOND, the column ts is held here and the
  // subtraction in expression.
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(WatermarkColumnConstraint, (this_, "this"), expression)
};

struct ComputedColumnConstraint {
  Expression this_;
  // An optional expression, where the typed ComputedColumn has a plain bool for the same word.
  OptExpr persisted;
  OptExpr not_null;
  OptExpr data_type;
  TESSORAN_FIELDS(ComputedColumnConstraint, (this_, "this"), persisted, not_null, data_type)
};

struct InOutColumnConstraint {
  OptExpr input_;
  OptExpr output;
  TESSORAN_FIELDS(InOutColumnConstraint, input_, output)
};

struct DefaultColumnConstraint {
  Expression this_;
  TESSORAN_FIELDS(DefaultColumnConstraint, (this_, "this"))
};

struct PathColumnConstraint {
  Expression this_;
  TESSORAN_FIELDS(PathColumnConstraint, (this_, "this"))
};

// CONSTRAINT name followed by its constraint nodes.
struct Constraint {
  // The name is mandatory here. An unnamed constraint is held as its own node, without this
  // wrapper.
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Constraint, (this_, "this"), expressions)
};

// The options that may follow an index definition.
struct IndexConstraintOption {
  OptExpr key_block_size;
  OptExpr using_;
  OptExpr parser;
  OptExpr comment;
  OptExpr visible;
  OptExpr engine_attr;
  OptExpr secondary_engine_attr;
  TESSORAN_FIELDS(IndexConstraintOption, key_block_size, (using_, "using"), parser, comment,
                  visible, engine_attr, secondary_engine_attr)
};

// The attributes that may follow a table constraint; the texts, rarely written, are boxed.
struct ConstraintModifiers {
  // Absent, ENFORCED (true) and NOT ENFORCED (false) are three different inputs.
  Optional<bool> enforced;
  Optional<bool> deferrable;
  // Independent of deferrable: DEFERRABLE INITIALLY IMMEDIATE is deferrable true with this field
  // false, and the clause can also be left out.
  Optional<bool> initially_deferred;
  // RELY and NORELY are two flags instead of one optional bool; both false means neither was
  // written, and setting one should leave the other false.
  bool norely = false;
  bool rely = false;
  OptBox<std::string> using_;
  // MySQL accepts USING BTREE before or after the column list; true keeps the earlier position. It
  // has meaning only while using_ is present.
  bool using_before_columns = false;
  OptBox<std::string> comment;
  Optional<bool> visible;
  OptBox<std::string> engine_attribute;
  OptBox<std::string> with_parser;
  bool not_valid = false;
  OptBox<std::string> clustered;
  OptBox<std::string> on_conflict;
  // A list of pairs, not a map, so the written order survives and a repeated name is not merged.
  std::vector<std::pair<std::string, std::string>> with_options;
  OptBox<Identifier> on_filegroup;
  OptBox<std::string> key_block_size;
  TESSORAN_FIELDS(ConstraintModifiers, enforced, deferrable, initially_deferred, norely, rely,
                  (using_, "using"), using_before_columns, comment, visible, engine_attribute,
                  with_parser, not_valid, clustered, on_conflict, with_options, on_filegroup,
                  key_block_size)
};

// One element of EXCLUDE: expression WITH operator, both as written.
struct ExcludeElement {
  // For EXCLUDE USING gist (room WITH =), this is the text room and operator_ the text =. Neither
  // is a parsed expression, so a pass that renames columns in expression trees does not reach it.
  std::string expression;
  std::string operator_;
  TESSORAN_FIELDS(ExcludeElement, expression, (operator_, "operator"))
};

// PRIMARY INDEX and the other index clauses of a teradata CREATE TABLE.
struct TeradataIndex {
  // The braces zero-initialise the kind; without them a default-constructed record would hold an
  // indeterminate value.
  TeradataIndexKind kind{};
  Optional<std::string> name;
  std::vector<std::string> columns;
  TESSORAN_FIELDS(TeradataIndex, kind, name, columns)
};

// A table-level constraint or element of CREATE TABLE (and ADD CONSTRAINT).
struct TableConstraint {
  struct PrimaryKey {
    Optional<Identifier> name;
    std::vector<Identifier> columns;
    // The INCLUDE columns, which are stored in the index without being part of the key; keep them
    // out of columns, or the uniqueness rule would change.
    std::vector<Identifier> include_columns;
    ConstraintModifiers modifiers;
    bool has_constraint_keyword = false;
    TESSORAN_FIELDS(PrimaryKey, name, columns, include_columns, modifiers, has_constraint_keyword)
  };
  struct Unique {
    Optional<Identifier> name;
    std::vector<Identifier> columns;
    // Tells whether the column list stood in parentheses. It starts as false, so code that builds
    // a Unique by hand has to set it if it wants them.
    bool columns_parenthesized = false;
    ConstraintModifiers modifiers;
    bool has_constraint_keyword = false;
    bool nulls_not_distinct = false;
    TESSORAN_FIELDS(Unique, name, columns, columns_parenthesized, modifiers, has_constraint_keyword,
                    nulls_not_distinct)
  };
  struct ForeignKey {
    Optional<Identifier> name;
    std::vector<Identifier> columns;
    // Can be absent, and the referenced record has on_delete and on_update fields of its own
    // beside the two below. Code that reads or edits the actions has to consider both places.
    OptBox<ForeignKeyRef> references;
    Optional<ReferentialAction> on_delete;
    Optional<ReferentialAction> on_update;
    ConstraintModifiers modifiers;
    TESSORAN_FIELDS(ForeignKey, name, columns, references, on_delete, on_update, modifiers)
  };
  struct Check {
    Optional<Identifier> name;
    ast::Expression expression;
    ConstraintModifiers modifiers;
    TESSORAN_FIELDS(Check, name, expression, modifiers)
  };
  struct Index {
    Optional<Identifier> name;
    std::vector<Identifier> columns;
    Optional<std::string> kind;
    ConstraintModifiers modifiers;
    // MySQL treats KEY and INDEX as synonyms in a table definition; true keeps the KEY spelling.
    bool use_key_keyword = false;
    OptExpr expression;
    OptExpr index_type;
    OptExpr granularity;
    TESSORAN_FIELDS(Index, name, columns, kind, modifiers, use_key_keyword, expression, index_type,
                    granularity)
  };
  struct Projection {
    Identifier name;
    ast::Expression expression;
    TESSORAN_FIELDS(Projection, name, expression)
  };
  struct Like {
    Box<TableRef> source;
    // Pairs in written order: LIKE t INCLUDING DEFAULTS EXCLUDING INDEXES gives Including with
    // DEFAULTS, then Excluding with INDEXES. The order matters because a later option can override
    // an earlier one.
    std::vector<std::pair<LikeOptionAction, std::string>> options;
    TESSORAN_FIELDS(Like, source, options)
  };
  struct PeriodForSystemTime {
    Identifier start_col;
    Identifier end_col;
    TESSORAN_FIELDS(PeriodForSystemTime, start_col, end_col)
  };
  struct Exclude {
    Optional<Identifier> name;
    Optional<std::string> using_;
    std::vector<ExcludeElement> elements;
    std::vector<Identifier> include_columns;
    // The predicate of a partial constraint; only rows that satisfy it are compared. Absent means
    // the constraint applies to all rows.
    OptExpr where_clause;
    std::vector<std::pair<std::string, std::string>> with_params;
    Optional<std::string> using_index_tablespace;
    ConstraintModifiers modifiers;
    TESSORAN_FIELDS(Exclude, name, (using_, "using"), elements, include_columns, where_clause,
                    with_params, using_index_tablespace, modifiers)
  };
  struct Tags {
    ast::Tags value;
    TESSORAN_TUPLE(Tags, value)
  };
  struct InitiallyDeferred {
    // True for INITIALLY DEFERRED, false for INITIALLY IMMEDIATE. This is an element on its own,
    // apart from the initially_deferred modifier of a single constraint.
    bool deferred = false;
    TESSORAN_FIELDS(InitiallyDeferred, deferred)
  };
  // PrimaryKey comes first and has a default member initialiser, which is the case ddl.cpp
  // explains for SequenceBound: a default value has to be built where the alternative is complete.
  TESSORAN_VARIANT_OUT_OF_LINE(TableConstraint, PrimaryKey, Unique, ForeignKey, Check, Index,
                               Projection, Like, PeriodForSystemTime, Exclude, Tags,
                               InitiallyDeferred)
};

// FOREIGN KEY (columns) REFERENCES ... [ON DELETE ...] [ON UPDATE ...], as a node.
struct ForeignKey {
  // The key columns. Within TableConstraint the bare name ForeignKey means the nested typed
  // record, so this node has to be written ast::ForeignKey there; PrimaryKey and Index below are
  // hidden in the same way.
  std::vector<Expression> expressions;
  OptExpr reference;
  OptExpr delete_;
  OptExpr update;
  std::vector<Expression> options;
  TESSORAN_FIELDS(ForeignKey, expressions, reference, (delete_, "delete"), update, options)
};

// REFERENCES table (columns) [options], as a node.
struct Reference {
  Expression this_;
  std::vector<Expression> expressions;
  std::vector<Expression> options;
  TESSORAN_FIELDS(Reference, (this_, "this"), expressions, options)
};

// PRIMARY KEY (columns) [INCLUDE (...)], as a node.
struct PrimaryKey {
  OptExpr this_;
  std::vector<Expression> expressions;
  std::vector<Expression> options;
  OptExpr include;
  TESSORAN_FIELDS(PrimaryKey, (this_, "this"), expressions, options, include)
};

// An index column with a prefix length: this (length).
struct ColumnPrefix {
  // For KEY (title(20)), the column title is held here and the length 20 in expression.
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(ColumnPrefix, (this_, "this"), expression)
};

// An index column with an operator class.
struct Opclass {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(Opclass, (this_, "this"), expression)
};

// [UNIQUE] [PRIMARY [AMP]] INDEX [name] (columns) [ON table].
struct Index {
  OptExpr this_;
  OptExpr table;
  bool unique = false;
  OptExpr primary;
  OptExpr amp;
  std::vector<Expression> params;
  TESSORAN_FIELDS(Index, (this_, "this"), table, unique, primary, amp, params)
};

// The parameter clauses of an index.
struct IndexParameters {
  OptExpr using_;
  OptExpr include;
  std::vector<Expression> columns;
  OptExpr with_storage;
  OptExpr partition_by;
  OptExpr tablespace;
  OptExpr where_;
  OptExpr on;
  TESSORAN_FIELDS(IndexParameters, (using_, "using"), include, columns, with_storage, partition_by,
                  tablespace, where_, on)
};

// One column of CREATE INDEX.
struct IndexColumn {
  Identifier column;
  // Two flags, because an explicit ASC and no direction sort alike but are written differently:
  // both false means no word was given.
  bool desc = false;
  bool asc = false;
  // Absent leaves null placement to the database's default, which differs between systems, so do
  // not fill it in as false.
  Optional<bool> nulls_first;
  Optional<std::string> opclass;
  TESSORAN_FIELDS(IndexColumn, column, desc, asc, nulls_first, opclass)
};

// One partition of a range partitioning.
struct PartitionRange {
  Expression this_;
  OptExpr expression;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(PartitionRange, (this_, "this"), expression, expressions)
};

// The TTL list of a table or column.
struct MergeTreeTTL {
  // The entries share one node and one set of trailing clauses: where_, group and aggregates
  // belong to the list as a whole, not to a single entry.
  std::vector<Expression> expressions;
  OptExpr where_;
  OptExpr group;
  OptExpr aggregates;
  TESSORAN_FIELDS(MergeTreeTTL, expressions, where_, group, aggregates)
};

// One TTL entry: time [DELETE | RECOMPRESS codec | TO DISK | TO VOLUME].
struct MergeTreeTTLAction {
  Expression this_;
  // The four fields are alternatives, although the type does not prevent setting more than one.
  // With none set the entry is a bare time expression, which ClickHouse treats as DELETE.
  OptExpr delete_;
  OptExpr recompress;
  OptExpr to_disk;
  OptExpr to_volume;
  TESSORAN_FIELDS(MergeTreeTTLAction, (this_, "this"), (delete_, "delete"), recompress, to_disk,
                  to_volume)
};

// ALTER COLUMN as a node; one action is written, from the first present field of
// dtype, default, comment, drop, visible, rename_to, allow_null.
struct AlterColumn {
  Expression this_;
  // Being first in the order of precedence, a present dtype hides the others: a node with both
  // dtype and comment writes only the type change, so two changes need two nodes. collate and
  // using_ are not in that order; they accompany the type.
  OptExpr dtype;
  OptExpr collate;
  OptExpr using_;
  OptExpr default_;
  OptExpr drop;
  OptExpr comment;
  OptExpr allow_null;
  OptExpr visible;
  OptExpr rename_to;
  TESSORAN_FIELDS(AlterColumn, (this_, "this"), dtype, collate, (using_, "using"),
                  (default_, "default"), drop, comment, allow_null, visible, rename_to)
};

// ALTER [COMPOUND] SORTKEY.
struct AlterSortKey {
  OptExpr this_;
  // A list for the column form, while this_ is optional for a form that has a single operand in
  // place of columns.
  std::vector<Expression> expressions;
  OptExpr compound;
  TESSORAN_FIELDS(AlterSortKey, (this_, "this"), expressions, compound)
};

// The SET part of an ALTER statement.
struct AlterSet {
  std::vector<Expression> expressions;
  OptExpr option;
  OptExpr tablespace;
  OptExpr access_method;
  OptExpr file_format;
  OptExpr copy_options;
  OptExpr tag;
  OptExpr location;
  OptExpr serde;
  TESSORAN_FIELDS(AlterSet, expressions, option, tablespace, access_method, file_format,
                  copy_options, tag, location, serde)
};

// RENAME COLUMN [IF EXISTS] old TO new.
struct RenameColumn {
  Expression this_;
  OptExpr to;
  bool exists = false;
  TESSORAN_FIELDS(RenameColumn, (this_, "this"), to, exists)
};

}  // namespace tessoran::ast
