// Function calls: the named call, aggregates, casts, windows and the typed function forms
// whose SQL shape is more than NAME(args).
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "dialects/teradata_values.h"
#include "generator/generator.h"
#include "generator/text_case.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

// ---- the named call ----------------------------------------------------------------------

Status Generator::generate_call(std::string_view name, std::span<const Expression* const> args) {
  // Arguments are written in order with ", " between them. Null pointers are skipped, so a caller
  // can pass an optional argument as it stands: {a, null, b} gives NAME(a, b). The flag, not the
  // index, decides on the comma, or a null in first place would leave a leading one.
  write_function_name(name);
  write('(');
  bool first = true;
  for (const Expression* a : args) {
    if (!a) continue;
    if (!first) write(", ");
    first = false;
    TESSORAN_GEN_TRY(generate_expression(*a));
  }
  write(')');
  return {};
}

namespace {

// A name of ASCII letters, digits and underscores not beginning with a digit: reads back bare.
bool is_plain_word(std::string_view name) {
  // An empty name is not plain, which also keeps name[0] from being read on an empty view. day_1
  // passes; 1day, "week day" and a.b do not.
  return !name.empty() && !unicode::is_ascii_digit(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return c == '_' || unicode::is_ascii_alnum(static_cast<unsigned char>(c));
         });
}

// The text of a date-part argument given as a name or a string ('day', day, "day").
std::optional<std::string_view> unit_text(const Expression& e) {
  // A column qualified by a table is a real value and not a unit word, so it gives nullopt, as
  // does a number. The view returned points into the node's own text and is valid only as long as
  // the tree is.
  if (const auto* c = e.try_get<Kind::Column>(); c && !c->table) return c->name.name;
  if (const auto* id = e.try_get<Kind::Identifier>()) return id->name;
  if (const auto* v = e.try_get<Kind::Var>()) return v->this_;
  if (const auto* lit = e.try_get<Kind::Literal>(); lit && lit->kind == ast::LiteralKind::String)
    return lit->text;
  return std::nullopt;
}

// The type name a STRUCT field value gets in a ROW cast.
std::string_view row_field_type(const Expression& e) {
  // The type is judged from the shape of the value alone, since no schema is at hand: 1.5 gives
  // DOUBLE, 2 gives INTEGER, a string gives VARCHAR. VARCHAR is also the answer for whatever is
  // not recognised, such as a column.
  if (const auto* lit = e.try_get<Kind::Literal>()) {
    switch (lit->kind) {
      case ast::LiteralKind::Number:
        return lit->text.find('.') != std::string::npos ? "DOUBLE" : "INTEGER";
      case ast::LiteralKind::Date: return "DATE";
      case ast::LiteralKind::Timestamp:
      case ast::LiteralKind::Datetime: return "TIMESTAMP";
      default: return "VARCHAR";
    }
  }
  switch (e.kind()) {
    case Kind::Boolean: return "BOOLEAN";
    case Kind::Array:
    // The element type is not looked at: an array of numbers is named ARRAY(VARCHAR) too.
    case Kind::ArrayFunc: return "ARRAY(VARCHAR)";
    case Kind::Struct:
    case Kind::StructFunc: return "ROW";
    case Kind::Function: {
      // Calls are matched by name without regard to case, so now() and NOW() both give TIMESTAMP.
      const std::string upper = gen::to_upper(e.get<Kind::Function>().name);
      if (upper == "NOW" || upper == "CURRENT_TIMESTAMP") return "TIMESTAMP";
      if (upper == "CURRENT_DATE") return "DATE";
      if (upper == "STRUCT") return "ROW";
      return "VARCHAR";
    }
    default: return "VARCHAR";
  }
}

}  // namespace

// Writes a unit as a keyword, in single quotes when quoted is set: 'day', day and "day" all come
// out as DAY or 'DAY'. Quotes are left off an argument that is no unit word, because it is then an
// expression to be evaluated.
void Generator::write_time_unit_arg(const Expression& e, bool quoted) {
  if (std::optional<std::string_view> unit = unit_text(e)) {
    if (quoted) write('\'');
    write_keyword(gen::to_upper(*unit));
    if (quoted) write('\'');
    return;
  }
  // Anything else is written as it stands; a failure there leaves the argument out.
  (void)generate_expression(e);
}

// Collects the fields first, splitting an alias into its name and its value, and then picks one of
// three shapes: a ROW cast for Trino and Presto when every field has a name, a keyed object for
// Snowflake and DuckDB, and a bare ROW(...) for the rest, which carries no field names.
Status Generator::generate_struct_call(const ast::Function& f) {
  std::vector<std::pair<std::optional<std::string>, const Expression*>> fields;
  // Starts false for a call without arguments, so an empty STRUCT() does not become a cast to a
  // ROW type with no fields.
  bool all_named = !f.args.empty();
  for (const Expression& a : f.args) {
    if (const auto* al = a.try_get<Kind::Alias>()) {
      fields.emplace_back(al->alias.name, &al->this_);
    } else {
      fields.emplace_back(std::nullopt, &a);
      all_named = false;
    }
  }
  const auto values = [&]() -> Status {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) write(", ");
      TESSORAN_GEN_TRY(generate_expression(*fields[i].second));
    }
    return {};
  };
  // Writes the key of field i in quotes. A field without a name is keyed by its position among all
  // the fields, counted from 0, so STRUCT(1 AS a, 2) has the keys 'a' and '_1'.
  const auto key = [&](size_t i) {
    write('\'');
    if (fields[i].first) {
      write(*fields[i].first);
    } else {
      write('_');
      write(std::to_string(i));
    }
    write('\'');
  };
  // ROW(...) has no place for names, so they go into the type of a cast: STRUCT(1 AS a, 'x' AS b)
  // gives CAST(ROW(1, 'x') AS ROW(a INTEGER, b VARCHAR)). One field without a name rules this form
  // out, since the type list names each field.
  if (is_any(D::Trino, D::Presto) && all_named) {
    write_keyword("CAST");
    write('(');
    write_keyword("ROW");
    write('(');
    TESSORAN_GEN_TRY(values());
    write(") ");
    write_keyword("AS");
    write_space();
    write_keyword("ROW");
    write('(');
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) write(", ");
      write(*fields[i].first);
      write_space();
      write_keyword(row_field_type(*fields[i].second));
    }
    write("))");
    return {};
  }
  // The two targets differ only in punctuation: OBJECT_CONSTRUCT('a', 1) for Snowflake, {'a': 1}
  // for DuckDB.
  if (is(D::Snowflake) || is(D::DuckDb)) {
    const bool object = is(D::Snowflake);
    if (object) {
      write_keyword("OBJECT_CONSTRUCT");
      write('(');
    } else {
      write('{');
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) write(", ");
      key(i);
      write(object ? ", " : ": ");
      TESSORAN_GEN_TRY(generate_expression(*fields[i].second));
    }
    write(object ? ')' : '}');
    return {};
  }
  write_function_name("ROW");
  write('(');
  TESSORAN_GEN_TRY(values());
  write(')');
  return {};
}

