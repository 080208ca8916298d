#include "lineage/tree_lineage.h"

#include <algorithm>
#include <optional>

#include "ast/all.h"
#include "lineage/tree_walk.h"
#include "tessoran/big_stack.h"

namespace quenlith::lineage {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;
namespace ast = tessoran::ast;

// What one FROM item stands for.
struct Source {
  enum class Type { table, derived, function } type = Type::table;
  std::string alias;      // the name the query may qualify columns with
  std::string table;      // a table: its dotted name as written
  OutputEntries columns;  // a derived table or CTE: its output columns
  bool cte = false;       // a CTE named in FROM
  KeySet function_keys;   // a table function: the sources of its arguments
};

struct Scope {
  std::vector<Source> sources;  // in FROM order
  const Scope* outer = nullptr;
};

struct Cte {
  std::string name;
  OutputEntries columns;
};

bool is_query_body(const Expression& e) {
  return e &&
         (e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except) ||
          e.is(Kind::Subquery) || e.is(Kind::Paren) || e.is(Kind::SetOperation));
}

bool is_bare_star(const Expression& e) {
  return e && e.is(Kind::Star) && !e.get<Kind::Star>().table;
}

template <class Call>
bool is_object_star_function(const Call& call) {
  static constexpr std::string_view kObjectStarFunctions[] = {
      "OBJECT_CONSTRUCT", "OBJECT_CONSTRUCT_KEEP_NULL",
      "OBJECT_AGG",       "TO_JSON",
      "TO_VARIANT",       "HASH",
      "HASH_AGG"};
  return contains(kObjectStarFunctions, ascii_upper(call.name)) &&
         std::any_of(call.args.begin(), call.args.end(), is_bare_star);
}

// Functions that build one value from whole rows: given `*`, they read every column of the FROM
// sources.
bool is_object_star_call(const Expression& e) {
  switch (e.kind()) {
    case Kind::ToJson: return is_bare_star(e.get<Kind::ToJson>().this_);
    case Kind::Function: return is_object_star_function(e.get<Kind::Function>());
    case Kind::AggregateFunction: return is_object_star_function(e.get<Kind::AggregateFunction>());
    default: return false;
  }
}

// The key of `column` in every table a star placeholder stands for.
void add_star_columns(const OutputEntry& star, std::string_view column, SqlDialect dialect,
                      KeySet& out) {
  for (const std::string& key : star.keys)
    if (key.ends_with("\"*\"") && key.size() > 4)
      out.insert(key.substr(0, key.size() - 2) + normalize_identifier_case(column, dialect) + '"');
}

class TreeLineage {
 public:
  TreeLineage(const KnownTables& tables, SqlDialect dialect) : tables_(tables), dialect_(dialect) {}

  // `top`: the query whose outputs are reported (and, through the left operands of its set
  // operations, its first branch).
  OutputEntries query(const Expression& e, const Scope* outer, bool top = false) {
    if (!e || guard_.exceeded(depth_) || depth_ > kMaxDepth) return {};
    ++depth_;
    OutputEntries out = query_body(e, outer, top);
    --depth_;
    return out;
  }

 private:
  // Far beyond any real query; the stack guard usually stops first on small stacks.
  static constexpr unsigned kMaxDepth = 4000;

  OutputEntries query_body(const Expression& e, const Scope* outer, bool top) {
    switch (e.kind()) {
      case Kind::Select: {
        const auto& select = e.get<Kind::Select>();
        const std::size_t ctes = push_ctes(select.with, outer);
        OutputEntries out = select_entries(select, outer);
        ctes_.resize(ctes);
        return out;
      }
      case Kind::Union: return set_operation(e.get<Kind::Union>(), outer, top);
      case Kind::Intersect: return set_operation(e.get<Kind::Intersect>(), outer, top);
      case Kind::Except: return set_operation(e.get<Kind::Except>(), outer, top);
      case Kind::SetOperation: {
        const auto& op = e.get<Kind::SetOperation>();
        return set_operation_entries(op.this_, op.expression, outer, top);
      }
      case Kind::Subquery: return query(e.get<Kind::Subquery>().this_, outer, top);
      case Kind::Paren: return query(e.get<Kind::Paren>().this_, outer, top);
      default: return {};
    }
  }

