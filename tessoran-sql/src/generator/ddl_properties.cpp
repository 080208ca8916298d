// Table and storage properties of CREATE TABLE: OPTIONS / TBLPROPERTIES / PROPERTIES lists,
// PARTITION BY and CLUSTER BY, the Hive storage clauses (PARTITIONED BY, CLUSTERED BY, STORED AS,
// ROW FORMAT, LOCATION, USING), DISTRIBUTED BY, DUPLICATE / UNIQUE KEY, the Redshift DISTKEY /
// DISTSTYLE / SORTKEY / BACKUP, and the MergeTree clauses (ENGINE, ORDER BY, PRIMARY KEY, SAMPLE
// BY, SETTINGS, TTL) and system versioning. A property kind not listed here, or one holding a field
// not written, refuses the whole statement.
#include <span>
#include <string_view>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/func2_c.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "generator/ddl_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

class PropertyWriter : DdlWriter {
 public:
  PropertyWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status write(const Expression& p);

 private:
  Status value(const Expression& e) {
    g_.write_space();
    return g_.generate_expression(e);
  }
  // A tuple is written as its parenthesised items, anything else inside parentheses.
  Status wrapped(const Expression& e) {
    if (const auto* tuple = e.try_get<Kind::Tuple>()) return list(tuple->expressions);
    return list(std::span<const Expression>(&e, 1));
  }
  Status row_format(const ast::RowFormatDelimitedProperty& r);
  Status merge_tree_ttl(const ast::MergeTreeTTL& t);
  Status system_versioning(const ast::WithSystemVersioningProperty& v);
  // The word in front of a key = value list: OPTIONS, TBLPROPERTIES or PROPERTIES.
  std::string_view properties_word() const {
    using D = DialectType;
    if (g_.is_any(D::Doris, D::StarRocks)) return "PROPERTIES";
    if (g_.is_any(D::Hive, D::Spark, D::Databricks, D::Athena)) return "TBLPROPERTIES";
    return "OPTIONS";
  }
};

Status PropertyWriter::write(const Expression& p) {
  using D = DialectType;
  g_.write_space();
  switch (p.kind()) {
    case Kind::Raw: g_.write(p.get<Kind::Raw>().sql); return {};
    case Kind::Properties: {
      const auto& properties = p.get<Kind::Properties>();
      g_.write_keyword(properties.data_source_options ? "OPTIONS" : properties_word());
      return list(properties.expressions);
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
        g_.write_keyword("USING");
        return value(*f.this_);
      }
      g_.write_keyword("STORED AS");
      if (const auto* io = f.this_->try_get<Kind::InputOutputFormat>()) {
        if (io->input_format) {
          keyword("INPUTFORMAT");
          TESSORAN_GEN_TRY(value(*io->input_format));
        }
        if (io->output_format) {
          keyword("OUTPUTFORMAT");
          TESSORAN_GEN_TRY(value(*io->output_format));
        }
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
      // Hive-family columns in parentheses; MergeTree and Teradata take an expression.
      if (g_.is_any(D::ClickHouse, D::Teradata) || !by.is(Kind::Tuple)) {
        g_.write_keyword("PARTITION BY");
        return value(by);
      }
      g_.write_keyword("PARTITIONED BY");
      return wrapped(by);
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
        keyword("INTO");
        TESSORAN_GEN_TRY(value(*c.buckets));
        keyword("BUCKETS");
      }
      return {};
    }
    case Kind::DistributedByProperty: {
      const auto& d = p.get<Kind::DistributedByProperty>();
      g_.write_keyword("DISTRIBUTED BY");
      g_.write(" " + d.kind);
      if (!d.expressions.empty()) TESSORAN_GEN_TRY(list(d.expressions));
      if (d.buckets) {
        keyword("BUCKETS");
        TESSORAN_GEN_TRY(value(*d.buckets));
      }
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
      const auto& items = p.get<Kind::SettingsProperty>().expressions;
      for (std::size_t i = 0; i < items.size(); ++i) {
        g_.write(i > 0 ? ", " : " ");
        TESSORAN_GEN_TRY(g_.generate_expression(items[i]));
      }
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
    case Kind::WithSystemVersioningProperty:
      return system_versioning(p.get<Kind::WithSystemVersioningProperty>());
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
  return write(*r.serde);
}

Status PropertyWriter::merge_tree_ttl(const ast::MergeTreeTTL& t) {
  if (t.group || t.aggregates) return unsupported();
  g_.write_keyword("TTL");
  for (std::size_t i = 0; i < t.expressions.size(); ++i) {
    g_.write(i > 0 ? ", " : " ");
    const auto* action = t.expressions[i].try_get<Kind::MergeTreeTTLAction>();
    if (action == nullptr) {
      TESSORAN_GEN_TRY(g_.generate_expression(t.expressions[i]));
      continue;
    }
    TESSORAN_GEN_TRY(g_.generate_expression(action->this_));
    if (action->delete_) keyword("DELETE");
    if (action->to_disk) {
      keyword("TO DISK");
      TESSORAN_GEN_TRY(value(*action->to_disk));
    }
    if (action->to_volume) {
      keyword("TO VOLUME");
      TESSORAN_GEN_TRY(value(*action->to_volume));
    }
    if (action->recompress) {
      keyword("RECOMPRESS");
      TESSORAN_GEN_TRY(value(*action->recompress));
    }
  }
  if (t.where_) {
    keyword("WHERE");
    TESSORAN_GEN_TRY(value(t.where_->get<Kind::Where>().this_));
  }
  return {};
}

// WITH (SYSTEM_VERSIONING=ON [(HISTORY_TABLE=t, DATA_CONSISTENCY_CHECK=ON)]) or =OFF.
Status PropertyWriter::system_versioning(const ast::WithSystemVersioningProperty& v) {
  if (!v.on && (v.this_ || v.data_consistency || v.retention_period)) return unsupported();
  g_.write_keyword("WITH");
  g_.write(" (");
  g_.write_keyword("SYSTEM_VERSIONING");
  g_.write('=');
  g_.write_keyword(v.on ? "ON" : "OFF");
  if (v.this_ || v.data_consistency || v.retention_period) {
    g_.write('(');
    if (v.this_) {
      g_.write_keyword("HISTORY_TABLE");
      g_.write('=');
      TESSORAN_GEN_TRY(g_.generate_expression(*v.this_));
    }
    if (v.data_consistency) {
      if (v.this_) g_.write(", ");
      g_.write_keyword("DATA_CONSISTENCY_CHECK");
      g_.write('=');
      TESSORAN_GEN_TRY(g_.generate_expression(*v.data_consistency));
    }
    if (v.retention_period) {
      if (v.this_ || v.data_consistency) g_.write(", ");
      g_.write_keyword("HISTORY_RETENTION_PERIOD");
      g_.write('=');
      TESSORAN_GEN_TRY(g_.generate_expression(*v.retention_period));
    }
    g_.write(')');
  }
  g_.write(')');
  return {};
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
                               const Expression& statement) {
  return PropertyWriter(g, statement).write(property);
}

}  // namespace tessoran
