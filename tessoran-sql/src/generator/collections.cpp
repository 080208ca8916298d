// Array, map and struct constructors and access, and the JSON extraction and path forms.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "ast/func1.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/ops.h"
#include "generator/generator.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// Later struct elements take the field names of the first element when they leave theirs out.
std::vector<Expression> propagate_struct_field_names(std::span<const Expression> items) {
  // Names are filled in on clones, so the caller's elements stay as they were. For the items (1 AS
  // a, 2 AS b) and (3, 4), the second struct comes back as (3 AS a, 4 AS b).
  std::vector<Expression> out;
  out.reserve(items.size());
  for (const Expression& e : items) out.push_back(e.clone());
  if (items.size() < 2) return out;
  std::vector<std::string> names;
  if (const auto* s = items.front().try_get<Kind::Struct>()) {
    for (const auto& [name, value] : s->fields) {
      // One unnamed field in the first struct ends the propagation; no name has been applied yet,
      // so the clones go back unchanged.
      if (!name) return out;
      names.push_back(*name);
    }
  } else {
    return out;
  }
  for (size_t i = 1; i < out.size(); ++i) {
    auto* s = out[i].try_get<Kind::Struct>();
    // Names are matched by position, so an element with a different field count is left alone. The
    // equal count also keeps the index below within s->fields.
    if (!s || s->fields.size() != names.size()) continue;
    for (size_t f = 0; f < names.size(); ++f)
      if (!s->fields[f].first) s->fields[f].first = names[f];
  }
  return out;
}

}  // namespace

// Gives success for a dialect outside the list. Callers run it before their first write, so a
// refusal leaves no half-written array in the output.
Status Generator::refuse_brackets(std::string_view feature) const {
  if (!is_any(D::Sqlite, D::TSql, D::Fabric, D::Tableau, D::Exasol)) return {};
  return refuse(feature);
}

// Only builds the error and writes nothing; the caller has to return it. Without a configured
// dialect the message names "generic".
Status Generator::refuse(std::string_view feature) const {
  return std::unexpected(SqlError::unsupported(
      std::string(feature),
      std::string(config.dialect ? dialect_name(*config.dialect) : "generic")));
}

Status Generator::generate_array(const ast::Array& a) {
  TESSORAN_GEN_TRY(refuse_brackets("Array"));
  // Declared outside the branch because items may be pointed at it below: the clones have to live
  // until generate_list has written them.
  std::vector<Expression> propagated;
  std::span<const Expression> items = a.expressions;
  // A single element has no later element to name, so the cloning is skipped for it.
  if (is_any(D::Snowflake, D::DuckDb, D::Hive, D::Spark, D::Trino, D::Presto, D::Databricks) &&
      items.size() > 1) {
    propagated = propagate_struct_field_names(items);
    items = propagated;
  }
  if (!config.bare_array_brackets) write_keyword("ARRAY");
  write('[');
  TESSORAN_GEN_TRY(generate_list(items));
  write(']');
  return {};
}

