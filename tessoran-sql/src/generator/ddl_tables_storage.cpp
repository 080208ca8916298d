// The ALTER TABLE actions on partitions, properties, tags, clustering, stages and the Hive and
// Redshift storage clauses.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/ops.h"
#include "generator/ddl_table_writer.h"
#include "generator/name_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

// PARTITION (name = value, ...), directly after the keyword.
Status TableWriter::partition_pairs(
    const std::vector<std::pair<ast::Identifier, Expression>>& pairs) {
  // No blank comes before the parenthesis, so the DROP path gives PARTITION(ds = 1, hr = 2). An
  // empty list still writes the pair of parentheses.
  g_.write('(');
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_identifier(pairs[i].first));
    g_.write(" = ");
    TESSORAN_GEN_TRY(g_.generate_expression(pairs[i].second));
  }
  g_.write(')');
  return {};
}

// The ALTER TABLE actions on partitions, properties, tags, clustering and the Hive and Redshift
// storage clauses.
Status TableWriter::storage_action(const ast::AlterTableAction& a) {
  using A = ast::AlterTableAction;
  // Writes its own leading blank: names a and b give " a, b", ready to follow UNSET or UNSET TAG.
  // The names are written as stored, without quoting.
  auto words = [&](const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) g_.write((i > 0 ? ", " : " ") + names[i]);
  };
  if (const auto* drop = a.if_<A::DropForeignKey>()) {
    g_.write_keyword("DROP FOREIGN KEY");
    g_.write_space();
    return g_.generate_identifier(drop->name);
  }
  if (const auto* drop = a.if_<A::DropPartition>()) {
    g_.write_keyword("DROP");
    if (drop->if_exists) keyword("IF EXISTS");
    for (std::size_t i = 0; i < drop->partitions.size(); ++i) {
      // Only the comma is written, since keyword() brings the blank. Each partition repeats the
      // word: DROP PARTITION(a = 1), PARTITION(a = 2).
      if (i > 0) g_.write(',');
      keyword("PARTITION");
      const auto& spec = drop->partitions[i];
      // A spec with a single pair may carry a marker in place of a column name: ID, ALL or
      // __expr__. Any other number of pairs leaves `only` empty, so a real multi-column spec goes
      // to partition_pairs even if one of its columns is called ID. The comparison is
      // case-sensitive.
      const std::string_view only =
          spec.size() == 1 ? std::string_view(spec[0].first.name) : std::string_view();
      if (only == "ID")
        TESSORAN_GEN_TRY(g_.write_keyword_clause("ID", spec[0].second));
      else if (only == "ALL") {
        keyword("ALL");
      } else if (only == "__expr__") {
        // The marker name itself is not written, just its value: PARTITION followed by the bare
        // expression.
        TESSORAN_GEN_TRY(value(spec[0].second));
      } else {
        TESSORAN_GEN_TRY(partition_pairs(spec));
      }
    }
    return {};
  }
  if (const auto* add = a.if_<A::AddPartition>()) {
    g_.write_keyword("ADD");
    if (add->if_not_exists) keyword("IF NOT EXISTS");
    // The partition is stored as a table property, so the shared property writer puts it out, and
    // it needs statement_ for that. REPLACE PARTITION below works the same way.
    TESSORAN_GEN_TRY(generate_table_property(g_, add->partition, statement_));
    if (add->location) TESSORAN_GEN_TRY(g_.write_keyword_clause("LOCATION", *add->location));
    return {};
  }
  if (const auto* replace = a.if_<A::ReplacePartition>()) {
    g_.write_keyword("REPLACE PARTITION");
    TESSORAN_GEN_TRY(generate_table_property(g_, replace->partition, statement_));
    // The source is optional; without one the action ends after the partition and no FROM is
    // written.
    if (!replace->source) return {};
    keyword("FROM");
    return value(*replace->source);
  }
  if (const auto* del = a.if_<A::Delete>()) {
    g_.write_keyword("DELETE WHERE");
    return value(del->where_clause);
  }
  if (const auto* swap = a.if_<A::SwapWith>()) {
    g_.write_keyword("SWAP WITH");
    g_.write_space();
    return g_.generate_table(swap->value);
  }
  if (const auto* set = a.if_<A::SetProperty>()) {
    // The dialect decides both the keyword and the spacing of the equals sign: SET PROPERTIES a =
    // 1 for Trino and Presto, SET a=1 elsewhere.
    const bool trino = g_.is_any(DialectType::Trino, DialectType::Presto);
    return named_values(trino ? "SET PROPERTIES" : "SET", set->properties, trino ? " = " : "=");
  }
  if (const auto* unset = a.if_<A::UnsetProperty>()) {
    g_.write_keyword("UNSET");
    words(unset->properties);
    return {};
  }
  if (const auto* cluster = a.if_<A::ClusterBy>()) {
    g_.write_keyword("CLUSTER BY");
    return list(cluster->expressions);
  }
  if (const auto* tag = a.if_<A::SetTag>()) return named_values("SET TAG", tag->expressions, " = ");
  if (const auto* untag = a.if_<A::UnsetTag>()) {
    g_.write_keyword("UNSET TAG");
    words(untag->names);
    return {};
  }
  if (const auto* options = a.if_<A::SetOptions>()) {
    // BigQuery names the list; the others write SET ( ... ) alone.
    g_.write_keyword(g_.is_any(DialectType::BigQuery) ? "SET OPTIONS" : "SET");
    g_.write_space();
    // The options are kept on one line whatever the pretty setting, since one_per_line is passed
    // as false.
    return parenthesized(options->expressions.size(), false, [&](std::size_t i) {
      return generate_table_option(g_, options->expressions[i]);
    });
  }
  if (const auto* index = a.if_<A::AlterIndex>()) {
    g_.write_keyword("ALTER INDEX");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(index->name));
    keyword(index->visible ? "VISIBLE" : "INVISIBLE");
    return {};
  }
  if (const auto* format = a.if_<A::SetStageFileFormat>()) {
    return stage_options("STAGE_FILE_FORMAT", format->options);
  }
  if (const auto* copy = a.if_<A::SetStageCopyOptions>()) {
    return stage_options("STAGE_COPY_OPTIONS", copy->options);
  }
  if (const auto* attribute = a.if_<A::SetAttribute>()) {
    g_.write_keyword("SET");
    keyword(attribute->attribute);
    return {};
  }
  if (const auto* add = a.if_<A::AddColumns>()) {
    // Oracle takes the parenthesized list directly after ADD; the other dialects get ADD COLUMNS.
    // Each column goes through column(), so it is written as a full definition, not just a name.
    g_.write_keyword(g_.is(DialectType::Oracle) ? "ADD" : "ADD COLUMNS");
    g_.write(" (");
    for (std::size_t i = 0; i < add->columns.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(column(add->columns[i]));
    }
    g_.write(')');
    if (add->cascade) keyword("CASCADE");
    return {};
  }
  if (const auto* drop = a.if_<A::DropColumns>()) {
    g_.write_keyword("DROP COLUMNS");
    return column_list(drop->names);
  }
  if (const auto* change = a.if_<A::ChangeColumn>()) return change_column(*change);
  // Redshift's sort and distribution keys: no other dialect reads them.
  if (a.is<A::AlterSortKey>() || a.is<A::AlterDistStyle>()) {
    if (!g_.is(DialectType::Redshift)) return unsupported();
  }
  if (const auto* sort = a.if_<A::AlterSortKey>()) {
    g_.write_keyword("ALTER");
    if (sort->compound) keyword("COMPOUND");
    keyword("SORTKEY");
    g_.write_space();
    // A sort key is either a single word, such as AUTO, or a column list. The word wins if both
    // are set.
    if (sort->this_) {
      g_.write_keyword(*sort->this_);
    } else if (!sort->expressions.empty()) {
      g_.write('(');
      for (std::size_t i = 0; i < sort->expressions.size(); ++i) {
        if (i > 0) g_.write(", ");
        TESSORAN_GEN_TRY(g_.generate_expression(sort->expressions[i]));
      }
      g_.write(')');
    }
    return {};
  }
  if (const auto* dist = a.if_<A::AlterDistStyle>()) {
    g_.write_keyword("ALTER");
    // Style and key are independent: the style alone gives ALTER DISTSTYLE EVEN, the key alone
    // ALTER DISTKEY id, and both together ALTER DISTSTYLE KEY DISTKEY id.
    if (!dist->style.empty()) {
      keyword("DISTSTYLE");
      keyword(dist->style);
    }
    if (!dist->distkey) return {};
    keyword("DISTKEY");
    g_.write_space();
    return g_.generate_identifier(*dist->distkey);
  }
  if (const auto* set = a.if_<A::SetTableProperties>()) {
    // These dialects spell the clause as TBLPROPERTIES. Names here are expressions, like the
    // values, so they skip the bare_key test that named_values makes.
    g_.write_keyword(g_.is_any(DialectType::Hive, DialectType::Spark, DialectType::Databricks,
                               DialectType::Athena)
                         ? "SET TBLPROPERTIES"
                         : "SET TABLE PROPERTIES");
    g_.write(" (");
    for (std::size_t i = 0; i < set->properties.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_expression(set->properties[i].first));
      g_.write(" = ");
      TESSORAN_GEN_TRY(g_.generate_expression(set->properties[i].second));
    }
    g_.write(')');
    return {};
  }
  if (const auto* location = a.if_<A::SetLocation>()) {
    g_.write_keyword("SET LOCATION");
    g_.write_space();
    g_.write_string_literal(location->location);
    return {};
  }
  if (const auto* format = a.if_<A::SetFileFormat>()) {
    g_.write_keyword(g_.is_any(DialectType::Hive, DialectType::Spark, DialectType::Databricks)
                         ? "SET FILEFORMAT"
                         : "SET FILE FORMAT");
    keyword(format->format);
    return {};
  }
  if (const auto* unset = a.if_<A::UnsetTableProperties>()) {
    g_.write_keyword("UNSET TBLPROPERTIES");
    if (unset->if_exists) keyword("IF EXISTS");
    return list(unset->properties);
  }
  if (const auto* serde = a.if_<A::SetSerde>()) {
    // Two statements share this action. Without a class name only the properties change; with one,
    // the class comes first as a string and the properties follow after WITH, which is left out
    // when there are none.
    if (!serde->serde) {
      g_.write_keyword("SET SERDEPROPERTIES");
      return list(serde->properties);
    }
    g_.write_keyword("SET SERDE");
    g_.write_space();
    g_.write_string_literal(*serde->serde);
    if (serde->properties.empty()) return {};
    keyword("WITH SERDEPROPERTIES");
    return list(serde->properties);
  }
  // Reached when no branch above knows the action. A new action needs a branch before this line.
  return unsupported();
}

