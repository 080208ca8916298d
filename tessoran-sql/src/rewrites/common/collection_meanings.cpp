#include "rewrites/common/collection_meanings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

CollectionSemantics collection_semantics(DialectType dialect) {
  using D = DialectType;
  constexpr auto kJson = ContainerText::Json;
  constexpr auto kUnquoted = ValueText::Unquoted;
  switch (dialect) {
    // PostgreSQL's `x = ANY(a)`, which ARRAY_CONTAINS is written as, is NULL where a holds NULL.
    case D::Postgres:
    case D::CockroachDb:
    case D::Materialize:
      return {
          .json_key_list_paths = true, .scalar_extract = kJson, .null_member = NullMember::Null};
    case D::DuckDb:
      return {.scalar_extract = kJson,
              .json_value = ValueText::Quoted,
              .null_member = NullMember::False,
              .unnest_select_rows = true};
    case D::MySql:
    case D::SingleStore:
    case D::TiDb:
      return {.scalar_extract = kJson, .json_value = kUnquoted, .spaced_json_text = true};
    case D::Sqlite: return {.json_extract_unquotes = true, .scalar_extract = kJson};
    case D::Snowflake:
      return {.dotted_path_text = true, .variant_text_unquoted = true, .flatten_table = true};
    case D::Trino:
    case D::Presto:
    case D::Athena:
      return {.scalar_extract = ContainerText::Null,
              .json_value = kUnquoted,
              .null_member = NullMember::Null};
    case D::BigQuery: return {.scalar_extract = ContainerText::Null, .json_value = kUnquoted};
    case D::TSql:
    case D::Fabric:
      return {.json_value = kUnquoted,
              .json_query_drops_scalars = true,
              .json_path_modes = true,
              .split_table = true};
    // Oracle's CARDINALITY of a nested table with no elements is NULL.
    case D::Oracle:
      return {.json_value = kUnquoted,
              .json_query_drops_scalars = true,
              .empty_cardinality_null = true};
    // GET_JSON_OBJECT gives a string without its quotes, so an extraction's first character does
    // not tell an object from a string.
    case D::Spark: return {.null_member = NullMember::Null};
    // `v:a` gives a string's characters as the text already.
    case D::Databricks: return {.null_member = NullMember::Null, .variant_text_unquoted = true};
    case D::ClickHouse: return {.length_counts_elements = true};
    default: return {};
  }
}

