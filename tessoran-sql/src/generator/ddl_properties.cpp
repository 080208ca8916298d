// Table and storage properties of CREATE TABLE: OPTIONS / TBLPROPERTIES / PROPERTIES lists,
// PARTITION BY and CLUSTER BY, the Hive storage clauses (PARTITIONED BY, CLUSTERED BY, STORED AS,
// ROW FORMAT, LOCATION, USING), DISTRIBUTED BY, DUPLICATE / UNIQUE KEY, the Redshift DISTKEY /
// DISTSTYLE / SORTKEY / BACKUP, and the MergeTree clauses (ENGINE, ORDER BY, PRIMARY KEY, SAMPLE
// BY, SETTINGS, TTL) and system versioning. A property kind not listed here, or one holding a field
// not written, refuses the whole statement.
#include <algorithm>
#include <span>
#include <string_view>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/func1.h"
#include "ast/func2_c.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/query.h"
#include "generator/ddl_writer.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

// SYSTEM_VERSIONING=ON [(HISTORY_TABLE=t, DATA_CONSISTENCY_CHECK=ON, ...)] or =OFF: options
// make it ON.
Status write_system_versioning(Generator& g, const ast::WithSystemVersioningProperty& v) {
  g.write_keyword("SYSTEM_VERSIONING");
  g.write('=');
  const bool options = v.this_ || v.data_consistency || v.retention_period;
  g.write_keyword(v.on || options ? "ON" : "OFF");
  if (!options) return {};
  g.write('(');
  const char* separator = "";
  auto option = [&](std::string_view name, const Expression& value) -> Status {
    g.write(separator);
    separator = ", ";
    g.write_keyword(name);
    g.write('=');
    return g.generate_expression(value);
  };
  if (v.this_) TESSORAN_GEN_TRY(option("HISTORY_TABLE", *v.this_));
  if (v.data_consistency) {
    // ON and OFF are the setting's words, not names.
    const auto* word = v.data_consistency->try_get<Kind::Identifier>();
    if (word && !word->quoted &&
        (gen::iequals(word->name, "ON") || gen::iequals(word->name, "OFF"))) {
      g.write(separator);
      separator = ", ";
      g.write_keyword("DATA_CONSISTENCY_CHECK");
      g.write('=');
      g.write_keyword(word->name);
    } else {
      TESSORAN_GEN_TRY(option("DATA_CONSISTENCY_CHECK", *v.data_consistency));
    }
  }
  if (v.retention_period) TESSORAN_GEN_TRY(option("HISTORY_RETENTION_PERIOD", *v.retention_period));
  g.write(')');
  return {};
}

// DATA_DELETION=ON [(FILTER_COLUMN=c, RETENTION_PERIOD=n unit)] or =OFF.
Status write_data_deletion(Generator& g, const ast::DataDeletionProperty& d) {
  g.write_keyword("DATA_DELETION");
  g.write('=');
  const auto* on = d.on.try_get<Kind::Boolean>();
  if (on == nullptr || !on->value) {
    g.write_keyword("OFF");
    return {};
  }
  g.write_keyword("ON");
  if (!d.filter_column && !d.retention_period) return {};
  g.write('(');
  if (d.filter_column) {
    g.write_keyword("FILTER_COLUMN");
    g.write('=');
    TESSORAN_GEN_TRY(g.generate_expression(*d.filter_column));
  }
  if (d.retention_period) {
    if (d.filter_column) g.write(", ");
    g.write_keyword("RETENTION_PERIOD");
    g.write('=');
    TESSORAN_GEN_TRY(g.generate_expression(*d.retention_period));
  }
  g.write(')');
  return {};
}

class PropertyWriter : DdlWriter {
 public:
  PropertyWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status write(const Expression& p);

