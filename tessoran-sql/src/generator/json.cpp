// JSON constructors, aggregates, JSON_VALUE / JSON_EXISTS and the plain JSON calls whose
// records carry clauses or optional arguments.
#include "ast/dml.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/query.h"
#include "generator/call_writer.h"
#include "generator/generator.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;
using gen::CallWriter;

namespace {

// Serves the records that hold null handling as an enum; JSON_ARRAY and the other records that
// hold it as an expression go through write_optional_clause instead. Anything but AbsentOnNull
// gives NULL ON NULL, so callers test for an absent value first and then write no clause.
std::string_view null_handling_keyword(ast::JsonNullHandling h) {
  return h == ast::JsonNullHandling::AbsentOnNull ? "ABSENT ON NULL" : "NULL ON NULL";
}

// A blank and the clause when it is present.
Status write_optional_clause(Generator& g, const ast::OptExpr& clause) {
  // An absent clause writes nothing, not even the blank, so callers can call this unconditionally
  // before the closing parenthesis.
  if (!clause) return {};
  g.write_space();
  return g.generate_expression(*clause);
}

// Dialects whose JSON_OBJECT and JSON_OBJECTAGG take keys and values as plain arguments.
bool pairs_as_arguments(const Generator& g) {
  // Either test is enough: MySQL, BigQuery and SQLite take the comma whatever separator is
  // configured, and another dialect takes it when its separator is exactly ",". With key 'a' and
  // value 1 the result is 'a', 1 when this holds and 'a': 1 otherwise.
  return g.config.json_key_value_separator == "," || g.is_any(D::MySql, D::BigQuery, D::Sqlite);
}

}  // namespace

// Writes the star or the pairs, then the clauses in a fixed order: null handling, unique keys,
// RETURNING. The clauses are separated by blanks, not commas, and stay inside the parentheses, as
// in JSON_OBJECT('a': 1 ABSENT ON NULL WITH UNIQUE KEYS).
Status Generator::generate_json_object_func(const ast::JsonObjectFunc& f) {
  write_keyword("JSON_OBJECT");
  write('(');
  // The star takes the place of the whole pair list, so f.pairs is not looked at when it is set;
  // the clauses below still follow it.
  if (f.star) {
    write('*');
  } else {
    const bool comma = pairs_as_arguments(*this);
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
  // FORMAT JSON and ENCODING qualify the returned type, so they are nested here and come out only
  // after RETURNING and its type.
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
      // The encoding is written as held, without quotes or keyword casing.
      write(*f.encoding);
    }
  }
  write(')');
  return {};
}

// The null clause, RETURNING and STRICT follow the last element without a comma, because a comma
// would make them read as further elements. Their order is fixed here, whatever order the source
// used.
Status Generator::generate_json_array(const ast::JSONArray& a) {
  write_keyword("JSON_ARRAY");
  write('(');
  TESSORAN_GEN_TRY(generate_list(a.expressions));
  TESSORAN_GEN_TRY(write_optional_clause(*this, a.null_handling));
  if (a.return_type) {
    TESSORAN_GEN_TRY(write_keyword_clause("RETURNING", *a.return_type));
  }
  if (a.strict) {
    write_space();
    write_keyword("STRICT");
  }
  write(')');
  return {};
}

// The ordering and null handling belong to the aggregate's arguments and go inside the
// parentheses, while the filter applies to the whole call and is written after the closing one.
// The status of that last step is the method's result.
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
  return generate_filter_clause(a.filter);
}

// Works like generate_json_array_agg_func, with a key and value in place of the single argument:
// null handling inside the parentheses, the filter after them.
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
  return generate_filter_clause(a.filter);
}

// Counterpart of generate_json_array_agg_func for the record whose clauses are expressions; this
// one also carries RETURNING and STRICT and has no filter step.
Status Generator::generate_json_array_agg(const ast::JSONArrayAgg& a) {
  write_keyword("JSON_ARRAYAGG");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  if (a.order) {
    write_space();
    // An OrderBy node is unpacked so that the keyword and the blanks around it are written here,
    // followed by its list. Any other node is generated whole and has to supply its own wording.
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
    TESSORAN_GEN_TRY(write_keyword_clause("RETURNING", *a.return_type));
  }
  if (a.strict) {
    write_space();
    write_keyword("STRICT");
  }
  write(')');
  return {};
}