namespace collection_meanings {

// A PostgreSQL text array of keys (`{a,"b c"}`) as a `$` path (`$.a."b c"`); null for a key of
// digits, which names an array position or an object key as the value holds, or a malformed one.
std::optional<std::string> key_list_as_json_path(std::string_view keys) {
  if (keys.size() < 2 || keys.front() != '{' || keys.back() != '}') return std::nullopt;
  keys = keys.substr(1, keys.size() - 2);
  std::string path = "$";
  std::size_t i = 0;
  while (i <= keys.size() && !keys.empty()) {
    std::string key;
    bool quoted = i < keys.size() && keys[i] == '"';
    if (quoted) {
      for (++i; i < keys.size() && keys[i] != '"'; ++i) {
        if (keys[i] == '\\' && i + 1 < keys.size()) ++i;
        key += keys[i];
      }
      if (i >= keys.size()) return std::nullopt;
      ++i;
    } else {
      for (; i < keys.size() && keys[i] != ','; ++i) key += keys[i];
    }
    if (i < keys.size() && keys[i] != ',') return std::nullopt;
    if (key.empty() || key.find_first_not_of("-0123456789") == std::string::npos)
      return std::nullopt;
    const bool plain =
        key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
            std::string::npos &&
        !(key[0] >= '0' && key[0] <= '9');
    if (plain) {
      path += "." + key;
    } else {
      path += ".\"";
      for (char c : key) {
        if (c == '"' || c == '\\') path += '\\';
        path += c;
      }
      path += '"';
    }
    if (i == keys.size()) break;
    ++i;
  }
  return path;
}

Expression extraction_of(Kind kind, Expression json, Expression path) {
  Expression node = Expression::make<Kind::JsonExtract>(
      ast::JsonExtractFunc{.this_ = std::move(json), .path = std::move(path)});
  node.retag(kind);
  return node;
}

// `SUBSTRING(CAST(json AS TEXT), 1, 1) [NOT] IN ('{', '[')`: the JSON text `json` is an object or
// an array (NULL where it is NULL).
Expression is_container(Expression json, bool not_) {
  Expression first = Expression::make<Kind::Substring>(
      ast::SubstringFunc{.this_ = make_cast(std::move(json), ast::DataType::Text{}),
                         .start = make_number("1"),
                         .length = make_number("1")});
  ast::In in{.this_ = std::move(first), .not_ = not_};
  in.expressions.push_back(make_string("{"));
  in.expressions.push_back(make_string("["));
  return Expression::make<Kind::In>(std::move(in));
}

// `(SELECT item, ...)`: a derived table of the given columns.
Expression rows_of(std::vector<std::pair<Expression, std::string_view>> columns) {
  ast::Select select;
  for (auto& [value, name] : columns)
    select.expressions.push_back(Expression::make<Kind::Alias>(
        ast::Alias{.this_ = std::move(value), .alias = ast::Identifier::new_(std::string(name))}));
  return Expression::make<Kind::Subquery>(
      ast::Subquery{.this_ = Expression::make<Kind::Select>(std::move(select))});
}

bool is_false(const Expression& e) {
  const auto* b = e.try_get<Kind::Boolean>();
  return b && !b->value;
}

// Calls whose value is an array whatever their arguments, where the tree keeps them by name.
constexpr std::string_view kArrayCalls[] = {
    "ARRAY",          "RANGE",    "SPLITBYCHAR", "SPLITBYSTRING", "SPLITBYREGEXP", "GROUPARRAY",
    "GROUPUNIQARRAY", "ARRAYMAP", "ARRAYFILTER", "ARRAYSORT",     "ARRAYCONCAT",
};

// Nodes whose value is an array whatever their arguments.
bool is_array_value(const Expression& e) {
  if (const auto* call = e.try_get<Kind::Function>())
    return std::ranges::any_of(
        kArrayCalls, [&](std::string_view name) { return upper_name_is(call->name, name); });
  switch (e.kind()) {
    case Kind::Array:
    case Kind::ArrayFunc:
    case Kind::ArrayAgg:
    case Kind::ArrayConcat:
    case Kind::ArrayDistinct:
    case Kind::ArrayReverse:
    case Kind::ArrayCompact:
    case Kind::ArraySort:
    case Kind::ArrayFilter:
    case Kind::ArrayTransform:
    case Kind::ArrayAppend:
    case Kind::ArrayPrepend:
    case Kind::ArraySlice:
    case Kind::Split: return true;
    default: return false;
  }
}

}  // namespace collection_meanings

Result<void> CollectionMeaning::rewrite(Expression& node) const {
  switch (node.kind()) {
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar:
      if (Result<void> done = extraction(node); !done) return done;
      return scalar_of_container(node);
    case Kind::JsonValue:
      if (Result<void> done = path_mode(node); !done) return done;
      return scalar_of_container(node);
    case Kind::JsonQuery:
      if (Result<void> done = path_mode(node); !done) return done;
      return query_of_scalar(node);
    case Kind::Function:
      if (Result<void> done = split_rows(node); !done || !node.is(Kind::Function)) return done;
      if (Result<void> done = table_of_flatten(node); !done || !node.is(Kind::Function))
        return done;
      return path_text(node);
    case Kind::Lateral: return flatten_rows(node.get<Kind::Lateral>().this_);
    case Kind::Cast:
    case Kind::TryCast: return variant_text(node);
    case Kind::Length: array_length(node); return {};
    case Kind::Cardinality: empty_cardinality(node); return {};
    case Kind::ArrayContains:
    case Kind::Contains: membership(node); return {};
    // TYPEOF, toTypeName: each dialect names its types in its own words.
    case Kind::Typeof: return unsupported("TYPEOF of another dialect", write_);
    default: return {};
  }
}

