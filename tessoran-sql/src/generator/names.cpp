// Identifiers, columns, aliases, stars, parameters and the small name-joining forms.
#include <algorithm>
#include <array>
#include <cctype>

#include "ast/func1.h"
#include "ast/ops.h"
#include "generator/generator.h"
#include "generator/name_writer.h"
#include "generator/text_case.h"
#include "tessoran/dialect.h"
#include "tessoran/keywords.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::Expression;
using ast::Identifier;
using ast::Kind;

namespace {

// Without a dialect the reserved words of Generic apply.
bool reserved(const Generator& g, std::string_view name) {
  return is_reserved_word(g.config.dialect.value_or(DialectType::Generic), name);
}

// Targets whose reader takes `@x` as the absolute value of x (PostgreSQL, DuckDB): a user or
// session variable written there would silently become another expression.
bool at_sign_is_operator(const Generator& g) { return g.config.at_sign_is_operator; }

// A variable read as a column name (`@v`).
Status refuse_at_variable(const Generator& g, const ast::Column& c) {
  // Only a bare, unqualified name counts as a variable. A quoted "@v" or a qualified `t.@v` is an
  // ordinary column and passes.
  if (!c.table && !c.name.quoted && c.name.name.starts_with('@') && at_sign_is_operator(g))
    return g.refuse("@ variable");
  return {};
}

// The part of an index key column's name kept outside the quotes: "(digits)" with an optional
// " ASC" or " DESC" after it, or a bare " ASC" / " DESC".
size_t suffix_start(std::string_view name) {
  // The result is the index where the suffix begins, and name.size() means there is none. For
  // `col(10) DESC`, open is 3, tail is `(10) DESC`, body is `(10)` and close is 3; close + 1
  // equals the body's length and both inner characters are digits, so the split is at 3.
  const size_t open = name.find('(');
  if (open != std::string_view::npos) {
    std::string_view tail = name.substr(open);
    std::string_view body = tail;
    if (body.ends_with(" ASC"))
      body.remove_suffix(4);
    else if (body.ends_with(" DESC"))
      body.remove_suffix(5);
    const size_t close = tail.find(')');
    // Exactly "(digits)", with at least one digit.
    if (close == std::string_view::npos || close < 2 || close + 1 != body.size())
      return name.size();
    // Any other content, such as `f(x)`, makes the brackets part of the name, and the whole text
    // is then quoted.
    for (size_t i = 1; i < close; ++i)
      if (!unicode::is_ascii_digit(static_cast<unsigned char>(tail[i]))) return name.size();
    return open;
  }
  // Reached only by names without an opening bracket. `a DESC` has 6 characters, so the split is
  // at 1 and the blank stays with the suffix.
  if (name.size() >= 4 && name.ends_with(" ASC")) return name.size() - 4;
  if (name.size() >= 5 && name.ends_with(" DESC")) return name.size() - 5;
  return name.size();
}

// Appends straight to the generator's output and passes on the error from append_quoted_name, for
// example for a name that begins with a double quote where three of them open a string.
Status write_quoted(Generator& g, std::string_view base, char32_t start, char32_t end) {
  return gen::append_quoted_name(g.output, g.config, base, start, end);
}

}  // namespace

Status Generator::generate_identifier(const Identifier& id) { return write_identifier(id, false); }

// Differs from generate_identifier in two ways: a suffix such as `(10)` or ` DESC` may stay
// outside the quotes, and a dotted name is not split.
Status Generator::generate_key_column(const Identifier& id) { return write_identifier(id, true); }