// Calls that a dialect spells another way; `handled` tells whether one applied.
Status Generator::generate_function_rewrite(const ast::Function& f, std::string_view upper,
                                            bool& handled) {
  // Set before the tests, so each early return below counts as a rewrite, even when it carries an
  // error. Only the end of the method clears it, and a new branch must not write anything before
  // it is sure to return.
  handled = true;
  const size_t n = f.args.size();
  const auto& a = f.args;
  // These four dialects keep STRUCT as a plain call, and so does output with no dialect set.
  if (upper == "STRUCT" && config.dialect && !is_any(D::BigQuery, D::Hive, D::Spark, D::Databricks))
    return generate_struct_call(f);
  // An internal name that stands for an infix operator: its two arguments are written around #,
  // and the name itself is not written.
  if (upper == "__PG_BITWISE_XOR__" && n == 2) {
    TESSORAN_GEN_TRY(generate_expression(a[0]));
    write(" # ");
    return generate_expression(a[1]);
  }
  if (upper == "__SS_JSON_PATH_QMARK__" && n == 2) {
    TESSORAN_GEN_TRY(generate_expression(a[0]));
    write("::?");
    // The key after ::? is written without quotes when it is a string literal; anything else goes
    // through the usual expression writer.
    const auto* lit = a[1].try_get<Kind::Literal>();
    if (lit && lit->kind == ast::LiteralKind::String) {
      write(lit->text);
      return {};
    }
    return generate_expression(a[1]);
  }
  if (is_any(D::Hive, D::Spark, D::Databricks) && upper == "TRY" && n == 1)
    return generate_expression(a[0]);
  // Here the type is an argument node in first place. A CONVERT whose first argument is not a data
  // type is left to the general path and keeps its name.
  if (upper == "CONVERT" && (n == 2 || n == 3) && a[0].is(Kind::DataType) &&
      !is_any(D::TSql, D::Fabric))
    return generate_convert_as_cast(f);
  if (is(D::Redshift)) {
    // A list joined by the operator instead of commas: CONCAT(a, b, c) gives a || b || c. With a
    // single argument there is nothing to join, and the call is kept.
    if (upper == "CONCAT" && n >= 2) return generate_list(a, " || ");
    if (upper == "CONCAT_WS" && n >= 2) {
      // Starts at 1, as a[0] is the separator, which is written again before each value but the
      // first: CONCAT_WS('-', a, b, c) gives a || '-' || b || '-' || c. With n == 2 the result is
      // the one value alone.
      for (size_t i = 1; i < n; ++i) {
        if (i > 1) {
          write(" || ");
          TESSORAN_GEN_TRY(generate_expression(a[0]));
          write(" || ");
        }
        TESSORAN_GEN_TRY(generate_expression(a[i]));
      }
      return {};
    }
    const bool add = upper == "DATEADD" || upper == "DATE_ADD";
    // Both spellings of each function end up as one name, and the unit in first place is written
    // as a bare keyword: DATE_ADD('day', 1, d) gives DATEADD(DAY, 1, d). The other two arguments
    // keep their order.
    if ((add || upper == "DATEDIFF" || upper == "DATE_DIFF") && n == 3) {
      write_keyword(add ? "DATEADD" : "DATEDIFF");
      write('(');
      write_time_unit_arg(a[0], false);
      write(", ");
      TESSORAN_GEN_TRY(generate_list(std::span(a).subspan(1)));
      write(')');
      return {};
    }
    if (upper == "DATE_TRUNC" && n == 2) {
      write_keyword("DATE_TRUNC");
      write('(');
      // DATE_TRUNC takes its unit as a text, unlike DATEADD above, hence the quotes:
      // DATE_TRUNC(month, d) gives DATE_TRUNC('MONTH', d).
      write_time_unit_arg(a[0], true);
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(a[1]));
      write(')');
      return {};
    }
  }
  const bool date_part = (upper == "DATE_PART" || upper == "DATEPART") && n == 2;
  if (date_part && is_any(D::Postgres, D::Redshift)) {
    // EXTRACT(UNIT FROM x) for a unit given as a word or a text, in capitals as EXTRACT's own
    // units are written; a unit taken from a value stays an argument of the call.
    const auto* lit = a[0].try_get<Kind::Literal>();
    // A column counts as a unit word only when it has no table and no quotes: day is a unit, t.day
    // and "day" are values.
    const auto* column = a[0].try_get<Kind::Column>();
    std::string_view unit;
    if (lit && lit->kind == ast::LiteralKind::String)
      unit = lit->text;
    else if (column && !column->table && !column->name.quoted)
      unit = column->name.name;
    // The unit is written without quotes inside EXTRACT, so it must be a plain word:
    // DATE_PART('day', x) gives EXTRACT(DAY FROM x), while a text with a blank or a symbol in it
    // falls through and keeps the call form.
    if (!unit.empty() && is_plain_word(unit)) {
      write_keyword("EXTRACT");
      write('(');
      gen::append_upper(output, unit);
      TESSORAN_GEN_TRY(write_keyword_clause("FROM", a[1]));
      write(')');
      return {};
    }
  }
  if (date_part && is_any(D::TSql, D::Fabric)) {
    write_keyword("DATEPART");
    write('(');
    TESSORAN_GEN_TRY(generate_list(a));
    write(')');
    return {};
  }
  if (is(D::ClickHouse) && upper == "TOSTARTOFDAY" && n == 1) {
    // The function name is written directly, so the configured function-name case does not touch
    // its mixed-case spelling.
    write("dateTrunc('DAY', ");
    TESSORAN_GEN_TRY(generate_expression(a[0]));
    write(')');
    return {};
  }
  if (upper == "UUID_STRING" && config.dialect && !is(D::Snowflake)) {
    // In the function-name case, as the UUID node that reads back from it is written.
    write_function_name(is_any(D::Postgres, D::Redshift) ? "GEN_RANDOM_UUID"
                        : is(D::BigQuery)                ? "GENERATE_UUID"
                                                         : "UUID");
    write("()");
    return {};
  }
  handled = false;
  return {};
}

