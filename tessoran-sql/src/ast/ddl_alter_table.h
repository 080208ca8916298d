// Records of ALTER TABLE and its actions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/optional.h"

namespace tessoran::ast {

// One action of ALTER TABLE.
struct AlterTableAction {
  // AddColumn is the kind a default-constructed AlterTableAction holds, because the constructor in
  // the .cpp builds AddColumn{}. A fresh action therefore already reads as an ADD COLUMN with a
  // default column, not as an empty state, so assign the real kind before using it.
  struct AddColumn {
    ColumnDef column;
    bool if_not_exists = false;
    Optional<ColumnPosition> position;
    TESSORAN_FIELDS(AddColumn, column, if_not_exists, position)
  };
  struct DropColumn {
    Identifier name;
    bool if_exists = false;
    bool cascade = false;
    TESSORAN_FIELDS(DropColumn, name, if_exists, cascade)
  };
  struct RenameColumn {
    Identifier old_name;
    Identifier new_name;
    bool if_exists = false;
    TESSORAN_FIELDS(RenameColumn, old_name, new_name, if_exists)
  };
  struct AlterColumn {
    // The change itself is a value of its own type, so one action record covers each kind of
    // column change and only the column name and the spelling are kept here.
    Identifier name;
    AlterColumnAction action;
    bool use_modify_keyword = false;  // MODIFY [COLUMN] rather than ALTER COLUMN
    TESSORAN_FIELDS(AlterColumn, name, action, use_modify_keyword)
  };
  struct RenameTable {
    TableRef value;
    TESSORAN_TUPLE(RenameTable, value)
  };
  struct AddConstraint {
    TableConstraint value;
    TESSORAN_TUPLE(AddConstraint, value)
  };
  struct DropConstraint {
    Identifier name;
    bool if_exists = false;
    TESSORAN_FIELDS(DropConstraint, name, if_exists)
  };
  struct DropForeignKey {
    Identifier name;
    TESSORAN_FIELDS(DropForeignKey, name)
  };
  // DROP INDEX | KEY name (MySQL).
  struct DropIndex {
    Identifier name;
    // INDEX and KEY mean the same thing to MySQL; the flag only keeps the spelling, so DROP KEY k
    // gives name k with true and DROP INDEX k gives false.
    bool use_key_keyword = false;
    TESSORAN_FIELDS(DropIndex, name, use_key_keyword)
  };
  // Nothing to store: a table has at most one primary key, so the action needs no name.
  struct DropPrimaryKey {
    TESSORAN_UNIT(DropPrimaryKey)
  };
  struct DropPartition {
    // Two levels: the outer list has one entry per partition, the inner one its column and value
    // pairs. PARTITION (d = 1, h = 2), PARTITION (d = 3) makes two entries, the first with two
    // pairs and the second with one.
    std::vector<std::vector<std::pair<Identifier, ast::Expression>>> partitions;
    bool if_exists = false;
    TESSORAN_FIELDS(DropPartition, partitions, if_exists)
  };
  struct AddPartition {
    ast::Expression partition;
    bool if_not_exists = false;
    OptExpr location;
    TESSORAN_FIELDS(AddPartition, partition, if_not_exists, location)
  };
  // Inside AlterTableAction the plain name Delete means this record and hides the DELETE
  // statement's record of the same name in the namespace, which has to be written ast::Delete
  // here.
  struct Delete {
    ast::Expression where_clause;
    TESSORAN_FIELDS(Delete, where_clause)
  };
  struct SwapWith {
    TableRef value;
    TESSORAN_TUPLE(SwapWith, value)
  };
  struct SetProperty {
    // A list of pairs rather than a map, so the order and a repeated key both survive.
    std::vector<std::pair<std::string, ast::Expression>> properties;
    TESSORAN_FIELDS(SetProperty, properties)
  };
  struct UnsetProperty {
    std::vector<std::string> properties;
    TESSORAN_FIELDS(UnsetProperty, properties)
  };
  struct ClusterBy {
    std::vector<ast::Expression> expressions;
    TESSORAN_FIELDS(ClusterBy, expressions)
  };
  struct SetTag {
    std::vector<std::pair<std::string, ast::Expression>> expressions;
    TESSORAN_FIELDS(SetTag, expressions)
  };
  struct UnsetTag {
    std::vector<std::string> names;
    TESSORAN_FIELDS(UnsetTag, names)
  };
  struct SetOptions {
    std::vector<ast::Expression> expressions;
    TESSORAN_FIELDS(SetOptions, expressions)
  };
  struct AlterIndex {
    Identifier name;
    // False stands for INVISIBLE, and it is also the default, so code building a VISIBLE action
    // has to set it.
    bool visible = false;
    TESSORAN_FIELDS(AlterIndex, name, visible)
  };
  struct SetAttribute {
    std::string attribute;
    TESSORAN_FIELDS(SetAttribute, attribute)
  };
  struct SetStageFileFormat {
    OptExpr options;
    TESSORAN_FIELDS(SetStageFileFormat, options)
  };
  struct SetStageCopyOptions {
    OptExpr options;
    TESSORAN_FIELDS(SetStageCopyOptions, options)
  };
  // Several columns under one cascade flag; unlike AddColumn, there is no place for IF NOT EXISTS
  // or a position per column.
  struct AddColumns {
    std::vector<ColumnDef> columns;
    bool cascade = false;
    TESSORAN_FIELDS(AddColumns, columns, cascade)
  };
  struct DropColumns {
    std::vector<Identifier> names;
    TESSORAN_FIELDS(DropColumns, names)
  };
  // Both names are filled even when the name stays the same: CHANGE COLUMN a a BIGINT has a in
  // old_name and in new_name, with BIGINT as data_type.
  struct ChangeColumn {
    Identifier old_name;
    Identifier new_name;
    Optional<DataType> data_type;
    Optional<std::string> comment;
    bool cascade = false;
    TESSORAN_FIELDS(ChangeColumn, old_name, new_name, data_type, comment, cascade)
  };
  struct AlterSortKey {
    Optional<std::string> this_;  // a word given instead of the column list
    std::vector<ast::Expression> expressions;
    bool compound = false;
    // `this` is a reserved word in C++, so the member carries an underscore and the pair passes
    // the field's name separately.
    TESSORAN_FIELDS(AlterSortKey, (this_, "this"), expressions, compound)
  };
  struct AlterDistStyle {
    std::string style;
    // Goes with the KEY style, which needs a column to distribute by; EVEN and ALL have none and
    // leave it unset.
    Optional<Identifier> distkey;
    TESSORAN_FIELDS(AlterDistStyle, style, distkey)
  };
  struct SetTableProperties {
    // Keys are expressions here, while SetProperty has plain strings, so a quoted key can stay a
    // literal node.
    std::vector<std::pair<ast::Expression, ast::Expression>> properties;
    TESSORAN_FIELDS(SetTableProperties, properties)
  };
  struct SetLocation {
    std::string location;
    TESSORAN_FIELDS(SetLocation, location)
  };
  struct SetFileFormat {
    std::string format;
    TESSORAN_FIELDS(SetFileFormat, format)
  };
  struct ReplacePartition {
    ast::Expression partition;
    OptExpr source;
    TESSORAN_FIELDS(ReplacePartition, partition, source)
  };
  // UNSET TBLPROPERTIES [IF EXISTS] (keys) of the Hive family.
  struct UnsetTableProperties {
    std::vector<ast::Expression> properties;
    bool if_exists = false;
    TESSORAN_FIELDS(UnsetTableProperties, properties, if_exists)
  };
  // SET SERDE 'class' [WITH SERDEPROPERTIES (...)] or SET SERDEPROPERTIES (...).
  struct SetSerde {
    // Tells the two forms apart: unset means SET SERDEPROPERTIES alone, set with an empty property
    // list means SET SERDE 'class' alone.
    Optional<std::string> serde;
    std::vector<ast::Expression> properties;  // key = value, as in SerdeProperties
    TESSORAN_FIELDS(SetSerde, serde, properties)
  };
  // A new action needs its struct above and an entry here. AddColumn stands first, matching the
  // constructor in the .cpp. The order is not that of the declarations: DropIndex and
  // DropPrimaryKey come near the end.
  TESSORAN_VARIANT_OUT_OF_LINE(AlterTableAction, AddColumn, DropColumn, RenameColumn, AlterColumn,
                               RenameTable, AddConstraint, DropConstraint, DropForeignKey,
                               DropPartition, AddPartition, Delete, SwapWith, SetProperty,
                               UnsetProperty, ClusterBy, SetTag, UnsetTag, SetOptions, AlterIndex,
                               SetAttribute, SetStageFileFormat, SetStageCopyOptions, AddColumns,
                               DropColumns, ChangeColumn, AlterSortKey, AlterDistStyle,
                               SetTableProperties, SetLocation, SetFileFormat, ReplacePartition,
                               DropIndex, DropPrimaryKey, UnsetTableProperties, SetSerde)
};

// ALTER TABLE with its actions, in source order.
struct AlterTable {
  TableRef name;
  // ALTER TABLE t ADD COLUMN a INT, DROP COLUMN b gives two entries, AddColumn then DropColumn.
  std::vector<AlterTableAction> actions;
  bool if_exists = false;
  Optional<std::string> algorithm;
  Optional<std::string> lock;
  Optional<std::string> with_check;
  // Unset means no partition clause, which differs from an empty list. It names a single
  // partition, so it has one level of pairs where DropPartition has two.
  Optional<std::vector<std::pair<Identifier, Expression>>> partition;
  Optional<OnCluster> on_cluster;
  TESSORAN_FIELDS(AlterTable, name, actions, if_exists, algorithm, lock, with_check, partition,
                  on_cluster)
};

}  // namespace tessoran::ast