// Works in steps: split a dotted name, decide whether to quote, adjust the case, write, then add
// the comments. Each path that succeeds writes the trailing comments once, after the name.
Status Generator::write_identifier(const Identifier& id, bool key_column) {
  const std::string_view name = id.name;
  char32_t start = config.identifier_quote_start, end = config.identifier_quote_end;
  // Athena's DDL follows Hive syntax, which quotes names with backticks, while its queries use
  // double quotes.
  if (is(DialectType::Athena) && hive_ddl_mode) start = end = U'`';

  // A name the reader joined from dotted parts (`CREATE SCHEMA db.s`) goes back part by part.
  if (!id.quoted && !key_column && name.find('.') != std::string_view::npos) {
    // For `db.s` the first pass writes `db` and a dot, and the second finds no further dot, writes
    // `s` and stops. Each part gets its own quoting decision, so a reserved part is quoted alone.
    // The parts hold no dot, so the recursion goes one level deep.
    for (size_t from = 0;;) {
      const size_t dot = name.find('.', from);
      // On the last part dot is npos, and npos - from is still far larger than the rest; substr
      // cuts it to what remains.
      TESSORAN_GEN_TRY(write_identifier(Identifier::new_(name.substr(from, dot - from)), false));
      if (dot == std::string_view::npos) break;
      write('.');
      from = dot + 1;
    }
    write_comments(id.trailing_comments);
    return {};
  }
  // A quoted name keeps its letters as they are: whether it is reserved changes nothing.
  const bool is_reserved = !id.quoted && reserved(*this, name);
  const bool quote = id.quoted || config.quote_all_identifiers || is_reserved ||
                     !gen::reads_back_as_name(config, name);
  // Nearly every name: bare and in its own case.
  if (!quote && !config.lowercase_unquoted_identifiers) {
    write(name);
    write_comments(id.trailing_comments);
    return {};
  }

  // A key column such as `col(10)` does not read back as one word, so it arrives here with quote
  // set and comes out as the quoted `col` followed by a bare `(10)`. Quoting all of it would name
  // a different column.
  const size_t split = quote && key_column ? suffix_start(name) : name.size();
  std::string_view base = name.substr(0, split);
  // Declared outside the branches because base becomes a view into it and is read after they end.
  std::string cased;
  if (!id.quoted) {
    // Lower-casing comes first, so with this setting on, the capitals for Exasol and Oracle do not
    // apply.
    if (config.lowercase_unquoted_identifiers) {
      cased = gen::to_lower(base);
      base = cased;
    } else if (is_any(DialectType::Exasol, DialectType::Oracle) && is_reserved) {
      // Both fold unquoted names to capitals: quoted, the name keeps them.
      cased = gen::to_upper(base);
      base = cased;
    }
  }
  if (quote) {
    TESSORAN_GEN_TRY(write_quoted(*this, base, start, end));
    // Taken from name rather than base, which may have been re-cased and holds only the part
    // before the split. Without a suffix this writes nothing.
    write(name.substr(split));
  } else {
    write(base);
  }
  write_comments(id.trailing_comments);
  return {};
}

// Simpler than write_identifier: an alias is always one name, so an unquoted `a.b` is quoted whole
// instead of split at the dot. Neither quote_all_identifiers nor Athena's DDL backticks have an
// effect here.
Status Generator::generate_alias_identifier(const Identifier& id) {
  if (id.quoted) {
    TESSORAN_GEN_TRY(
        write_quoted(*this, id.name, config.identifier_quote_start, config.identifier_quote_end));
  } else {
    // Tested on the name as given, before any change of case, because the Oracle and Exasol branch
    // below depends on the answer.
    const bool is_reserved = reserved(*this, id.name);
    std::string cased;
    std::string_view name = id.name;
    if (config.lowercase_unquoted_identifiers) {
      cased = gen::to_lower(name);
      name = cased;
    } else if (is_any(DialectType::Exasol, DialectType::Oracle) && is_reserved) {
      cased = gen::to_upper(name);
      name = cased;
    }
    if (is_reserved || !gen::reads_back_as_name(config, name))
      TESSORAN_GEN_TRY(
          write_quoted(*this, name, config.identifier_quote_start, config.identifier_quote_end));
    else
      write(name);
  }
  write_comments(id.trailing_comments);
  return {};
}

Status Generator::generate_identifiers(std::span<const Identifier> ids, std::string_view sep) {
  bool first = true;
  for (const Identifier& id : ids) {
    if (!first) write(sep);
    first = false;
    TESSORAN_GEN_TRY(generate_identifier(id));
  }
  return {};
}

Status Generator::generate_dotted_name(const ast::DottedName& name) {
  for (std::size_t k = 0; k < name.parts.size(); ++k) {
    if (k > 0) write('.');
    const ast::Identifier& part = name.parts[k];
    // Only an unquoted star is the wildcard, as in `t.*`. A quoted one is a name spelled that way
    // and must keep its quotes.
    if (!part.quoted && part.name == "*")
      write('*');
    else
      TESSORAN_GEN_TRY(generate_identifier(part));
  }
  return {};
}

// The bare reference that generate_alias uses: unlike generate_column it has no LOCAL form, no
// `(+)` mark and no trailing comments.
Status Generator::generate_column_reference(const ast::Column& c) {
  TESSORAN_GEN_TRY(refuse_at_variable(*this, c));
  if (c.table) {
    TESSORAN_GEN_TRY(generate_identifier(*c.table));
    write('.');
  }
  return generate_identifier(c.name);
}