// Writes a named call in steps: a dialect's own spelling if there is one, then the refusals, the
// name, the opening bracket, the arguments on one line or one per line, and the closing bracket
// with what follows it. The upper-case copy serves the comparisons, while the name is written from
// the node's own text.
Status Generator::generate_function(const ast::Function& f) {
  const std::string upper = gen::to_upper(f.name);
  bool rewritten = false;
  // Must come first: the refusals and the general form below are for calls that no rewrite took. A
  // failed status is returned whether or not the flag is set.
  if (Status s = generate_function_rewrite(f, upper, rewritten); rewritten || !s) return s;
  // The Hive family's STR_TO_MAP: the targets with another spelling rewrite it (Trino's
  // SPLIT_TO_MAP ...); the others have no call that splits a text into a map.
  if (upper == "STR_TO_MAP" && config.dialect &&
      !is_any(D::Hive, D::Spark, D::Databricks, D::Doris, D::StarRocks))
    return refuse("STR_TO_MAP");
  // ClickHouse's arraySum: the targets with a sum over an array's elements rename it (DuckDB's
  // LIST_SUM ...); the others have none.
  if (upper == "ARRAYSUM" && config.dialect && !is(D::ClickHouse)) return refuse("arraySum");
  // Oracle's CURSOR(SELECT ...) takes the query itself; other readers cannot read it there.
  if (upper == "CURSOR" && !is(D::Oracle) && !f.args.empty() &&
      (f.args.front().is(Kind::Select) || f.args.front().is(Kind::Union) ||
       f.args.front().is(Kind::Intersect) || f.args.front().is(Kind::Except)))
    return refuse("CURSOR of a query");
  // The clause arrives as the tail of the function name but belongs after the arguments. It is cut
  // off here and written again after the closing bracket: UNNEST WITH ORDINALITY applied to x
  // gives UNNEST(x) WITH ORDINALITY.
  static constexpr std::string_view kOrdinality = " WITH ORDINALITY";
  std::string_view name = f.name;
  const bool ordinality =
      upper.size() >= kOrdinality.size() && std::string_view(upper).ends_with(kOrdinality);
  // The match was made on the upper-case copy, so the tail is found in any case; the cut is made
  // on the view, and the node stays unchanged.
  if (ordinality) name.remove_suffix(kOrdinality.size());
  if (f.quoted && !is_plain_word(name)) {
    // A quoted name with a blank, a dot or a symbol in it reads back only quoted, in the
    // target's quotes, and whole (as an alias is: no "(n)" at its end is left out of them).
    TESSORAN_GEN_TRY(
        generate_alias_identifier(ast::Identifier{.name = std::string(name), .quoted = true}));
  } else if (name.find('.') != std::string::npos) {
    write(name);  // a dotted name joined from its parts
  } else {
    write_function_name(name);
  }
  // These four dialects get the user functions with parentheses even if the source had none:
  // CURRENT_USER gives CURRENT_USER().
  const bool bare_user =
      (upper == "CURRENT_USER" || upper == "SESSION_USER" || upper == "SYSTEM_USER") &&
      is_any(D::Snowflake, D::Hive, D::Spark, D::Databricks);
  // A call read without parentheses is written without them and ends here, with its comments. An
  // argument or a DISTINCT needs the brackets, so either one sends it on to the general form.
  if (f.no_parens && f.args.empty() && !f.distinct && !bare_user) {
    // Elsewhere Teradata's own values would read as columns.
    if (!is(D::Teradata) && is_teradata_own_value(upper))
      return refuse(fmt::format("Teradata's {}", upper));
    write_comments(f.trailing_comments);
    return {};
  }
  // Grouping forms get a blank before the parenthesis, as in ROLLUP (a, b). They are tested first,
  // so the bracket flag does not apply to them.
  std::string_view open = "(", close = ")";
  if (upper == "CUBE" || upper == "ROLLUP" || upper == "GROUPING SETS")
    open = " (";
  else if (f.use_bracket_syntax)
    open = "[", close = "]";
  write(open);
  if (f.distinct) {
    write_keyword("DISTINCT");
    write_space();
  }
  bool broken = false;
  // In pretty output the arguments are measured before they are written, since text already in the
  // output could not be reflowed. Snowflake's FLATTEN and TABLE stay on one line whatever their
  // width.
  if (config.pretty && !f.args.empty() &&
      !(is(D::Snowflake) && (upper == "FLATTEN" || upper == "TABLE"))) {
    // Widths are cached by node address and shared with the trial generators below. Without this,
    // each level of nested calls would measure its inner calls anew, and the work would multiply
    // with depth. The addresses are the keys, so the tree must not be moved or freed while the
    // cache is in use.
    if (!width_cache) width_cache = std::make_shared<std::unordered_map<const void*, size_t>>();
    size_t total = 0;
    for (const Expression& a : f.args) {
      auto [it, fresh] = width_cache->try_emplace(&a, 0);
      if (fresh) {
        // A trial generator writes the argument into an output of its own, so measuring leaves no
        // trace in the real one. It has the same config, and so the same dialect and the same
        // line-breaking rules.
        Generator trial(config);
        trial.width_cache = width_cache;
        if (Status st = trial.generate_expression(a); !st) {
          // Takes out the placeholder 0 put in by try_emplace, or a later look-up would take the
          // failed argument for one of no width.
          width_cache->erase(&a);
          return st;
        }
        // Looked up again instead of going through the iterator: the trial may have added nested
        // arguments to the same map, and a rehash makes iterators invalid.
        width_cache->at(&a) = trial.output.size();
        total += trial.output.size();
      } else {
        total += it->second;
      }
    }
    // The sum covers the arguments only, without the name, the brackets or the separators. With a
    // limit of 80, arguments of 50 and 40 characters make 90 and go one per line; 50 and 30 make
    // 80 and stay together.
    if (total > config.max_text_width) {
      broken = true;
      write_newline();
      ++indent_level;
      for (size_t i = 0; i < f.args.size(); ++i) {
        write_indent();
        TESSORAN_GEN_TRY(generate_expression(f.args[i]));
        // No comma after the last argument, as a trailing one is not valid SQL in most dialects.
        if (i + 1 < f.args.size()) write(',');
        write_newline();
      }
      --indent_level;
      // Brings the closing bracket onto a line of its own, at the indentation of the line the call
      // began on.
      write_indent();
    }
  }
  // Skipped when the loop above has already written the arguments, which would otherwise appear
  // twice.
  if (!broken) TESSORAN_GEN_TRY(generate_list(f.args));
  write(close);
  if (ordinality) {
    write_space();
    write_keyword("WITH ORDINALITY");
  }
  write_comments(f.trailing_comments);
  return {};
}

// The common tail of the aggregate writers: FILTER(WHERE condition), with its own leading blank.
// An absent filter writes nothing, so callers can return this call without a test.
Status Generator::generate_filter_clause(const ast::OptExpr& filter) {
  if (!filter) return {};
  write_space();
  write_keyword("FILTER");
  write('(');
  write_keyword("WHERE");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(*filter));
  write(')');
  return {};
}

// ---- aggregates --------------------------------------------------------------------------

Status Generator::generate_count(const ast::CountFunc& c) {
  // COUNT follows the configured case, and with AsIs the spelling kept from the source. The
  // fallback is COUNT in capitals, while generate_agg_func falls back to lower case.
  switch (config.function_name_case) {
    case FunctionNameCase::Upper: write("COUNT"); break;
    case FunctionNameCase::Lower: write("count"); break;
    case FunctionNameCase::AsIs: write(c.original_name ? *c.original_name : "COUNT"); break;
  }
  write('(');
  if (c.distinct) {
    write_keyword("DISTINCT");
    write_space();
  }
  if (c.star) {
    // The star wins over an argument; with neither, the parentheses stay empty.
    write('*');
  } else if (c.this_) {
    if (const auto* t = c.this_->try_get<Kind::Tuple>()) {
      // For targets whose COUNT(DISTINCT ...) takes one value, the columns are packed into a
      // single row value. A row with a NULL in it must not be counted, so each column is tested
      // first: COUNT(DISTINCT a, b) gives COUNT(DISTINCT CASE WHEN a IS NULL THEN NULL WHEN b IS
      // NULL THEN NULL ELSE (a, b) END).
      if (t->expressions.size() > 1 && c.distinct && !config.multi_arg_count_distinct) {
        write_keyword("CASE");
        for (const Expression& e : t->expressions) {
          TESSORAN_GEN_TRY(write_keyword_clause("WHEN", e));
          write_space();
          write_keyword("IS NULL THEN NULL");
        }
        write_space();
        write_keyword("ELSE");
        write(" (");
        TESSORAN_GEN_TRY(generate_list(t->expressions));
        write(") ");
        write_keyword("END");
      } else {
        // A tuple here is only a carrier for several arguments, so its own parentheses are left
        // out: COUNT(a, b), not COUNT((a, b)).
        TESSORAN_GEN_TRY(generate_list(t->expressions));
      }
    } else {
      TESSORAN_GEN_TRY(generate_expression(*c.this_));
    }
  }
  // The option has three states: absent writes nothing, true writes IGNORE NULLS and false writes
  // RESPECT NULLS.
  if (c.ignore_nulls) {
    write_space();
    write_keyword(*c.ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
  }
  write(')');
  return generate_filter_clause(c.filter);
}

// Writes an aggregate of one argument together with its modifiers. Their order inside the
// parentheses is fixed by the grammar: DISTINCT, the argument, null treatment, HAVING, ORDER BY,
// LIMIT. The name passed in is the canonical one; the node's own spelling is used only with AsIs.
Status Generator::generate_agg_func(const ast::AggFunc& a, std::string_view name) {
  switch (config.function_name_case) {
    case FunctionNameCase::Upper: gen::append_upper(output, name); break;
    case FunctionNameCase::Lower: gen::append_lower(output, name); break;
    case FunctionNameCase::AsIs:
      if (a.name)
        write(*a.name);
      else
        gen::append_lower(output, name);
      break;
  }
  write('(');
  if (a.distinct) {
    write_keyword("DISTINCT");
    write_space();
  }
  // MODE() is the one aggregate read without an argument (kept as NULL); MAX(NULL) keeps its NULL.
  const bool no_argument = a.this_.is(Kind::Null) && gen::to_upper(name) == "MODE";
  if (!no_argument) TESSORAN_GEN_TRY(generate_expression(a.this_));
  const bool duckdb = is(D::DuckDb);
  // Kept as a lambda because the clause has two possible places, before the other modifiers or
  // after the closing parenthesis. The config flag chooses one of them, so it cannot be written
  // twice. For DuckDB neither call is made.
  const auto nulls = [&] {
    if (!a.ignore_nulls) return;
    write_space();
    write_keyword(*a.ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
  };
  if (config.null_treatment_in_parens && !duckdb) nulls();
  if (a.having_max) {
    write_space();
    write_keyword("HAVING");
    write_space();
    // The second member of the pair chooses the side: true gives HAVING MAX x, false gives HAVING
    // MIN x.
    write_keyword(a.having_max->second ? "MAX" : "MIN");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(a.having_max->first));
  }
  if (!a.order_by.empty()) {
    write_space();
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(a.order_by));
  }
  if (a.limit) {
    write_space();
    write_keyword("LIMIT");
    write_space();
    // A tuple of two holds the two-number form and is written without parentheses, as in LIMIT 1,
    // 10. Any other limit is a single expression.
    const auto* pair = a.limit->try_get<Kind::Tuple>();
    if (pair && pair->expressions.size() == 2)
      TESSORAN_GEN_TRY(generate_list(pair->expressions));
    else
      TESSORAN_GEN_TRY(generate_expression(*a.limit));
  }
  write(')');
  if (!config.null_treatment_in_parens && !duckdb) nulls();
  return generate_filter_clause(a.filter);
}