 private:
  // A tuple is written as its parenthesised items, anything else inside parentheses.
  Status wrapped(const Expression& e) {
    if (const auto* tuple = e.try_get<Kind::Tuple>()) return list(tuple->expressions);
    return list(std::span<const Expression>(&e, 1));
  }
  // "(items)", one per line when pretty and `may_break`.
  Status items(std::span<const Expression> list, bool may_break) {
    return parenthesized(list.size(), may_break && g_.pretty(),
                         [&](std::size_t i) { return g_.generate_expression(list[i]); });
  }
  Status partition_by(std::string_view word, const ast::OptExpr& columns,
                      const ast::OptExpr& definitions);
  Status partition_definition(const Expression& d);
  Status row_format(const ast::RowFormatDelimitedProperty& r);
  Status merge_tree_ttl(const ast::MergeTreeTTL& t);
  Status ttl_item(const Expression& item);
  Status system_versioning(const ast::WithSystemVersioningProperty& v);
  // The word in front of a table's key = value list: OPTIONS, TBLPROPERTIES or PROPERTIES;
  // empty where the target's tables have no such list.
  std::string_view properties_word() const {
    using D = DialectType;
    if (g_.is_any(D::Doris, D::StarRocks)) return "PROPERTIES";
    if (g_.is_any(D::Hive, D::Spark, D::Databricks, D::Athena)) return "TBLPROPERTIES";
    if (!g_.config.dialect || g_.is_any(D::Generic, D::BigQuery)) return "OPTIONS";
    return {};
  }
};

// Whether a key = value item (or a bare key) has a quoted key: 'k' = 'v'.
bool has_string_key(const Expression& item) {
  const auto* pair = item.try_get<Kind::Eq>();
  const auto* key = (pair ? pair->left : item).try_get<Kind::Literal>();
  return key && key->kind == ast::LiteralKind::String;
}

// Whether the dialect being written reads a property that only some dialects have; the others
// refuse the statement rather than write a clause their readers stop at.
bool reads_property(const Generator& g, Kind kind) {
  using D = DialectType;
  switch (kind) {
    case Kind::EngineProperty:
    case Kind::OrderBy:
    case Kind::PrimaryKey:
    case Kind::SettingsProperty:
    case Kind::SampleProperty:
    case Kind::MergeTreeTTL: return g.is(D::ClickHouse);
    case Kind::DistributedByProperty:
    case Kind::DuplicateKeyProperty:
    case Kind::UniqueKeyProperty:
    case Kind::PartitionByRangeProperty:
    case Kind::PartitionByRangePropertyDynamic:
    case Kind::PartitionByListProperty: return g.is_any(D::Doris, D::StarRocks);
    default: return true;
  }
}

// A data source table's format (USING parquet) and its OPTIONS list: the Hive family's alone.
bool reads_data_source(const Generator& g) {
  using D = DialectType;
  return !g.config.dialect || g.is_any(D::Generic, D::Hive, D::Spark, D::Databricks);
}

// Hive's storage clauses: typed partition columns, buckets, row formats and serdes, STORED AS
// and STORED BY. The engines of the Hive family (and Athena's DDL) read them, no other.
bool is_hive_storage(const Expression& p) {
  switch (p.kind()) {
    case Kind::ClusteredByProperty:
    case Kind::RowFormatDelimitedProperty:
    case Kind::RowFormatSerdeProperty:
    case Kind::SerdeProperties:
    case Kind::StorageHandlerProperty: return true;
    case Kind::FileFormatProperty: return p.get<Kind::FileFormatProperty>().hive_format.has_value();
    case Kind::PartitionedByProperty: {
      const auto* columns = p.get<Kind::PartitionedByProperty>().this_.try_get<Kind::Tuple>();
      return columns != nullptr &&
             std::ranges::any_of(columns->expressions,
                                 [](const Expression& c) { return c.is(Kind::ColumnDef); });
    }
    default: return false;
  }
}