Status Generator::generate_column(const ast::Column& c) {
  TESSORAN_GEN_TRY(refuse_at_variable(*this, c));
  if (c.table) {
    // In Exasol `LOCAL.x` refers to an alias of the same select list. Quoting the word would turn
    // it into an ordinary table name, so it skips generate_identifier.
    if (is(DialectType::Exasol) && !c.table->quoted && gen::iequals(c.table->name, "local"))
      write("LOCAL");
    else
      TESSORAN_GEN_TRY(generate_identifier(*c.table));
    write('.');
  }
  TESSORAN_GEN_TRY(generate_identifier(c.name));
  // Oracle's outer join mark belongs to the column, so it goes before the comments.
  if (c.join_mark && config.outer_join_marks) write(" (+)");
  write_comments(c.trailing_comments);
  return {};
}

Status Generator::generate_alias(const ast::Alias& a) {
  // A direct column takes the shorter form, so its own comments are not written between it and the
  // AS.
  if (const auto* col = a.this_.try_get<Kind::Column>())
    TESSORAN_GEN_TRY(generate_column_reference(*col));
  else
    TESSORAN_GEN_TRY(generate_expression(a.this_));
  write_comments(a.pre_alias_comments);
  // Oracle accepts AS before a column alias but not before a table alias. The node does not say
  // which one it is, so the kind of the aliased expression decides: these kinds, and a call of
  // TABLE, count as tables.
  const Kind k = a.this_.kind();
  const auto* call = a.this_.try_get<Kind::Function>();
  const bool derived = k == Kind::Select || k == Kind::Subquery || k == Kind::MatchRecognize ||
                       k == Kind::Unnest || k == Kind::Paren || k == Kind::TableFromRows ||
                       k == Kind::JSONTable || k == Kind::XMLTable ||
                       (call && gen::iequals(call->name, "TABLE"));
  if (is(DialectType::Oracle) && derived) {
    write_space();
  } else {
    write_space();
    write_keyword("AS");
    write_space();
  }
  // BigQuery takes no column list after a table alias, so only the alias is written there.
  // Elsewhere alias `t` with columns a and b gives `t(a, b)`, and an empty alias name leaves just
  // `(a, b)`.
  if (is(DialectType::BigQuery) || a.column_aliases.empty()) {
    TESSORAN_GEN_TRY(generate_alias_identifier(a.alias));
  } else {
    if (!a.alias.name.empty()) TESSORAN_GEN_TRY(generate_alias_identifier(a.alias));
    write('(');
    bool first = true;
    for (const Identifier& c : a.column_aliases) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_alias_identifier(c));
    }
    write(')');
  }
  write_comments(a.trailing_comments);
  return {};
}

// Several names for one expression, as in `f(x) AS (a, b)`; the AS is written for every dialect.
Status Generator::generate_aliases(const ast::Aliases& a) {
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  write_space();
  write_keyword("AS");
  write(" (");
  TESSORAN_GEN_TRY(generate_list(a.expressions));
  write(')');
  return {};
}

// Writes only the name and its column list, as in `t(a, b)`. An AS, where one is wanted, has to
// come from the caller.
Status Generator::generate_table_alias(const ast::TableAlias& a) {
  if (a.this_) TESSORAN_GEN_TRY(generate_expression(*a.this_));
  if (!a.columns.empty()) {
    write('(');
    TESSORAN_GEN_TRY(generate_list(a.columns));
    write(')');
  }
  return {};
}

bool Generator::output_ends_in_number() const {
  // Steps back over the last run of letters, digits and underscores, then looks at its first
  // character. `5.` and `1.5` end in a number; `x2` does not, as its run starts with a letter. A
  // closing quote or empty output leaves an empty run, which gives false.
  std::size_t run = output.size();
  if (run > 0 && output[run - 1] == '.') --run;  // `5.`
  while (run > 0 &&
         (std::isalnum(static_cast<unsigned char>(output[run - 1])) != 0 || output[run - 1] == '_'))
    --run;
  return run < output.size() && output[run] >= '0' && output[run] <= '9';
}