// The counterpart of generate_agg_func for an aggregate with a list of arguments and its name in
// the node. It has no HAVING clause, and its null treatment follows the config flag alone, with no
// exception for DuckDB.
Status Generator::generate_aggregate_function(const ast::AggregateFunction& a) {
  write_function_name(a.name);
  write('(');
  if (a.distinct) {
    write_keyword("DISTINCT");
    write_space();
  }
  TESSORAN_GEN_TRY(generate_list(a.args));
  if (a.ignore_nulls && config.null_treatment_in_parens) {
    write_space();
    write_keyword(*a.ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
  }
  if (!a.order_by.empty()) {
    write_space();
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(a.order_by));
  }
  if (a.limit) {
    TESSORAN_GEN_TRY(write_keyword_clause("LIMIT", *a.limit));
  }
  write(')');
  if (a.ignore_nulls && !config.null_treatment_in_parens) {
    write_space();
    write_keyword(*a.ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
  }
  return generate_filter_clause(a.filter);
}

// The separator and the overflow rule go inside the parentheses, while the order goes after them
// in WITHIN GROUP: LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITH COUNT) WITHIN GROUP (ORDER BY
// x).
Status Generator::generate_list_agg(const ast::ListAggFunc& l) {
  write_keyword("LISTAGG");
  write('(');
  if (l.distinct) {
    write_keyword("DISTINCT");
    write_space();
  }
  TESSORAN_GEN_TRY(generate_expression(l.this_));
  if (l.separator) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*l.separator));
  } else if (is_any(D::Trino, D::Presto)) {
    // With no separator in the node, Trino and Presto get a comma written out: LISTAGG(x) gives
    // LISTAGG(x, ',').
    write(", ','");
  }
  if (l.on_overflow) {
    write_space();
    write_keyword("ON OVERFLOW");
    write_space();
    // The overflow rule has two forms, and whatever is not Truncate is written as ERROR. The
    // filler is optional, but one of the two COUNT phrases is written in either case.
    if (const auto* t = l.on_overflow->if_<ast::ListAggOverflow::Truncate>()) {
      write_keyword("TRUNCATE");
      if (t->filler) {
        write_space();
        TESSORAN_GEN_TRY(generate_expression(*t->filler));
      }
      write_space();
      write_keyword(t->with_count ? "WITH COUNT" : "WITHOUT COUNT");
    } else {
      write_keyword("ERROR");
    }
  }
  write(')');
  if (l.order_by) {
    write_space();
    write_keyword("WITHIN GROUP");
    write(" (");
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(*l.order_by));
    write(')');
  }
  return generate_filter_clause(l.filter);
}

// Arguments come before order_by, which is used only if there are none: RANK(a, b) in the first
// case, RANK( ORDER BY x) in the second. A null order_by means there is no such clause and leaves
// the parentheses empty.
Status Generator::generate_rank_like(std::string_view name, std::span<const Expression> args,
                                     const std::vector<ast::Ordered>* order_by) {
  // Teradata's RANK(b DESC) ranks by its arguments, which other readers take for other things.
  const bool sort_arguments =
      std::ranges::any_of(args, [](const Expression& a) { return a.is(Kind::Ordered); });
  if (sort_arguments && !is(D::Teradata)) return refuse(std::string(name) + " with sort arguments");
  write_keyword(name);
  write('(');
  if (!args.empty()) {
    TESSORAN_GEN_TRY(generate_list(args));
  } else if (order_by) {
    write_keyword(" ORDER BY ");
    TESSORAN_GEN_TRY(generate_ordered_list(*order_by));
  }
  write(')');
  return {};
}

// ---- casts ---------------------------------------------------------------------------------

namespace {

// True only for a Struct node in which no field has a name; a struct without fields passes too.
// Nested structs are not looked into.
bool unnamed_struct(const Expression& e) {
  const auto* s = e.try_get<Kind::Struct>();
  if (!s) return false;
  for (const auto& f : s->fields)
    if (f.first) return false;
  return true;
}

// Writes the values as ROW(...), and calls itself for a struct inside a struct, so the inner one
// is a ROW as well: ROW(1, ROW(2, 3)). Field names are not written at any level, since the type of
// the surrounding cast supplies them.
Status row_constructor(Generator& g, const ast::Struct& s) {
  g.write_function_name("ROW");
  g.write('(');
  bool first = true;
  for (const auto& [name, value] : s.fields) {
    if (!first) g.write(", ");
    first = false;
    if (const auto* inner = value.try_get<Kind::Struct>())
      TESSORAN_GEN_TRY(row_constructor(g, *inner));
    else
      TESSORAN_GEN_TRY(g.generate_expression(value));
  }
  g.write(')');
  return {};
}

// Spells out a bare HH, the 12-hour field, as HH12 and leaves HH12 and HH24 alone: 'HH:MI' gives
// 'HH12:MI', and 'HH24:MI' is unchanged. Only capitals are matched.
std::string expand_hh_to_hh12(std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 2, "HH") == 0) {
      out += "HH";
      ++i;
      // After the step above, i is on the second H, so i + 1 is the character after the pair. For
      // HH24 it is the 2; no 12 is added, and the digits are copied by the next turns of the loop.
      // At the end of the text the pair counts as bare.
      const bool numbered = i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2');
      if (!numbered) out += "12";
      continue;
    }
    out += format[i];
  }
  return out;
}

// Operators, predicates and prefixed forms: before a postfix operator such as `:>`, which binds
// tighter than all of them, they need parentheses.
bool binds_looser_than_postfix(const Expression& e) {
  // The operator families are caught by the type of the node's payload, the remaining forms by
  // kind. A new operator kind outside those three payload types has to be added to the list, or a
  // cast would take only its last operand.
  if (e.holds<ast::BinaryOp>() || e.holds<ast::UnaryOp>() || e.holds<ast::LikeOp>()) return true;
  switch (e.kind()) {
    case Kind::In:
    case Kind::Between:
    case Kind::IsNull:
    case Kind::IsTrue:
    case Kind::IsFalse:
    case Kind::IsJson:
    case Kind::IsOfType:
    case Kind::SimilarTo:
    case Kind::Any:
    case Kind::All:
    case Kind::Overlaps:
    case Kind::AtTimeZone:
    case Kind::FromTimeZone:
    case Kind::DPipe:
    case Kind::Operator:
    case Kind::Interval:
    case Kind::Lambda: return true;
    default: return false;
  }
}

}  // namespace

// SingleStore's cast operators (`:>`, `!:>`); a star before one would not read, so it keeps
// the call form, as does a character set. The operator has no place for a default on error or
// a format, which are refused rather than dropped.
bool Generator::write_cast_operator(const ast::Cast& c, std::string_view op, Status& status) {
  // Returns false before anything is written, so the caller can go on with the call form. True
  // means that this method has dealt with the cast, and status then tells whether it succeeded.
  const Expression& e = c.this_;
  if (!is(D::SingleStore) || e.is(Kind::Star) || c.character_set) return false;
  if (c.default_) {
    status = refuse("a cast with DEFAULT ON CONVERSION ERROR");
    return true;
  }
  if (c.format) {
    status = refuse("a cast with FORMAT");
    return true;
  }
  // Without parentheses, a + b :> INT would cast b alone; with them, (a + b) :> INT casts the sum.
  const bool wrap = binds_looser_than_postfix(e);
  if (wrap) write('(');
  if (status = generate_expression(e); !status) return true;
  if (wrap) write(')');
  write(op);
  status = generate_data_type(c.to);
  return true;
}