bool reads_hive_storage(const Generator& g) {
  using D = DialectType;
  return !g.config.dialect || g.is_any(D::Generic, D::Hive, D::Spark, D::Databricks, D::Athena);
}

Status PropertyWriter::write(const Expression& p) {
  using D = DialectType;
  if (!reads_property(g_, p.kind())) return unsupported();
  if (is_hive_storage(p) && !reads_hive_storage(g_)) return unsupported();
  switch (p.kind()) {
    case Kind::Raw: {
      // PARTITION BY and CLUSTER BY kept as text: the Hive family partitions by PARTITIONED BY
      // and clusters only by a parenthesised list (Databricks).
      const std::string& text = p.get<Kind::Raw>().sql;
      const bool hive_family = g_.is_any(D::Hive, D::Spark, D::Databricks, D::Athena);
      if (hive_family && (text.starts_with("PARTITION BY ") ||
                          (text.starts_with("CLUSTER BY ") && !text.starts_with("CLUSTER BY ("))))
        return unsupported();
      g_.write(text);
      return {};
    }
    case Kind::Properties: {
      const auto& properties = p.get<Kind::Properties>();
      if (properties.data_source_options && !reads_data_source(g_)) return unsupported();
      const std::string_view word =
          properties.data_source_options ? std::string_view("OPTIONS") : properties_word();
      // A list the target has no place for is refused: its keys may say how the rows are read.
      if (word.empty()) return unsupported();
      // BigQuery's options are names, never quoted keys.
      if (word == "OPTIONS" && g_.is(D::BigQuery) &&
          std::ranges::any_of(properties.expressions, has_string_key))
        return unsupported();
      g_.write_keyword(word);
      g_.write_space();
      // TBLPROPERTIES puts one item per line in pretty output.
      return items(properties.expressions, word == "TBLPROPERTIES");
    }
    case Kind::SchemaCommentProperty:
      g_.write_keyword("COMMENT");
      return value(p.get<Kind::SchemaCommentProperty>().this_);
    case Kind::CollateProperty: {
      const auto& c = p.get<Kind::CollateProperty>();
      g_.write_keyword(c.default_ ? "DEFAULT COLLATE" : "COLLATE");
      g_.write(g_.is(D::BigQuery) ? " " : "=");
      return g_.generate_expression(c.this_);
    }
    case Kind::LocationProperty:
      g_.write_keyword("LOCATION");
      return value(p.get<Kind::LocationProperty>().this_);
    case Kind::StorageHandlerProperty:
      g_.write_keyword("STORED BY");
      return value(p.get<Kind::StorageHandlerProperty>().this_);
    case Kind::FileFormatProperty: {
      const auto& f = p.get<Kind::FileFormatProperty>();
      if (!f.this_ || !f.expressions.empty()) return unsupported();
      if (!f.hive_format) {
        if (!reads_data_source(g_)) return unsupported();
        g_.write_keyword("USING");
        return value(*f.this_);
      }
      g_.write_keyword("STORED AS");
      if (const auto* io = f.this_->try_get<Kind::InputOutputFormat>()) {
        if (io->input_format)
          TESSORAN_GEN_TRY(g_.write_keyword_clause("INPUTFORMAT", *io->input_format));
        if (io->output_format)
          TESSORAN_GEN_TRY(g_.write_keyword_clause("OUTPUTFORMAT", *io->output_format));
        return {};
      }
      return value(*f.this_);
    }
    case Kind::RowFormatDelimitedProperty:
      return row_format(p.get<Kind::RowFormatDelimitedProperty>());
    case Kind::RowFormatSerdeProperty: {
      const auto& r = p.get<Kind::RowFormatSerdeProperty>();
      g_.write_keyword("ROW FORMAT SERDE");
      TESSORAN_GEN_TRY(value(r.this_));
      if (!r.serde_properties) return {};
      g_.write_space();
      return write(*r.serde_properties);
    }
    case Kind::SerdeProperties: {
      const auto& s = p.get<Kind::SerdeProperties>();
      g_.write_keyword(s.with_ ? "WITH SERDEPROPERTIES" : "SERDEPROPERTIES");
      return list(s.expressions);
    }
    case Kind::Index: {
      // Teradata [UNIQUE] [PRIMARY [AMP]] INDEX (columns) after the column list.
      const auto& index = p.get<Kind::Index>();
      if (!g_.is_any(D::Teradata) || index.this_ || index.table) return unsupported();
      if (index.unique) g_.write_keyword("UNIQUE ");
      if (index.primary) g_.write_keyword("PRIMARY ");
      if (index.amp) g_.write_keyword("AMP ");
      g_.write_keyword("INDEX");
      return index.params.empty() ? Status{} : list(index.params);
    }
    case Kind::PartitionedByProperty: {
      const Expression& by = p.get<Kind::PartitionedByProperty>().this_;
      // Teradata's range and condition partitioning calls have no counterpart elsewhere.
      const auto* call = by.try_get<Kind::Function>();
      const bool case_n = call != nullptr && gen::iequals(call->name, "CASE_N");
      if ((by.is(Kind::RangeN) || case_n) && !g_.is(D::Teradata)) return unsupported();
      // MySQL and Oracle partition definitions and counts, kept as written; a linear hash or key
      // is MySQL's alone.
      if (const auto* text = by.try_get<Kind::Raw>()) {
        const bool mysql = g_.is_any(D::MySql, D::SingleStore, D::TiDb);
        if (!(mysql || g_.is(D::Oracle)) || (text->sql.starts_with("LINEAR ") && !mysql))
          return unsupported();
      }
      // Hive-family columns in parentheses; MergeTree and Teradata take an expression.
      if (g_.is_any(D::ClickHouse, D::Teradata) || !by.is(Kind::Tuple)) {
        g_.write_keyword("PARTITION BY");
        return value(by);
      }
      g_.write_keyword("PARTITIONED BY");
      g_.write_space();
      return items(by.get<Kind::Tuple>().expressions, true);
    }
    case Kind::ClusteredByProperty: {
      const auto& c = p.get<Kind::ClusteredByProperty>();
      g_.write_keyword("CLUSTERED BY");
      TESSORAN_GEN_TRY(list(c.expressions));
      if (c.sorted_by) {
        keyword("SORTED BY");
        TESSORAN_GEN_TRY(wrapped(*c.sorted_by));
      }
      if (c.buckets) {
        TESSORAN_GEN_TRY(g_.write_keyword_clause("INTO", *c.buckets));
        keyword("BUCKETS");
      }
      return {};
    }
    case Kind::DistributedByProperty: {
      const auto& d = p.get<Kind::DistributedByProperty>();
      g_.write_keyword("DISTRIBUTED BY");
      g_.write(" " + d.kind);
      if (!d.expressions.empty()) TESSORAN_GEN_TRY(list(d.expressions));
      if (d.buckets) TESSORAN_GEN_TRY(g_.write_keyword_clause("BUCKETS", *d.buckets));
      if (d.order) TESSORAN_GEN_TRY(value(*d.order));
      return {};
    }
    case Kind::DuplicateKeyProperty:
      g_.write_keyword("DUPLICATE KEY");
      return list(p.get<Kind::DuplicateKeyProperty>().expressions);
    case Kind::UniqueKeyProperty:
      g_.write_keyword("UNIQUE KEY");
      return list(p.get<Kind::UniqueKeyProperty>().expressions);
    case Kind::EngineProperty:
      g_.write_keyword("ENGINE");
      g_.write(g_.is(D::ClickHouse) ? "=" : " = ");
      return g_.generate_expression(p.get<Kind::EngineProperty>().this_);
    case Kind::OrderBy: return g_.generate_expression(p);
    case Kind::PrimaryKey: {
      const auto& k = p.get<Kind::PrimaryKey>();
      if (k.this_ || !k.options.empty() || k.include) return unsupported();
      g_.write_keyword("PRIMARY KEY");
      return list(k.expressions);
    }
    case Kind::SampleProperty:
      g_.write_keyword(g_.is(D::ClickHouse) ? "SAMPLE BY" : "SAMPLE");
      return value(p.get<Kind::SampleProperty>().this_);
    case Kind::SettingsProperty: {
      g_.write_keyword("SETTINGS");
      const auto& settings = p.get<Kind::SettingsProperty>().expressions;
      // Two or more settings stand one per line in pretty output.
      const bool one_per_line = g_.pretty() && settings.size() >= 2;
      if (one_per_line) ++g_.indent_level;
      for (std::size_t i = 0; i < settings.size(); ++i) {
        if (i > 0) g_.write(',');
        if (one_per_line) {
          new_line();
        } else {
          g_.write_space();
        }
        TESSORAN_GEN_TRY(g_.generate_expression(settings[i]));
      }
      if (one_per_line) --g_.indent_level;
      return {};
    }
    case Kind::MergeTreeTTL: return merge_tree_ttl(p.get<Kind::MergeTreeTTL>());
    case Kind::DistKeyProperty:
      g_.write_keyword("DISTKEY");
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_expression(p.get<Kind::DistKeyProperty>().this_));
      g_.write(')');
      return {};
    case Kind::DistStyleProperty:
      g_.write_keyword("DISTSTYLE");
      return value(p.get<Kind::DistStyleProperty>().this_);
    case Kind::BackupProperty:
      g_.write_keyword("BACKUP");
      return value(p.get<Kind::BackupProperty>().this_);
    case Kind::SortKeyProperty: {
      const auto& k = p.get<Kind::SortKeyProperty>();
      if (k.compound) {
        g_.write_keyword("COMPOUND");
        g_.write_space();
      }
      g_.write_keyword("SORTKEY");
      g_.write('(');
      if (const auto* tuple = k.this_.try_get<Kind::Tuple>()) {
        for (std::size_t i = 0; i < tuple->expressions.size(); ++i) {
          if (i > 0) g_.write(", ");
          TESSORAN_GEN_TRY(g_.generate_expression(tuple->expressions[i]));
        }
      } else {
        TESSORAN_GEN_TRY(g_.generate_expression(k.this_));
      }
      g_.write(')');
      return {};
    }
    case Kind::Partition: {
      const auto& part = p.get<Kind::Partition>();
      g_.write_keyword(part.subpartition ? "SUBPARTITION" : "PARTITION");
      g_.write('(');
      for (std::size_t i = 0; i < part.expressions.size(); ++i) {
        if (i > 0) g_.write(", ");
        TESSORAN_GEN_TRY(g_.generate_expression(part.expressions[i]));
      }
      g_.write(')');
      return {};
    }
    case Kind::PartitionBoundSpec: {
      // The bound of FOR VALUES: IN (...), FROM (...) TO (...) or WITH (MODULUS m, REMAINDER r).
      const auto& b = p.get<Kind::PartitionBoundSpec>();
      if (b.from_expressions && b.to_expressions && !b.this_ && !b.expression) {
        g_.write_keyword("FROM");
        TESSORAN_GEN_TRY(wrapped(*b.from_expressions));
        keyword("TO");
        return wrapped(*b.to_expressions);
      }
      if (!b.this_ || b.from_expressions || b.to_expressions) return unsupported();
      if (!b.expression) {
        g_.write_keyword("IN");
        return wrapped(*b.this_);
      }
      g_.write_keyword("WITH");
      g_.write(" (");
      g_.write_keyword("MODULUS");
      TESSORAN_GEN_TRY(value(*b.this_));
      g_.write(", ");
      g_.write_keyword("REMAINDER");
      TESSORAN_GEN_TRY(value(*b.expression));
      g_.write(')');
      return {};
    }
    case Kind::PartitionByRangeProperty: {
      const auto& r = p.get<Kind::PartitionByRangeProperty>();
      return partition_by("PARTITION BY RANGE", r.partition_expressions, r.create_expressions);
    }
    case Kind::PartitionByListProperty: {
      const auto& l = p.get<Kind::PartitionByListProperty>();
      return partition_by("PARTITION BY LIST", l.partition_expressions, l.create_expressions);
    }
    case Kind::WithSystemVersioningProperty:
      return system_versioning(p.get<Kind::WithSystemVersioningProperty>());
    case Kind::DictProperty:
    case Kind::DictRange: return generate_dictionary_clause(g_, p, statement_);
    case Kind::Var: {
      // ClickHouse CREATE TABLE ... EMPTY; Teradata NO PRIMARY INDEX.
      const std::string& word = p.get<Kind::Var>().this_;
      if (word != "EMPTY" && (word != "NO PRIMARY INDEX" || !g_.is(D::Teradata)))
        return unsupported();
      g_.write_keyword(word);
      return {};
    }
    default: return unsupported();
  }
}

