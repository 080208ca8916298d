// EXPLODE and POSEXPLODE for BigQuery, Trino and Presto: a generated position series joined
// with one UNNEST per exploded array, rows matched on position, each value masked with IF so
// that shorter arrays give NULL. The new SELECT is assembled as text under the target dialect
// and read back with the generic grammar; whenever that fails the statement stays as it was.
#include <fmt/format.h>

#include <string>
#include <unordered_set>

#include "generator/generator.h"
#include "generator/text_case.h"
#include "parser/expressions.h"
#include "tessoran/dialect.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;
using Names = std::unordered_set<std::string>;

// Sequence counts positions from 1 and qualifies columns with their source; BigQuery counts from 0
// and uses bare names.
enum class Flavour { Sequence, BigQuery };

// Reserves the name it returns, so later calls avoid it: with `_u` taken the results run `_u_2`,
// `_u_3` and so on.
std::string fresh_unnest_name(Names& taken, const std::string& base) {
  if (taken.insert(base).second) return base;
  for (std::uint32_t i = 2;; ++i) {
    std::string candidate = fmt::format("{}_{}", base, i);
    if (taken.insert(candidate).second) return candidate;
  }
}

void alias_name_of(const Expression& source, Names& taken) {
  if (source.empty()) return;
  switch (source.kind()) {
    case Kind::Identifier: taken.insert(source.get<Kind::Identifier>().name); break;
    case Kind::Column: taken.insert(source.get<Kind::Column>().name.name); break;
    case Kind::Table: {
      const auto& table = source.get<Kind::Table>();
      // An alias hides the table's own name, so that name stays free.
      taken.insert(table.alias ? table.alias->name : table.name.name);
      break;
    }
    case Kind::Subquery:
      if (const auto& alias = source.get<Kind::Subquery>().alias) taken.insert(alias->name);
      break;
    case Kind::Alias:
      if (const auto& name = source.get<Kind::Alias>().alias.name; !name.empty())
        taken.insert(name);
      break;
    default: break;
  }
}

// POSEXPLODE comes as an ordinary function call and is told by its name, while EXPLODE has node
// kinds of its own.
bool is_posexplode(const Expression& e) {
  const auto* call = e.try_get<Kind::Function>();
  return call &&
         (gen::iequals(call->name, "POSEXPLODE") || gen::iequals(call->name, "POSEXPLODE_OUTER"));
}

bool is_explode(const Expression& e) { return e.is(Kind::Explode) || e.is(Kind::ExplodeOuter); }

// The exploded argument of a projection (under any number of aliases), or null.
const Expression* exploded_argument(const Expression& projection) {
  const Expression* e = &projection;
  while (const auto* alias = e->try_get<Kind::Alias>()) e = &alias->this_;
  if (is_explode(*e)) return &e->as<ast::UnaryFunc>().this_;
  if (is_posexplode(*e)) {
    const auto& args = e->get<Kind::Function>().args;
    return args.empty() ? nullptr : &args[0];
  }
  return nullptr;
}

// Looser than `classify`: it also accepts a POSEXPLODE without arguments and a call under several
// aliases.
bool has_explode(const Expression& projection) {
  const Expression* e = &projection;
  while (const auto* alias = e->try_get<Kind::Alias>()) e = &alias->this_;
  return is_explode(*e) || is_posexplode(*e);
}

void add_own_name(const Expression& e, Names& taken) {
  if (const auto* id = e.try_get<Kind::Identifier>()) taken.insert(id->name);
  if (const auto* column = e.try_get<Kind::Column>()) taken.insert(column->name.name);
  if (const auto* alias = e.try_get<Kind::Alias>(); alias && !alias->alias.name.empty()) {
    taken.insert(alias->alias.name);
  }
}

