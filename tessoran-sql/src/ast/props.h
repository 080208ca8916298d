// Option records of DDL statements: table, view, routine and schema properties,
// partitioning and row formats.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/optional.h"
#include "ast/util.h"

namespace tessoran::ast {

// A generic name = value option; no value for a bare name.
struct Property {
  Expression this_;
  // Unset for a bare name, which is different from a value that is present but empty.
  OptExpr value;
  TESSORAN_FIELDS(Property, (this_, "this"), value)
};

// A group of options written together. `data_source_options` marks the OPTIONS list of a
// Spark data source (after USING), which is not the table's TBLPROPERTIES.
struct Properties {
  std::vector<Expression> expressions;
  bool data_source_options = false;
  TESSORAN_FIELDS(Properties, expressions, data_source_options)
};

// A privilege with its column list, as a node.
struct GrantPrivilege {
  Expression this_;
  // `SELECT (a, b)` has SELECT in this_ and two entries here; the list is empty when no columns
  // are named.
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(GrantPrivilege, (this_, "this"), expressions)
};

// Options with one value, written after their keyword.
#define TESSORAN_VALUE_PROPERTY_RECORD(Name) \
  struct Name {                              \
    Expression this_;                        \
    TESSORAN_FIELDS(Name, (this_, "this"))   \
  };

// The generated records look alike but are unrelated types, so code that handles several of them
// needs a template or a case for each. The value is required: an option that can stand as a bare
// keyword belongs with the optional-value records further down.
TESSORAN_VALUE_PROPERTY_RECORD(AlgorithmProperty)
TESSORAN_VALUE_PROPERTY_RECORD(AutoIncrementProperty)
TESSORAN_VALUE_PROPERTY_RECORD(AutoRefreshProperty)
TESSORAN_VALUE_PROPERTY_RECORD(BackupProperty)
TESSORAN_VALUE_PROPERTY_RECORD(BuildProperty)
TESSORAN_VALUE_PROPERTY_RECORD(DefinerProperty)
TESSORAN_VALUE_PROPERTY_RECORD(DistKeyProperty)
TESSORAN_VALUE_PROPERTY_RECORD(DistStyleProperty)
TESSORAN_VALUE_PROPERTY_RECORD(EngineProperty)
TESSORAN_VALUE_PROPERTY_RECORD(ToTableProperty)
TESSORAN_VALUE_PROPERTY_RECORD(ExecuteAsProperty)
TESSORAN_VALUE_PROPERTY_RECORD(InputModelProperty)
TESSORAN_VALUE_PROPERTY_RECORD(OutputModelProperty)
TESSORAN_VALUE_PROPERTY_RECORD(LanguageProperty)
TESSORAN_VALUE_PROPERTY_RECORD(LocationProperty)
TESSORAN_VALUE_PROPERTY_RECORD(LockProperty)
TESSORAN_VALUE_PROPERTY_RECORD(OnProperty)
TESSORAN_VALUE_PROPERTY_RECORD(PartitionedByProperty)
TESSORAN_VALUE_PROPERTY_RECORD(RemoteWithConnectionModelProperty)
TESSORAN_VALUE_PROPERTY_RECORD(RowFormatProperty)
TESSORAN_VALUE_PROPERTY_RECORD(SampleProperty)
TESSORAN_VALUE_PROPERTY_RECORD(SecurityProperty)
TESSORAN_VALUE_PROPERTY_RECORD(SchemaCommentProperty)
TESSORAN_VALUE_PROPERTY_RECORD(SetConfigProperty)
TESSORAN_VALUE_PROPERTY_RECORD(SqlReadWriteProperty)
TESSORAN_VALUE_PROPERTY_RECORD(SqlSecurityProperty)
TESSORAN_VALUE_PROPERTY_RECORD(StabilityProperty)
TESSORAN_VALUE_PROPERTY_RECORD(StorageHandlerProperty)
TESSORAN_VALUE_PROPERTY_RECORD(UsingTemplateProperty)
TESSORAN_VALUE_PROPERTY_RECORD(ViewAttributeProperty)
TESSORAN_VALUE_PROPERTY_RECORD(WithJournalTableProperty)
TESSORAN_VALUE_PROPERTY_RECORD(WithSchemaBindingProperty)
#undef TESSORAN_VALUE_PROPERTY_RECORD

// Options whose value is optional.
#define TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(Name) \
  struct Name {                                       \
    OptExpr this_;                                    \
    TESSORAN_FIELDS(Name, (this_, "this"))            \
  };

TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(ExternalProperty)
TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(MaterializedProperty)
TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(SharingProperty)
TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(TemporaryProperty)
TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(TransientProperty)
TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD(VolatileProperty)
#undef TESSORAN_OPTIONAL_VALUE_PROPERTY_RECORD

// Options that hold a list.
#define TESSORAN_LIST_PROPERTY_RECORD(Name) \
  struct Name {                             \
    std::vector<Expression> expressions;    \
    TESSORAN_FIELDS(Name, expressions)      \
  };

TESSORAN_LIST_PROPERTY_RECORD(AllowedValuesProperty)
TESSORAN_LIST_PROPERTY_RECORD(CredentialsProperty)
TESSORAN_LIST_PROPERTY_RECORD(DuplicateKeyProperty)
TESSORAN_LIST_PROPERTY_RECORD(EnviromentProperty)
TESSORAN_LIST_PROPERTY_RECORD(InheritsProperty)
TESSORAN_LIST_PROPERTY_RECORD(SettingsProperty)
TESSORAN_LIST_PROPERTY_RECORD(Tags)
TESSORAN_LIST_PROPERTY_RECORD(TransformModelProperty)
TESSORAN_LIST_PROPERTY_RECORD(UniqueKeyProperty)
TESSORAN_LIST_PROPERTY_RECORD(WithProcedureOptions)
#undef TESSORAN_LIST_PROPERTY_RECORD

// BLOCKCOMPRESSION = AUTOTEMP | ALWAYS | DEFAULT | MANUAL | NEVER.
struct BlockCompressionProperty {
  // The choice is told by which field is present, not by a stored keyword: `BLOCKCOMPRESSION =
  // NEVER` sets never and leaves the other four unset. The record does not prevent two from being
  // set, so code that builds it must fill just one.
  OptExpr autotemp;
  OptExpr always;
  OptExpr default_;
  OptExpr manual;
  OptExpr never;
  TESSORAN_FIELDS(BlockCompressionProperty, autotemp, always, (default_, "default"), manual, never)
};

struct CharacterSetProperty {
  Expression this_;
  // Marks that the word DEFAULT was written and is not a second character set: `DEFAULT CHARACTER
  // SET = utf8` has utf8 in this_ and this field present.
  OptExpr default_;
  TESSORAN_FIELDS(CharacterSetProperty, (this_, "this"), (default_, "default"))
};

// CHECKSUM = ON | DEFAULT | OFF (neither field present).
struct ChecksumProperty {
  // Since OFF is the state with neither field, a record built with no values already means OFF. A
  // statement that does not mention the option has to be told by the absence of the node.
  OptExpr on;
  OptExpr default_;
  TESSORAN_FIELDS(ChecksumProperty, on, (default_, "default"))
};

struct CollateProperty {
  Expression this_;
  // Plays the same part as in CharacterSetProperty: its presence marks the word DEFAULT, while the
  // collation is in this_.
  OptExpr default_;
  TESSORAN_FIELDS(CollateProperty, (this_, "this"), (default_, "default"))
};

// DATABLOCKSIZE = n [units] | MINIMUM | MAXIMUM | DEFAULT.
struct DataBlocksizeProperty {
  // The number as written, to be read together with `units`: 16 with a unit is a different size
  // from 16 without one. It is unset for MINIMUM, MAXIMUM and DEFAULT, which use their own fields.
  Optional<std::int64_t> size;
  OptExpr units;
  OptExpr minimum;
  OptExpr maximum;
  OptExpr default_;
  TESSORAN_FIELDS(DataBlocksizeProperty, size, units, minimum, maximum, (default_, "default"))
};

struct DataDeletionProperty {
  // Required here, while ChecksumProperty and WithSystemVersioningProperty have an optional `on`
  // whose presence means ON. The state must be read from the expression itself, since its presence
  // says nothing.
  Expression on;
  OptExpr filter_column;
  OptExpr retention_period;
  TESSORAN_FIELDS(DataDeletionProperty, on, filter_column, retention_period)
};

// DISTRIBUTED BY HASH (columns) | RANDOM [BUCKETS n | AUTO] [ORDER BY ...].
struct DistributedByProperty {
  // `DISTRIBUTED BY HASH (a, b) BUCKETS 8` gives two entries here, HASH in kind and 8 in buckets.
  // RANDOM takes no columns, so an empty list is normal for it and `kind` has to be checked first.
  std::vector<Expression> expressions;
  std::string kind;
  OptExpr buckets;
  OptExpr order;
  TESSORAN_FIELDS(DistributedByProperty, expressions, kind, buckets, order)
};

struct FallbackProperty {
  // With both fields unset the node is a plain FALLBACK, which turns the option on; NO FALLBACK
  // sets this one.
  OptExpr no;
  OptExpr protection;
  TESSORAN_FIELDS(FallbackProperty, no, protection)
};

// FILE_FORMAT = name | (options), STORED AS format (`hive_format`), USING format.
struct FileFormatProperty {
  // Each spelling has its own place: a named format here, an option list in expressions, a STORED
  // AS format in hive_format. Test which is filled, because an unset this_ does not mean that no
  // format was given.
  OptExpr this_;
  std::vector<Expression> expressions;
  OptExpr hive_format;
  TESSORAN_FIELDS(FileFormatProperty, (this_, "this"), expressions, hive_format)
};

struct FreespaceProperty {
  Expression this_;
  // Tells `FREESPACE = 10 PERCENT` from `FREESPACE = 10`; the number itself is in this_ either
  // way.
  OptExpr percent;
  TESSORAN_FIELDS(FreespaceProperty, (this_, "this"), percent)
};

struct IsolatedLoadingProperty {
  // This and `concurrent` are separate words that can be written together, so they are not
  // alternatives like the fields of BlockCompressionProperty.
  OptExpr no;
  OptExpr concurrent;
  OptExpr target;
  TESSORAN_FIELDS(IsolatedLoadingProperty, no, concurrent, target)
};

// [NO | DUAL] [BEFORE | LOCAL | AFTER] JOURNAL.
struct JournalProperty {
  // The fields form two independent choices, no or dual and then before, local or after, with at
  // most one from each in the syntax. DUAL BEFORE JOURNAL sets dual and before; a bare JOURNAL
  // sets none.
  OptExpr no;
  OptExpr dual;
  OptExpr before;
  OptExpr local;
  OptExpr after;
  TESSORAN_FIELDS(JournalProperty, no, dual, before, local, after)
};

struct ClusteredByProperty {
  std::vector<Expression> expressions;
  // `CLUSTERED BY (a) SORTED BY (b) INTO 4 BUCKETS` fills all three fields. The sort part is a
  // single optional node, while the clustering columns are a list.
  OptExpr sorted_by;
  OptExpr buckets;
  TESSORAN_FIELDS(ClusteredByProperty, expressions, sorted_by, buckets)
};

struct DictProperty {
  Expression this_;
  std::string kind;
  OptExpr settings;
  TESSORAN_FIELDS(DictProperty, (this_, "this"), kind, settings)
};

struct DictRange {
  Expression this_;
  // The two ends are optional separately, so one being set says nothing about the other.
  OptExpr min;
  OptExpr max;
  TESSORAN_FIELDS(DictRange, (this_, "this"), min, max)
};

// Names a table whose definition is copied, as in CREATE TABLE t LIKE s; the pattern match is
// LikeOp. `expressions` is empty when no options follow the source.
struct LikeProperty {
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(LikeProperty, (this_, "this"), expressions)
};

// LOCKING kind [name] FOR | IN lock type [OVERRIDE].
struct LockingProperty {
  // Unset when the lock names no object: LOCKING ROW FOR ACCESS has ROW in kind, FOR in for_or_in,
  // ACCESS in lock_type and nothing here.
  OptExpr this_;
  std::string kind;
  OptExpr for_or_in;
  OptExpr lock_type;
  OptExpr override_;
  TESSORAN_FIELDS(LockingProperty, (this_, "this"), kind, for_or_in, lock_type, override_)
};

struct LogProperty {
  // A LogProperty with this unset means LOG, so an empty record still carries a setting and must
  // not be dropped.
  OptExpr no;
  TESSORAN_FIELDS(LogProperty, no)
};

// [NO | DEFAULT] MERGEBLOCKRATIO [= n [PERCENT]].
struct MergeBlockRatioProperty {
  // Unset for the NO and DEFAULT forms. `MERGEBLOCKRATIO = 60 PERCENT` sets this and percent,
  // while DEFAULT MERGEBLOCKRATIO sets default_ alone.
  OptExpr this_;
  OptExpr no;
  OptExpr default_;
  OptExpr percent;
  TESSORAN_FIELDS(MergeBlockRatioProperty, (this_, "this"), no, (default_, "default"), percent)
};

// ON COMMIT DELETE ROWS (`delete` present) | PRESERVE ROWS.
struct OnCommitProperty {
  // Unset is a choice too: the node then means PRESERVE ROWS, not that the ON COMMIT clause is
  // missing.
  OptExpr delete_;
  TESSORAN_FIELDS(OnCommitProperty, (delete_, "delete"))
};

// SET or MULTISET (`multi` present).
struct SetProperty {
  // When unset the node means SET, under which a table keeps no duplicate rows. Losing the node
  // therefore loses more than a keyword.
  OptExpr multi;
  TESSORAN_FIELDS(SetProperty, multi)
};

struct SortKeyProperty {
  Expression this_;
  // A marker for the word COMPOUND; the key itself is in this_.
  OptExpr compound;
  TESSORAN_FIELDS(SortKeyProperty, (this_, "this"), compound)
};

struct WithDataProperty {
  // Belongs to DATA, as in WITH NO DATA. What is said about statistics is in the next field, which
  // is unset when the clause is left out.
  OptExpr no;
  OptExpr statistics;
  TESSORAN_FIELDS(WithDataProperty, no, statistics)
};

// SYSTEM_VERSIONING = ON | OFF [(HISTORY_TABLE = ..., ...)].
struct WithSystemVersioningProperty {
  OptExpr on;
  // Can be unset while `on` is present, since ON may be written without a parenthesised list.
  OptExpr this_;
  OptExpr data_consistency;
  OptExpr retention_period;
  OptExpr with_;
  TESSORAN_FIELDS(WithSystemVersioningProperty, on, (this_, "this"), data_consistency,
                  retention_period, with_)
};

struct EncodeProperty {
  Expression this_;
  std::vector<Expression> properties;
  OptExpr key;
  TESSORAN_FIELDS(EncodeProperty, (this_, "this"), properties, key)
};

struct IncludeProperty {
  Expression this_;
  // Unset when the included column is given no other name.
  Optional<std::string> alias;
  OptExpr column_def;
  TESSORAN_FIELDS(IncludeProperty, (this_, "this"), alias, column_def)
};

struct InputOutputFormat {
  OptExpr input_format;
  OptExpr output_format;
  TESSORAN_FIELDS(InputOutputFormat, input_format, output_format)
};

// RETURNS type | RETURNS TABLE ... | RETURNS NULL ON NULL INPUT.
struct ReturnsProperty {
  // The four fields cover three forms, so first find out which one is present. RETURNS NULL ON
  // NULL INPUT is about calls with null arguments and names no type: it sets `null`, and code that
  // expects a return type must not assume this_ is there.
  OptExpr this_;
  OptExpr is_table;
  OptExpr table;
  OptExpr null;
  TESSORAN_FIELDS(ReturnsProperty, (this_, "this"), is_table, table, null)
};

// REFRESH method [ON kind [EVERY n unit] [STARTS time]].
struct RefreshTriggerProperty {
  std::string method;
  // Unset when there is no ON part. `REFRESH COMPLETE ON SCHEDULE EVERY 1 HOUR` has COMPLETE in
  // method, SCHEDULE here, 1 in every and HOUR in unit; the period is split over two fields and is
  // not an Interval node.
  Optional<std::string> kind;
  OptExpr every;
  Optional<std::string> unit;
  OptExpr starts;
  TESSORAN_FIELDS(RefreshTriggerProperty, method, kind, every, unit, starts)
};

// One rollup index: name (columns).
struct RollupIndex {
  Identifier name;
  // Column names held as identifiers, despite the field's name: `r1 (a, b)` gives name r1 and two
  // entries.
  std::vector<Identifier> expressions;
  TESSORAN_FIELDS(RollupIndex, name, expressions)
};

// ROLLUP (index (columns), ...).
struct RollupProperty {
  std::vector<RollupIndex> expressions;
  TESSORAN_FIELDS(RollupProperty, expressions)
};

struct RowFormatDelimitedProperty {
  // Each delimiter is set only if its clause was written, so an unset one means the engine's
  // default and not an empty delimiter.
  OptExpr fields;
  OptExpr escaped;
  OptExpr collection_items;
  OptExpr map_keys;
  OptExpr lines;
  // The text that stands for a null in the data (NULL DEFINED AS); when unset, the clause was not
  // written.
  OptExpr null;
  OptExpr serde;
  TESSORAN_FIELDS(RowFormatDelimitedProperty, fields, escaped, collection_items, map_keys, lines,
                  null, serde)
};

struct RowFormatSerdeProperty {
  Expression this_;
  OptExpr serde_properties;
  TESSORAN_FIELDS(RowFormatSerdeProperty, (this_, "this"), serde_properties)
};

struct SerdeProperties {
  std::vector<Expression> expressions;
  // Marks the word WITH before the list; the properties themselves are in expressions.
  OptExpr with_;
  TESSORAN_FIELDS(SerdeProperties, expressions, with_)
};

// TRANSFORM (columns) [ROW FORMAT ...] USING 'script' [AS schema] ....
struct QueryTransform {
  std::vector<Expression> expressions;
  OptExpr command_script;
  OptExpr schema;
  // A TRANSFORM can have two ROW FORMAT clauses. The one before USING, with record_writer, sets
  // how rows are written to the script; the one after it, with record_reader, sets how its output
  // is read. Swapping the pairs would still give a well-formed record but change how the data is
  // read.
  OptExpr row_format_before;
  OptExpr record_writer;
  OptExpr row_format_after;
  OptExpr record_reader;
  TESSORAN_FIELDS(QueryTransform, expressions, command_script, schema, row_format_before,
                  record_writer, row_format_after, record_reader)
};

// SEMANTIC_VIEW (name METRICS ... DIMENSIONS ... FACTS ... [WHERE ...]).
struct SemanticView {
  Expression this_;
  // Metrics, dimensions and facts are each optional, so a view may be queried with any of them
  // left out.
  OptExpr metrics;
  OptExpr dimensions;
  OptExpr facts;
  OptExpr where_;
  TESSORAN_FIELDS(SemanticView, (this_, "this"), metrics, dimensions, facts, where_)
};

// Has the same two required fields as PartitionByTruncate, so the type alone tells the bucket
// transform from the truncating one.
struct PartitionedByBucket {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(PartitionedByBucket, (this_, "this"), expression)
};

struct PartitionByTruncate {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(PartitionByTruncate, (this_, "this"), expression)
};

struct PartitionByRangeProperty {
  // What the table is partitioned by, while create_expressions holds the partitions defined for
  // it. In `PARTITION BY RANGE (d) (PARTITION p1 ...)` d belongs here and p1 there.
  OptExpr partition_expressions;
  OptExpr create_expressions;
  TESSORAN_FIELDS(PartitionByRangeProperty, partition_expressions, create_expressions)
};

// Describes a series of partitions by its start, end and step, where PartitionByRangeProperty has
// them written out. Each part is optional and needs its own test.
struct PartitionByRangePropertyDynamic {
  OptExpr this_;
  OptExpr start;
  OptExpr end;
  OptExpr every;
  TESSORAN_FIELDS(PartitionByRangePropertyDynamic, (this_, "this"), start, end, every)
};

// Has the same fields as PartitionByRangeProperty, so only the type tells whether the partitions
// are given by value lists or by ranges.
struct PartitionByListProperty {
  OptExpr partition_expressions;
  OptExpr create_expressions;
  TESSORAN_FIELDS(PartitionByListProperty, partition_expressions, create_expressions)
};

struct PartitionList {
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(PartitionList, (this_, "this"), expressions)
};

// PARTITION (expressions) or SUBPARTITION (expressions).
struct Partition {
  std::vector<Expression> expressions;
  bool subpartition = false;
  TESSORAN_FIELDS(Partition, expressions, subpartition)
};

// FOR VALUES IN (...), FROM (...) TO (...), WITH (MODULUS n, REMAINDER m).
struct PartitionBoundSpec {
  OptExpr this_;
  OptExpr expression;
  // Used together with to_expressions. PostgreSQL includes the lower bound and leaves out the
  // upper: FROM (1) TO (10) takes 9 but not 10, so neighbouring partitions can share a bound
  // without overlapping.
  OptExpr from_expressions;
  OptExpr to_expressions;
  TESSORAN_FIELDS(PartitionBoundSpec, (this_, "this"), expression, from_expressions, to_expressions)
};

// PARTITION OF parent FOR VALUES bound | DEFAULT.
struct PartitionedOfProperty {
  Expression this_;
  // Required, so DEFAULT is also represented by a node here. Check what the node is before reading
  // it as a bound.
  Expression expression;
  TESSORAN_FIELDS(PartitionedOfProperty, (this_, "this"), expression)
};

}  // namespace tessoran::ast