// A lone key-value pair is taken apart when the dialect wants plain arguments; in every other case
// the expressions are generated as a list, where a JSONKeyValue node brings its own colon. The
// clauses then follow in the order null handling, unique keys, RETURNING.
Status Generator::generate_json_object_agg(const ast::JSONObjectAgg& a) {
  write_keyword("JSON_OBJECTAGG");
  write('(');
  // The size test comes first because front() on an empty list is undefined. The pointer stays
  // null for an empty list, for several expressions, or for a single one that is not a
  // JSONKeyValue, and all of these take the list branch.
  const auto* pair =
      a.expressions.size() == 1 ? a.expressions.front().try_get<Kind::JSONKeyValue>() : nullptr;
  if (pair && pairs_as_arguments(*this)) {
    TESSORAN_GEN_TRY(generate_expression(pair->this_));
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(pair->expression));
  } else {
    TESSORAN_GEN_TRY(generate_list(a.expressions));
  }
  TESSORAN_GEN_TRY(write_optional_clause(*this, a.null_handling));
  if (a.unique_keys) {
    // The clause has three states: no node writes nothing and leaves the choice to the target's
    // default, true writes WITH UNIQUE KEYS, and false spells out WITHOUT UNIQUE KEYS.
    if (const auto* b = a.unique_keys->try_get<Kind::Boolean>()) {
      write_space();
      write_keyword(b->value ? "WITH UNIQUE KEYS" : "WITHOUT UNIQUE KEYS");
    }
  }
  if (a.return_type) {
    TESSORAN_GEN_TRY(write_keyword_clause("RETURNING", *a.return_type));
  }
  write(')');
  return {};
}

// Only the path is set off by a comma, being a real argument. RETURNING comes before the ON EMPTY
// and ON ERROR handling, the order the SQL standard gives these clauses.
Status Generator::generate_json_value(const ast::JSONValue& v) {
  write_keyword("JSON_VALUE");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(v.this_));
  if (v.path) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*v.path));
  }
  if (v.returning) {
    TESSORAN_GEN_TRY(write_keyword_clause("RETURNING", *v.returning));
  }
  TESSORAN_GEN_TRY(write_optional_clause(*this, v.on_condition));
  write(')');
  return {};
}

// Same layout as generate_json_value, with PASSING in the place of RETURNING: the variables for
// the path come after it and before the condition.
Status Generator::generate_json_exists(const ast::JSONExists& x) {
  write_keyword("JSON_EXISTS");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(x.this_));
  if (x.path) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*x.path));
  }
  if (x.passing) {
    TESSORAN_GEN_TRY(write_keyword_clause("PASSING", *x.passing));
  }
  TESSORAN_GEN_TRY(write_optional_clause(*this, x.on_condition));
  write(')');
  return {};
}

// Writes the present parts in the fixed order empty, error, null. With an empty value printing as
// NULL and an error value printing as ERROR, the text is NULL ON EMPTY ERROR ON ERROR.
Status Generator::generate_on_condition(const ast::OnCondition& c) {
  bool first = true;
  // The lambda captures `first` by reference, so the three calls share it: a blank goes only
  // between parts that are present, never before the first. The blank between a value and its
  // keyword is part of the keyword text passed in.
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

// Postgres and Redshift get the #> operator in place of JSON_EXTRACT_PATH; any other name or
// dialect gets an ordinary call with the paths as trailing arguments. The name is compared
// exactly, so a caller must pass it in upper case to reach the operator form.
Status Generator::generate_json_path_func(const ast::JsonPathFunc& f, std::string_view name) {
  if (is_any(D::Postgres, D::Redshift) && name == "JSON_EXTRACT_PATH") {
    TESSORAN_GEN_TRY(generate_expression(f.this_));
    write(" #> ");
    // A single path stands alone as the right operand, giving j #> p; two paths a and b are
    // gathered into one operand, giving j #> ARRAY[a, b].
    if (f.paths.size() == 1) return generate_expression(f.paths.front());
    write_keyword("ARRAY");
    write('[');
    TESSORAN_GEN_TRY(generate_list(f.paths));
    write(']');
    return {};
  }
  return CallWriter(*this, name).arg(f.this_).args(f.paths).finish();
}

// The caller supplies the function name, so one method serves every function of this shape. Pairs
// are flattened in their stored order: the name JSON_SET with two pairs gives JSON_SET(doc, '$.a',
// 1, '$.b', 2).
Status Generator::generate_json_modify_func(const ast::JsonModifyFunc& f, std::string_view name) {
  write_keyword(name);
  write('(');
  TESSORAN_GEN_TRY(generate_expression(f.this_));
  // The comma needs no first-item test, since the document argument has already been written; with
  // no pairs the call simply closes after it.
  for (const auto& [path, value] : f.path_values) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(path));
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(value));
  }
  write(')');
  return {};
}