// JSON_EXTRACT read as the text a JSON text holds where the source unquotes and the writer does
// not, as the writer's `->` the other way round; a `#>>` path of keys as the `$` path the
// writer's extraction takes (a key of digits may name an array position: refused).
Result<void> CollectionMeaning::extraction(Expression& node) const {
  auto& f = node.as<ast::JsonExtractFunc>();
  if (node.is(Kind::JsonExtract) && !f.arrow_syntax && !f.hash_arrow_syntax &&
      from_.json_extract_unquotes != to_.json_extract_unquotes) {
    if (from_.json_extract_unquotes)
      node.retag(Kind::JsonExtractScalar);
    else
      f.arrow_syntax = true;  // the writer's `->` keeps the JSON text
  }
  // `->` and `->>` read a text from '$' as a JSON path where `#>>` takes none (MySQL, SQLite,
  // DuckDB), as a key where it does: the writer then makes the path its own.
  if (f.arrow_syntax && !from_.json_key_list_paths && to_.json_key_list_paths) {
    const std::string* text = string_literal_text(f.path);
    if (text && text->starts_with('$')) f.arrow_syntax = false;
  }
  if (!f.hash_arrow_syntax || !from_.json_key_list_paths || to_.json_key_list_paths) return {};
  const std::string* keys = string_literal_text(f.path);
  std::optional<std::string> path =
      keys ? collection_meanings::key_list_as_json_path(*keys) : std::nullopt;
  if (!path) return unsupported("#>> with this path", write_);
  f.path = make_string(std::move(*path));
  f.hash_arrow_syntax = false;
  f.arrow_syntax = true;
  return {};
}

// Snowflake's JSON_EXTRACT_PATH_TEXT(j, 'a.b[0]') follows one dotted path, where the writer's
// call of that name takes keys: the writer's text extraction of the `$` path.
Result<void> CollectionMeaning::path_text(Expression& node) const {
  auto& f = node.as<ast::Function>();
  if (!from_.dotted_path_text || to_.dotted_path_text || f.args.size() != 2 ||
      !upper_name_is(f.name, "JSON_EXTRACT_PATH_TEXT"))
    return {};
  const std::string* path = string_literal_text(f.args[1]);
  if (!path) return unsupported("JSON_EXTRACT_PATH_TEXT of a computed path", write_);
  Expression dollar = make_string(json_path_with_root(json_path_bracket_keys_to_dots(*path)));
  node = collection_meanings::extraction_of(Kind::JsonExtractScalar, std::move(f.args[0]),
                                            std::move(dollar));
  return extraction(node);
}

// A scalar's text that is NULL for an object or an array (Trino's JSON_EXTRACT_SCALAR, the
// standard JSON_VALUE), for a writer whose extraction gives their JSON text or whose JSON_VALUE
// keeps a string's quotes: the text where the JSON value is no object or array.
Result<void> CollectionMeaning::scalar_of_container(Expression& node) const {
  const bool scalar = node.is(Kind::JsonExtractScalar) &&
                      from_.scalar_extract == ContainerText::Null &&
                      to_.scalar_extract == ContainerText::Json;
  const bool value = node.is(Kind::JsonValue) && from_.json_value == ValueText::Unquoted &&
                     to_.json_value != ValueText::Unquoted;
  if (!scalar && !value) return {};
  auto& f = node.as<ast::JsonExtractFunc>();
  if (value && to_.scalar_extract != ContainerText::Json) return {};
  if (f.returning || f.on_error || f.wrapper_option || f.quotes_option)
    return unsupported("JSON_VALUE with RETURNING or ON ERROR", write_);
  Expression json =
      collection_meanings::extraction_of(Kind::JsonExtract, f.this_.clone(), f.path.clone());
  if (Result<void> done = extraction(json); !done) return done;
  Expression text = collection_meanings::extraction_of(Kind::JsonExtractScalar, std::move(f.this_),
                                                       std::move(f.path));
  if (Result<void> done = extraction(text); !done) return done;
  node = make_case(collection_meanings::is_container(std::move(json), true), std::move(text));
  return {};
}

// T-SQL's and Oracle's JSON_QUERY give NULL where the path finds a scalar; elsewhere it is the
// JSON text of what the path finds: that text where it is an object or an array. A writer that
// spaces the text anew keeps the call, which it refuses.
Result<void> CollectionMeaning::query_of_scalar(Expression& node) const {
  if (!from_.json_query_drops_scalars || to_.json_query_drops_scalars || to_.spaced_json_text)
    return {};
  auto& f = node.as<ast::JsonExtractFunc>();
  if (f.returning || f.on_error || f.wrapper_option || f.quotes_option || f.on_scalar_string)
    return unsupported("JSON_QUERY with WRAPPER, QUOTES, ON ERROR or RETURNING", write_);
  Expression json =
      collection_meanings::extraction_of(Kind::JsonExtract, std::move(f.this_), std::move(f.path));
  if (Result<void> done = extraction(json); !done) return done;
  Expression tested = json.clone();
  node = make_case(collection_meanings::is_container(std::move(tested), false), std::move(json));
  return {};
}

