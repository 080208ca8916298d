// JSON constructors, aggregates, JSON_VALUE / JSON_EXISTS and the plain JSON calls whose
// records carry clauses or optional arguments.
#include "ast/dml.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/query.h"
#include "generator/generator.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

std::string_view null_handling_keyword(ast::JsonNullHandling h) {
  return h == ast::JsonNullHandling::AbsentOnNull ? "ABSENT ON NULL" : "NULL ON NULL";
}

// A blank and the clause when it is present.
Status write_optional_clause(Generator& g, const ast::OptExpr& clause) {
  if (!clause) return {};
  g.write_space();
  return g.generate_expression(*clause);
}

Status write_filter(Generator& g, const ast::OptExpr& filter) {
  if (!filter) return {};
  g.write_space();
  g.write_keyword("FILTER");
  g.write('(');
  g.write_keyword("WHERE");
  g.write_space();
  TESSORAN_GEN_TRY(g.generate_expression(*filter));
  g.write(')');
  return {};
}

const Expression* opt(const ast::OptExpr& e) { return e ? &*e : nullptr; }

// NAME(arguments, rest...) where absent (null) arguments are skipped with their separator.
Status write_call(Generator& g, std::string_view name,
                  std::initializer_list<const Expression*> args,
                  const std::vector<Expression>* rest = nullptr) {
  g.write_keyword(name);
  g.write('(');
  bool first = true;
  auto argument = [&](const Expression& e) -> Status {
    if (!first) g.write(", ");
    first = false;
    return g.generate_expression(e);
  };
  for (const Expression* arg : args)
    if (arg) TESSORAN_GEN_TRY(argument(*arg));
  if (rest)
    for (const Expression& e : *rest) TESSORAN_GEN_TRY(argument(e));
  g.write(')');
  return {};
}

}  // namespace

Status Generator::generate_json_object_func(const ast::JsonObjectFunc& f) {
  write_keyword("JSON_OBJECT");
  write('(');
  if (f.star) {
    write('*');
  } else {
    const bool comma = config.json_key_value_separator == "," ||
                       is_any(D::MySql, D::BigQuery, D::Sqlite);
    bool first = true;
    for (const auto& [key, value] : f.pairs) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_expression(key));
      write(comma ? ", " : ": ");
      TESSORAN_GEN_TRY(generate_expression(value));
    }
  }
  if (f.null_handling) {
    write_space();
    write_keyword(null_handling_keyword(*f.null_handling));
  }
  if (f.with_unique_keys) {
    write_space();
    write_keyword("WITH UNIQUE KEYS");
  }
  if (f.returning_type) {
    write_space();
    write_keyword("RETURNING");
    write_space();
    TESSORAN_GEN_TRY(generate_data_type(*f.returning_type));
    if (f.format_json) {
      write_space();
      write_keyword("FORMAT JSON");
    }
    if (f.encoding) {
      write_space();
      write_keyword("ENCODING");
      write_space();
      write(*f.encoding);
    }
  }
  write(')');
  return {};
}

Status Generator::generate_json_array(const ast::JSONArray& a) {
  write_keyword("JSON_ARRAY");
  write('(');
  TESSORAN_GEN_TRY(generate_list(a.expressions));
  TESSORAN_GEN_TRY(write_optional_clause(*this, a.null_handling));
  if (a.return_type) {
    write_space();
    write_keyword("RETURNING");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*a.return_type));
  }
  if (a.strict) {
    write_space();
    write_keyword("STRICT");
  }
  write(')');
  return {};
}

Status Generator::generate_json_array_agg_func(const ast::JsonArrayAggFunc& a) {
  write_keyword("JSON_ARRAYAGG");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  if (a.order_by) {
    write_space();
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(*a.order_by));
  }
  if (a.null_handling) {
    write_space();
    write_keyword(null_handling_keyword(*a.null_handling));
  }
  write(')');
  return write_filter(*this, a.filter);
}

Status Generator::generate_json_object_agg_func(const ast::JsonObjectAggFunc& a) {
  write_keyword("JSON_OBJECTAGG");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(a.key));
  write(": ");
  TESSORAN_GEN_TRY(generate_expression(a.value));
  if (a.null_handling) {
    write_space();
    write_keyword(null_handling_keyword(*a.null_handling));
  }
  write(')');
  return write_filter(*this, a.filter);
}