// Has three outcomes: JSON_EXTRACT with its extra paths when the extraction is not a variant one,
// the colon operator for a variant extraction on Databricks, and GET_PATH with two arguments for
// one on any other dialect.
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
    // A string literal's text is written without its quotes, because the path after the colon is
    // bare syntax: column c with the literal 'a.b' gives c:a.b. Any other expression is generated
    // in the usual way.
    if (lit && lit->kind == ast::LiteralKind::String) {
      write(lit->text);
      return {};
    }
    return generate_expression(x.expression);
  }
  write_function_name("GET_PATH");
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
  // Set up front so that each case can return directly; only the default case takes it back. An
  // unhandled kind also returns success with nothing written, so the caller has to check `handled`
  // as well as the status.
  handled = true;
  switch (e.kind()) {
    case Kind::JSONKeys: {
      const auto& r = e.get<Kind::JSONKeys>();
      return CallWriter(*this, "JSON_KEYS")
          .arg(r.this_)
          .arg(r.expression)
          .args(r.expressions)
          .finish();
    }
    // Shares the name JSON_KEYS with the case above; the two records differ in that this one has
    // no list of further arguments.
    case Kind::JSONKeysAtDepth: {
      const auto& r = e.get<Kind::JSONKeysAtDepth>();
      return CallWriter(*this, "JSON_KEYS").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONType:
      return CallWriter(*this, "JSON_TYPE").arg(e.get<Kind::JSONType>().this_).finish();
    case Kind::CheckJson:
      return CallWriter(*this, "CHECK_JSON").arg(e.get<Kind::CheckJson>().this_).finish();
    case Kind::ParseJSON: {
      const auto& r = e.get<Kind::ParseJSON>();
      return CallWriter(*this, "PARSE_JSON").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONRemove: {
      const auto& r = e.get<Kind::JSONRemove>();
      return CallWriter(*this, "JSON_REMOVE").arg(r.this_).args(r.expressions).finish();
    }
    case Kind::JSONArrayAppend: {
      const auto& r = e.get<Kind::JSONArrayAppend>();
      return CallWriter(*this, "JSON_ARRAY_APPEND").arg(r.this_).args(r.expressions).finish();
    }
    case Kind::JSONArrayInsert: {
      const auto& r = e.get<Kind::JSONArrayInsert>();
      return CallWriter(*this, "JSON_ARRAY_INSERT").arg(r.this_).args(r.expressions).finish();
    }
    case Kind::JSONArrayContains: {
      const auto& r = e.get<Kind::JSONArrayContains>();
      return CallWriter(*this, "JSON_ARRAY_CONTAINS").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONExtractArray: {
      const auto& r = e.get<Kind::JSONExtractArray>();
      return CallWriter(*this, "JSON_EXTRACT_ARRAY").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONExtractScalar: {
      const auto& r = e.get<Kind::JSONExtractScalar>();
      return CallWriter(*this, "JSON_EXTRACT_SCALAR").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONBExtractScalar: {
      const auto& r = e.get<Kind::JSONBExtractScalar>();
      return CallWriter(*this, "JSONB_EXTRACT_SCALAR").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONBExists: {
      const auto& r = e.get<Kind::JSONBExists>();
      return CallWriter(*this, "JSONB_EXISTS").arg(r.this_).arg(r.path).finish();
    }
    case Kind::JSONStripNulls: {
      const auto& r = e.get<Kind::JSONStripNulls>();
      return CallWriter(*this, "JSON_STRIP_NULLS").arg(r.this_).arg(r.expression).finish();
    }
    case Kind::JSONValueArray:
      return CallWriter(*this, "JSON_VALUE_ARRAY")
          .arg(e.get<Kind::JSONValueArray>().this_)
          .finish();
    case Kind::JSONBObjectAgg: {
      const auto& r = e.get<Kind::JSONBObjectAgg>();
      return CallWriter(*this, "JSONB_OBJECT_AGG").arg(r.this_).arg(r.expression).finish();
    }
    // The keywords carry their own leading blank, so the parts join up however many are present: a
    // value with `with_` true and `unique` set gives JSON, the value, then WITH UNIQUE KEYS.
    // Without a Boolean in `with_`, neither WITH nor WITHOUT appears.
    case Kind::JSON: {
      const auto& r = e.get<Kind::JSON>();
      write_keyword("JSON");
      if (r.this_) {
        write_space();
        TESSORAN_GEN_TRY(generate_expression(*r.this_));
      }
      if (const auto* with = r.with_ ? r.with_->try_get<Kind::Boolean>() : nullptr)
        write_keyword(with->value ? " WITH" : " WITHOUT");
      if (r.unique) write_keyword(" UNIQUE KEYS");
      return {};
    }
    // The colon form of a pair standing as a node of its own; generate_json_object_agg bypasses it
    // by reading the pair's two sides itself when the dialect wants a comma.
    case Kind::JSONKeyValue: {
      const auto& r = e.get<Kind::JSONKeyValue>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write(": ");
      return generate_expression(r.expression);
    }
    case Kind::JSONFormat: {
      const auto& r = e.get<Kind::JSONFormat>();
      // The blank is tied to the operand, so a node without one gives just FORMAT JSON with
      // nothing before it.
      if (r.this_) {
        TESSORAN_GEN_TRY(generate_expression(*r.this_));
        write_space();
      }
      write_keyword("FORMAT JSON");
      return {};
    }
    // The option comes before the keyword and SCALAR_ONLY after it: an option printing as KEEP,
    // with `scalar` set, gives KEEP QUOTES SCALAR_ONLY.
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