// A path that begins with its mode, for a writer whose paths have none: `lax` is the writer's
// reading of a missing key (NULL) and goes; `strict` raises an error there, which no writer's
// extraction does.
Result<void> CollectionMeaning::path_mode(Expression& node) const {
  if (!from_.json_path_modes || to_.json_path_modes) return {};
  auto& f = node.as<ast::JsonExtractFunc>();
  const std::string* path = string_literal_text(f.path);
  if (!path) return {};
  const auto mode = [&](std::string_view word) {
    return path->starts_with(word) && path->size() > word.size() &&
           ((*path)[word.size()] == ' ' || (*path)[word.size()] == '\t');
  };
  if (mode("strict")) return unsupported("a strict JSON path", write_);
  if (!mode("lax")) return {};
  const std::size_t start = path->find_first_not_of(" \t", 3);
  f.path = make_string(path->substr(start == std::string::npos ? path->size() : start));
  return {};
}

// `v:a::STRING`: the VARIANT path cast to text gives a string's characters (an object's or an
// array's JSON text), where the writer's extraction keeps the JSON text with its quotes: the
// writer's text extraction, cast as written, where that gives an object's JSON text too. A writer
// that spaces that text anew has no such form.
Result<void> CollectionMeaning::variant_text(Expression& node) const {
  if (!from_.variant_text_unquoted || to_.variant_text_unquoted ||
      to_.scalar_extract != ContainerText::Json)
    return {};
  auto& c = node.as<ast::Cast>();
  if (!c.to.is<ast::DataType::Text>() && !c.to.is<ast::DataType::VarChar>() &&
      !c.to.is<ast::DataType::String>() && !c.to.is<ast::DataType::Char>())
    return {};
  auto* variant = c.this_.try_get<Kind::JSONExtract>();
  const std::string* path =
      variant && variant->variant_extract ? string_literal_text(variant->expression) : nullptr;
  if (!path) return {};
  if (to_.spaced_json_text) return unsupported("a VARIANT path cast to text", write_);
  Expression dollar = make_string(json_path_with_root(json_path_bracket_keys_to_dots(*path)));
  c.this_ = collection_meanings::extraction_of(Kind::JsonExtractScalar, std::move(variant->this_),
                                               std::move(dollar));
  return {};
}

// T-SQL's STRING_SPLIT(s, sep), a table of the pieces in a column `value`, for a writer that
// spreads a list into rows in a select list: `(SELECT UNNEST(STR_SPLIT(s, sep)) AS value)`. The
// column `ordinal` its third argument asks for has no such form.
Result<void> CollectionMeaning::split_rows(Expression& node) const {
  auto& f = node.as<ast::Function>();
  if (!from_.split_table || !to_.unnest_select_rows || !upper_name_is(f.name, "STRING_SPLIT") ||
      f.args.size() < 2 || f.args.size() > 3)
    return {};
  if (f.args.size() == 3) {
    const auto* number = f.args[2].try_get<Kind::Literal>();
    if (!number || number->kind != ast::LiteralKind::Number || number->text != "0")
      return unsupported("STRING_SPLIT with ordinals", write_);
  }
  Expression pieces = make_call("STR_SPLIT", std::move(f.args[0]), std::move(f.args[1]));
  node = collection_meanings::rows_of({{make_call("UNNEST", std::move(pieces)), "value"}});
  return {};
}

// TABLE(FLATTEN(...)): the FLATTEN's rows as `flatten_rows` writes them, without TABLE.
Result<void> CollectionMeaning::table_of_flatten(Expression& node) const {
  auto& f = node.as<ast::Function>();
  if (!upper_name_is(f.name, "TABLE") || f.args.size() != 1) return {};
  if (Result<void> done = flatten_rows(f.args[0]); !done) return done;
  if (f.args[0].is(Kind::Subquery)) node = std::move(f.args[0]);
  return {};
}