// The operator form is tried first and accepts only SingleStore; for other targets it writes
// nothing, and the call form follows.
Status Generator::generate_cast(const ast::Cast& c) {
  if (Status s; write_cast_operator(c, " :> ", s)) return s;
  return generate_cast_call(c);
}

// The cast as a call. The special shapes come first and return on their own; what remains is
// CAST(x AS type), followed by the character set, the default and the format, in that order.
Status Generator::generate_cast_call(const ast::Cast& c) {
  using ast::DataType;
  // A BigQuery array literal takes its type as a prefix instead of a cast, as in ARRAY<INT64>[1,
  // 2]. The elements are written from the node, since writing the array itself would add a second
  // pair of brackets.
  if (is(D::BigQuery) && c.this_.is(Kind::Array)) {
    TESSORAN_GEN_TRY(generate_data_type(c.to));
    write('[');
    TESSORAN_GEN_TRY(generate_list(c.this_.get<Kind::Array>().expressions));
    write(']');
    return {};
  }
  // Both sides must be structs: the value with no field names, the type as the one that gives
  // them. A struct with any name of its own goes through the general form below.
  if (is_any(D::DuckDb, D::Trino, D::Presto) && unnamed_struct(c.this_) &&
      c.to.is<DataType::Struct>()) {
    write_keyword("CAST");
    write('(');
    TESSORAN_GEN_TRY(row_constructor(*this, c.this_.get<Kind::Struct>()));
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_data_type(c.to));
    write(')');
    return {};
  }
  // Oracle converts a text by a format model through functions, so a cast to DATE gives TO_DATE(x,
  // 'model') and one to TIMESTAMP gives TO_TIMESTAMP(x, 'model'). Casts to other types go on to
  // the general form, where the format follows the type after a comma.
  if (is(D::Oracle) && c.format && (c.to.is<DataType::Date>() || c.to.is<DataType::Timestamp>())) {
    write_keyword(c.to.is<DataType::Date>() ? "TO_DATE" : "TO_TIMESTAMP");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(c.this_));
    write(", ");
    const auto* lit = c.format->try_get<Kind::Literal>();
    if (lit && lit->kind == ast::LiteralKind::String) {
      write('\'');
      // Only a literal model can be rewritten here; a model that comes from an expression is
      // passed on as it is.
      write(expand_hh_to_hh12(lit->text));
      write('\'');
    } else {
      TESSORAN_GEN_TRY(generate_expression(*c.format));
    }
    write(')');
    return {};
  }
  write_keyword("CAST");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  write_space();
  write_keyword("AS");
  write_space();
  // Teradata can cast to a format without naming a type: CAST(x AS FORMAT 'YYYY'). The missing
  // type shows as Unknown or as a Custom type with an empty name, and FORMAT takes its place after
  // AS.
  if (is(D::Teradata) && c.format &&
      (c.to.is<DataType::Unknown>() ||
       (c.to.is<DataType::Custom>() && c.to.get<DataType::Custom>().name.empty()))) {
    write_keyword("FORMAT");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*c.format));
    write(')');
    return {};
  }
  const auto* custom = c.to.if_<DataType::Custom>();
  // MySQL's CAST does not accept the column types of the TEXT and BLOB families as targets, so the
  // ones listed become CHAR: CAST(x AS LONGTEXT) gives CAST(x AS CHAR). Other custom types are
  // written as they are.
  if (custom && is_any(D::MySql, D::SingleStore, D::TiDb)) {
    const std::string upper = gen::to_upper(custom->name);
    if (upper == "LONGTEXT" || upper == "TINYTEXT" || upper == "LONGBLOB" || upper == "TINYBLOB" ||
        upper == "MEDIUMTEXT" || upper == "MEDIUMBLOB")
      write_keyword("CHAR");
    else
      TESSORAN_GEN_TRY(generate_data_type(c.to));
  } else {
    TESSORAN_GEN_TRY(generate_data_type(c.to));
  }
  // Elsewhere every string has one repertoire: the character set is left out.
  if (c.character_set &&
      is_any(D::Teradata, D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks)) {
    write_space();
    write_keyword("CHARACTER SET");
    write_space();
    write(*c.character_set);
  }
  if (c.default_) {
    TESSORAN_GEN_TRY(write_keyword_clause("DEFAULT", *c.default_));
    write_space();
    write_keyword("ON CONVERSION ERROR");
  }
  if (c.format) {
    if (is(D::Oracle)) {
      write(", ");
    } else {
      write_space();
      write_keyword("FORMAT");
      write_space();
    }
    TESSORAN_GEN_TRY(generate_expression(*c.format));
  }
  write(')');
  write_comments(c.trailing_comments);
  return {};
}

// SingleStore gets its own operator. The dialects listed get a plain CAST, Teradata its one-word
// TRYCAST, and the remaining ones TRY_CAST.
Status Generator::generate_try_cast(const ast::Cast& c) {
  if (Status s; write_cast_operator(c, " !:> ", s)) return s;
  const bool plain = is_any(D::Postgres, D::MySql, D::Sqlite, D::Hive, D::Redshift, D::Oracle,
                            D::ClickHouse, D::Doris, D::StarRocks);
  write_keyword(plain ? "CAST" : is(D::Teradata) ? "TRYCAST" : "TRY_CAST");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  write_space();
  write_keyword("AS");
  write_space();
  TESSORAN_GEN_TRY(generate_data_type(c.to));
  if (c.format && !is(D::Teradata)) {
    TESSORAN_GEN_TRY(write_keyword_clause("FORMAT", *c.format));
  }
  write(')');
  return {};
}

// The keyword is the same for every target; no dialect is tested here.
Status Generator::generate_safe_cast(const ast::Cast& c) {
  write_keyword("SAFE_CAST");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  write_space();
  write_keyword("AS");
  write_space();
  TESSORAN_GEN_TRY(generate_data_type(c.to));
  if (c.format) {
    TESSORAN_GEN_TRY(write_keyword_clause("FORMAT", *c.format));
  }
  write(')');
  return {};
}

// T-SQL's CONVERT(type, x [, style]) where the target has no such call (the targets that spell
// date styles with format models rewrite those before): a CAST when no style, or the default
// style 0, changes the text; any other style is refused rather than dropped.
Status Generator::generate_convert_as_cast(const ast::Function& f) {
  // The rewrite that calls this has made sure of two or three arguments with the type in first
  // place. The style is compared as text, so only the literal 0 passes: CONVERT(INT, x, 0) gives
  // CAST(x AS INT), while style 120 or a style held in a variable is refused.
  if (f.args.size() == 3) {
    const auto* style = f.args[2].try_get<Kind::Literal>();
    if (!style || style->kind != ast::LiteralKind::Number || style->text != "0")
      return refuse("CONVERT with this style");
  }
  write_keyword("CAST");
  write('(');
  // The operands change places: CONVERT has the type first, CAST has it last.
  TESSORAN_GEN_TRY(generate_expression(f.args[1]));
  write_space();
  write_keyword("AS");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(f.args[0]));
  write(')');
  return {};
}

// Unlike the CONVERT handled in generate_convert_as_cast, this node holds a parsed type and not an
// argument list. The type comes before the value in the call form and after it in Redshift's CAST.
Status Generator::generate_convert(const ast::ConvertFunc& c) {
  if (is(D::Redshift)) {
    write_keyword("CAST");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(c.this_));
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_data_type(c.to));
    write(')');
    return {};
  }
  write_keyword("CONVERT");
  write('(');
  TESSORAN_GEN_TRY(generate_data_type(c.to));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  if (c.style) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*c.style));
  }
  write(')');
  return {};
}