Status PropertyWriter::row_format(const ast::RowFormatDelimitedProperty& r) {
  g_.write_keyword("ROW FORMAT DELIMITED");
  auto clause = [&](std::string_view words, const ast::OptExpr& e) -> Status {
    if (!e) return {};
    keyword(words);
    return value(*e);
  };
  TESSORAN_GEN_TRY(clause("FIELDS TERMINATED BY", r.fields));
  TESSORAN_GEN_TRY(clause("ESCAPED BY", r.escaped));
  TESSORAN_GEN_TRY(clause("COLLECTION ITEMS TERMINATED BY", r.collection_items));
  TESSORAN_GEN_TRY(clause("MAP KEYS TERMINATED BY", r.map_keys));
  TESSORAN_GEN_TRY(clause("LINES TERMINATED BY", r.lines));
  TESSORAN_GEN_TRY(clause("NULL DEFINED AS", r.null));
  if (!r.serde) return {};
  g_.write_space();
  return write(*r.serde);
}

// PARTITION BY RANGE | LIST (columns) (definitions): the partitions named one by one, or a range
// cut into equal steps (FROM (start) TO (end) INTERVAL n unit).
Status PropertyWriter::partition_by(std::string_view word, const ast::OptExpr& columns,
                                    const ast::OptExpr& definitions) {
  g_.write_keyword(word);
  if (columns) TESSORAN_GEN_TRY(wrapped(*columns));
  if (!definitions) return {};
  const auto* tuple = definitions->try_get<Kind::Tuple>();
  const std::span<const Expression> items = tuple != nullptr
                                                ? std::span<const Expression>(tuple->expressions)
                                                : std::span<const Expression>(&*definitions, 1);
  g_.write_space();
  return parenthesized(items.size(), false, [&](std::size_t i) -> Status {
    // Each named partition is held in a PARTITION node of its own.
    const auto* partition = items[i].try_get<Kind::Partition>();
    if (partition == nullptr) return partition_definition(items[i]);
    if (partition->subpartition || partition->expressions.size() != 1) return unsupported();
    return partition_definition(partition->expressions[0]);
  });
}