Status Generator::generate_json_array_agg(const ast::JSONArrayAgg& a) {
  write_keyword("JSON_ARRAYAGG");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  if (a.order) {
    write_space();
    if (const auto* order = a.order->try_get<Kind::OrderBy>()) {
      write_keyword("ORDER BY");
      write_space();
      TESSORAN_GEN_TRY(generate_ordered_list(order->expressions));
    } else {
      TESSORAN_GEN_TRY(generate_expression(*a.order));
    }
  }
  TESSORAN_GEN_TRY(write_optional_clause(*this, a.null_handling));
  if (a.return_type) {
    write_space();
    write_keyword("RETURNING");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*a.return_type));
  }
  if (a.strict) {
    write_space();
    write_keyword("STRICT");
  }
  write(')');
  return {};
}

Status Generator::generate_json_object_agg(const ast::JSONObjectAgg& a) {
  write_keyword("JSON_OBJECTAGG");
  write('(');
  TESSORAN_GEN_TRY(generate_list(a.expressions));
  TESSORAN_GEN_TRY(write_optional_clause(*this, a.null_handling));
  if (a.unique_keys) {
    if (const auto* b = a.unique_keys->try_get<Kind::Boolean>()) {
      write_space();
      write_keyword(b->value ? "WITH UNIQUE KEYS" : "WITHOUT UNIQUE KEYS");
    }
  }
  if (a.return_type) {
    write_space();
    write_keyword("RETURNING");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*a.return_type));
  }
  write(')');
  return {};
}

Status Generator::generate_json_value(const ast::JSONValue& v) {
  write_keyword("JSON_VALUE");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(v.this_));
  if (v.path) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*v.path));
  }
  if (v.returning) {
    write_space();
    write_keyword("RETURNING");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*v.returning));
  }
  TESSORAN_GEN_TRY(write_optional_clause(*this, v.on_condition));
  write(')');
  return {};
}

Status Generator::generate_json_exists(const ast::JSONExists& x) {
  write_keyword("JSON_EXISTS");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(x.this_));
  if (x.path) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*x.path));
  }
  if (x.passing) {
    write_space();
    write_keyword("PASSING");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*x.passing));
  }
  TESSORAN_GEN_TRY(write_optional_clause(*this, x.on_condition));
  write(')');
  return {};
}

Status Generator::generate_on_condition(const ast::OnCondition& c) {
  bool first = true;
  auto part = [&](const ast::OptExpr& value, std::string_view keyword) -> Status {
    if (!value) return {};
    if (!first) write_space();
    first = false;
    TESSORAN_GEN_TRY(generate_expression(*value));
    write_keyword(keyword);
    return {};
  };
  TESSORAN_GEN_TRY(part(c.empty, " ON EMPTY"));
  TESSORAN_GEN_TRY(part(c.error, " ON ERROR"));
  return part(c.null, " ON NULL");
}

Status Generator::generate_json_path_func(const ast::JsonPathFunc& f, std::string_view name) {
  if (is_any(D::Postgres, D::Redshift) && name == "JSON_EXTRACT_PATH") {
    TESSORAN_GEN_TRY(generate_expression(f.this_));
    write(" #> ");
    if (f.paths.size() == 1) return generate_expression(f.paths.front());
    write_keyword("ARRAY");
    write('[');
    TESSORAN_GEN_TRY(generate_list(f.paths));
    write(']');
    return {};
  }
  return write_call(*this, name, {&f.this_}, &f.paths);
}

Status Generator::generate_json_modify_func(const ast::JsonModifyFunc& f, std::string_view name) {
  write_keyword(name);
  write('(');
  TESSORAN_GEN_TRY(generate_expression(f.this_));
  for (const auto& [path, value] : f.path_values) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(path));
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(value));
  }
  write(')');
  return {};
}

Status Generator::generate_json_extract(const ast::JSONExtract& x) {
  if (!x.variant_extract) {
    write_keyword("JSON_EXTRACT");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(x.this_));
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(x.expression));
    for (const Expression& e : x.expressions) {
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(e));
    }
    write(')');
    return {};
  }
  if (is(D::Databricks)) {
    TESSORAN_GEN_TRY(generate_expression(x.this_));
    write(':');
    const auto* lit = x.expression.try_get<Kind::Literal>();
    if (lit && lit->kind == ast::LiteralKind::String) {
      write(lit->text);
      return {};
    }
    return generate_expression(x.expression);
  }
  write_keyword("GET_PATH");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(x.this_));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(x.expression));
  write(')');
  return {};
}

