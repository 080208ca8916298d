// Snowflake forms of structs, maps and unnesting: OBJECT_CONSTRUCT for struct and map values,
// FLATTEN for UNNEST, and the column names of a lateral FLATTEN.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// The elements of a key or value list: the items of a single array argument (MAP([k], [v])),
// else the list itself (MAP(k1, v1, ...) read into keys and values).
std::vector<Expression>& elements(std::vector<Expression>& list) {
  if (list.size() == 1) {
    if (auto* array = list[0].try_get<Kind::Array>()) return array->expressions;
    if (auto* array = list[0].try_get<Kind::ArrayFunc>()) return array->expressions;
  }
  return list;
}

// OBJECT_CONSTRUCT(k1, v1, ...) from keys and values paired by position; null (nothing moved)
// when the two lists differ in length, where no pairing keeps the meaning.
ast::OptExpr object_of(std::vector<Expression>& key_list, std::vector<Expression>& value_list) {
  std::vector<Expression>& keys = elements(key_list);
  std::vector<Expression>& values = elements(value_list);
  if (keys.size() != values.size()) return std::nullopt;
  std::vector<Expression> args;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    args.push_back(std::move(keys[i]));
    args.push_back(std::move(values[i]));
  }
  return make_call("OBJECT_CONSTRUCT", std::move(args));
}

bool is_array_literal(const Expression& e) { return e.is(Kind::Array) || e.is(Kind::ArrayFunc); }

template <class R>
Expression map_object(Expression node) {
  auto& m = node.as<R>();
  if (ast::OptExpr out = object_of(m.keys, m.values)) return std::move(*out);
  return node;
}

constexpr std::string_view kFlattenColumns[] = {"seq", "key", "path", "index", "value", "this"};

}  // namespace

ast::OptExpr snowflake_object_rule(Expression& node) {
  switch (node.kind()) {
    case Kind::Struct: {
      // OBJECT_CONSTRUCT('name', value, ...); an unnamed field gets a NULL key.
      std::vector<Expression> args;
      for (auto& [name, value] : node.get<Kind::Struct>().fields) {
        args.push_back(name ? make_string(*name) : Expression::make<Kind::Null>({}));
        args.push_back(std::move(value));
      }
      return make_call("OBJECT_CONSTRUCT", std::move(args));
    }
    case Kind::Map: return map_object<ast::Map>(std::move(node));
    case Kind::VarMap: return map_object<ast::VarMap>(std::move(node));
    case Kind::MapFunc: return map_object<ast::MapConstructor>(std::move(node));
    case Kind::MapFromArrays: {
      // A map from two array literals of one length, pair by pair; any other is refused.
      auto& f = node.as<ast::BinaryFunc>();
      if (!is_array_literal(f.this_) || !is_array_literal(f.expression)) return std::nullopt;
      std::vector<Expression> keys, values;
      keys.push_back(std::move(f.this_));
      values.push_back(std::move(f.expression));
      if (ast::OptExpr out = object_of(keys, values)) return out;
      f.this_ = std::move(keys[0]);
      f.expression = std::move(values[0]);
      return std::nullopt;
    }
    case Kind::Function: {
      // MAP(keys, values) over two arrays, or MAP(k1, v1, k2, v2, ...).
      auto& call = node.get<Kind::Function>();
      if (upper_name(call.name) != "MAP" || call.args.size() % 2 != 0) return std::nullopt;
      std::vector<Expression> keys, values;
      if (call.args.size() == 2 && is_array_literal(call.args[0]) &&
          is_array_literal(call.args[1])) {
        keys.push_back(std::move(call.args[0]));
        values.push_back(std::move(call.args[1]));
        if (ast::OptExpr out = object_of(keys, values)) return out;
        call.args[0] = std::move(keys[0]);
        call.args[1] = std::move(values[0]);
        return std::nullopt;
      }
      return make_call("OBJECT_CONSTRUCT", std::move(call.args));
    }
    case Kind::StarMap: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("OBJECT_CONSTRUCT", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Unnest: {
      // TABLE(FLATTEN(INPUT => x)) AS _t0(seq, key, path, index, value, this). An alias of the
      // unnested values (and of their offset) names the value (and index) column instead, so
      // references to it keep their meaning.
      auto u = std::move(node).take<ast::UnnestFunc>();
      Expression input = Expression::make<Kind::NamedArgument>(
          ast::NamedArgument{.name = ast::Identifier::new_("INPUT"), .value = std::move(u.this_)});
      Expression table = Expression::make<Kind::TableFromRows>(
          ast::TableFromRows{.this_ = make_call("FLATTEN", std::move(input))});
      ast::Alias alias{.this_ = std::move(table), .alias = ast::Identifier::new_("_t0")};
      for (std::string_view column : kFlattenColumns) {
        if (column == "value" && u.alias)
          alias.column_aliases.push_back(std::move(*u.alias));
        else if (column == "index" && u.offset_alias)
          alias.column_aliases.push_back(std::move(*u.offset_alias));
        else
          alias.column_aliases.push_back(ast::Identifier::new_(std::string(column)));
      }
      return Expression::make<Kind::Alias>(std::move(alias));
    }
    case Kind::Alias: {
      // UNNEST(x) AS u or AS u(v), its FLATTEN table already built: the table takes the name u
      // and the value column the name v (or u, which names the values where no column does).
      auto& outer = node.get<Kind::Alias>();
      auto* inner = outer.this_.try_get<Kind::Alias>();
      if (!inner || inner->alias.name != "_t0" || !inner->this_.is(Kind::TableFromRows) ||
          outer.column_aliases.size() > 1)
        return std::nullopt;
      ast::Identifier value =
          outer.column_aliases.empty() ? outer.alias : std::move(outer.column_aliases.front());
      inner->column_aliases[4] = std::move(value);
      inner->alias = std::move(outer.alias);
      return std::move(outer.this_);
    }
    case Kind::Lateral: {
      auto& lateral = node.get<Kind::Lateral>();
      const auto* call = lateral.this_.try_get<Kind::Function>();
      if (!call || upper_name(call->name) != "FLATTEN" || !lateral.column_aliases.empty())
        return std::nullopt;
      for (std::string_view column : kFlattenColumns)
        lateral.column_aliases.push_back(upper_name(column));
      if (!lateral.alias) lateral.alias = "_flattened";
      return std::move(node);
    }
    default: return std::nullopt;
  }
}

}  // namespace tessoran::rewrites