// LATERAL FLATTEN(INPUT => list) or TABLE(FLATTEN(...)), a table of the elements in `value`
// with their positions from 0 in `index`, for a writer that spreads a list into rows in a select
// list: `(SELECT UNNEST(list) AS value, UNNEST(RANGE(0, ARRAY_LENGTH(list))) AS index)`. A PATH,
// an OUTER or RECURSIVE flattening and the other columns (SEQ, KEY, PATH, THIS) have no such form.
Result<void> CollectionMeaning::flatten_rows(Expression& table) const {
  auto* call = table.try_get<Kind::Function>();
  if (!from_.flatten_table || !to_.unnest_select_rows || !call ||
      !upper_name_is(call->name, "FLATTEN") || call->args.empty())
    return {};
  auto& f = *call;
  ast::OptExpr input;
  for (std::size_t i = 0; i < f.args.size(); ++i) {
    auto* named = f.args[i].try_get<Kind::NamedArgument>();
    if (!named && i == 0) {
      input = std::move(f.args[i]);
    } else if (named && upper_name_is(named->name.name, "INPUT")) {
      input = std::move(named->value);
    } else if (!named ||
               !(upper_name_is(named->name.name, "OUTER") ||
                 upper_name_is(named->name.name, "RECURSIVE")) ||
               !collection_meanings::is_false(named->value)) {
      return unsupported("FLATTEN with PATH, OUTER, RECURSIVE or MODE", write_);
    }
  }
  if (!input) return unsupported("FLATTEN without INPUT", write_);
  Expression count = Expression::make<Kind::ArrayLength>(ast::UnaryFunc{.this_ = input->clone()});
  Expression positions = make_call("RANGE", make_number("0"), std::move(count));
  table = collection_meanings::rows_of({{make_call("UNNEST", std::move(*input)), "value"},
                                        {make_call("UNNEST", std::move(positions)), "index"}});
  return {};
}

// LENGTH of a value the tree shows to be an array counts its elements in the reader
// (ClickHouse's, which counts the bytes of a text): the writer's count of elements.
void CollectionMeaning::array_length(Expression& node) const {
  if (!from_.length_counts_elements || to_.length_counts_elements) return;
  auto& f = node.as<ast::UnaryFunc>();
  if (!collection_meanings::is_array_value(f.this_)) return;
  node = Expression::make<Kind::ArrayLength>(ast::UnaryFunc{.this_ = std::move(f.this_)});
}

// CARDINALITY of an empty collection: NULL in the reader (Oracle's), 0 in the writer.
void CollectionMeaning::empty_cardinality(Expression& node) const {
  if (!from_.empty_cardinality_null || to_.empty_cardinality_null) return;
  node = Expression::make<Kind::NullIf>(
      ast::BinaryFunc{.this_ = std::move(node), .expression = make_number("0")});
}

// ARRAY_CONTAINS(a, x) (or CONTAINS where it tests an array, as the caller knows) where a lacks x
// and holds a NULL: NULL in the reader and false in the writer, or the other way round. Both give
// NULL for a NULL array or value.
void CollectionMeaning::membership(Expression& node) const {
  if (from_.null_member == to_.null_member || from_.null_member == NullMember::Unknown ||
      to_.null_member == NullMember::Unknown)
    return;
  auto& f = node.as<ast::BinaryFunc>();
  Expression array = f.this_.clone();
  ast::Case c;
  c.whens.emplace_back(node.clone(), make_boolean(true));
  if (from_.null_member == NullMember::Null) {
    // Not found, and no NULL element: false.
    Expression null_position = Expression::make<Kind::ArrayPosition>(
        ast::BinaryFunc{.this_ = std::move(array), .expression = Expression::make<Kind::Null>({})});
    ast::VarArgFunc position;
    position.expressions.push_back(std::move(null_position));
    position.expressions.push_back(make_number("0"));
    Expression no_null = make_binary(
        Kind::Eq, Expression::make<Kind::Coalesce>(std::move(position)), make_number("0"));
    Expression absent =
        Expression::make<Kind::Not>(ast::UnaryOp{.this_ = make_paren(std::move(node))});
    c.whens.emplace_back(make_binary(Kind::And, std::move(absent), std::move(no_null)),
                         make_boolean(false));
  } else {
    // Not found in an array that is there, of a value that is there: false.
    auto present = [](Expression e) {
      return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e), .not_ = true});
    };
    c.whens.emplace_back(
        make_binary(Kind::And, present(std::move(array)), present(f.expression.clone())),
        make_boolean(false));
  }
  node = Expression::make<Kind::Case>(std::move(c));
}

}  // namespace tessoran::rewrites