// The JSON calls written as NAME(arguments) whose records hold optional arguments or
// argument lists; `handled` tells whether the kind was one of them.
Status Generator::generate_plain_json_call(const Expression& e, bool& handled) {
  handled = true;
  switch (e.kind()) {
    case Kind::JSONKeys: {
      const auto& r = e.get<Kind::JSONKeys>();
      return write_call(*this, "JSON_KEYS", {&r.this_, opt(r.expression)}, &r.expressions);
    }
    case Kind::JSONKeysAtDepth: {
      const auto& r = e.get<Kind::JSONKeysAtDepth>();
      return write_call(*this, "JSON_KEYS", {&r.this_, opt(r.expression)});
    }
    case Kind::JSONType: return write_call(*this, "JSON_TYPE", {&e.get<Kind::JSONType>().this_});
    case Kind::CheckJson:
      return write_call(*this, "CHECK_JSON", {&e.get<Kind::CheckJson>().this_});
    case Kind::ParseJSON: {
      const auto& r = e.get<Kind::ParseJSON>();
      return write_call(*this, "PARSE_JSON", {&r.this_, opt(r.expression)});
    }
    case Kind::JSONRemove: {
      const auto& r = e.get<Kind::JSONRemove>();
      return write_call(*this, "JSON_REMOVE", {&r.this_}, &r.expressions);
    }
    case Kind::JSONArrayAppend: {
      const auto& r = e.get<Kind::JSONArrayAppend>();
      return write_call(*this, "JSON_ARRAY_APPEND", {&r.this_}, &r.expressions);
    }
    case Kind::JSONArrayInsert: {
      const auto& r = e.get<Kind::JSONArrayInsert>();
      return write_call(*this, "JSON_ARRAY_INSERT", {&r.this_}, &r.expressions);
    }
    case Kind::JSONArrayContains: {
      const auto& r = e.get<Kind::JSONArrayContains>();
      return write_call(*this, "JSON_ARRAY_CONTAINS", {&r.this_, &r.expression});
    }
    case Kind::JSONExtractArray: {
      const auto& r = e.get<Kind::JSONExtractArray>();
      return write_call(*this, "JSON_EXTRACT_ARRAY", {&r.this_, opt(r.expression)});
    }
    case Kind::JSONExtractScalar: {
      const auto& r = e.get<Kind::JSONExtractScalar>();
      return write_call(*this, "JSON_EXTRACT_SCALAR", {&r.this_, &r.expression});
    }
    case Kind::JSONBExtractScalar: {
      const auto& r = e.get<Kind::JSONBExtractScalar>();
      return write_call(*this, "JSONB_EXTRACT_SCALAR", {&r.this_, &r.expression});
    }
    case Kind::JSONBExists: {
      const auto& r = e.get<Kind::JSONBExists>();
      return write_call(*this, "JSONB_EXISTS", {&r.this_, opt(r.path)});
    }
    case Kind::JSONStripNulls: {
      const auto& r = e.get<Kind::JSONStripNulls>();
      return write_call(*this, "JSON_STRIP_NULLS", {&r.this_, opt(r.expression)});
    }
    case Kind::JSONValueArray:
      return write_call(*this, "JSON_VALUE_ARRAY", {&e.get<Kind::JSONValueArray>().this_});
    case Kind::JSONBObjectAgg: {
      const auto& r = e.get<Kind::JSONBObjectAgg>();
      return write_call(*this, "JSONB_OBJECT_AGG", {&r.this_, &r.expression});
    }
    case Kind::JSONKeyValue: {
      const auto& r = e.get<Kind::JSONKeyValue>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write(": ");
      return generate_expression(r.expression);
    }
    case Kind::JSONFormat: {
      const auto& r = e.get<Kind::JSONFormat>();
      if (r.this_) {
        TESSORAN_GEN_TRY(generate_expression(*r.this_));
        write_space();
      }
      write_keyword("FORMAT JSON");
      return {};
    }
    case Kind::JSONExtractQuote: {
      const auto& r = e.get<Kind::JSONExtractQuote>();
      if (r.option) {
        TESSORAN_GEN_TRY(generate_expression(*r.option));
        write_space();
      }
      write_keyword("QUOTES");
      if (r.scalar) write_keyword(" SCALAR_ONLY");
      return {};
    }
    default: handled = false; return {};
  }
}

}  // namespace tessoran