// ---- date, time and string forms ----------------------------------------------------------

void Generator::write_date_time_unit(const ast::DateTimeField& f) {
  using F = ast::DateTimeField;
  // Indexed by the position of the alternative in DateTimeField, so the entries must stay in the
  // order of its declaration. A new alternative needs an entry at the same place here and in the
  // lower-case table of generate_extract, or the names after it shift.
  static constexpr std::string_view kNames[] = {"YEAR",
                                                "MONTH",
                                                "DAY",
                                                "HOUR",
                                                "MINUTE",
                                                "SECOND",
                                                "MILLISECOND",
                                                "MICROSECOND",
                                                "DOW",
                                                "DOY",
                                                "WEEK",
                                                "WEEK",
                                                "QUARTER",
                                                "EPOCH",
                                                "TIMEZONE",
                                                "TIMEZONE_HOUR",
                                                "TIMEZONE_MINUTE",
                                                "DATE",
                                                "TIME",
                                                ""};
  // Custom and WeekWithModifier are taken before the table, because their text comes from the
  // node: a week that starts on Monday is written WEEK(MONDAY), which no fixed name could give.
  if (const auto* c = f.if_<F::Custom>()) {
    write(c->value);
  } else if (const auto* w = f.if_<F::WeekWithModifier>()) {
    write_keyword("WEEK");
    write('(');
    write(w->value);
    write(')');
  } else if (is_any(D::Snowflake, D::DuckDb) && (f.is<F::DayOfWeek>() || f.is<F::DayOfYear>())) {
    // Snowflake and DuckDB get the long names DAYOFWEEK and DAYOFYEAR; the others get DOW and DOY
    // from the table.
    write_keyword(f.is<F::DayOfWeek>() ? "DAYOFWEEK" : "DAYOFYEAR");
  } else {
    write_keyword(kNames[f.index()]);
  }
}

// T-SQL and Fabric have no EXTRACT, so the field becomes the first argument of DATEPART:
// EXTRACT(YEAR FROM d) gives DATEPART(YEAR, d). Elsewhere the keyword form is written.
Status Generator::generate_extract(const ast::ExtractFunc& e) {
  using F = ast::DateTimeField;
  if (is_any(D::TSql, D::Fabric)) {
    write_keyword("DATEPART");
    write('(');
    write_date_time_unit(e.field);
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(e.this_));
    write(')');
    return {};
  }
  write_keyword("EXTRACT");
  write('(');
  if (is_any(D::Hive, D::Spark, D::Databricks)) {
    // The Hive family gets its field names in lower case whatever the keyword case, so they are
    // written directly and not as keywords. The order must match that of kNames in
    // write_date_time_unit.
    static constexpr std::string_view kLower[] = {"year",
                                                  "month",
                                                  "day",
                                                  "hour",
                                                  "minute",
                                                  "second",
                                                  "millisecond",
                                                  "microsecond",
                                                  "dow",
                                                  "doy",
                                                  "week",
                                                  "week",
                                                  "quarter",
                                                  "epoch",
                                                  "timezone",
                                                  "timezone_hour",
                                                  "timezone_minute",
                                                  "date",
                                                  "time",
                                                  ""};
    if (const auto* c = e.field.if_<F::Custom>()) {
      write(c->value);
    } else if (const auto* w = e.field.if_<F::WeekWithModifier>()) {
      write("week(");
      write(w->value);
      write(')');
    } else {
      write(kLower[e.field.index()]);
    }
  } else {
    write_date_time_unit(e.field);
  }
  TESSORAN_GEN_TRY(write_keyword_clause("FROM", e.this_));
  write(')');
  return {};
}

// The unit is written between the quotes, as the call takes it as a text: DATE_TRUNC('MONTH', d).
Status Generator::generate_date_trunc_func(const ast::DateTruncFunc& d) {
  write_keyword("DATE_TRUNC");
  write("('");
  write_date_time_unit(d.unit);
  write("', ");
  TESSORAN_GEN_TRY(generate_expression(d.this_));
  write(')');
  return {};
}

Status Generator::generate_trim(const ast::TrimFunc& t) {
  using ast::TrimPosition;
  // One-sided trimming of blanks has functions of its own: TRIM(LEADING FROM s) gives LTRIM(s),
  // TRIM(TRAILING FROM s) gives RTRIM(s). With characters to trim, this short form is not used.
  if (!t.characters && t.position_explicit && t.position != TrimPosition::Both) {
    write_keyword(t.position == TrimPosition::Leading ? "LTRIM" : "RTRIM");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(t.this_));
    write(')');
    return {};
  }
  // The keyword form is kept if the source had it, except when it says no more than the default:
  // TRIM(BOTH FROM s) is written as TRIM(s).
  const bool standard = t.sql_standard_syntax &&
                        !(!t.characters && t.position == TrimPosition::Both && t.position_explicit);
  if (!standard) {
    write_keyword("TRIM");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(t.this_));
    if (t.characters) {
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(*t.characters));
    }
    write(')');
    return {};
  }
  write_keyword("TRIM");
  write('(');
  // The position is written only if the source named it, so TRIM('x' FROM s) does not turn into
  // TRIM(BOTH 'x' FROM s).
  if (t.position_explicit) {
    write_keyword(t.position == TrimPosition::Leading    ? "LEADING"
                  : t.position == TrimPosition::Trailing ? "TRAILING"
                                                         : "BOTH");
    write_space();
  }
  if (t.characters) {
    TESSORAN_GEN_TRY(generate_expression(*t.characters));
    write_space();
  }
  write_keyword("FROM");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(t.this_));
  write(')');
  return {};
}

Status Generator::generate_substring(const ast::SubstringFunc& s) {
  // Oracle and Teradata have no SUBSTRING(s, start, length), Oracle no FROM ... FOR form.
  const bool from_for = s.from_for_syntax && config.substring_from_for;
  // The keyword form goes with the name SUBSTRING, while the comma form takes the target's own
  // name from the config. Both the source and the target must allow FROM ... FOR; otherwise commas
  // are used: SUBSTRING(s FROM 2 FOR 3) gives SUBSTRING(s, 2, 3).
  write_function_name(from_for ? std::string_view("SUBSTRING") : config.substring_comma_name);
  write('(');
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  if (from_for) {
    TESSORAN_GEN_TRY(write_keyword_clause("FROM", s.start));
    if (s.length) {
      TESSORAN_GEN_TRY(write_keyword_clause("FOR", *s.length));
    }
  } else {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(s.start));
    if (s.length) {
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(*s.length));
    }
  }
  write(')');
  return {};
}

// Teradata's TRANSLATE(s USING LATIN_TO_UNICODE [WITH ERROR]): a change of character set that
// only its reader knows.
Status Generator::generate_translate_characters(const ast::TranslateCharacters& t) {
  // Refused before anything is written, since there is no other form to fall back on.
  if (!is(D::Teradata)) return refuse("TRANSLATE ... USING");
  write_function_name("TRANSLATE");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(t.this_));
  TESSORAN_GEN_TRY(write_keyword_clause("USING", t.expression));
  if (t.with_error) {
    write_space();
    write_keyword("WITH ERROR");
  }
  write(')');
  return {};
}

// ClickHouse's `* APPLY(f)`: f called on each column the star or pattern before it names.
Status Generator::generate_apply(const ast::Apply& a) {
  if (!is(D::ClickHouse)) return refuse("APPLY");
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  write_space();
  write_keyword("APPLY");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(a.expression));
  write(')');
  return {};
}

// The text looked for comes first and the text searched second: POSITION('b' IN s).
Status Generator::generate_position(const ast::PositionFunc& p) {
  write_function_name("POSITION");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(p.substring));
  TESSORAN_GEN_TRY(write_keyword_clause("IN", p.string));
  write(')');
  if (p.start) {
    // The start position has no place in the keyword form; it is kept as an argument.
    output.pop_back();
    // Taking back the closing parenthesis relies on it being the last character of the output, so
    // nothing may be written between it and this step.
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*p.start));
    write(')');
  }
  return {};
}

