// The field tables of the schema records: key, member and whether the key is required, in
// declaration order, which is also the order the writers emit.
#include "record_fields.h"

#include "record_codec.h"

namespace quenlith::schema_io {
namespace {
// A required key that is missing fails the read. A missing optional key leaves its member as
// default construction made it. Whether a present key may hold null is up to the codec of the
// member's type.
constexpr Presence required = Presence::required;
constexpr Presence optional = Presence::optional;
}  // namespace

// A table may have at most 16 entries, because Codec<R>::read marks the keys it has seen in an
// array of that size. This holds for each record below.
template <>
struct RecordInfo<McvEntry> {
  // Having a member called name is what selects the record codec for this type. The text also
  // shows up in messages, as in "invalid type: sequence, expected struct McvEntry".
  static constexpr std::string_view name = "struct McvEntry";
  static std::span<const Field<McvEntry>> fields() {
    // The table is static because fields() returns a span over it, which must stay valid after the
    // call.
    static constexpr Field<McvEntry> table[] = {
        field<&McvEntry::value>("value", required),
        field<&McvEntry::frequency>("frequency", required),
    };
    return table;
  }
};

template <>
struct RecordInfo<ColumnStatistics> {
  static constexpr std::string_view name = "struct ColumnStatistics";
  static std::span<const Field<ColumnStatistics>> fields() {
    using S = ColumnStatistics;
    // With no required key, an empty map is a valid record. Writing still emits all seven keys,
    // with null for a member that is an empty std::optional.
    static constexpr Field<S> table[] = {
        field<&S::n_distinct>("n_distinct", optional),
        field<&S::null_fraction>("null_fraction", optional),
        field<&S::min_value>("min_value", optional),
        field<&S::max_value>("max_value", optional),
        field<&S::most_common_values>("most_common_values", optional),
        field<&S::avg_bytes>("avg_bytes", optional),
        field<&S::compression_ratio>("compression_ratio", optional),
    };
    return table;
  }
};

template <>
struct RecordInfo<schema::ColumnDef> {
  static constexpr std::string_view name = "struct ColumnDef";
  static std::span<const Field<schema::ColumnDef>> fields() {
    using C = schema::ColumnDef;
    // When several required keys are missing, table order picks the one reported: an empty column
    // entry gives "missing field `name`", and one with only a name gives "missing field `type`".
    // In YAML an unquoted 1 is accepted as the name "1", while the JSON number 1 is refused as not
    // a string.
    static constexpr Field<C> table[] = {
        field<&C::name>("name", required),
        field<&C::type>("type", required),
        field<&C::nullable>("nullable", optional),
        field<&C::description>("description", optional),
        field<&C::tags>("tags", optional),
        field<&C::synonyms>("synonyms", optional),
        field<&C::statistics>("statistics", optional),
    };
    return table;
  }
};

template <>
struct RecordInfo<TableStatistics> {
  static constexpr std::string_view name = "struct TableStatistics";
  static std::span<const Field<TableStatistics>> fields() {
    using S = TableStatistics;
    // Unknown keys are skipped, so a misspelt optional key raises no error: "row_cnt: 10" leaves
    // row_count at its default.
    static constexpr Field<S> table[] = {
        field<&S::row_count>("row_count", optional),
        field<&S::avg_row_bytes>("avg_row_bytes", optional),
        field<&S::partitioned>("partitioned", optional),
        field<&S::partition_columns>("partition_columns", optional),
        field<&S::correlated_columns>("correlated_columns", optional),
        field<&S::partition_count>("partition_count", optional),
        field<&S::total_bytes>("total_bytes", optional),
        field<&S::historical_scan_median>("historical_scan_median", optional),
    };
    return table;
  }
};

template <>
struct RecordInfo<ForeignKeyRef> {
  static constexpr std::string_view name = "struct ForeignKeyRef";
  static std::span<const Field<ForeignKeyRef>> fields() {
    // Reading only requires both keys. Whether the table exists is checked later, in
    // validate_schema_definition, once all tables are known.
    static constexpr Field<ForeignKeyRef> table[] = {
        field<&ForeignKeyRef::table>("table", required),
        field<&ForeignKeyRef::columns>("columns", required),
    };
    return table;
  }
};

template <>
struct RecordInfo<ForeignKeyDef> {
  static constexpr std::string_view name = "struct ForeignKeyDef";
  static std::span<const Field<ForeignKeyDef>> fields() {
    // The references value is read as a nested record, so a bare table name fails: "references:
    // orders" in YAML gives "invalid type: string, expected struct ForeignKeyRef".
    static constexpr Field<ForeignKeyDef> table[] = {
        field<&ForeignKeyDef::columns>("columns", required),
        field<&ForeignKeyDef::references>("references", required),
    };
    return table;
  }
};

template <>
struct RecordInfo<TableDef> {
  static constexpr std::string_view name = "struct TableDef";
  static std::span<const Field<TableDef>> fields() {
    using T = TableDef;
    // A table's name is no field here, as it is the table's key in SchemaDefinition's tables map.
    // An empty columns list satisfies the reader and is refused only by
    // validate_schema_definition.
    static constexpr Field<T> table[] = {
        field<&T::description>("description", optional),
        field<&T::database>("database", optional),
        field<&T::schema>("schema", optional),
        field<&T::columns>("columns", required),
        field<&T::primary_key>("primary_key", optional),
        field<&T::foreign_keys>("foreign_keys", optional),
        field<&T::statistics>("statistics", optional),
        field<&T::clustering_keys>("clustering_keys", optional),
    };
    return table;
  }
};

template <>
struct RecordInfo<ColumnReference> {
  static constexpr std::string_view name = "struct ColumnReference";
  static std::span<const Field<ColumnReference>> fields() {
    // Both halves are needed: a column_ref that gives just a table fails with "missing field
    // `column`".
    static constexpr Field<ColumnReference> table[] = {
        field<&ColumnReference::table>("table", required),
        field<&ColumnReference::column>("column", required),
    };
    return table;
  }
};

template <>
struct RecordInfo<GlossaryTerm> {
  static constexpr std::string_view name = "struct GlossaryTerm";
  static std::span<const Field<GlossaryTerm>> fields() {
    using G = GlossaryTerm;
    // Renaming a key here changes what is read and written at once, since both directions use this
    // table; files with the old key would then fail if it is required, or lose the value silently
    // if not.
    static constexpr Field<G> table[] = {
        field<&G::term>("term", required),
        field<&G::definition>("definition", required),
        field<&G::column_ref>("column_ref", optional),
        field<&G::synonyms>("synonyms", optional),
        field<&G::description>("description", optional),
    };
    return table;
  }
};

template <>
struct RecordInfo<Glossary> {
  static constexpr std::string_view name = "struct Glossary";
  static std::span<const Field<Glossary>> fields() {
    // The terms sit one level down, under glossary and then terms, so a list placed directly under
    // glossary is a type error.
    static constexpr Field<Glossary> table[] = {
        field<&Glossary::terms>("terms", optional),
    };
    return table;
  }
};

template <>
struct RecordInfo<SchemaDefinition> {
  static constexpr std::string_view name = "struct SchemaDefinition";
  static std::span<const Field<SchemaDefinition>> fields() {
    using S = SchemaDefinition;
    // Entries run left to right, then down, and the writer emits them in that sequence. Only
    // tables must be present, so an empty JSON object fails with "missing field `tables`".
    static constexpr Field<S> table[] = {
        field<&S::version>("version", optional),   field<&S::dialect>("dialect", optional),
        field<&S::database>("database", optional), field<&S::schema_name>("schema_name", optional),
        field<&S::tables>("tables", required),     field<&S::glossary>("glossary", optional),
    };
    return table;
  }
};

// Takes the document by value because reading moves strings out of its nodes. The source must be
// the exact text that was parsed, as it serves to turn node offsets into positions.
Result<SchemaDefinition> read_schema_document(Document document, std::string_view source) {
  ReadContext ctx(source, document.flavor);
  SchemaDefinition schema;
  // The error can be dereferenced without a check: each codec that returns false has recorded a
  // message through fail().
  if (!Codec<SchemaDefinition>::read(document.root, schema, ctx)) return error(*ctx.error());
  return schema;
}

void write_schema_document(const SchemaDefinition& schema, ValueSink& sink) {
  // Emits a key for each table entry, even for members the input never mentioned, so a schema read
  // without a glossary is still written with a glossary key.
  Codec<SchemaDefinition>::write(schema, sink);
}

}  // namespace quenlith::schema_io