// SET STAGE_FILE_FORMAT | STAGE_COPY_OPTIONS = (KEY = value KEY = (v, ...) ...): the pairs
// separated by blanks.
Status TableWriter::stage_options(std::string_view word, const ast::OptExpr& options) {
  g_.write_keyword("SET");
  keyword(word);
  g_.write(" = (");
  // An absent option expression leaves pairs null and gives an empty list, = (). One that is
  // present but not a tuple is refused, so the loop only ever sees a real tuple.
  const auto* pairs = options ? options->try_get<Kind::Tuple>() : nullptr;
  if (options && pairs == nullptr) return unsupported();
  for (std::size_t i = 0; pairs != nullptr && i < pairs->expressions.size(); ++i) {
    if (i > 0) g_.write_space();
    const auto* pair = pairs->expressions[i].try_get<Kind::Property>();
    // Each element must be a property with a value; anything else cannot be put as KEY = value.
    if (pair == nullptr || !pair->value) return unsupported();
    TESSORAN_GEN_TRY(g_.generate_expression(pair->this_));
    g_.write(" = ");
    // A tuple as value gets its own parentheses with commas inside, while the pairs around it are
    // parted by blanks: (TYPE = CSV NULL_IF = ('a', 'b')).
    if (const auto* values = pair->value->try_get<Kind::Tuple>()) {
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_list(values->expressions));
      g_.write(')');
    } else {
      TESSORAN_GEN_TRY(g_.generate_expression(*pair->value));
    }
  }
  g_.write(')');
  return {};
}