// PARTITION p VALUES LESS THAN (...) | VALUES [(low), (high)) | VALUES IN (...), or the steps of
// a dynamic range.
Status PropertyWriter::partition_definition(const Expression& d) {
  auto head = [&](const Expression& name) -> Status {
    g_.write_keyword("PARTITION");
    if (name.is(Kind::Null)) return {};
    return value(name);
  };
  if (const auto* list = d.try_get<Kind::PartitionList>()) {
    TESSORAN_GEN_TRY(head(list->this_));
    keyword("VALUES IN");
    return this->list(list->expressions);
  }
  if (const auto* range = d.try_get<Kind::PartitionRange>()) {
    if (range->expression) return unsupported();
    TESSORAN_GEN_TRY(head(range->this_));
    if (range->expressions.empty()) return {};
    // Bounds held as tuples are the half-open form [(low), (high)); plain values, one per
    // partition column, are the upper bound.
    const bool bounds = range->expressions.front().is(Kind::Tuple);
    if (!bounds) {
      keyword("VALUES LESS THAN");
      return this->list(range->expressions);
    }
    keyword("VALUES");
    g_.write(" [");
    for (std::size_t i = 0; i < range->expressions.size(); ++i) {
      if (i > 0) g_.write(", ");
      const auto* bound = range->expressions[i].try_get<Kind::Tuple>();
      if (bound == nullptr) return unsupported();
      TESSORAN_GEN_TRY(items(bound->expressions, false));
    }
    g_.write(')');
    return {};
  }
  if (const auto* dynamic = d.try_get<Kind::PartitionByRangePropertyDynamic>()) {
    if (!dynamic->start || !dynamic->end) return unsupported();
    g_.write_keyword("FROM");
    TESSORAN_GEN_TRY(wrapped(*dynamic->start));
    keyword("TO");
    TESSORAN_GEN_TRY(wrapped(*dynamic->end));
    if (!dynamic->every) return {};
    // The step count is a bare integer there, whatever form the interval was read in.
    const auto* interval = dynamic->every->try_get<Kind::Interval>();
    const auto* count = interval != nullptr && interval->this_
                            ? interval->this_->try_get<Kind::Literal>()
                            : nullptr;
    if (count == nullptr || count->text.empty() ||
        count->text.find_first_not_of("0123456789") != std::string::npos) {
      return value(*dynamic->every);
    }
    ast::Interval step = *interval;
    step.this_ = Expression::make<Kind::Literal>(ast::Literal::number(count->text));
    return value(Expression::make<Kind::Interval>(std::move(step)));
  }
  return unsupported();
}