  template <class Op>
  OutputEntries set_operation(const Op& op, const Scope* outer, bool top) {
    const std::size_t ctes = push_ctes(op.with, outer);
    OutputEntries out = set_operation_entries(op.left, op.right, outer, top);
    ctes_.resize(ctes);
    return out;
  }

  OutputEntries set_operation_entries(const Expression& left, const Expression& right,
                                      const Scope* outer, bool top) {
    OutputEntries out = query(left, outer, top);
    OutputEntries branch = query(right, outer);
    if (top)
      merge_reported_branch(out, branch);
    else
      merge_branch_by_position(out, branch);
    return out;
  }

  // A further branch of the reported query adds to the outputs the first branch made and creates
  // none: an expression item to the output of the first branch's item at its position, the
  // columns of a star to the outputs of the same name. A qualified star over a table of unknown
  // columns gives every output that table's column of its name.
  void merge_reported_branch(OutputEntries& out, const OutputEntries& branch) const {
    for (const OutputEntry& entry : branch) {
      if (is_star_placeholder(entry)) {
        if (entry.name == "*") continue;
        for (OutputEntry& target : out)
          if (!is_star_placeholder(target))
            add_star_columns(entry, target.name, dialect_, target.keys);
        continue;
      }
      for (OutputEntry& target : out) {
        const bool matches = entry.from_star ? target.name == entry.name
                                             : !target.from_star && target.item == entry.item;
        if (matches && !is_star_placeholder(target))
          target.keys.insert(entry.keys.begin(), entry.keys.end());
      }
    }
  }

  // The branches of a derived table or CTE line up by SELECT item under the first branch's
  // names, an item without sources keeping its place. A star over a table of unknown columns
  // (in either branch) leaves the positions from there on unknown: it adds nothing.
  void merge_branch_by_position(OutputEntries& out, OutputEntries& branch) const {
    for (std::size_t i = 0; i < branch.size(); ++i) {
      if (is_star_placeholder(branch[i]) || (i < out.size() && is_star_placeholder(out[i]))) break;
      if (i < out.size())
        out[i].keys.insert(branch[i].keys.begin(), branch[i].keys.end());
      else
        out.push_back(std::move(branch[i]));
    }
  }

  // Registers the WITH list's CTEs in order (each sees the ones before it); returns the number
  // of CTEs visible before, to restore afterwards.
  std::size_t push_ctes(const ast::Optional<ast::With>& with, const Scope* outer) {
    const std::size_t before = ctes_.size();
    if (!with) return before;
    for (const ast::Cte& cte : with->ctes) {
      OutputEntries columns = query(cte.this_, outer);
      rename_by_position(columns, cte.columns);
      ctes_.push_back({cte.alias.name, std::move(columns)});
    }
    return before;
  }

  // A star over a table of unknown columns hides how many columns it stands for: the names from
  // there on match nothing.
  void rename_by_position(OutputEntries& columns, const std::vector<ast::Identifier>& names) {
    for (std::size_t i = 0;
         i < names.size() && i < columns.size() && !is_star_placeholder(columns[i]); ++i)
      columns[i].name = normalize_identifier_case(names[i].name, dialect_);
  }