namespace {

// A key whose dotted parts each read back as a name (`delta.appendOnly`) goes bare; any other is
// written as a string.
bool bare_key(const GeneratorConfig& config, std::string_view key) {
  // Walks the key from dot to dot. For delta.appendOnly the first dot is at 5, giving delta; from
  // becomes 6, no further dot is found, and substr clamps the rest to appendOnly. An empty key, a
  // double dot or a trailing dot yields an empty part, so the key is written as a string.
  for (std::size_t from = 0;;) {
    const std::size_t dot = key.find('.', from);
    const std::string_view part = key.substr(from, dot - from);
    if (part.empty() || !gen::reads_back_as_name(config, part)) return false;
    if (dot == std::string_view::npos) return true;
    from = dot + 1;
  }
}

}  // namespace

// Shared by SET and SET TAG, which differ in the keyword and in the equals text passed in. The
// first pair brings the blank after the keyword, so an empty list leaves the keyword alone.
Status TableWriter::named_values(std::string_view word,
                                 const std::vector<std::pair<std::string, Expression>>& pairs,
                                 std::string_view equals) {
  g_.write_keyword(word);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    g_.write(i > 0 ? ", " : " ");
    const std::string& name = pairs[i].first;
    // Each name is judged by itself, so one statement can mix bare and quoted keys. A key that
    // would not read back as a name must not go out bare, or the result would parse differently.
    if (!bare_key(g_.config, name)) {
      g_.write_string_literal(name);
    } else {
      g_.write(name);
    }
    g_.write(equals);
    TESSORAN_GEN_TRY(g_.generate_expression(pairs[i].second));
  }
  return {};
}

}  // namespace tessoran