// Works like generate_array, but also chooses between LIST, ARRAY and bare brackets, uses
// parentheses for the Hive family, and puts one item on each line when the pretty output would get
// too wide.
Status Generator::generate_array_func(const ast::ArrayConstructor& a) {
  TESSORAN_GEN_TRY(refuse_brackets("Array"));
  std::vector<Expression> propagated;
  std::span<const Expression> items = a.expressions;
  if (is_any(D::Snowflake, D::DuckDb, D::Hive, D::Spark, D::Trino, D::Presto, D::Databricks) &&
      items.size() > 1) {
    propagated = propagate_struct_field_names(items);
    items = propagated;
  }
  bool wrap = false;
  // The width is measured by rendering each item once into a separate string; nothing reaches the
  // real output until the layout is decided. Pretty printing is switched off in the copied
  // configuration so that line breaks and indentation don't count towards the width.
  if (config.pretty && !items.empty()) {
    GeneratorConfig flat = config;
    flat.pretty = false;
    size_t total = 0;
    for (const Expression& e : items) {
      auto text = Generator::render(flat, e);
      if (!text) return std::unexpected(std::move(text).error());
      total += text->size();
    }
    // Separators and brackets are not part of the total, and the limit itself still fits: with a
    // max_text_width of 80, items adding up to 80 stay on one line and 81 wraps.
    wrap = total > config.max_text_width;
  }
  const bool hive = is_any(D::Hive, D::Spark, D::Databricks);
  // An array read in bracket notation gets the ARRAY keyword just for the dialects listed here;
  // the others keep plain brackets.
  if (a.bracket_notation) {
    if (is_any(D::Postgres, D::Trino, D::Presto, D::Redshift, D::Materialize, D::RisingWave,
               D::CockroachDb) ||
        hive)
      write_keyword("ARRAY");
  } else {
    write_keyword(a.use_list_keyword ? "LIST" : "ARRAY");
  }
  // The Hive family builds arrays with a call, ARRAY(1, 2). The branches above write a keyword for
  // it in either notation, since (1, 2) alone would not read as an array.
  const char open = hive ? '(' : '[', close = hive ? ')' : ']';
  write(open);
  if (wrap) {
    write_newline();
    ++indent_level;
    for (size_t i = 0; i < items.size(); ++i) {
      write_indent();
      TESSORAN_GEN_TRY(generate_expression(items[i]));
      if (i + 1 < items.size()) write(',');
      write_newline();
    }
    // Lowered before the closing bracket is indented, so that the bracket lines up with the level
    // the array started on.
    --indent_level;
    write_indent();
  } else {
    TESSORAN_GEN_TRY(generate_list(items));
  }
  write(close);
  return {};
}

namespace {

// The field name of a brace struct's key ('a' or a bare a) when it is written unquoted as a
// name everywhere: letters, digits and underscores, not starting with a digit.
std::optional<std::string> brace_field_name(const Expression& key) {
  // Stays empty when the key is neither a string literal nor a column without a table, and the
  // check below turns that into nullopt. So 'x1' gives x1, while '1x', 'a b' and t.a give nothing.
  std::string name;
  if (const auto* text = key.try_get<Kind::Literal>();
      text && text->kind == ast::LiteralKind::String)
    name = std::string(text->text);
  else if (const auto* column = key.try_get<Kind::Column>(); column && !column->table)
    name = column->name.name;
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) ||
      !std::all_of(name.begin(), name.end(), plain))
    return std::nullopt;
  return name;
}

// DuckDB's brace literals for a dialect without them: a struct `{'a': 1}` as the named struct
// of BigQuery and Spark (its names must be literals), a map `MAP {k: v}` as the map calls of
// the Hive family and Trino. Elsewhere braces read as something else or not at all, so the
// literal is refused.
Status brace_literal_elsewhere(Generator& g, const ast::MapConstructor& m) {
  // Keys and values pair up by index, so the shorter list sets the number of entries and keeps
  // both accesses in range.
  const size_t n = std::min(m.keys.size(), m.values.size());
  if (m.with_map_keyword) {
    if (g.is_any(D::Hive, D::Spark, D::Databricks, D::ClickHouse))
      return g.generate_map(std::span(m.keys).first(n), std::span(m.values).first(n));
    if (g.is_any(D::Trino, D::Presto, D::Athena)) {
      // This relies on a new constructor not having curly_brace_syntax set: generate_map_func then
      // takes its two-array form, whereas with the flag set it would call back into this function.
      ast::MapConstructor arrays;
      for (size_t i = 0; i < n; ++i) {
        arrays.keys.push_back(m.keys[i].clone());
        arrays.values.push_back(m.values[i].clone());
      }
      return g.generate_map_func(arrays);
    }
    return g.refuse("a MAP literal in braces");
  }
  if (!g.is_any(D::BigQuery, D::Spark, D::Databricks))
    return g.refuse("a struct literal in braces");
  ast::Struct fields;
  for (size_t i = 0; i < n; ++i) {
    std::optional<std::string> name = brace_field_name(m.keys[i]);
    // One key that can't serve as a plain name refuses the whole literal; generate_struct is not
    // reached, so no text has been written by then.
    if (!name) return g.refuse("a struct literal in braces with this field name");
    fields.fields.emplace_back(std::move(name), m.values[i].clone());
  }
  return g.generate_struct(fields);
}

}  // namespace

