// DuckDB rules of string, regular-expression, JSON-path and object calls: edit distance,
// REGEXP_REPLACE with position, occurrence and parameters, line-wrapped BASE64, GET_PATH as a JSON
// arrow, and objects as structs.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;

namespace duckdb_objects {
constexpr std::size_t N = kAnyCount;

Result<OptExpr> ends_with(std::string_view, ast::Function& call) {
  return make_call("ENDS_WITH", std::move(call.args));
}

// EDITDISTANCE(a, b [, max]) and EDIT_DISTANCE: a distance past the maximum gives the maximum.
Result<OptExpr> edit_distance(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() < 2 || a.size() > 3) return OptExpr{};
  Expression distance = make_call("LEVENSHTEIN", std::move(a[0]), std::move(a[1]));
  if (a.size() == 2) return distance;
  std::vector<Expression> bounded;
  bounded.push_back(std::move(distance));
  bounded.push_back(std::move(a[2]));
  return Expression::make<Kind::Least>(ast::VarArgFunc{.expressions = std::move(bounded)});
}

Result<OptExpr> uuid(std::string_view, ast::Function&) {
  return make_call("UUID", std::vector<Expression>{});
}

Result<OptExpr> json_object(std::string_view, ast::Function& call) {
  return make_call("JSON_OBJECT", std::move(call.args));
}

// REGEXP_REPLACE(s, p [, r [, position [, occurrence [, parameters]]]]): DuckDB replaces the first
// match, or every match with the option 'g'; occurrence 0 (or none) means every match. DuckDB
// searches from the start only and replaces the first or every match, so another position or
// occurrence is refused rather than written as a replacement of other matches.
Result<OptExpr> regexp_replace(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 2) {
    a.push_back(make_string(""));
    return make_call("REGEXP_REPLACE", std::move(a));
  }
  if (a.size() == 3) return OptExpr{};
  const ast::Literal* position = number_literal(a[3]);
  if (!position) return OptExpr{};
  const ast::Literal* occurrence = a.size() >= 5 ? number_literal(a[4]) : nullptr;
  const bool unsupported = position->text != "1" || (a.size() >= 5 && !occurrence) ||
                           (occurrence && occurrence->text != "0" && occurrence->text != "1");
  if (unsupported)
    return std::unexpected(SqlError::unsupported(
        "REGEXP_REPLACE with a position other than 1 or an occurrence other than 0 or 1",
        std::string("duckdb")));
  std::string flags;
  if (a.size() >= 6)
    if (const std::string* text = string_literal_text(a[5])) flags = *text;
  const bool every = !occurrence || occurrence->text == "0";
  if (every && flags.find('g') == std::string::npos) flags += 'g';
  a.resize(3);
  a.push_back(make_string(std::move(flags)));
  return make_call("REGEXP_REPLACE", std::move(a));
}

// BASE64_ENCODE(x, width, ...): lines of `width` characters (76 when the width is no literal).
Result<OptExpr> base64_encode(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return make_call("TO_BASE64", std::move(a[0]));
  const ast::Literal* width = number_literal(a[1]);
  Expression pattern = make_string("(.{" + (width ? width->text : std::string("76")) + "})");
  Expression newline = make_call("CHR", make_number("10"));
  Expression replacement = make_binary(Kind::Concat, make_string("\\1"), newline.clone());
  std::vector<Expression> args;
  args.push_back(make_call("TO_BASE64", std::move(a[0])));
  args.push_back(std::move(pattern));
  args.push_back(std::move(replacement));
  args.push_back(make_string("g"));
  return make_call("RTRIM", make_call("REGEXP_REPLACE", std::move(args)), std::move(newline));
}

// GET_PATH(v, 'a.b') as v -> '$.a.b'.
Result<OptExpr> get_path(std::string_view, ast::Function& call) {
  return duckdb_json_path_arrow(std::move(call.args[0]), std::move(call.args[1]));
}

// OBJECT_CONSTRUCT(k1, v1, ...): a struct of the pairs, named by the keys that are texts.
Result<OptExpr> object_construct(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.empty()) return make_call("STRUCT_PACK", std::vector<Expression>{});
  ast::Struct s;
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    const std::string* key = string_literal_text(a[i]);
    s.fields.emplace_back(key ? std::optional<std::string>(*key) : std::nullopt,
                          std::move(a[i + 1]));
  }
  return Expression::make<Kind::Struct>(std::move(s));
}

bool is_empty_object(const Expression& e) {
  if (const auto* s = e.try_get<Kind::Struct>()) return s->fields.empty();
  const auto* f = e.try_get<Kind::Function>();
  if (!f || !f->args.empty()) return false;
  const std::string name = upper_name(f->name);
  return name == "OBJECT_CONSTRUCT" || name == "STRUCT_PACK";
}

// OBJECT_INSERT(o, 'k', v): the field k := v added to o. A struct's field names are fixed when
// the query is written, so a key known only from the data is refused.
Result<OptExpr> object_insert(std::string_view, ast::Function& call) {
  auto& a = call.args;
  const std::string* key = string_literal_text(a[1]);
  if (!key)
    return std::unexpected(
        SqlError::unsupported("OBJECT_INSERT with a key that is not a literal", "duckdb"));
  Expression field = Expression::make<Kind::NamedArgument>(
      ast::NamedArgument{.name = ast::Identifier::new_(*key),
                         .value = std::move(a[2]),
                         .separator = ast::NamedArgSeparator::ColonEq});
  if (is_empty_object(a[0])) return make_call("STRUCT_PACK", std::move(field));
  return make_call("STRUCT_INSERT", std::move(a[0]), std::move(field));
}

constexpr CallRow kRules[] = {
    {"ENDSWITH", 0, N, {}, {}, ends_with},
    {"EDITDISTANCE", 2, 3, {}, {}, edit_distance},
    {"EDIT_DISTANCE", 2, 3, {}, {}, edit_distance},
    {"UUID_STRING", 0, N, {}, {}, uuid},
    {"OBJECT_CONSTRUCT_KEEP_NULL", 0, N, {}, {}, json_object},
    {"REGEXP_REPLACE", 2, N, {}, {}, regexp_replace},
    {"BASE64_ENCODE", 1, N, {}, {}, base64_encode},
    {"GET_PATH", 2, 2, {}, {}, get_path},
    {"OBJECT_CONSTRUCT", 0, N, {}, {}, object_construct},
    {"OBJECT_INSERT", 3, 3, {}, {}, object_insert},
};

}  // namespace duckdb_objects

std::span<const CallRow> duckdb_object_rules() { return duckdb_objects::kRules; }

}  // namespace tessoran::rewrites