  const Cte* find_cte(std::string_view name) const {
    for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it)
      if (lower_equal(it->name, name)) return &*it;
    return nullptr;
  }

  // ---- FROM scope -------------------------------------------------------------------------

  void add_from_item(const Expression& item, Scope& scope) {
    if (!item) return;
    switch (item.kind()) {
      case Kind::Table: {
        const auto& table = item.get<Kind::Table>();
        Source source;
        source.table = dotted_name(table);
        source.alias = table.alias ? table.alias->name : table.name.name;
        const Cte* cte = (table.schema || table.catalog) ? nullptr : find_cte(table.name.name);
        if (cte) {
          source.type = Source::Type::derived;
          source.columns = cte->columns;
          source.cte = true;
        }
        rename_by_position(source.columns, table.column_aliases);
        scope.sources.push_back(std::move(source));
        return;
      }
      case Kind::Subquery: {
        const auto& sub = item.get<Kind::Subquery>();
        Source source;
        source.type = Source::Type::derived;
        source.alias = sub.alias ? sub.alias->name : kUnnamedDerived;
        // A LATERAL subquery sees the items before it.
        source.columns = query(sub.this_, sub.lateral ? &scope : scope.outer);
        rename_by_position(source.columns, sub.column_aliases);
        scope.sources.push_back(std::move(source));
        return;
      }
      case Kind::JoinedTable: {
        const auto& joined = item.get<Kind::JoinedTable>();
        add_from_item(joined.left, scope);
        for (const ast::Join& join : joined.joins) add_from_item(join.this_, scope);
        return;
      }
      case Kind::Join: add_from_item(item.get<Kind::Join>().this_, scope); return;
      case Kind::Alias: {
        const auto& alias = item.get<Kind::Alias>();
        const std::size_t before = scope.sources.size();
        add_from_item(alias.this_, scope);
        if (scope.sources.size() > before) {
          scope.sources.back().alias = alias.alias.name;
          rename_by_position(scope.sources.back().columns, alias.column_aliases);
        } else {
          add_function_source(alias.this_, alias.alias.name, scope);
        }
        return;
      }
      case Kind::Lateral: {
        const auto& lateral = item.get<Kind::Lateral>();
        if (is_query_body(lateral.this_)) {
          Source source;
          source.type = Source::Type::derived;
          source.alias = lateral.alias.value_or(std::string(kUnnamedDerived));
          source.columns = query(lateral.this_, &scope);
          scope.sources.push_back(std::move(source));
        } else {
          add_function_source(lateral.this_, lateral.alias.value_or(""), scope);
        }
        return;
      }
      case Kind::Unnest: {
        const auto& unnest = item.get<Kind::Unnest>();
        add_function_source(item, unnest.alias ? unnest.alias->name : "", scope);
        return;
      }
      default: add_function_source(item, "", scope); return;
    }
  }

  // A FROM item computed from columns (a table function, UNNEST, a VALUES list): every column it
  // puts out comes from the columns its arguments read.
  void add_function_source(const Expression& item, std::string alias, Scope& scope) {
    Source source;
    source.type = Source::Type::function;
    source.alias = std::move(alias);
    collect_keys(item, scope, /*window_parts=*/true, source.function_keys);
    scope.sources.push_back(std::move(source));
  }

  Scope build_scope(const ast::Select& select, const Scope* outer) {
    Scope scope;
    scope.outer = outer;
    if (select.from)
      for (const Expression& item : select.from->expressions) add_from_item(item, scope);
    for (const ast::Join& join : select.joins) add_from_item(join.this_, scope);
    return scope;
  }

  // ---- resolving column mentions ------------------------------------------------------------

  std::string table_key(const std::string& table, std::string_view column) const {
    const auto known = find_known_table_name(tables_, table);
    return qualified_column_key(known ? *known : table, column, dialect_);
  }

  // Adds the sources `column` has in `source`; false when the source does not provide it.
  bool source_column_keys(const Source& source, std::string_view column, KeySet& out) const {
    switch (source.type) {
      case Source::Type::table: {
        const auto known = find_known_table_name(tables_, source.table);
        if (known && !table_has_column(tables_, *known, column)) return false;
        out.insert(qualified_column_key(known ? *known : source.table, column, dialect_));
        return true;
      }
      case Source::Type::derived: {
        bool found = false;
        for (const OutputEntry& entry : source.columns)
          if (lower_equal(entry.name, column)) {
            out.insert(entry.keys.begin(), entry.keys.end());
            found = true;
          }
        if (found || !has_unknown_star(source)) return found;
        // Not listed, but a star over a table of unknown columns may provide it: the trace ends
        // at the derived table's own name; through a CTE or an unnamed derived table it ends
        // with nothing.
        if (!source.cte && source.alias != kUnnamedDerived)
          out.insert(qualified_column_key(source.alias, column, dialect_));
        return true;
      }
      case Source::Type::function:
        out.insert(source.function_keys.begin(), source.function_keys.end());
        return true;
    }
    return false;
  }

  static bool has_unknown_star(const Source& source) {
    return std::any_of(source.columns.begin(), source.columns.end(), is_star_placeholder);
  }

  // A source that may or may not provide the column: a table of unknown columns, or a derived
  // table or CTE that does not list it but has a star over such a table.
  bool may_provide(const Source& source, std::string_view column) const {
    if (source.type == Source::Type::table) return !find_known_table_name(tables_, source.table);
    if (source.type == Source::Type::function) return false;
    return has_unknown_star(source) &&
           std::none_of(source.columns.begin(), source.columns.end(),
                        [&](const OutputEntry& entry) { return lower_equal(entry.name, column); });
  }

  static bool names_source(const Source& source, std::string_view qualifier) {
    return lower_equal(source.alias, qualifier) || lower_equal(source.table, qualifier);
  }

  void resolve_mention(std::string_view column, const std::optional<std::string>& qualifier,
                       const Scope& scope, KeySet& out) const {
    if (qualifier) {
      for (const Scope* s = &scope; s; s = s->outer)
        for (const Source& source : s->sources)
          if (names_source(source, *qualifier)) {
            if (!source_column_keys(source, column, out) && source.type == Source::Type::table)
              out.insert(table_key(source.table, column));  // a catalog table lacking the column
            return;
          }
      out.insert(table_key(*qualifier, column));
      return;
    }
    for (const Scope* s = &scope; s; s = s->outer) {
      KeySet found;
      bool provided = false;  // a source has the column, possibly computed from no column
      const Source* only_uncertain = nullptr;
      int uncertain = 0;
      for (const Source& source : s->sources) {
        if (may_provide(source, column)) {
          ++uncertain;
          only_uncertain = &source;
          continue;
        }
        // A table function's column may carry the function's own alias (UNNEST(x) AS v).
        if (source.type != Source::Type::function || lower_equal(source.alias, column))
          provided = source_column_keys(source, column, found) || provided;
      }
      if (!provided && uncertain == 1)
        provided = source_column_keys(*only_uncertain, column, found);
      // No source of the SELECT has it: an output listed before the item (amount AS total,
      // total * 2 AS dbl).
      if (!provided && uncertain == 0 && s == lateral_.scope)
        for (const OutputEntry& entry : *lateral_.outputs)
          if (!is_star_placeholder(entry) && lower_equal(entry.name, column)) {
            found.insert(entry.keys.begin(), entry.keys.end());
            provided = true;
          }
      if (provided) {
        out.insert(found.begin(), found.end());
        return;
      }
    }
    // No scope provides it: every catalog table with such a column.
    for (const std::string& table : tables_with_column(tables_, column))
      out.insert(qualified_column_key(table, column, dialect_));
  }

  // Adds the source keys of every column an expression reads; a subquery adds the sources of
  // the columns it puts out. Without `window_parts`, PARTITION BY and ORDER BY of windows are
  // left out.
  void collect_keys(const Expression& e, const Scope& scope, bool window_parts, KeySet& out) {
    if (!e || guard_.exceeded(depth_) || depth_ > kMaxDepth) return;
    ++depth_;
    switch (e.kind()) {
      case Kind::Column: {
        const auto& column = e.get<Kind::Column>();
        std::optional<std::string> qualifier;
        if (column.table) qualifier = column.table->name;
        resolve_mention(column.name.name, qualifier, scope, out);
        break;
      }
      case Kind::Select:
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except:
      case Kind::Subquery:
        for (const OutputEntry& entry : query(e, &scope))
          out.insert(entry.keys.begin(), entry.keys.end());
        break;
      case Kind::Exists: break;  // tells whether rows exist, no value of theirs
      case Kind::Function:
      case Kind::AggregateFunction:
      case Kind::ToJson:
        if (is_object_star_call(e)) {
          OutputEntries columns;
          for (const Source& source : scope.sources) expand_source(source, columns, "*");
          for (const OutputEntry& entry : columns)
            if (!is_star_placeholder(entry)) out.insert(entry.keys.begin(), entry.keys.end());
        }
        if (e.is(Kind::Function)) {
          const Expression* part = date_part_argument(e.get<Kind::Function>());
          each_child(e, [&](const Expression& child) {
            if (&child != part) collect_keys(child, scope, window_parts, out);
          });
          break;
        }
        each_child(e,
                   [&](const Expression& child) { collect_keys(child, scope, window_parts, out); });
        break;
      case Kind::WindowFunction:
        if (!window_parts) {
          collect_keys(e.get<Kind::WindowFunction>().this_, scope, window_parts, out);
          break;
        }
        [[fallthrough]];
      default:
        each_child(e,
                   [&](const Expression& child) { collect_keys(child, scope, window_parts, out); });
        break;
    }
    --depth_;
  }

  // The expression's sources; an expression that reads columns only inside its window clause
  // (ROW_NUMBER() OVER (PARTITION BY p)) keeps those.
  KeySet expression_keys(const Expression& e, const Scope& scope) {
    KeySet keys;
    collect_keys(e, scope, /*window_parts=*/false, keys);
    if (keys.empty()) collect_keys(e, scope, /*window_parts=*/true, keys);
    return keys;
  }

  // ---- SELECT list --------------------------------------------------------------------------

  void expand_source(const Source& source, OutputEntries& out, std::string_view star_name) const {
    switch (source.type) {
      case Source::Type::table: {
        if (const auto known = find_known_table_name(tables_, source.table)) {
          for (const std::string& column : tables_.find(*known)->second)
            out.push_back({normalize_identifier_case(column, dialect_),
                           KeySet{qualified_column_key(*known, column, dialect_)}});
        } else {
          // Without the table's columns the star stays one output.
          out.push_back(
              {std::string(star_name), KeySet{qualified_column_key(source.table, "*", dialect_)}});
        }
        return;
      }
      case Source::Type::derived:
        out.insert(out.end(), source.columns.begin(), source.columns.end());
        return;
      case Source::Type::function: return;
    }
  }

  OutputEntries select_entries(const ast::Select& select, const Scope* outer) {
    const Scope scope = build_scope(select, outer);
    OutputEntries out;
    // Items may read the outputs listed before them; nested SELECTs set their own.
    const LateralOutputs saved = lateral_;
    lateral_ = {&scope, &out};
    for (std::size_t i = 0; i < select.expressions.size(); ++i) {
      const Expression& item = select.expressions[i];
      if (!item) continue;
      if (item.is(Kind::Star)) {
        const std::size_t first = out.size();
        const auto& star = item.get<Kind::Star>();
        if (!star.table) {
          for (const Source& source : scope.sources)
            expand_source(source, out, normalize_identifier_case("*", dialect_));
        } else {
          const std::string name = star.table->name + ".*";
          bool found = false;
          for (const Scope* s = &scope; s && !found; s = s->outer)
            for (const Source& source : s->sources)
              if (names_source(source, star.table->name)) {
                expand_source(source, out, name);
                found = true;
                break;
              }
          if (!found) out.push_back({name, KeySet{table_key(star.table->name, "*")}});
        }
        for (std::size_t j = first; j < out.size(); ++j) {
          out[j].item = i;
          out[j].from_star = true;
        }
        continue;
      }
      OutputEntry entry;
      entry.name = output_name(item, i);
      entry.item = i;
      const Expression& value = item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item;
      // A subquery or EXISTS standing as the whole item depends on every clause of its query.
      if (value && value.is(Kind::Subquery))
        body_clause_keys(value.get<Kind::Subquery>().this_, scope, entry.keys);
      else if (value && value.is(Kind::Exists))
        body_clause_keys(value.get<Kind::Exists>().this_, scope, entry.keys);
      else
        entry.keys = expression_keys(item, scope);
      out.push_back(std::move(entry));
    }
    lateral_ = saved;
    return out;
  }

  // The columns every clause of a query reads: its SELECT items, WHERE, HAVING, GROUP BY (not
  // positions) and join conditions, resolved in its own scope and then the enclosing ones.
  void body_clause_keys(const Expression& body, const Scope& outer, KeySet& out) {
    if (!body || guard_.exceeded(depth_) || depth_ > kMaxDepth) return;
    ++depth_;
    switch (body.kind()) {
      case Kind::Subquery: body_clause_keys(body.get<Kind::Subquery>().this_, outer, out); break;
      case Kind::Paren: body_clause_keys(body.get<Kind::Paren>().this_, outer, out); break;
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except:
        for (const Expression* side : {&query_left(body), &query_right(body)})
          body_clause_keys(*side, outer, out);
        break;
      case Kind::Select: {
        const auto& select = body.get<Kind::Select>();
        const std::size_t ctes = push_ctes(select.with, &outer);
        const Scope scope = build_scope(select, &outer);
        for (const Expression& item : select.expressions)
          if (item && !item.is(Kind::Star)) collect_keys(item, scope, true, out);
        if (select.where_clause) collect_keys(select.where_clause->this_, scope, true, out);
        if (select.having) collect_keys(select.having->this_, scope, true, out);
        if (select.group_by)
          for (const Expression& key : select.group_by->expressions)
            if (key && !(key.is(Kind::Literal) &&
                         key.get<Kind::Literal>().kind == ast::LiteralKind::Number))
              collect_keys(key, scope, true, out);
        for (const ast::Join& join : select.joins)
          if (join.on) collect_keys(*join.on, scope, true, out);
        ctes_.resize(ctes);
        break;
      }
      default: break;
    }
    --depth_;
  }

  static const Expression& query_left(const Expression& e) {
    if (e.is(Kind::Union)) return e.get<Kind::Union>().left;
    if (e.is(Kind::Intersect)) return e.get<Kind::Intersect>().left;
    return e.get<Kind::Except>().left;
  }
  static const Expression& query_right(const Expression& e) {
    if (e.is(Kind::Union)) return e.get<Kind::Union>().right;
    if (e.is(Kind::Intersect)) return e.get<Kind::Intersect>().right;
    return e.get<Kind::Except>().right;
  }

  std::string output_name(const Expression& item, std::size_t position) const {
    switch (item.kind()) {
      case Kind::Alias:
        return normalize_identifier_case(item.get<Kind::Alias>().alias.name, dialect_);
      case Kind::Column:
        return normalize_identifier_case(item.get<Kind::Column>().name.name, dialect_);
      case Kind::Identifier:
        return normalize_identifier_case(item.get<Kind::Identifier>().name, dialect_);
      default: return "_col_" + std::to_string(position);
    }
  }

  const KnownTables& tables_;
  SqlDialect dialect_;
  std::vector<Cte> ctes_;
  // The SELECT whose items are being read and the outputs its earlier items gave.
  struct LateralOutputs {
    const Scope* scope = nullptr;
    const OutputEntries* outputs = nullptr;
  } lateral_;
  tessoran::StackGuard guard_;
  unsigned depth_ = 0;
};

}  // namespace

OutputEntries tree_query_lineage(const Expression& query, const KnownTables& tables,
                                 SqlDialect dialect) {
  return TreeLineage(tables, dialect).query(query, nullptr, /*top=*/true);
}

}  // namespace quenlith::lineage