Status Generator::generate_map_func(const ast::MapConstructor& m) {
  // Without a dialect, for the generic one, or where the configuration allows struct braces, the
  // literal falls through to the brace form at the end of this method.
  if (m.curly_brace_syntax && config.dialect && !is(D::Generic) && !config.struct_literal_braces)
    return brace_literal_elsewhere(*this, m);
  // The entries become two parallel arrays: keys 1, 2 with values 'x', 'y' give MAP(ARRAY[1, 2],
  // ARRAY['x', 'y']).
  if (!m.curly_brace_syntax) {
    write_keyword("MAP");
    write('(');
    write_keyword("ARRAY");
    write('[');
    TESSORAN_GEN_TRY(generate_list(m.keys));
    write("], ");
    write_keyword("ARRAY");
    write('[');
    TESSORAN_GEN_TRY(generate_list(m.values));
    write("])");
    return {};
  }
  if (m.with_map_keyword) {
    write_keyword("MAP");
    write_space();
  }
  write('{');
  const size_t n = std::min(m.keys.size(), m.values.size());
  for (size_t i = 0; i < n; ++i) {
    if (i) write(", ");
    TESSORAN_GEN_TRY(generate_expression(m.keys[i]));
    write(": ");
    TESSORAN_GEN_TRY(generate_expression(m.values[i]));
  }
  write('}');
  return {};
}

// Writes keys and values alternately in one flat argument list: keys 1, 2 with values 'x', 'y'
// give MAP(1, 'x', 2, 'y').
Status Generator::generate_map(std::span<const Expression> keys,
                               std::span<const Expression> values) {
  write_keyword("MAP");
  write('(');
  const size_t n = std::min(keys.size(), values.size());
  for (size_t i = 0; i < n; ++i) {
    if (i) write(", ");
    TESSORAN_GEN_TRY(generate_expression(keys[i]));
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(values[i]));
  }
  write(')');
  return {};
}

Status Generator::generate_struct_func(const ast::StructConstructor& s) {
  write_keyword("STRUCT");
  write('(');
  bool first = true;
  for (const auto& [name, value] : s.fields) {
    if (!first) write(", ");
    first = false;
    // The value comes first so that the text reads back as the same field.
    TESSORAN_GEN_TRY(generate_expression(value));
    if (name) {
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(*name));
    }
  }
  write(')');
  return {};
}

// DuckDB gets a function call with the field name as a string argument; the other dialects get dot
// access on the written operand.
Status Generator::generate_struct_extract(const ast::StructExtractFunc& s) {
  if (is(D::DuckDb)) {
    write_keyword("STRUCT_EXTRACT");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(s.this_));
    write(", '");
    write(s.field.name);
    write("')");
    return {};
  }
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  if (output_ends_in_number()) write_space();  // `5 .f()`: not the number `5.`
  write('.');
  return generate_identifier(s.field);
}

Status Generator::generate_array_slice(const ast::ArraySlice& s) {
  TESSORAN_GEN_TRY(refuse_brackets("Array slice"));
  const auto* json = s.this_.try_as<ast::JsonExtractFunc>();
  const bool arrow = json && json->arrow_syntax;
  // Without the parentheses the slice would attach to the path on the right of the arrow instead
  // of to the extracted value.
  if (arrow) write('(');
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  if (arrow) write(')');
  write('[');
  // Either bound may be absent while the colon stays, which gives [2:], [:3] or [:].
  if (s.start) TESSORAN_GEN_TRY(generate_expression(*s.start));
  write(':');
  if (s.end) TESSORAN_GEN_TRY(generate_expression(*s.end));
  write(']');
  return {};
}

// ---- JSON -----------------------------------------------------------------------------------