// A name as it goes into the assembled text: plain names as they are, any other name quoted,
// so that a name can never change the shape of the statement it is put into.
std::string name_text(std::string_view name) {
  // Plain means ASCII letters, digits and underscores with no leading digit; an empty name is
  // quoted too.
  bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_');
  }
  if (plain) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) {
    // An inner quote is doubled: `a"b` becomes `"a""b"`.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// `array` points into the projection it was read from; a name left unset means the caller picks a
// default.
struct Explosion {
  const Expression* array = nullptr;
  std::optional<std::string> value_name;
  std::optional<std::string> position_name;
  bool positional = false;
};

// How a projection explodes, looking through one alias; nothing for any other projection.
std::optional<Explosion> classify(const Expression& projection) {
  const auto* alias = projection.try_get<Kind::Alias>();
  const Expression& inner = alias ? alias->this_ : projection;
  Explosion out;
  if (is_explode(inner)) {
    out.array = &inner.as<ast::UnaryFunc>().this_;
  } else if (is_posexplode(inner) && !inner.get<Kind::Function>().args.empty()) {
    out.array = &inner.get<Kind::Function>().args[0];
    out.positional = true;
  } else {
    return std::nullopt;
  }
  if (alias) {
    // In `POSEXPLODE(a) AS (p, v)` the position's name comes first. A plain alias names the value
    // alone, and the position keeps its default.
    if (out.positional && alias->column_aliases.size() == 2) {
      out.position_name = alias->column_aliases[0].name;
      out.value_name = alias->column_aliases[1].name;
    } else if (!alias->alias.name.empty()) {
      out.value_name = alias->alias.name;
    }
  }
  return out;
}

// `array` is rendered SQL, ready to insert; the three names are raw and go through `name_text`
// before they enter the text.
struct Entry {
  std::string array, value, position, source;
};

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// The offset form of BigQuery: `UNNEST(a) WITH ORDINALITY AS w(e, p)` becomes
// `UNNEST(a) AS e WITH OFFSET AS p`.
void use_offset_aliases(Expression& source) {
  auto* alias = source.try_get<Kind::Alias>();
  // The generated series has no column list, so it passes through unchanged.
  if (!alias || !alias->this_.is(Kind::Unnest) || alias->column_aliases.size() < 2) return;
  auto& unnest = alias->this_.get<Kind::Unnest>();
  if (!unnest.with_ordinality) return;
  // Both aliases are set before the UNNEST is moved out of the alias node that it replaces. The
  // table name `w` goes with that node; the BigQuery projections and conditions do not use it.
  unnest.alias = alias->column_aliases[0];
  unnest.offset_alias = alias->column_aliases[1];
  source = std::move(alias->this_);
}

}  // namespace