Status Generator::generate_dot(const ast::DotAccess& d) {
  TESSORAN_GEN_TRY(generate_expression(d.this_));
  const Kind k = d.this_.kind();
  const bool cast = k == Kind::Cast || k == Kind::TryCast || k == Kind::SafeCast;
  // A number just before the dot (a literal, or a field read from one: `5 . 5`) would take it as
  // its decimal point, and a field read from a number (`x . 2`) is written as one, apart from the
  // dot for the same reason.
  const bool after_number = output_ends_in_number();
  // A field counts as a number by its first character alone, and only when unquoted.
  const std::string_view field = d.field.name;
  const bool number_field = !d.field.quoted && !field.empty() &&
                            ((field[0] >= '0' && field[0] <= '9') || field[0] == '.');
  // after_number had to be read before this blank, which would hide the digits from
  // output_ends_in_number.
  if (after_number) write_space();
  // The reader takes `.1` for a number unless a name, quote or bracket ends just before it.
  const char before = output.empty() ? ' ' : output.back();
  const bool joined = std::isalnum(static_cast<unsigned char>(before)) != 0 ||
                      std::string_view("\")._]`").find(before) != std::string_view::npos;
  // Snowflake reads into a semi-structured value with a colon, so a field after a cast looks like
  // `x::VARIANT:a`.
  write(is(DialectType::Snowflake) && cast ? ':' : '.');
  // A number must not take this path: generate_identifier could quote it and make it a name.
  if (!number_field) return generate_identifier(d.field);
  // Field `2` gives `x.2` after `x`, `5 . 2` after `5`, and `}. 2` after a closing brace, which is
  // not among the joining characters. A field that itself starts with a dot is kept apart so that
  // two dots do not meet.
  if (after_number || !joined || field[0] == '.') write_space();
  write(d.field.name);
  return {};
}

Status Generator::generate_scope_resolution(const ast::ScopeResolution& s) {
  // Without a left side the `::` is left out as well.
  if (s.this_) {
    TESSORAN_GEN_TRY(generate_expression(*s.this_));
    write("::");
  }
  return generate_expression(s.expression);
}

Status Generator::generate_star(const ast::Star& s) {
  if (s.table) {
    TESSORAN_GEN_TRY(generate_identifier(*s.table));
    write('.');
  }
  write('*');
  // Snowflake and DuckDB call this EXCLUDE. An empty list is skipped here and below, since empty
  // brackets would not parse.
  if (s.except && !s.except->empty()) {
    write_space();
    write_keyword(is_any(DialectType::Snowflake, DialectType::DuckDb) ? "EXCLUDE" : "EXCEPT");
    write(" (");
    TESSORAN_GEN_TRY(generate_identifiers(*s.except));
    write(')');
  }
  if (s.replace && !s.replace->empty()) {
    write_space();
    write_keyword("REPLACE");
    write(" (");
    bool first = true;
    // The new expression comes before the column it replaces, as in `x + 1 AS x`.
    for (const ast::Alias& a : *s.replace) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_expression(a.this_));
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(a.alias));
    }
    write(')');
  }
  if (s.rename && !s.rename->empty()) {
    write_space();
    write_keyword("RENAME");
    write(" (");
    bool first = true;
    for (const auto& [from, to] : *s.rename) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_identifier(from));
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(to));
    }
    write(')');
  }
  write_comments(s.trailing_comments);
  return {};
}

// T-SQL has no TRUE or FALSE literal, so it and Oracle get the numbers 1 and 0.
Status Generator::generate_boolean(bool value) {
  if (is_any(DialectType::TSql, DialectType::Oracle))
    write(value ? '1' : '0');
  else
    write_keyword(value ? "TRUE" : "FALSE");
  return {};
}

Status Generator::generate_var(const ast::Var& v) {
  // The same refusal as for a column read as `@v`, made before anything is written.
  if (v.this_.starts_with('@') && at_sign_is_operator(*this)) return refuse("@ variable");
  // `0xZ1` is quoted because MySQL would not read it as a name; `0xFF` has only hex digits and is
  // written as it stands, like any other text here.
  if (is(DialectType::MySql) && gen::is_mysql_non_hex_prefix(v.this_))
    return generate_identifier(Identifier{.name = v.this_, .quoted = true});
  write(v.this_);
  return {};
}