// TTL items [WHERE condition] [GROUP BY keys [SET assignments]]. Pretty ClickHouse output puts
// each item, and each part of the WHERE, GROUP BY and SET clauses, on a line of its own.
Status PropertyWriter::merge_tree_ttl(const ast::MergeTreeTTL& t) {
  const bool lines = g_.pretty() && g_.is(DialectType::ClickHouse);
  // `items` joined by ", " after a blank, or one per line one level deeper.
  auto block = [&](std::span<const Expression> items) -> Status {
    if (lines) ++g_.indent_level;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) g_.write(',');
      if (lines) {
        new_line();
      } else {
        g_.write_space();
      }
      TESSORAN_GEN_TRY(ttl_item(items[i]));
    }
    if (lines) --g_.indent_level;
    return {};
  };
  // A clause keyword: on its own line, or after a blank.
  auto clause = [&](std::string_view word) {
    if (lines) {
      new_line();
      g_.write_keyword(word);
    } else {
      keyword(word);
    }
  };
  g_.write_keyword("TTL");
  TESSORAN_GEN_TRY(block(t.expressions));
  // The parts of a clause: the condition of a WHERE, the keys of a GROUP BY, the items of a
  // tuple, or the expression itself.
  auto parts = [](const Expression& e) -> std::span<const Expression> {
    if (const auto* where = e.try_get<Kind::Where>()) return {&where->this_, 1};
    if (const auto* group = e.try_get<Kind::Group>()) return group->expressions;
    if (const auto* tuple = e.try_get<Kind::Tuple>()) return tuple->expressions;
    return {&e, 1};
  };
  if (t.where_) {
    clause("WHERE");
    TESSORAN_GEN_TRY(block(parts(*t.where_)));
  }
  if (t.group) {
    clause("GROUP BY");
    TESSORAN_GEN_TRY(block(parts(*t.group)));
  }
  if (t.aggregates) {
    clause("SET");
    TESSORAN_GEN_TRY(block(parts(*t.aggregates)));
  }
  return {};
}