// PostgreSQL's field qualifiers name no weeks, quarters, milliseconds or microseconds, and it
// reads `INTERVAL '2' WEEK` as two seconds: those units go inside the text ('2 week'), quarters
// as months, and an amount that is not a literal multiplies one unit.
bool Generator::write_pg_interval_without_qualifier(const ast::Interval& i, Status& status) {
  using U = ast::IntervalUnit;
  // Returns false with nothing written when the interval needs no special treatment: another
  // target, no amount, no simple unit, or a unit that PostgreSQL can name as a qualifier. True
  // means the interval has been dealt with and status holds the result.
  const auto* simple = i.unit ? i.unit->if_<ast::IntervalUnitSpec::Simple>() : nullptr;
  if (!simple || !i.this_ ||
      !is_any(D::Postgres, D::Redshift, D::RisingWave, D::Materialize, D::CockroachDb))
    return false;
  std::string_view word;
  switch (simple->unit) {
    case U::Week: word = "week"; break;
    case U::Quarter: word = "month"; break;
    case U::Millisecond: word = "millisecond"; break;
    case U::Microsecond: word = "microsecond"; break;
    default: return false;
  }
  // A quarter is three months, so its amount is multiplied by 3; the other units keep theirs.
  const int factor = simple->unit == U::Quarter ? 3 : 1;
  const auto* literal = i.this_->try_get<Kind::Literal>();
  long long whole = 0;
  // The whole text must be consumed for the amount to count as a whole number: "2" passes, while
  // "2.5" stops at the point and does not.
  const bool is_whole =
      literal && !literal->text.empty() &&
      std::from_chars(literal->text.data(), literal->text.data() + literal->text.size(), whole)
              .ptr == literal->text.data() + literal->text.size();
  // With factor 1 the literal's text is used as it stands, so '1.5' WEEK gives INTERVAL '1.5
  // week'. Quarters need a number to multiply: '2' QUARTER gives INTERVAL '6 month'.
  if (literal && (factor == 1 || is_whole)) {
    write_keyword("INTERVAL");
    write_space();
    write_string_literal(
        fmt::format("{} {}", factor == 1 ? literal->text : std::to_string(whole * factor), word));
    status = {};
    return true;
  }
  // The amount is known only when the query runs, so it multiplies one unit: n weeks give (n) *
  // INTERVAL '1 week', n quarters give (n) * INTERVAL '3 month'. The parentheses keep an amount
  // such as a + b together under the multiplication.
  write('(');
  if (status = generate_expression(*i.this_); !status) return true;
  write(") * ");
  write_keyword("INTERVAL");
  write_space();
  write_string_literal(fmt::format("{} {}", factor, word));
  status = {};
  return true;
}

Status Generator::generate_interval(const ast::Interval& i) {
  using Spec = ast::IntervalUnitSpec;
  // An amount made by an operator needs parentheses so that the unit applies to the whole of it:
  // INTERVAL (a + b) DAY. Both this and the next value are worked out once, by calling the lambda
  // on the spot.
  const auto operator_amount = [&] {
    if (!i.this_) return false;
    switch (i.this_->kind()) {
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul:
      case Kind::Div:
      case Kind::Mod:
      case Kind::BitwiseAnd:
      case Kind::BitwiseOr:
      case Kind::BitwiseXor: return true;
      // DuckDB reads `INTERVAL -1 DAY` as an error, `INTERVAL (-1) DAY` as minus one day.
      case Kind::Neg: return is(D::DuckDb);
      default: return false;
    }
  }();
  // Without a unit word, what follows INTERVAL may read as the column INTERVAL and its alias
  // (`INTERVAL x`, `INTERVAL @x f()`): an amount other than a literal goes in parentheses.
  const auto bare_name_amount = [&] {
    if (!i.this_ || (i.unit && !i.unit->is<Spec::Expr>())) return false;
    const Expression* amount = &*i.this_;
    // Looks through one minus sign, so -1 counts as a literal and stays bare, while -x gets
    // parentheses like x. An amount already in parentheses gets no second pair.
    if (amount->is(Kind::Neg)) amount = &amount->as<ast::UnaryOp>().this_;
    return !amount->is(Kind::Literal) && !amount->is(Kind::Paren);
  }();
  // Reads the amount without a test, so each call must first make sure that i.this_ is set.
  const auto amount = [&]() -> Status {
    const bool parenthesized = operator_amount || bare_name_amount;
    if (parenthesized) write('(');
    TESSORAN_GEN_TRY(generate_expression(*i.this_));
    if (parenthesized) write(')');
    return {};
  };
  // Comes before INTERVAL is written, because the rewritten form may begin with a parenthesis
  // instead.
  if (Status s; write_pg_interval_without_qualifier(i, s)) return s;
  // Oracle's span over a computed amount has no INTERVAL in front: (a - b) DAY(9) TO SECOND. With
  // a literal amount the keyword is needed, as in INTERVAL '5' DAY(3) TO SECOND.
  const bool oracle_span = is(D::Oracle) && i.unit && i.unit->is<Spec::ExprSpan>() &&
                           !(i.this_ && i.this_->is(Kind::Literal));
  if (oracle_span) {
    if (i.this_) TESSORAN_GEN_TRY(amount());
  } else {
    write_keyword("INTERVAL");
    if (i.this_) {
      write_space();
      if (i.unit || bare_name_amount)
        TESSORAN_GEN_TRY(amount());
      else
        TESSORAN_GEN_TRY(generate_expression(*i.this_));
    }
  }
  // With no unit the amount's text carries it, as in INTERVAL '1 day', and the interval is
  // complete.
  if (!i.unit) return {};
  // Indexed by the value of IntervalUnit, so the order must match that of the enumeration.
  static constexpr std::string_view kUnits[] = {"YEAR",        "QUARTER",    "MONTH",  "WEEK",
                                                "DAY",         "HOUR",       "MINUTE", "SECOND",
                                                "MILLISECOND", "MICROSECOND"};
  const auto unit_name = [&](ast::IntervalUnit u, bool plural) {
    write_keyword(kUnits[static_cast<size_t>(u)]);
    // The plural is kept only if the source had it and the target accepts it. The S is written as
    // a keyword so that it takes the same case as the unit; the two ends of a span are never made
    // plural.
    if (plural && config.plural_interval_units) write_keyword("S");
  };
  write_space();
  if (const auto* s = i.unit->if_<Spec::Simple>()) {
    unit_name(s->unit, s->use_plural);
  } else if (const auto* sp = i.unit->if_<Spec::Span>()) {
    unit_name(sp->value.this_, false);
    write_space();
    write_keyword("TO");
    write_space();
    unit_name(sp->value.expression, false);
  } else if (const auto* es = i.unit->if_<Spec::ExprSpan>()) {
    TESSORAN_GEN_TRY(generate_expression(es->value.this_));
    TESSORAN_GEN_TRY(write_keyword_clause("TO", es->value.expression));
  } else if (const auto* e = i.unit->if_<Spec::Expr>()) {
    // SingleStore writes a cast as `x :> T`, which its unit reader does not take.
    if (is(D::SingleStore) && (e->value.is(Kind::Cast) || e->value.is(Kind::TryCast)))
      return refuse("a cast as an interval unit");
    TESSORAN_GEN_TRY(generate_expression(e->value));
  }
  return {};
}

// This and the two writers after it are the plain NAME(args) shape for nodes with one, two or any
// number of operands. The caller supplies the name, and write_function_name gives it its case.
Status Generator::generate_unary_func(const ast::UnaryFunc& f, std::string_view name) {
  write_function_name(name);
  write('(');
  TESSORAN_GEN_TRY(generate_expression(f.this_));
  write(')');
  return {};
}

Status Generator::generate_binary_func(const ast::BinaryFunc& f, std::string_view name) {
  write_function_name(name);
  write('(');
  TESSORAN_GEN_TRY(generate_expression(f.this_));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(f.expression));
  write(')');
  return {};
}