Status Generator::generate_parameter(const ast::Parameter& p) {
  using ast::ParameterStyle;
  // The index wins when both are set; with neither, only the sign in front is written.
  const auto index_or_name = [&] {
    if (p.index)
      write(std::to_string(*p.index));
    else if (p.name)
      write(*p.name);
  };
  switch (p.style) {
    // No index is written in this style, unlike in generate_placeholder, which can give `?1`.
    case ParameterStyle::Question: write('?'); break;
    case ParameterStyle::Dollar:
      write('$');
      index_or_name();
      break;
    case ParameterStyle::DollarBrace:
    case ParameterStyle::Brace:
      write(p.style == ParameterStyle::DollarBrace ? "${" : "{");
      if (p.name) write(*p.name);
      if (p.expression) {
        // The separators differ by a blank: `${n:x}` against `{n: x}`.
        write(p.style == ParameterStyle::DollarBrace ? ":" : ": ");
        write(*p.expression);
      }
      write('}');
      break;
    case ParameterStyle::Colon:
      write(':');
      // The quoted form applies only without an index, and gives a colon followed by the name in
      // the dialect's own quotes.
      if (p.quoted && p.name && !p.index)
        TESSORAN_GEN_TRY(
            generate_alias_identifier(ast::Identifier{.name = *p.name, .quoted = true}));
      else
        index_or_name();
      break;
    case ParameterStyle::At:
      if (at_sign_is_operator(*this)) return refuse("@ variable");
      write('@');
      if (p.name && p.quoted) {
        // Backtick dialects read a double-quoted text as a string; brackets hold no @ name.
        const bool backticks = config.identifier_quote_start == U'`';
        TESSORAN_GEN_TRY(
            write_quoted(*this, *p.name, backticks ? U'`' : U'"', backticks ? U'`' : U'"'));
      } else if (p.name) {
        write(*p.name);
      }
      break;
    case ParameterStyle::DoubleAt:
      if (at_sign_is_operator(*this)) return refuse("@ variable");
      write("@@");
      if (p.name) write(*p.name);
      break;
    case ParameterStyle::DoubleDollar:
      write("$$");
      if (p.name) write(*p.name);
      break;
    case ParameterStyle::Percent:
      // These are the two parameter forms of Python database drivers: `%(name)s` by name and `%s`
      // by position.
      if (p.name) {
        write("%(");
        write(*p.name);
        write(")s");
      } else {
        write("%s");
      }
      break;
  }
  return {};
}

Status Generator::generate_placeholder(const ast::Placeholder& p) {
  write('?');
  if (p.index) write(std::to_string(*p.index));
  return {};
}

Status Generator::generate_sql_comment(const ast::SqlComment& c) {
  // A `--` comment runs to the end of its line and no line break is written here, so following SQL
  // must start on a new line.
  write(c.is_block ? "/*" : "--");
  write(c.text);
  if (c.is_block) write("*/");
  return {};
}

Status Generator::generate_pseudocolumn(const ast::Pseudocolumn& p) {
  using ast::PseudocolumnType;
  // Only SYSDATE depends on the dialect; the others keep one spelling everywhere.
  if (p.kind != PseudocolumnType::Sysdate) {
    write(ast::pseudocolumn_sql_name(p.kind));
    return {};
  }
  if (!config.dialect || is_any(DialectType::Redshift, DialectType::Oracle)) {
    write("SYSDATE");
    return {};
  }
  write_keyword("CURRENT_TIMESTAMP");
  // These dialects get the call form with empty brackets; for the rest the keyword stands alone.
  if (is_any(DialectType::MySql, DialectType::Hive, DialectType::Spark, DialectType::ClickHouse,
             DialectType::Databricks))
    write("()");
  return {};
}

Status Generator::generate_session_parameter(const ast::SessionParameter& p) {
  write("@@");
  // With kind `session` and expression `x` this gives `@@session.x`; without a kind, `@@x`.
  if (p.kind) {
    write(*p.kind);
    write('.');
  }
  return generate_expression(p.this_);
}

Status Generator::generate_named_argument(const ast::NamedArgument& a) {
  TESSORAN_GEN_TRY(generate_identifier(a.name));
  // The separator comes from the node and is not adapted to the dialect.
  switch (a.separator) {
    case ast::NamedArgSeparator::DArrow: write(" => "); break;
    case ast::NamedArgSeparator::ColonEq: write(" := "); break;
    case ast::NamedArgSeparator::Eq: write(" = "); break;
  }
  return generate_expression(a.value);
}

Status Generator::generate_table_argument(const ast::TableArgument& a) {
  write_keyword(a.prefix);
  write_space();
  return generate_expression(a.this_);
}

Status Generator::generate_unicode_string(const ast::UnicodeString& s) {
  // No blank may follow: the prefix has to touch the opening quote to be read as one literal.
  write("U&");
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  if (s.escape) {
    TESSORAN_GEN_TRY(write_keyword_clause("UESCAPE", *s.escape));
  }
  return {};
}

}  // namespace tessoran