// One TTL entry: time [DELETE | TO DISK d | TO VOLUME v | RECOMPRESS codec].
Status PropertyWriter::ttl_item(const Expression& item) {
  const auto* action = item.try_get<Kind::MergeTreeTTLAction>();
  if (action == nullptr) return g_.generate_expression(item);
  TESSORAN_GEN_TRY(g_.generate_expression(action->this_));
  if (action->delete_) keyword("DELETE");
  if (action->to_disk) TESSORAN_GEN_TRY(g_.write_keyword_clause("TO DISK", *action->to_disk));
  if (action->to_volume) TESSORAN_GEN_TRY(g_.write_keyword_clause("TO VOLUME", *action->to_volume));
  if (action->recompress)
    TESSORAN_GEN_TRY(g_.write_keyword_clause("RECOMPRESS", *action->recompress));
  return {};
}

// WITH (SYSTEM_VERSIONING=...).
Status PropertyWriter::system_versioning(const ast::WithSystemVersioningProperty& v) {
  g_.write_keyword("WITH");
  g_.write(" (");
  TESSORAN_GEN_TRY(write_system_versioning(g_, v));
  g_.write(')');
  return {};
}

// How a table's rows are stored (a ClickHouse engine with its sorting key, primary index,
// settings and sample key; a Hive file format, row format, serde or buckets; a Spark data source
// format) where the target has no such clause: the table holds the same columns and rows without
// it, so the clause is left out. Clauses that change what the table holds (typed partition
// columns, a TTL that deletes rows, a storage handler or data source options that name where the
// rows are) are not dropped.
bool drops_storage_clause(const Generator& g, const Expression& p) {
  switch (p.kind()) {
    case Kind::EngineProperty:
    case Kind::OrderBy:     // the MergeTree sorting key
    case Kind::PrimaryKey:  // and its sparse primary index
    case Kind::SettingsProperty:
    case Kind::SampleProperty: return !reads_property(g, p.kind());
    case Kind::FileFormatProperty: {
      const auto& format = p.get<Kind::FileFormatProperty>();
      return format.hive_format ? !reads_hive_storage(g) : !reads_data_source(g);
    }
    case Kind::ClusteredByProperty:
    case Kind::RowFormatDelimitedProperty:
    case Kind::RowFormatSerdeProperty:
    case Kind::SerdeProperties: return !reads_hive_storage(g);
    default: return false;
  }
}

}  // namespace