Result<Expression> explode_to_unnest(Expression statement, DialectType target) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select) return statement;
  Flavour flavour;
  if (target == DialectType::BigQuery) {
    flavour = Flavour::BigQuery;
  } else if (target == DialectType::Trino || target == DialectType::Presto ||
             target == DialectType::Athena) {
    flavour = Flavour::Sequence;
  } else {
    return statement;
  }
  bool any = false;
  for (const Expression& p : select->expressions) any = any || has_explode(p);
  if (!any) return statement;

  Names columns, sources;
  for (const Expression& p : select->expressions) add_own_name(p, columns);
  for (const Expression& p : select->expressions) {
    // The exploded column's own name counts as taken: `EXPLODE(col)` gives its value the name
    // `col_2`, clear of the source column.
    if (const Expression* arg = exploded_argument(p)) add_own_name(*arg, columns);
  }
  if (select->from) {
    for (const Expression& source : select->from->expressions) alias_name_of(source, sources);
  }
  for (const ast::Join& join : select->joins) alias_name_of(join.this_, sources);
  // The series takes its names first, so with no clashes it gets `pos` and `_u`, and the first
  // array `pos_2` and `_u_2`.
  const std::string series = fresh_unnest_name(columns, "pos");
  const std::string series_source = fresh_unnest_name(sources, "_u");
  const GeneratorConfig config = Dialect::get(target).generator_config;
  auto render = [&](const Expression& e, std::string_view fallback) {
    Result<std::string> text = Generator::render(config, e);
    return text ? std::move(*text) : std::string(fallback);
  };

  const std::string u = name_text(series_source), s = name_text(series);
  std::vector<std::string> projections;
  std::vector<Entry> entries;
  for (const Expression& p : select->expressions) {
    std::optional<Explosion> explosion = classify(p);
    if (!explosion) {
      projections.push_back(render(p, "*"));
      continue;
    }
    Entry entry{.array = render(*explosion->array, "NULL")};
    entry.source = fresh_unnest_name(sources, "_u");
    // A plain alias is already in `columns` through `add_own_name`; unless it is released here,
    // `EXPLODE(a) AS x` would come out as `x_2`.
    if (explosion->value_name) columns.erase(*explosion->value_name);
    entry.value = fresh_unnest_name(columns, explosion->value_name.value_or("col"));
    if (explosion->position_name) columns.erase(*explosion->position_name);
    entry.position = fresh_unnest_name(columns, explosion->position_name.value_or("pos"));
    const std::string w = name_text(entry.source), e = name_text(entry.value),
                      pos = name_text(entry.position);
    if (flavour == Flavour::Sequence) {
      // Without a third argument this IF gives NULL where the positions differ, as in `IF(_u.pos =
      // _u_2.pos_2, _u_2.col) AS col`.
      projections.push_back(fmt::format("IF({}.{} = {}.{}, {}.{}) AS {}", u, s, w, pos, w, e, e));
      if (explosion->positional) {
        projections.push_back(
            fmt::format("IF({}.{} = {}.{}, {}.{}) AS {}", u, s, w, pos, w, pos, pos));
      }
    } else {
      // BigQuery's IF needs all three arguments, hence the written NULL.
      projections.push_back(fmt::format("IF({} = {}, {}, NULL) AS {}", s, pos, e, e));
      if (explosion->positional) {
        projections.push_back(fmt::format("IF({} = {}, {}, NULL) AS {}", s, pos, pos, pos));
      }
    }
    entries.push_back(std::move(entry));
  }
  // There is no entry when `has_explode` accepted what `classify` refuses, such as `POSEXPLODE()`;
  // going on would build an empty GREATEST.
  if (entries.empty()) return statement;

  std::vector<std::string> from_texts;
  if (select->from) {
    for (const Expression& source : select->from->expressions) {
      from_texts.push_back(render(source, ""));
    }
  }
  std::vector<std::string> lengths, array_sources, conditions;
  for (const Entry& entry : entries) {
    const std::string w = name_text(entry.source), e = name_text(entry.value),
                      pos = name_text(entry.position);
    const std::string length = flavour == Flavour::Sequence
                                   ? fmt::format("CARDINALITY({})", entry.array)
                                   : fmt::format("ARRAY_LENGTH({})", entry.array);
    lengths.push_back(length);
    // Both flavours use WITH ORDINALITY here; for BigQuery `use_offset_aliases` turns it into WITH
    // OFFSET after parsing.
    array_sources.push_back(
        fmt::format("CROSS JOIN UNNEST({}) WITH ORDINALITY AS {}({}, {})", entry.array, w, e, pos));
    // The second half keeps one row of an array that has run out. With lengths 2 and 3, series
    // position 3 pairs with position 2 of the shorter array, and IF masks the value since 3 is not
    // 2. BigQuery offsets start at 0, so there the last one is the length minus 1.
    conditions.push_back(flavour == Flavour::Sequence
                             ? fmt::format("{}.{} = {}.{} OR ({}.{} > {} AND {}.{} = {})", u, s, w,
                                           pos, u, s, length, w, pos, length)
                             : fmt::format("{} = {} OR ({} > ({} - 1) AND {} = ({} - 1))", s, pos,
                                           s, length, pos, length));
  }
  // The longest array sets the number of series rows.
  const std::string greatest = fmt::format("GREATEST({})", join(lengths, ", "));
  // Both generators include their end: a greatest length of 3 gives 1, 2, 3 from SEQUENCE and 0,
  // 1, 2 from GENERATE_ARRAY.
  const std::string series_text =
      flavour == Flavour::Sequence
          ? fmt::format("UNNEST(SEQUENCE(1, {})) AS {}({})", greatest, u, s)
          : fmt::format("UNNEST(GENERATE_ARRAY(0, {} - 1)) AS {}", greatest, s);
  std::string where;
  if (conditions.size() == 1) {
    where = conditions[0];
  } else {
    // Each condition has an OR at its top level, and AND binds tighter, so joining them needs the
    // parentheses; a lone condition does not.
    for (std::string& c : conditions) c = "(" + c + ")";
    where = join(conditions, " AND ");
  }
  // The statement's own sources come before the UNNESTs, whose arrays may read their columns.
  const std::string from = from_texts.empty()
                               ? fmt::format("FROM {} {}", series_text, join(array_sources, " "))
                               : fmt::format("FROM {} CROSS JOIN {} {}", join(from_texts, ", "),
                                             series_text, join(array_sources, " "));
  const std::string sql =
      fmt::format("SELECT {} {} WHERE {}", join(projections, ", "), from, where);

  Result<std::vector<Expression>> parsed = parse_sql_in_dialect(sql, DialectType::Generic);
  // `statement` has been read and not changed up to here, so it can still be returned whole.
  if (!parsed || parsed->empty()) return statement;
  Expression rewritten = std::move(parsed->front());
  if (flavour == Flavour::BigQuery) {
    if (auto* out = rewritten.try_get<Kind::Select>()) {
      if (out->from) {
        for (Expression& source : out->from->expressions) use_offset_aliases(source);
      }
      // The array UNNESTs were written as CROSS JOINs, so they are looked for among the joins.
      for (ast::Join& join : out->joins) use_offset_aliases(join.this_);
    }
  }
  return rewritten;
}

}  // namespace tessoran::transforms
