/*
 * Answers structural questions about SQL text and its parsed tree: where queries nest, what a FROM
 * clause joins, which columns and calls an expression holds, and what schema type a column has.
 * Text helpers work on the raw string, while the rest inspect expression nodes and report a
 * mismatch as null, nullopt, false or an empty result. Column lookup runs in stages: from_items
 * groups the relations, build_table_alias_map turns them into lower-cased name pairs, and
 * resolve_column uses these with column_reference_parts to find a definition in the schema. Many
 * results are pointers into the tree or schema passed in, so that input must outlive them and stay
 * unmodified.
 */
#include "linter/syntax.h"

#include <algorithm>
#include <functional>

#include "ast/tree_check.h"
#include "general_parser/parse.h"
#include "quenlith/common/unicode_case.h"
#include "tagger/kind_sets.h"
#include "tagger/walkers.h"
#include "tessoran/dialect.h"
#include "tessoran/generate.h"

namespace quenlith::lint {

using namespace tessoran::ast;

std::expected<std::vector<Expression>, std::string> parse_statements_generic(
    std::string_view sql, tessoran::TokenList* tokens) {
  return general_parser::parse_statements(sql, general_parser::ParseOptions{}, tokens);
}

// A semicolon is stray when no other token stands between it and the previous semicolon or the
// start of the text. "SELECT 1; SELECT 2;" has none, while "SELECT 1;;" and a lone ";" do.
bool has_stray_semicolon(std::string_view sql) {
  // Most texts hold no semicolon or end with their only one; neither can be stray after a
  // statement, so only other texts are tokenized.
  const auto semicolons = std::count(sql.begin(), sql.end(), ';');
  const std::size_t last = sql.find_last_not_of(" \t\r\n");
  // The last test requires some text before the semicolon. For ";" alone find_first_not_of gives
  // npos, which is not below `last`, so the text goes on to the token loop and is reported.
  if (semicolons == 0 || (semicolons == 1 && last != std::string_view::npos && sql[last] == ';' &&
                          sql.find_first_not_of(" \t\r\n;") < last)) {
    return false;
  }
  // Tokenizing keeps a semicolon inside a string literal from counting, since it is part of the
  // literal's token. Text that cannot be tokenized is reported as stray.
  auto tokens = tessoran::Dialect::get(tessoran::DialectType::Generic).tokenize(sql);
  if (!tokens) return true;
  bool after_statement = false;
  for (const tessoran::Token& token : *tokens) {
    const bool semicolon = token.token_type == tessoran::TokenType::Semicolon;
    if (semicolon && !after_statement) return true;
    after_statement = !semicolon;
  }
  return false;
}

// Only the keyword is upper-cased here, so the caller must pass text that already is. The result
// is a byte offset into that upper-cased text, and the match is a plain substring search.
std::optional<std::size_t> find_keyword_offset(std::string_view upper_sql,
                                               std::string_view keyword) {
  const std::string upper_keyword = unicode_upper(keyword);
  const std::size_t at = upper_sql.find(upper_keyword);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

std::uint64_t offset_to_line(std::string_view sql, std::size_t offset) {
  offset = std::min(offset, sql.size());
  return 1 + static_cast<std::uint64_t>(std::count(sql.begin(), sql.begin() + offset, '\n'));
}

// ---- queries ------------------------------------------------------------------------------------

namespace {

bool is_query_kind(Kind kind) {
  return kind == Kind::Select || kind == Kind::Union || kind == Kind::Intersect ||
         kind == Kind::Except;
}

template <class SetOp>
void push_sides(std::vector<const Expression*>& stack, const SetOp& op) {
  // The stack is last in, first out, so the right side goes in first to have the left side visited
  // first.
  stack.push_back(&op.right);
  stack.push_back(&op.left);
}

}  // namespace

// Returns the query inside parentheses or an unaliased Subquery, or null. Only one layer is
// guaranteed to come off: for a Paren around a Subquery the result is the Subquery itself, so a
// caller wanting the innermost query must ask again, as walk_query_body does by pushing the result
// back.
const Expression* parenthesised_query(const Expression& e) {
  if (const Paren* paren = e.try_get<Kind::Paren>()) {
    const Expression& inner = unparen(paren->this_);
    if (is_query_kind(inner.kind()) || parenthesised_query(inner)) return &inner;
    return nullptr;
  }
  if (const Subquery* sub = e.try_get<Kind::Subquery>()) {
    // An alias makes the node a derived table rather than a merely parenthesised query, so it is
    // not looked through.
    if (!sub->alias) return &sub->this_;
  }
  return nullptr;
}

bool is_query(const Expression& statement) {
  return is_query_kind(statement.kind()) || parenthesised_query(statement) != nullptr;
}

// Calls on_select for each SELECT that makes up the body, in written order: A UNION (B EXCEPT C)
// gives A, B, C. Queries nested within a SELECT, such as those in its FROM or WHERE, are not
// entered. The explicit stack keeps long set-operation chains from deepening the call stack.
void walk_query_body(const Expression& body, const std::function<void(const Select&)>& on_select) {
  std::vector<const Expression*> stack{&body};
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    switch (e->kind()) {
      case Kind::Select: on_select(e->get<Kind::Select>()); break;
      case Kind::Union: push_sides(stack, e->get<Kind::Union>()); break;
      case Kind::Intersect: push_sides(stack, e->get<Kind::Intersect>()); break;
      case Kind::Except: push_sides(stack, e->get<Kind::Except>()); break;
      default:
        if (const Expression* inner = parenthesised_query(*e)) stack.push_back(inner);
        break;
    }
  }
}

// Unlike parenthesised_query, this accepts a Subquery with an alias and returns a bare query as
// itself.
const Expression* subquery_query(const Expression& e) {
  if (const Subquery* sub = e.try_get<Kind::Subquery>()) return &sub->this_;
  if (is_query_kind(e.kind())) return &e;
  return nullptr;
}

// The clause may sit on the Subquery wrapper or on the query inside, so both are checked. For a
// set operation only its own ORDER BY counts, not one inside either side.
bool query_has_order_by(const Expression& subquery) {
  if (const Subquery* sub = subquery.try_get<Kind::Subquery>()) {
    if (sub->order_by) return true;
    return query_has_order_by(unparen(sub->this_));
  }
  if (const Select* s = subquery.try_get<Kind::Select>()) return s->order_by.has_value();
  if (const Union* u = subquery.try_get<Kind::Union>()) return u->order_by.has_value();
  if (const Intersect* i = subquery.try_get<Kind::Intersect>()) return i->order_by.has_value();
  if (const Except* x = subquery.try_get<Kind::Except>()) return x->order_by.has_value();
  return false;
}

// Follows the same path as query_has_order_by: the wrapper first, then the query inside, without
// looking into the sides of a set operation.
bool query_has_limit(const Expression& subquery) {
  if (const Subquery* sub = subquery.try_get<Kind::Subquery>()) {
    if (sub->limit) return true;
    return query_has_limit(unparen(sub->this_));
  }
  if (const Select* s = subquery.try_get<Kind::Select>()) return s->limit.has_value();
  if (const Union* u = subquery.try_get<Kind::Union>()) return u->limit.has_value();
  if (const Intersect* i = subquery.try_get<Kind::Intersect>()) return i->limit.has_value();
  if (const Except* x = subquery.try_get<Kind::Except>()) return x->limit.has_value();
  return false;
}

// ---- FROM items ---------------------------------------------------------------------------------

std::vector<FromItem> from_items(const Select& select) {
  std::vector<FromItem> items;
  if (select.from) {
    // Items hold the addresses of nodes owned by `select`, not copies.
    for (const Expression& e : select.from->expressions) items.push_back(FromItem{&e, {}});
  }
  // The library keeps one join list per SELECT; a comma after a join starts a new FROM item.
  for (const Join& join : select.joins) {
    // For "FROM a JOIN b, c JOIN d" with the comma held as an Implicit join, the result is a with
    // join b, then c with join d.
    if (join.kind == JoinKind::Implicit || items.empty()) {
      items.push_back(FromItem{&join.this_, {}});
      // With no FROM item to attach to, the join's own relation opens the item, and the join is
      // still recorded so that its kind and condition stay reachable.
      if (join.kind != JoinKind::Implicit) items.back().joins.push_back(&join);
    } else {
      items.back().joins.push_back(&join);
    }
  }
  return items;
}

std::vector<const Expression*> relations(const Select& select) {
  std::vector<const Expression*> out;
  for (const FromItem& item : from_items(select)) {
    out.push_back(item.relation);
    for (const Join* join : item.joins) out.push_back(&join->this_);
  }
  return out;
}

const TableRef* named_table(const Expression& relation) { return relation.try_get<Kind::Table>(); }

// Looks through one Alias and returns the Subquery node, not the query within it; subquery_query
// takes that further step.
const Expression* derived_table(const Expression& relation) {
  const Expression* e = &relation;
  if (const Alias* alias = e->try_get<Kind::Alias>()) e = &alias->this_;
  if (e->is(Kind::Subquery)) return e;
  return nullptr;
}

namespace {

// Quotes are kept around quoted parts, so schema s with quoted table T becomes s."T".
void append_part(std::string& out, const Identifier& part) {
  if (!out.empty()) out += '.';
  if (part.quoted) {
    out += '"';
    out += part.name;
    out += '"';
  } else {
    out += part.name;
  }
}

}  // namespace

std::optional<std::string> from_item_table_name(const Expression& relation) {
  const TableRef* table = named_table(relation);
  if (table == nullptr) return std::nullopt;
  std::string name;
  if (table->catalog) append_part(name, *table->catalog);
  if (table->schema) append_part(name, *table->schema);
  append_part(name, table->name);
  return name;
}

// Only the leading relation of each item is named. Joined tables are left out, and items that are
// not plain tables are skipped, so the result can be shorter than the input.
std::vector<std::string> collect_from_item_names(const std::vector<FromItem>& items) {
  std::vector<std::string> names;
  for (const FromItem& item : items) {
    if (auto name = from_item_table_name(*item.relation)) names.push_back(std::move(*name));
  }
  return names;
}

// Join kinds not listed, Implicit among them, are ones for which no condition is expected.
bool is_conditioned_join(const Join& join) {
  switch (join.kind) {
    case JoinKind::Inner:
    case JoinKind::Left:
    case JoinKind::Right:
    case JoinKind::Full:
    case JoinKind::Outer:
    case JoinKind::Semi:
    case JoinKind::Anti:
    case JoinKind::LeftSemi:
    case JoinKind::LeftAnti:
    case JoinKind::RightSemi:
    case JoinKind::RightAnti:
    case JoinKind::Natural:
    case JoinKind::NaturalLeft:
    case JoinKind::NaturalRight:
    case JoinKind::NaturalFull: return true;
    default: return false;
  }
}

bool has_join_condition(const Join& join) {
  // A natural join takes its condition from the shared column names, so it counts as conditioned
  // without ON or USING.
  const bool natural = join.kind == JoinKind::Natural || join.kind == JoinKind::NaturalLeft ||
                       join.kind == JoinKind::NaturalRight || join.kind == JoinKind::NaturalFull;
  return join.on.has_value() || !join.using_.empty() || natural;
}

// Builds lower-cased pairs of (name usable as qualifier, table name) in FROM order. "FROM Orders o
// JOIN s.Items" gives (o, orders), (orders, orders), (s.items, s.items). Duplicates are kept, so a
// self-join yields several pairs with the same table.
NameMap build_table_alias_map(const Select& select) {
  NameMap map;
  for (const Expression* relation : relations(select)) {
    auto name = from_item_table_name(*relation);
    if (!name) continue;
    const std::string table = unicode_lower(*name);
    // `ref` cannot be null here, because from_item_table_name returned a name and it does so only
    // for a named table.
    if (const TableRef* ref = named_table(*relation); ref->alias) {
      map.emplace_back(unicode_lower(ref->alias->name), table);
    }
    map.emplace_back(table, table);
  }
  return map;
}

// Returns each match in map order, repeats included, and an empty list for an unknown qualifier.
std::vector<std::string> tables_for_qualifier(const NameMap& map, std::string_view qualifier) {
  const std::string key = unicode_lower(qualifier);
  std::vector<std::string> tables;
  for (const auto& [k, table] : map) {
    if (k == key) tables.push_back(table);
  }
  return tables;
}

// ---- expressions --------------------------------------------------------------------------------

const Expression& unparen(const Expression& e) {
  const Expression* current = &e;
  while (const Paren* paren = current->try_get<Kind::Paren>()) current = &paren->this_;
  return *current;
}

// Splits a column reference into its names, outermost qualifier first and without quotes or case
// changes. A Dot over the Column a.b with field c gives {a, b, c}. A successful result holds at
// least one part, which collect_where_columns relies on when it takes the last.
std::optional<std::vector<std::string>> column_reference_parts(const Expression& e) {
  if (const Identifier* id = e.try_get<Kind::Identifier>())
    return std::vector<std::string>{id->name};
  if (const Column* column = e.try_get<Kind::Column>()) {
    std::vector<std::string> parts;
    if (column->table) parts.push_back(column->table->name);
    parts.push_back(column->name.name);
    return parts;
  }
  if (const DotAccess* dot = e.try_get<Kind::Dot>()) {
    auto parts = column_reference_parts(dot->this_);
    // The recursion also accepts a bare Identifier, so the base kind is checked separately: a Dot
    // counts only over a Column or another Dot.
    if (!parts || (!dot->this_.is(Kind::Column) && !dot->this_.is(Kind::Dot))) return std::nullopt;
    parts->push_back(dot->field.name);
    return parts;
  }
  return std::nullopt;
}

bool is_column_reference(const Expression& e) { return column_reference_parts(e).has_value(); }

bool is_comparison(Kind kind) {
  return kind == Kind::Eq || kind == Kind::Neq || kind == Kind::Lt || kind == Kind::Gt ||
         kind == Kind::Lte || kind == Kind::Gte;
}

std::string_view comparison_text(Kind kind) {
  switch (kind) {
    case Kind::Eq: return "=";
    case Kind::Neq: return "<>";
    case Kind::Lt: return "<";
    case Kind::Gt: return ">";
    case Kind::Lte: return "<=";
    case Kind::Gte: return ">=";
    default: return "";
  }
}

// Looks through a single NOT, and the result does not show whether there was one; a caller that
// cares must check `e` itself. Parentheses are not removed, so a LIKE wrapped in a Paren gives
// null.
const LikeOp* like_operation(const Expression& e) {
  const Expression* node = &e;
  if (const UnaryOp* negated = e.is(Kind::Not) ? &e.as<UnaryOp>() : nullptr) node = &negated->this_;
  if (node->is(Kind::Like) || node->is(Kind::ILike)) return &node->as<LikeOp>();
  return nullptr;
}

const Expression* exists_subquery(const Expression& e) {
  const Expression* node = &e;
  if (e.is(Kind::Not)) node = &e.as<UnaryOp>().this_;
  if (const Exists* exists = node->try_get<Kind::Exists>()) return &exists->this_;
  return nullptr;
}

// An IN over a value list has no query and gives null.
const Expression* in_subquery(const Expression& e) {
  if (const In* in = e.try_get<Kind::In>(); in != nullptr && in->query) return &*in->query;
  return nullptr;
}

const Expression* scalar_subquery(const Expression& e) {
  return e.is(Kind::Subquery) ? &e : nullptr;
}

// Examines each node before its operands and the left operand before the right. Parentheses are
// removed first, so `examine` does not receive a Paren. Descent continues only through BinaryOp
// nodes; other nodes are examined but not entered.
void binary_descent(const Expression& root, const std::function<void(const Expression&)>& examine) {
  std::vector<const Expression*> stack{&root};
  while (!stack.empty()) {
    const Expression& e = unparen(*stack.back());
    stack.pop_back();
    examine(e);
    if (const BinaryOp* op = e.try_as<BinaryOp>()) {
      stack.push_back(&op->right);
      stack.push_back(&op->left);
    }
  }
}

std::string print_sql(const Expression& e) {
  return tagging::printable_sql(e, tessoran::DialectType::Generic);
}

namespace {

std::string upper(std::string_view text) { return unicode_upper(text); }

// Kinds that are written with their own syntax rather than a name and an argument list.
bool is_special_form(Kind kind) {
  return kind == Kind::Cast || kind == Kind::TryCast || kind == Kind::SafeCast ||
         kind == Kind::Exists || kind == Kind::WindowFunction || kind == Kind::Extract;
}

}  // namespace

// Gives different call nodes one shape: upper-cased name, argument pointers into `e`, and whether
// the arguments stand in a parenthesised list. Expressions that are not calls, or that have
// special syntax, give nullopt.
std::optional<CallView> call_of(const Expression& e) {
  if (const Function* f = e.try_get<Kind::Function>()) {
    CallView view{upper(f->name), {}, !f->no_parens};
    for (const Expression& arg : f->args) view.args.push_back(&arg);
    return view;
  }
  if (const AggregateFunction* f = e.try_get<Kind::AggregateFunction>()) {
    CallView view{upper(f->name), {}, true};
    for (const Expression& arg : f->args) view.args.push_back(&arg);
    return view;
  }
  if (const MethodCall* m = e.try_get<Kind::MethodCall>()) {
    auto parts = column_reference_parts(m->this_);
    // A receiver that is not a plain dotted name, such as another call's result, cannot form part
    // of the name. Otherwise s.f(x) is named S.F.
    if (!parts) return std::nullopt;
    std::string name;
    for (const std::string& part : *parts) name += part + ".";
    CallView view{upper(name + m->method.name), {}, true};
    for (const Expression& arg : m->args) view.args.push_back(&arg);
    return view;
  }
  if (!tagging::is_function_like(e.kind()) || is_special_form(e.kind())) return std::nullopt;
  // Typed calls: the name as the generic printer writes it, the nodes the record holds as
  // arguments.
  const std::string text = print_sql(e);
  const std::size_t open = text.find('(');
  // With no parenthesis `open` is npos, so substr takes the whole text as the name and the view is
  // marked as having no plain arguments.
  CallView view{upper(text.substr(0, open)), {}, open != std::string::npos};
  // The const_cast is needed because the walker hands out mutable children. The callback only
  // stores their addresses, and must not change them, as `e` is const to the caller.
  for_each_child(const_cast<Expression&>(e),
                 [&](Expression& child) { view.args.push_back(&child); });
  return view;
}

std::optional<std::string> function_name_upper(const Expression& e) {
  auto call = call_of(e);
  if (!call) return std::nullopt;
  return std::move(call->name_upper);
}

// Only direct arguments count: UPPER(x) qualifies, but UPPER(x || 'a') does not, because its
// argument is an expression around the column.
bool function_wraps_column(const Expression& e) {
  auto call = call_of(e);
  if (!call || !call->plain_arguments) return false;
  return std::any_of(call->args.begin(), call->args.end(),
                     [](const Expression* arg) { return is_column_reference(*arg); });
}

// Collects lower-cased column names without qualifiers, in written order and with repeats. "t.A =
// 1 AND b IN (c, 2)" gives a, b, c. Node kinds not tested below end the walk, so columns inside
// function arguments or an IN subquery are not collected.
std::vector<std::string> collect_where_columns(const Expression& root) {
  std::vector<std::string> columns;
  std::vector<const Expression*> stack{&root};
  while (!stack.empty()) {
    const Expression& e = unparen(*stack.back());
    stack.pop_back();
    if (auto parts = column_reference_parts(e)) {
      columns.push_back(unicode_lower(parts->back()));
    } else if (const IsNull* is_null = e.try_get<Kind::IsNull>()) {
      stack.push_back(&is_null->this_);
    } else if (const In* in = e.try_get<Kind::In>()) {
      // The list is pushed in reverse, with the tested expression last, so that popping restores
      // the written order.
      for (auto it = in->expressions.rbegin(); it != in->expressions.rend(); ++it)
        stack.push_back(&*it);
      stack.push_back(&in->this_);
    } else if (const Between* between = e.try_get<Kind::Between>()) {
      stack.push_back(&between->high);
      stack.push_back(&between->low);
      stack.push_back(&between->this_);
    } else if (const BinaryOp* op = e.try_as<BinaryOp>()) {
      stack.push_back(&op->right);
      stack.push_back(&op->left);
    }
  }
  return columns;
}

// ---- schema -------------------------------------------------------------------------------------

namespace {

// True when the name lower-cased equals `lowered`; ASCII names are compared without a copy.
bool lower_case_equals(std::string_view name, std::string_view lowered) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Lower-casing outside ASCII can change the byte length, so such names take the full conversion
  // before sizes are compared.
  if (!ascii) return unicode_lower(name) == lowered;
  // The size check must come first, because this form of std::equal reads as many characters from
  // `lowered` as `name` has.
  return name.size() == lowered.size() &&
         std::equal(name.begin(), name.end(), lowered.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

// `table` is looked up exactly as given and `column` must already be lower-cased; only the
// definition's own name is folded here.
const schema::ColumnDef* column_def_in(const SchemaDefinition& schema, const std::string& table,
                                       const std::string& column) {
  auto found = schema.tables.find(table);
  if (found == schema.tables.end()) return nullptr;
  for (const schema::ColumnDef& def : found->second.columns) {
    if (lower_case_equals(def.name, column)) return &def;
  }
  return nullptr;
}

}  // namespace

// Finds the definition for a one- or two-part reference; any other length gives null. With the
// pair (o, orders) in the map, O.Id is looked up as column id of table orders.
const schema::ColumnDef* resolve_column(const std::vector<std::string>& parts,
                                        const SchemaDefinition& schema, const NameMap& map) {
  if (parts.size() == 1) {
    const std::string column = unicode_lower(parts[0]);
    // An unqualified name takes the first table in map order that has the column, so an ambiguous
    // name resolves to the earliest relation.
    for (const auto& [key, table] : map) {
      if (const schema::ColumnDef* def = column_def_in(schema, table, column)) return def;
    }
    return nullptr;
  }
  if (parts.size() == 2) {
    const std::string qualifier = unicode_lower(parts[0]);
    // A qualifier missing from the map is tried as a table name itself.
    std::string table = qualifier;
    for (const auto& [key, mapped] : map) {
      if (key == qualifier) {
        table = mapped;
        break;
      }
    }
    return column_def_in(schema, table, unicode_lower(parts[1]));
  }
  return nullptr;
}

std::optional<std::string> resolve_column_type(const std::vector<std::string>& parts,
                                               const SchemaDefinition& schema, const NameMap& map) {
  const schema::ColumnDef* def = resolve_column(parts, schema, map);
  if (def == nullptr) return std::nullopt;
  return def->type;
}

// Sorts a type by substring, so lengths and prefixes do not matter: varchar(20) is a string and
// bigint an integer. The first match wins, which makes the order of the tests part of the result.
std::string_view type_category(std::string_view type_text) {
  const std::string t = unicode_upper(type_text);
  auto has = [&](std::string_view needle) { return t.find(needle) != std::string::npos; };
  if (has("INT") || has("SERIAL")) return "integer";
  if (has("FLOAT") || has("DOUBLE") || has("REAL") || has("NUMERIC") || has("DECIMAL"))
    return "numeric";
  if (has("CHAR") || has("TEXT") || has("STRING")) return "string";
  if (has("BOOL")) return "boolean";
  // This must precede the two tests below: TIMESTAMP contains TIME, and DATETIME contains both
  // DATE and TIME.
  if (has("TIMESTAMP") || has("DATETIME")) return "timestamp";
  if (has("DATE")) return "date";
  if (has("TIME")) return "time";
  return "other";
}

// Changes only the bytes A to Z, so UTF-8 sequences and the text's length stay as they were,
// unlike with unicode_lower.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Letters outside ASCII must match exactly, so É and é count as different.
bool ascii_iequals(std::string_view a, std::string_view b) {
  return ascii_lower(a) == ascii_lower(b);
}

}  // namespace quenlith::lint