Status Generator::generate_vararg_func(const ast::VarArgFunc& f, std::string_view name) {
  write_function_name(name);
  write('(');
  TESSORAN_GEN_TRY(generate_list(f.expressions));
  write(')');
  return {};
}

// ---- windows -------------------------------------------------------------------------------

Status Generator::generate_window_frame(const ast::WindowFrame& f) {
  using B = ast::WindowFrameBound;
  // Both tables are indexed by the frame kind and must keep its order. The words come from one of
  // three sources: lower case if the config demands it, otherwise the spelling kept from the
  // source, otherwise the keyword in the configured case.
  static constexpr std::string_view kKinds[] = {"ROWS", "RANGE", "GROUPS"};
  static constexpr std::string_view kLowerKinds[] = {"rows", "range", "groups"};
  const size_t kind = static_cast<size_t>(f.kind);
  if (config.lowercase_frame_keywords)
    write(kLowerKinds[kind]);
  else if (f.kind_text)
    write(*f.kind_text);
  else
    write_keyword(kKinds[kind]);
  write_space();
  // Writes the direction word by the same rule of three sources as the frame kind. The text kept
  // from the source belongs to one bound, so each bound passes its own.
  const auto side = [&](bool preceding, const ast::Optional<std::string>& text) {
    if (config.lowercase_frame_keywords)
      write(preceding ? "preceding" : "following");
    else if (text)
      write(*text);
    else
      write_keyword(preceding ? "PRECEDING" : "FOLLOWING");
  };
  const auto bound = [&](const B& b, const ast::Optional<std::string>& text) -> Status {
    if (b.is<B::CurrentRow>()) {
      write_keyword("CURRENT ROW");
    } else if (b.is<B::UnboundedPreceding>() || b.is<B::UnboundedFollowing>()) {
      write_keyword("UNBOUNDED");
      write_space();
      side(b.is<B::UnboundedPreceding>(), text);
    } else if (const auto* p = b.if_<B::Preceding>()) {
      TESSORAN_GEN_TRY(generate_expression(p->value));
      write_space();
      side(true, text);
    } else if (const auto* fo = b.if_<B::Following>()) {
      TESSORAN_GEN_TRY(generate_expression(fo->value));
      write_space();
      side(false, text);
    } else if (b.is<B::BarePreceding>() || b.is<B::BareFollowing>()) {
      // A bare side has no amount in front of it, so the direction word stands alone.
      side(b.is<B::BarePreceding>(), text);
    } else if (const auto* v = b.if_<B::Value>()) {
      TESSORAN_GEN_TRY(generate_expression(v->value));
    }
    return {};
  };
  const bool expandable = f.start.is<B::UnboundedPreceding>() ||
                          f.start.is<B::UnboundedFollowing>() || f.start.is<B::Preceding>() ||
                          f.start.is<B::Following>();
  // Some targets want both bounds written out. A single bound means that the frame ends at the
  // current row, so ROWS 2 PRECEDING becomes ROWS BETWEEN 2 PRECEDING AND CURRENT ROW. A single
  // CURRENT ROW is left as it is.
  if (f.end || (config.expand_single_bound_frames && expandable)) {
    write_keyword("BETWEEN");
    write_space();
    TESSORAN_GEN_TRY(bound(f.start, f.start_side_text));
    write_space();
    write_keyword("AND");
    write_space();
    if (f.end)
      TESSORAN_GEN_TRY(bound(*f.end, f.end_side_text));
    else
      write_keyword("CURRENT ROW");
  } else {
    TESSORAN_GEN_TRY(bound(f.start, f.start_side_text));
  }
  if (f.exclude) {
    static constexpr std::string_view kExclude[] = {"CURRENT ROW", "GROUP", "TIES", "NO OTHERS"};
    write_space();
    write_keyword("EXCLUDE");
    write_space();
    write_keyword(kExclude[static_cast<size_t>(*f.exclude)]);
  }
  return {};
}

Status Generator::generate_window_spec(std::span<const Expression> partition_by,
                                       std::span<const ast::Ordered> order_by,
                                       const ast::Optional<ast::WindowFrame>& frame) {
  // Tells whether a clause has been written, so that a blank goes between two clauses and not
  // before the first. The parentheses around the specification are left to the caller.
  bool any = false;
  if (!partition_by.empty()) {
    write_keyword("PARTITION BY");
    write_space();
    TESSORAN_GEN_TRY(generate_list(partition_by));
    any = true;
  }
  if (!order_by.empty()) {
    if (any) write_space();
    write_keyword("ORDER BY");
    write_space();
    bool first = true;
    for (const ast::Ordered& o : order_by) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_expression(o.this_));
      // ASC is the default order and is written only if the source spelled it out. The NULLS part
      // is independent of the direction and is left out when the source had none.
      if (o.desc) {
        write_space();
        write_keyword("DESC");
      } else if (o.explicit_asc) {
        write_space();
        write_keyword("ASC");
      }
      if (o.nulls_first) {
        write_space();
        write_keyword("NULLS");
        write_space();
        write_keyword(*o.nulls_first ? "FIRST" : "LAST");
      }
    }
    any = true;
  }
  if (frame) {
    if (any) write_space();
    TESSORAN_GEN_TRY(generate_window_frame(*frame));
  }
  return {};
}

// Writes the inside of OVER (...). A named window must come first, as the clauses after it extend
// that window: w ORDER BY x.
Status Generator::generate_over(const ast::Over& o) {
  bool any = false;
  if (o.window_name) {
    TESSORAN_GEN_TRY(generate_identifier(*o.window_name));
    any = true;
  }
  if (!o.partition_by.empty()) {
    if (any) write_space();
    write_keyword("PARTITION BY");
    write_space();
    TESSORAN_GEN_TRY(generate_list(o.partition_by));
    any = true;
  }
  if (!o.order_by.empty()) {
    if (any) write_space();
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(o.order_by));
    any = true;
  }
  if (o.frame) {
    if (any) write_space();
    TESSORAN_GEN_TRY(generate_window_frame(*o.frame));
  }
  return {};
}

Status Generator::generate_window_function(const ast::WindowFunction& w) {
  TESSORAN_GEN_TRY(generate_expression(w.this_));
  // KEEP goes between the aggregate and OVER, as in MAX(x) KEEP (DENSE_RANK LAST ORDER BY d) OVER
  // (...).
  if (w.keep) {
    write_space();
    write_keyword("KEEP");
    write(" (");
    write_keyword("DENSE_RANK");
    write_space();
    write_keyword(w.keep->first ? "FIRST" : "LAST");
    write_space();
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(w.keep->order_by));
    write(')');
  }
  const ast::Over& o = w.over;
  // Separates a window with clauses of its own from a mere reference. A name alone is written OVER
  // w, without parentheses; a name with any clause needs them: OVER (w ORDER BY x).
  const bool body = !o.partition_by.empty() || !o.order_by.empty() || o.frame.has_value();
  if (body || o.window_name) {
    write_space();
    write_keyword("OVER");
    if (body || !o.window_name) {
      write(" (");
      TESSORAN_GEN_TRY(generate_over(o));
      write(')');
    } else {
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(*o.window_name));
    }
  } else if (!w.keep) {
    // An empty window still needs OVER (), or ROW_NUMBER() would read as an ordinary call. After
    // KEEP nothing is added, since an aggregate with KEEP is complete without a window.
    write_space();
    write_keyword("OVER");
    write(" ()");
  }
  return {};
}

// For a call whose order stands in a clause after it, as in PERCENTILE_CONT(0.5) WITHIN GROUP
// (ORDER BY x). The inner call is written first and in full, so its own modifiers stay in front of
// this clause.
Status Generator::generate_within_group(const ast::WithinGroup& w) {
  TESSORAN_GEN_TRY(generate_expression(w.this_));
  write_space();
  write_keyword("WITHIN GROUP");
  write(" (");
  write_keyword("ORDER BY");
  write_space();
  TESSORAN_GEN_TRY(generate_ordered_list(w.order_by));
  write(')');
  return {};
}

}  // namespace tessoran