Status generate_range_n(Generator& g, const ast::RangeN& range) {
  g.write_keyword("RANGE_N");
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(range.this_));
  g.write_space();
  g.write_keyword("BETWEEN");
  for (std::size_t i = 0; i < range.expressions.size(); ++i) {
    g.write(i == 0 ? " " : ", ");
    TESSORAN_GEN_TRY(g.generate_expression(range.expressions[i]));
  }
  if (range.each) {
    g.write_space();
    g.write_keyword("EACH");
    g.write_space();
    TESSORAN_GEN_TRY(g.generate_expression(*range.each));
  }
  if (range.no_range) {
    g.write(", ");
    g.write_keyword(*range.no_range);
  }
  g.write(')');
  return {};
}

Status generate_table_property(Generator& g, const Expression& property,
                               const Expression& statement, bool own_line) {
  if (drops_storage_clause(g, property)) return {};
  if (own_line) {
    g.write_clause_break();
  } else {
    g.write_space();
  }
  return PropertyWriter(g, statement).write(property);
}

Status generate_table_option(Generator& g, const Expression& option) {
  if (const auto* v = option.try_get<Kind::WithSystemVersioningProperty>())
    return write_system_versioning(g, *v);
  if (const auto* d = option.try_get<Kind::DataDeletionProperty>())
    return write_data_deletion(g, *d);
  return g.generate_expression(option);
}

}  // namespace tessoran