Status Generator::generate_json_extract_func(const ast::JsonExtractFunc& j, std::string_view name) {
  // The arrow form survives just for dialects that have the operator. The function name passed in
  // decides which one: JSON_EXTRACT_SCALAR gives ->>, other names give ->.
  if (j.arrow_syntax && is_any(D::Postgres, D::MySql, D::DuckDb, D::Sqlite, D::StarRocks,
                               D::CockroachDb, D::Materialize, D::RisingWave)) {
    TESSORAN_GEN_TRY(generate_expression(j.this_));
    write(name == "JSON_EXTRACT_SCALAR" ? " ->> " : " -> ");
    return generate_expression(j.path);
  }
  if (j.hash_arrow_syntax && is_any(D::Postgres, D::Redshift, D::Materialize, D::RisingWave)) {
    TESSORAN_GEN_TRY(generate_expression(j.this_));
    write(" #>> ");
    return generate_expression(j.path);
  }
  // The renames apply to the call form. Redshift maps both extraction names to the one text
  // function, while PostgreSQL keeps separate JSON and text variants.
  if (!j.hash_arrow_syntax) {
    if (is(D::Postgres) && name == "JSON_EXTRACT")
      name = "JSON_EXTRACT_PATH";
    else if (is(D::Postgres) && name == "JSON_EXTRACT_SCALAR")
      name = "JSON_EXTRACT_PATH_TEXT";
    else if (is(D::Redshift) && (name == "JSON_EXTRACT" || name == "JSON_EXTRACT_SCALAR"))
      name = "JSON_EXTRACT_PATH_TEXT";
  }
  write_function_name(name);
  write('(');
  // A pointer lets Redshift skip a cast to JSON around the operand without changing the tree: its
  // function takes the JSON as text.
  const Expression* first = &j.this_;
  if (is(D::Redshift)) {
    if (const auto* cast = j.this_.try_get<Kind::Cast>();
        cast && cast->to.is<ast::DataType::Json>())
      first = &cast->this_;
  }
  TESSORAN_GEN_TRY(generate_expression(*first));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(j.path));
  if (j.wrapper_option) {
    write_space();
    write_keyword(*j.wrapper_option);
  }
  if (j.quotes_option) {
    write_space();
    write_keyword(*j.quotes_option);
    // ON SCALAR STRING qualifies the quotes option, so it is written only after one.
    if (j.on_scalar_string) {
      write_space();
      write_keyword("ON SCALAR STRING");
    }
  }
  if (j.on_error) {
    write_space();
    write_keyword(*j.on_error);
  }
  if (j.returning) {
    write_space();
    write_keyword("RETURNING");
    write_space();
    TESSORAN_GEN_TRY(generate_data_type(*j.returning));
  }
  write(')');
  return {};
}

// The steps are joined into one string before anything is written, because the result is a single
// quoted literal: root, key a and subscript 0 give '$.a[0]'.
Status Generator::generate_json_path(const ast::JSONPath& p) {
  std::string path;
  for (const Expression& e : p.expressions) {
    if (e.is(Kind::JSONPathRoot)) {
      path += '$';
    } else if (const auto* key = e.try_get<Kind::JSONPathKey>()) {
      const auto* lit = key->this_.try_get<Kind::Literal>();
      if (!lit || lit->kind != ast::LiteralKind::String) continue;
      // A key goes without quotes when it is not empty and holds just letters, digits and
      // underscores; a b becomes ."a b". The text is decoded first so that letters outside ASCII
      // are judged as whole characters, not byte by byte.
      bool bare = !lit->text.empty();
      const unicode::Decoded chars = unicode::decode(lit->text);
      for (char32_t c : chars.chars)
        if (!(c == U'_' || unicode::is_alphanumeric(c))) bare = false;
      path += '.';
      if (!bare) path += '"';
      path += lit->text;
      if (!bare) path += '"';
    } else if (const auto* sub = e.try_get<Kind::JSONPathSubscript>()) {
      const auto* lit = sub->this_.try_get<Kind::Literal>();
      if (!lit || lit->kind != ast::LiteralKind::Number) continue;
      path += '[';
      path += lit->text;
      path += ']';
    } else {
      auto text = Generator::render(config, e);
      if (!text) return std::unexpected(std::move(text).error());
      path += *text;
    }
  }
  write('\'');
  write(path);
  write('\'');
  return {};
}

}  // namespace tessoran
