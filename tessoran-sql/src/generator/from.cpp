// FROM items: tables, joins, lateral forms, UNNEST, pivots and sampling; the table-side
// clauses (CHANGES, time travel) and the query-level clause nodes.
#include <algorithm>
#include <optional>
#include <span>
#include <sstream>

#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/query.h"
#include "generator/generator.h"
#include "generator/lateral_view_form.h"
#include "generator/table_factor_support.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::JoinKind;
using ast::Kind;
using D = DialectType;

namespace {

// The name is compared exactly as stored, letter case included, so a node holding `cube` does not
// match "CUBE". generate_group_keys passes upper-case names, while generate_lateral_view converts
// with gen::to_upper before it compares.
bool is_function_named(const Expression& e, std::string_view name) {
  const auto* f = e.try_get<Kind::Function>();
  return f && f->name == name;
}

// A flag stored as an optional node: present and not the literal FALSE.
bool flag(const ast::OptExpr& e) {
  // An absent node reads as false and the literal FALSE as false. Any other expression, for
  // example a column or a parameter, counts as set, because its value cannot be known while the
  // text is written.
  if (!e) return false;
  const auto* b = e->try_get<Kind::Boolean>();
  return !b || b->value;
}

// A sample size in parentheses is read as one operand, prefix operators included, before its unit:
// any other form (an operator, a lambda, a bare INTERVAL whose amount runs on) is parenthesised.
bool sample_size_reads_alone(const Expression& size) {
  // Prefix operators are peeled off first and the operand beneath decides: -5 ends at a literal
  // and reads alone, while a + 5 stops at once on a kind that reaches the default and gets
  // parentheses. A new node kind therefore starts out parenthesised, which costs only a pair of
  // brackets.
  const Expression* e = &size;
  while (e->is(Kind::Neg) || e->is(Kind::BitwiseNot)) e = &e->as<ast::UnaryOp>().this_;
  switch (e->kind()) {
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::Null:
    case Kind::Column:
    case Kind::Parameter:
    case Kind::Placeholder:
    case Kind::Paren:
    case Kind::Anonymous:
    case Kind::Cast:
    case Kind::TryCast: return true;
    default: return false;
  }
}

// `percent` / 100 as a decimal fraction ("10" → "0.1", "100" → "1.0": always with a point,
// which is what tells a fraction from a row count); nothing unless it is digits with at most one
// point.
std::optional<std::string> fraction_of_percent(std::string_view percent) {
  // Without a point, find gives npos, and substr(0, npos) takes the whole text as the integer
  // part; the next line must test for npos itself, because npos + 1 would wrap to 0 and copy the
  // digits into the decimals as well.
  const std::size_t point = percent.find('.');
  std::string whole(percent.substr(0, point));
  std::string_view decimals = point == std::string_view::npos ? "" : percent.substr(point + 1);
  auto digits = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Both "" and "." are turned down here, but "10." and ".5" pass. A second point ends up in the
  // decimals and fails the digit test, as do a sign and an exponent, so "1.2.3", "-5" and "1e1"
  // give nothing.
  if ((whole.empty() && decimals.empty()) || !digits(whole) || !digits(decimals)) return {};
  // Dividing by 100 is done on the text, which avoids floating-point rounding. Padding to three
  // digits leaves at least one digit before the moved point: "5" becomes "005", split into "0" and
  // "05", hence "0.05"; "12.5" becomes "012" with decimals "5", hence "0.125".
  if (whole.size() < 3) whole.insert(0, 3 - whole.size(), '0');
  std::string integer = whole.substr(0, whole.size() - 2);
  std::string fraction = whole.substr(whole.size() - 2) + std::string(decimals);
  // Leading zeros go, but one digit has to stay. For an integer part of only zeros
  // find_first_not_of gives npos, and the min with size - 1 stops the erase before the last zero:
  // "0010" splits into "00" and "10" and ends as "0.1".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  return integer + "." + fraction;
}

// The word for a method as the general path of generate_sample writes it. Targets covered by
// percent_sample_form take their word from that table for percentage samples instead.
std::string_view method_word(ast::SampleMethod m) {
  switch (m) {
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a method is added; the empty result after it serves values outside the
    // enumeration.
    case ast::SampleMethod::Bernoulli: return "BERNOULLI";
    case ast::SampleMethod::System: return "SYSTEM";
    case ast::SampleMethod::Block: return "BLOCK";
    case ast::SampleMethod::Row: return "ROW";
    case ast::SampleMethod::Percent: return "SYSTEM";
    case ast::SampleMethod::Bucket: return "BUCKET";
    case ast::SampleMethod::Reservoir: return "RESERVOIR";
  }
  return {};
}

}  // namespace

// Writes the FROM items with one separator for the whole list. The dialects named below get CROSS
// JOIN between items instead of a comma, which yields the same rows, unless an item is sampled.
Status Generator::generate_from_items(std::span<const Expression> items) {
  std::string_view sep = ", ";
  if (is_any(D::BigQuery, D::Sqlite, D::Hive, D::Spark, D::ClickHouse, D::Databricks)) {
    // A single TableSample item keeps the comma for the entire list, not just next to that item,
    // so the whole list has to be scanned before the first separator is written.
    bool sampled = false;
    for (const Expression& e : items) sampled = sampled || e.is(Kind::TableSample);
    if (!sampled) sep = " CROSS JOIN ";
  }
  bool first = true;
  for (const Expression& e : items) {
    if (!first) {
      // The separator text doubles as the mode: the comma is written as it stands, while CROSS
      // JOIN goes through write_keyword like other keywords, with its blanks written apart.
      if (sep == ", ")
        write(sep);
      else {
        write_space();
        write_keyword("CROSS JOIN");
        write_space();
      }
    }
    first = false;
    // Only a Snowflake VALUES item is handled in this loop; for other targets and other nodes the
    // pointer is null and generate_expression writes the item, alias included.
    const auto* values = is(D::Snowflake) ? e.try_get<Kind::Values>() : nullptr;
    if (!values) {
      TESSORAN_GEN_TRY(generate_expression(e));
      continue;
    }
    // The rows go in parentheses and the alias after them: (VALUES ...) AS a(x, y).
    write('(');
    // A fresh node with nothing but the rows is passed on, so the alias cannot be written inside
    // the parentheses; it follows after the closing one.
    TESSORAN_GEN_TRY(generate_values(ast::Values{.expressions = values->expressions}));
    write(')');
    if (values->alias) {
      // The alias is rebuilt as a TableAlias so that generate_table_alias writes the name and its
      // column list together. Column names without a table alias are not written, as they have no
      // name to hang on.
      ast::TableAlias alias{.this_ = Expression::make<Kind::Identifier>(*values->alias)};
      for (const ast::Identifier& column : values->column_aliases)
        alias.columns.push_back(Expression::make<Kind::Identifier>(column));
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_table_alias(alias));
    }
  }
  return {};
}

Status Generator::generate_from(const ast::From& f) {
  write_keyword("FROM");
  write_space();
  return generate_from_items(f.expressions);
}

namespace {

// The semi or anti join `kind` as the target spells it (a LEFT one is the plain one), or none
// where the target has no such join.
std::optional<JoinKind> semi_join_spelling(JoinKind kind, const gen::TableFactorSupport& support) {
  // `pick` keeps the spelling that was read if the target has it, and otherwise tries the other
  // one. With LeftSemi on a target that has only bare_semi_joins, the first test fails, the second
  // holds and the result is Semi. With neither flag set the result is empty and generate_join
  // refuses.
  const auto pick = [&](JoinKind bare, JoinKind left) -> std::optional<JoinKind> {
    if (kind == bare ? support.bare_semi_joins : support.left_semi_joins) return kind;
    if (kind == bare ? support.left_semi_joins : support.bare_semi_joins)
      return kind == bare ? left : bare;
    return std::nullopt;
  };
  switch (kind) {
    case JoinKind::Semi:
    case JoinKind::LeftSemi: return pick(JoinKind::Semi, JoinKind::LeftSemi);
    case JoinKind::Anti:
    case JoinKind::LeftAnti: return pick(JoinKind::Anti, JoinKind::LeftAnti);
    // The right-hand joins have no second spelling to fall back on, so they pass unchanged or not
    // at all.
    case JoinKind::RightSemi:
    case JoinKind::RightAnti:
      return support.right_semi_joins ? std::optional<JoinKind>(kind) : std::nullopt;
    // Kinds that are neither semi nor anti joins come back as they are, which lets generate_join
    // send each non-comma join through here without sorting them first.
    default: return kind;
  }
}

// Text of a stage name or path written as it was read: it holds the tokens the reader joined,
// never a quote, a blank or a semicolon that would end it and begin other SQL.
bool is_plain_stage_text(std::string_view text) {
  // The text is written raw, not as a literal, so this test guards against it running into the SQL
  // around it. Double quotes are allowed in pairs, as in @"My"."Stage", but an odd count is
  // refused because the last one would swallow what follows. A blank is refused even between
  // double quotes, and "--" because it opens a comment.
  return text.find_first_of("'\\; \t\r\n") == std::string_view::npos &&
         text.find("--") == std::string_view::npos &&
         std::count(text.begin(), text.end(), '"') % 2 == 0;
}

// A T-SQL table variable: @name alone.
bool is_table_variable(const ast::StageReference& s) {
  // Anything that marks a real stage, such as a path, a file format or a pattern, rules a variable
  // out. The size test comes before the look at the first character, so an empty name is never
  // indexed, and a lone @ does not pass.
  if (s.quoted || s.path || s.file_format || s.pattern || s.name.size() < 2 || s.name[0] != '@')
    return false;
  return std::all_of(s.name.begin() + 1, s.name.end(), [](char c) {
    // Bytes from 0x80 up let UTF-8 letters through. The cast is needed because plain char may be
    // signed, and such a byte would then compare as negative. A slash or a point fails, so
    // @stage/dir is not taken for a variable.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '#' || c == '@' || static_cast<unsigned char>(c) >= 0x80;
  });
}

// Lets generate_table tell SQLite's index hints from other hints, both to place them after the
// alias for SQLite and to drop them for other targets.
bool is_sqlite_hint(const Expression& hint) {
  const auto* index_hint = hint.try_get<Kind::IndexTableHint>();
  return index_hint && gen::is_sqlite_index_hint(*index_hint);
}

// Builds the keyword for `kind`, which may differ from j.kind once semi_join_spelling has swapped
// it; from `j` only the OUTER and INNER marks are read. `hint` is empty or starts with a blank,
// and only the inner, left, right and full joins place it.
std::string join_keyword(const ast::Join& j, JoinKind kind, std::string_view hint,
                         bool tsql_or_none) {
  // The hint stands between the side words and JOIN, and its own leading blank is the separator:
  // "LEFT OUTER" with " HASH" gives LEFT OUTER HASH JOIN, and with no hint LEFT OUTER JOIN.
  const auto with_hint = [&](std::string_view head) {
    std::string out(head);
    out += hint;
    out += " JOIN";
    return out;
  };
  const bool outer = j.use_outer_keyword;
  switch (kind) {
    case JoinKind::Inner:
      if (j.use_inner_keyword) return with_hint("INNER");
      // With no INNER in front the hint opens the keyword, so the blank it carries has to go: "
      // HASH" gives HASH JOIN.
      if (!hint.empty()) {
        std::string_view h = hint;
        while (!h.empty() && h.front() == ' ') h.remove_prefix(1);
        while (!h.empty() && h.back() == ' ') h.remove_suffix(1);
        return std::string(h) + " JOIN";
      }
      return "JOIN";
    case JoinKind::Left:
    case JoinKind::Right: {
      const std::string side = kind == JoinKind::Left ? "LEFT" : "RIGHT";
      // OUTER is tested before INNER, so a node carrying both marks is written with OUTER.
      if (outer) return with_hint(side + " OUTER");
      if (j.use_inner_keyword) return with_hint(side + " INNER");
      return with_hint(side);
    }
    case JoinKind::Full: return with_hint(outer ? "FULL OUTER" : "FULL");
    case JoinKind::Outer: return "OUTER JOIN";
    case JoinKind::Cross: return "CROSS JOIN";
    case JoinKind::Natural: return "NATURAL JOIN";
    case JoinKind::NaturalLeft: return outer ? "NATURAL LEFT OUTER JOIN" : "NATURAL LEFT JOIN";
    case JoinKind::NaturalRight: return outer ? "NATURAL RIGHT OUTER JOIN" : "NATURAL RIGHT JOIN";
    case JoinKind::NaturalFull: return outer ? "NATURAL FULL OUTER JOIN" : "NATURAL FULL JOIN";
    case JoinKind::Semi: return "SEMI JOIN";
    case JoinKind::Anti: return "ANTI JOIN";
    case JoinKind::LeftSemi: return "LEFT SEMI JOIN";
    case JoinKind::LeftAnti: return "LEFT ANTI JOIN";
    case JoinKind::RightSemi: return "RIGHT SEMI JOIN";
    case JoinKind::RightAnti: return "RIGHT ANTI JOIN";
    // The LATERAL spellings are matched by their ending in generate_join, which cuts " LATERAL"
    // off for a plain table and adds ON TRUE for the outer form. Changing these texts means
    // changing those steps too.
    case JoinKind::CrossApply: return tsql_or_none ? "CROSS APPLY" : "CROSS JOIN LATERAL";
    case JoinKind::OuterApply: return tsql_or_none ? "OUTER APPLY" : "LEFT JOIN LATERAL";
    case JoinKind::AsOf: return "ASOF JOIN";
    case JoinKind::AsOfLeft: return outer ? "ASOF LEFT OUTER JOIN" : "ASOF LEFT JOIN";
    case JoinKind::AsOfRight: return outer ? "ASOF RIGHT OUTER JOIN" : "ASOF RIGHT JOIN";
    case JoinKind::AsOfSemi: return "ASOF SEMI JOIN";
    case JoinKind::AsOfAnti: return "ASOF ANTI JOIN";
    case JoinKind::Lateral: return "LATERAL JOIN";
    case JoinKind::LeftLateral: return outer ? "LEFT OUTER LATERAL JOIN" : "LEFT LATERAL JOIN";
    case JoinKind::Straight: return "STRAIGHT_JOIN";
    case JoinKind::Array: return "ARRAY JOIN";
    case JoinKind::LeftArray: return "LEFT ARRAY JOIN";
    // generate_join writes the comma join itself and returns before it asks for a keyword, so this
    // case is there only to complete the switch.
    case JoinKind::Implicit: return {};
  }
  return "JOIN";
}

// The join keyword with the GLOBAL mark and strictness word of a clickhouse hint, or nothing
// when the hint holds neither.
std::optional<std::string> clickhouse_join_keyword(const ast::Join& j) {
  // The hint is dereferenced without a test: callers must check j.join_hint first, as
  // generate_join does.
  std::istringstream words(*j.join_hint);
  std::string word, strictness;
  bool global = false;
  // Words are matched in any letter case and unknown ones are skipped. Should several strictness
  // words stand in the hint, the last one wins.
  while (words >> word) {
    const std::string upper = gen::to_upper(word);
    if (upper == "ASOF" || upper == "SEMI" || upper == "ANTI" || upper == "ANY")
      strictness = upper;
    else if (upper == "GLOBAL")
      global = true;
  }
  // An empty result sends generate_join on to join_keyword, which then treats the hint as ordinary
  // hint text.
  if (!global && strictness.empty()) return std::nullopt;
  std::string out;
  // Empty words are skipped, so a plain inner join adds nothing and no double blank appears. The
  // hint "global any" on a LEFT join gives GLOBAL LEFT ANY JOIN, since the strictness is added
  // after the side.
  const auto add = [&](std::string_view w) {
    if (w.empty()) return;
    if (!out.empty()) out += ' ';
    out += w;
  };
  if (global) add("GLOBAL");
  const bool outer = j.use_outer_keyword, inner = j.use_inner_keyword;
  switch (j.kind) {
    case JoinKind::Inner: add(inner ? "INNER" : ""); break;
    case JoinKind::Left: add(outer ? "LEFT OUTER" : inner ? "LEFT INNER" : "LEFT"); break;
    case JoinKind::Right: add(outer ? "RIGHT OUTER" : inner ? "RIGHT INNER" : "RIGHT"); break;
    case JoinKind::Full: add(outer ? "FULL OUTER" : "FULL"); break;
    default: break;
  }
  add(strictness);
  add("JOIN");
  return out;
}

}  // namespace

// Writes one join in a fixed order: keyword, right-hand operand, condition, then pivots. The
// keyword is settled in full before any of it is written, and a join kind the target lacks is
// refused rather than swapped for one with another meaning.
Status Generator::generate_join(const ast::Join& j) {
  // A comma join has neither keyword nor condition, so it is done here; the comma goes before the
  // line break so that it ends the previous line.
  if (j.kind == JoinKind::Implicit) {
    write(',');
    write_clause_break();
    return generate_expression(j.this_);
  }
  write_clause_break();
  std::string hint;
  // The blank put in front is what join_keyword expects: it appends the hint straight after the
  // side words.
  if (config.join_hints && j.join_hint) hint = " " + *j.join_hint;
  std::optional<std::string> keyword;
  // This does not depend on config.join_hints, because in ClickHouse words such as ANY or SEMI
  // decide which rows come out and are more than advice to the planner.
  if (is(D::ClickHouse) && j.join_hint) keyword = clickhouse_join_keyword(j);
  // Oracle reads APPLY and has neither LATERAL's ON TRUE nor a boolean literal.
  const bool apply_keywords = !config.dialect || is_any(D::TSql, D::Fabric, D::Oracle);
  if (!keyword) {
    // Mapping comes before the keyword is built, so the target's spelling is used: a LEFT SEMI
    // join for a target with only the bare form comes out as SEMI JOIN. A refusal names the kind
    // that was read, not a substitute.
    const std::optional<JoinKind> kind =
        semi_join_spelling(j.kind, gen::table_factor_support(config.dialect));
    if (!kind) return refuse(join_keyword(j, j.kind, {}, false));
    keyword = join_keyword(j, *kind, hint, apply_keywords);
  }
  // APPLY of a plain table sees nothing of the left side: a join without LATERAL, which readers
  // take only before a subquery or a call.
  if ((j.kind == JoinKind::CrossApply || j.kind == JoinKind::OuterApply) && !apply_keywords &&
      j.this_.is(Kind::Table) && keyword->ends_with(" LATERAL"))
    keyword->resize(keyword->size() - std::string_view(" LATERAL").size());
  // DIRECTED only orders the join; other targets lose nothing without it.
  if (j.directed && is(D::Snowflake) && keyword->ends_with("JOIN"))
    keyword->insert(keyword->size() - 4, "DIRECTED ");
  // Edits to the keyword rely on its ending, so they must be finished by this point. For
  // Snowflake, DIRECTED goes in four characters from the end, before JOIN: LEFT JOIN becomes LEFT
  // DIRECTED JOIN.
  write_keyword(*keyword);
  write_space();
  // ARRAY JOIN takes a bare list, so a tuple operand loses its parentheses there: ARRAY JOIN a, b.
  // For other kinds of join a tuple is written as an ordinary expression.
  const auto* tuple = j.this_.try_get<Kind::Tuple>();
  if (tuple && (j.kind == JoinKind::Array || j.kind == JoinKind::LeftArray))
    TESSORAN_GEN_TRY(generate_list(tuple->expressions));
  else
    TESSORAN_GEN_TRY(generate_expression(j.this_));
  // With deferred_condition set, nothing is written for ON or USING at this point;
  // generate_join_condition is a method of its own, so the condition can be written separately
  // from the join.
  if (!j.deferred_condition) TESSORAN_GEN_TRY(generate_join_condition(j));
  // OUTER APPLY written as LEFT JOIN LATERAL needs the join condition it never had.
  if (j.kind == JoinKind::OuterApply && !apply_keywords && !j.on && j.using_.empty()) {
    // OUTER APPLY of a plain table t thus comes out as LEFT JOIN t ON TRUE, and of a subquery as
    // LEFT JOIN LATERAL (...) ON TRUE. A join that already has ON or USING does not get here.
    write_space();
    write_keyword("ON TRUE");
  }
  // Pivots kept on the join come after its condition, not straight after the table they were read
  // with.
  for (const Expression& p : j.pivots) {
    write_space();
    TESSORAN_GEN_TRY(generate_expression(p));
  }
  return {};
}

// Writes the parts that are present, in the order MATCH_CONDITION, ON, USING. A join with none of
// them, such as a cross join, writes nothing, so the caller need not test first.
Status Generator::generate_join_condition(const ast::Join& j) {
  if (j.match_condition) {
    write_space();
    write_keyword("MATCH_CONDITION");
    write(" (");
    TESSORAN_GEN_TRY(generate_expression(*j.match_condition));
    write(')');
  }
  if (j.on) {
    if (config.pretty) {
      // In pretty mode the condition gets a line of its own, one level deeper than the join. The
      // level is raised before write_indent so that it applies to this line, and stays raised
      // while the chain is written so that further lines line up under it.
      write_newline();
      ++indent_level;
      write_indent();
      write_keyword("ON");
      write_space();
      TESSORAN_GEN_TRY(generate_and_chain(*j.on));
      --indent_level;
    } else {
      TESSORAN_GEN_TRY(write_keyword_clause("ON", *j.on));
    }
  }
  if (!j.using_.empty()) {
    if (config.pretty) {
      write_newline();
      ++indent_level;
      write_indent();
    } else {
      write_space();
    }
    write_keyword("USING");
    write(" (");
    TESSORAN_GEN_TRY(generate_identifiers(j.using_));
    write(')');
    // Undoes the increment made before USING; without it, what follows the join would drift one
    // level to the right.
    if (config.pretty) --indent_level;
  }
  return {};
}

// The parentheses make the joins one table item, so the lateral views belong inside them and the
// alias, which names the whole result, outside.
Status Generator::generate_joined_table(const ast::JoinedTable& j) {
  write('(');
  TESSORAN_GEN_TRY(generate_expression(j.left));
  for (const ast::Join& join : j.joins) TESSORAN_GEN_TRY(generate_join(join));
  for (const ast::LateralView& lv : j.lateral_views) TESSORAN_GEN_TRY(generate_lateral_view(lv));
  write(')');
  if (j.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_identifier(*j.alias));
  }
  return {};
}

// The parts of a table reference have a fixed order: ONLY, the name, CHANGES, partitions, time
// travel, an early sample, hints, the alias, a late sample, late hints, FINAL and comments. Sample
// and hints each have two possible places, and the flags below see to it that each is written
// once.
Status Generator::generate_table(const ast::TableRef& t) {
  prefetch_record(t);
  if (t.only) {
    write_keyword("ONLY");
    write_space();
  }
  // A name computed by a function stands for the whole qualified name, so catalog, schema and name
  // are not looked at in that case.
  if (t.identifier_func) {
    TESSORAN_GEN_TRY(generate_expression(*t.identifier_func));
  } else {
    if (t.catalog) {
      TESSORAN_GEN_TRY(generate_identifier(*t.catalog));
      write('.');
    }
    if (t.schema) {
      TESSORAN_GEN_TRY(generate_identifier(*t.schema));
      write('.');
    }
    TESSORAN_GEN_TRY(generate_identifier(t.name));
  }
  if (t.changes) {
    write_space();
    TESSORAN_GEN_TRY(generate_changes(*t.changes));
  }
  if (!t.partitions.empty()) {
    write_space();
    write_keyword("PARTITION");
    write('(');
    TESSORAN_GEN_TRY(generate_identifiers(t.partitions));
    write(')');
  }
  // When CHANGES was written, generate_changes has already put out the points in time that belong
  // to it, so a separate time-travel clause is skipped.
  if (!t.changes && t.when) {
    write_space();
    TESSORAN_GEN_TRY(generate_historical_data(*t.when));
  }
  if (t.system_time) {
    // Reads of a system-versioned table's past: T-SQL and MariaDB have every form, BigQuery
    // only AS OF; other readers have none.
    const bool as_of = t.system_time->starts_with("FOR SYSTEM_TIME AS OF");
    // Without a dialect the clause passes unchecked. For BigQuery only a text that begins with the
    // AS OF form passes; a BETWEEN range is refused, because dropping it would silently read the
    // present rows instead of the past ones.
    if (config.dialect && !is_any(D::Generic, D::TSql, D::Fabric, D::MySql) &&
        !(is(D::BigQuery) && as_of))
      return refuse(as_of ? "FOR SYSTEM_TIME AS OF" : "FOR SYSTEM_TIME");
    write_space();
    // The clause is kept as text, not as a tree, and goes out as it was stored.
    write(*t.system_time);
  }
  if (t.version) {
    write_space();
    TESSORAN_GEN_TRY(generate_version(*t.version));
  }
  // This test and its opposite after the alias exclude each other, so the sample is written once:
  // before the alias here, or after the alias and its column list there.
  if (config.sample_before_alias && t.table_sample)
    TESSORAN_GEN_TRY(generate_table_sample_clause(*t.table_sample));
  // One hint that belongs after the alias moves the whole set behind it; hints are not split
  // between the two places. For targets other than T-SQL, Fabric and SQLite the flag stays false.
  bool hints_after = false;
  if (is_any(D::TSql, D::Fabric)) {
    // WITH (NOLOCK) follows the alias there: FROM t AS x WITH (NOLOCK).
    for (const Expression& h : t.hints) hints_after = hints_after || h.is(Kind::WithTableHint);
  } else if (is(D::Sqlite)) {
    for (const Expression& h : t.hints) hints_after = hints_after || is_sqlite_hint(h);
  }
  // The lambda runs once, either before the alias or after it, depending on hints_after. The blank
  // is written only after the skips, so a dropped hint leaves no stray space.
  const auto hints = [&]() -> Status {
    for (const Expression& h : t.hints) {
      // WITH (NOLOCK) and its kin are T-SQL's, INDEXED BY and NOT INDEXED SQLite's: other
      // targets refuse them, and they choose only how rows are found, so they are dropped.
      if (h.is(Kind::WithTableHint) && !is_any(D::TSql, D::Fabric)) continue;
      if (is_sqlite_hint(h) && !is(D::Sqlite)) continue;
      write_space();
      TESSORAN_GEN_TRY(generate_expression(h));
    }
    return {};
  };
  if (!hints_after) TESSORAN_GEN_TRY(hints());
  if (t.alias) {
    write_space();
    // config.table_alias_as is the master switch: when it is off, AS is left out even where the
    // source had it. When it is on, any of three things brings AS in: the source wrote it, the
    // name starts with @, or the target is in the list.
    if (config.table_alias_as &&
        (t.alias_explicit_as || t.name.name.starts_with('@') ||
         is_any(D::Postgres, D::MySql, D::BigQuery, D::Snowflake, D::Hive, D::Spark, D::Trino,
                D::Presto, D::Redshift, D::TSql, D::Fabric))) {
      write_keyword("AS");
      write_space();
    }
    TESSORAN_GEN_TRY(generate_identifier(*t.alias));
    // A column list is written only beneath an alias, since it has to follow a name, and only
    // where the target takes one; elsewhere the alias stands alone.
    if (!t.column_aliases.empty() && config.alias_column_lists) {
      write('(');
      TESSORAN_GEN_TRY(generate_identifiers(t.column_aliases));
      write(')');
    }
  }
  if (!config.sample_before_alias && t.table_sample)
    TESSORAN_GEN_TRY(generate_table_sample_clause(*t.table_sample));
  if (hints_after) TESSORAN_GEN_TRY(hints());
  // FINAL is a ClickHouse word and is written for that target alone.
  if (t.final_ && is(D::ClickHouse)) {
    write_space();
    write_keyword("FINAL");
  }
  for (const std::string& c : t.trailing_comments) {
    write_space();
    write_comment(c);
  }
  return {};
}

Status Generator::generate_lateral(const ast::Lateral& l) {
  // Two shapes share this node: the Hive-style LATERAL VIEW, which returns early, and the standard
  // LATERAL item below it.
  if (flag(l.view)) {
    write_keyword("LATERAL VIEW");
    if (flag(l.outer)) {
      write_space();
      write_keyword("OUTER");
    }
    write_space();
    TESSORAN_GEN_TRY(generate_expression(l.this_));
    if (l.alias) {
      write_space();
      // The alias of this node is plain text, so it skips generate_identifier and no quotes are
      // added; any quoting must already be part of the string. The same goes for the alias and
      // column names of the standard form below.
      write(*l.alias);
    }
    return {};
  }
  write_keyword("LATERAL");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(l.this_));
  // An UNNEST writes its own WITH ORDINALITY; the lateral item does not repeat it.
  const auto* unnest = l.this_.try_get<Kind::Unnest>();
  if (flag(l.ordinality) && !(unnest && unnest->with_ordinality)) {
    write_space();
    write_keyword("WITH ORDINALITY");
  }
  if (l.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    write(*l.alias);
    if (!l.column_aliases.empty()) {
      write('(');
      bool first = true;
      for (const std::string& c : l.column_aliases) {
        if (!first) write(", ");
        first = false;
        write(c);
      }
      write(')');
    }
  }
  return {};
}

namespace {

// Snowflake's FLATTEN in place of EXPLODE/POSEXPLODE: its six columns named in full, so the
// element (and its position) keep the names the view gave them. OUTER => TRUE keeps a row for an
// empty array, as LATERAL VIEW OUTER does.
Status write_flatten_view(Generator& g, const ast::LateralView& l, const Expression& input,
                          bool ordinality, bool outer) {
  // For a view of one array arr named t with column x this gives CROSS JOIN LATERAL FLATTEN(INPUT
  // => arr) AS t(SEQ, KEY, PATH, INDEX, x, THIS).
  g.write_keyword("CROSS JOIN LATERAL FLATTEN");
  g.write('(');
  g.write_keyword("INPUT");
  g.write(" => ");
  TESSORAN_GEN_TRY(g.generate_expression(input));
  if (outer) {
    g.write(", ");
    g.write_keyword("OUTER => TRUE");
  }
  g.write(") ");
  g.write_keyword("AS");
  g.write_space();
  TESSORAN_GEN_TRY(
      g.generate_identifier(l.table_alias ? *l.table_alias : ast::Identifier::new_("_flattened")));
  // Spark names the columns pos and col when the view does not.
  const std::size_t named = l.column_aliases.size();
  // The element takes the last name and the position the first, because POSEXPLODE lists the
  // position first. Names (p, x) make p the position and x the element; a single name goes to the
  // element and the position falls back to pos.
  const ast::Identifier value = named > 0 ? l.column_aliases.back() : ast::Identifier::new_("col");
  const ast::Identifier position =
      ordinality && named > 1 ? l.column_aliases.front() : ast::Identifier::new_("pos");
  // A column alias list matches by position, so these names must stay in the order in which
  // FLATTEN returns its columns; a swap would bind the view's names to the wrong values.
  const std::string_view columns[] = {"SEQ", "KEY", "PATH", "INDEX", "VALUE", "THIS"};
  g.write('(');
  for (std::size_t k = 0; k < std::size(columns); ++k) {
    if (k > 0) g.write(", ");
    // INDEX gets the position name only for a POSEXPLODE view. In a plain EXPLODE the view has no
    // position column, and the column keeps its own name.
    if (columns[k] == "VALUE")
      TESSORAN_GEN_TRY(g.generate_identifier(value));
    else if (columns[k] == "INDEX" && ordinality)
      TESSORAN_GEN_TRY(g.generate_identifier(position));
    else
      g.write(columns[k]);
  }
  g.write(')');
  return {};
}

}  // namespace

// Rewrites a Hive-style view for the target. The form looked up for the dialect decides: the view
// itself, Snowflake's FLATTEN, an APPLY, a join of UNNEST or a lateral join of the call. Whatever
// has no faithful rewrite is refused instead of being written with other rows or names.
Status Generator::generate_lateral_view(const ast::LateralView& l) {
  write_clause_break();
  const gen::LateralViewForm form = gen::lateral_view_form(config.dialect);
  if (form == gen::LateralViewForm::None) return refuse("LATERAL VIEW");
  if (form == gen::LateralViewForm::View) {
    write_keyword("LATERAL VIEW");
    if (l.outer) {
      write_space();
      write_keyword("OUTER");
    }
    write_space();
    TESSORAN_GEN_TRY(generate_expression(l.this_));
    if (l.table_alias) {
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(*l.table_alias));
    }
    if (!l.column_aliases.empty()) {
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifiers(l.column_aliases));
    }
    return {};
  }

  // The other forms join the rows of an unnesting (or of the call itself) laterally.
  std::span<const Expression> args;
  bool ordinality = false;
  // A generator may arrive as a node of its own or as a generic Function with its name as text.
  // Both roads have to set the same variables, since all later choices rest on args, ordinality,
  // explode_call and outer.
  bool explode_call = l.this_.is(Kind::Explode) || l.this_.is(Kind::ExplodeOuter);
  // The _OUTER generators keep a row for an empty array as the OUTER view does.
  bool outer = l.outer || l.this_.is(Kind::ExplodeOuter);
  if (const auto* f = l.this_.try_get<Kind::Function>()) {
    // Names are compared in upper case, so posexplode_outer(m) is recognised and sets ordinality,
    // explode_call and outer together. A function that is not a known generator leaves args empty
    // and is later joined as a call.
    const std::string upper = gen::to_upper(f->name);
    if (upper == "INLINE" || upper == "EXPLODE" || upper == "EXPLODE_OUTER") {
      args = f->args;
      explode_call = true;
      outer = outer || upper == "EXPLODE_OUTER";
    } else if (upper == "POSEXPLODE" || upper == "POSEXPLODE_OUTER") {
      args = f->args;
      ordinality = true;
      explode_call = true;
      outer = outer || upper == "POSEXPLODE_OUTER";
    }
  } else if (explode_call) {
    // The span points at the operand inside the node and copies nothing, so it holds as long as
    // `l` does.
    args = std::span<const Expression>(&l.this_.as<ast::UnaryFunc>().this_, 1);
  }
  if (form == gen::LateralViewForm::Flatten) {
    // INLINE spreads struct fields into columns, which FLATTEN does not.
    const auto* call = l.this_.try_get<Kind::Function>();
    // An unknown function has left args empty and is refused here as well, because FLATTEN takes
    // exactly one input.
    if (args.size() != 1 || (call && gen::to_upper(call->name) == "INLINE"))
      return refuse("LATERAL VIEW of this function");
    return write_flatten_view(*this, l, args.front(), ordinality, outer);
  }
  // UNNEST is used only if a known generator supplied arguments. Any other function on such a
  // target keeps its call and becomes a lateral join of it.
  const bool unnest_join = form == gen::LateralViewForm::UnnestJoin && !args.empty();
  // A generator call left standing would name a function the target lacks. POSEXPLODE counts
  // from 0 with the position first; WITH ORDINALITY counts from 1 with it last.
  if ((explode_call && !unnest_join) || (unnest_join && ordinality))
    return refuse("LATERAL VIEW of this function");
  // T-SQL joins a call of the row's values with APPLY (LATERAL with ON TRUE reads back as ON 1).
  const bool apply = form == gen::LateralViewForm::Apply;
  // An outer view must keep rows whose array is empty, hence OUTER APPLY or a LEFT JOIN; the plain
  // view drops them, as CROSS APPLY and CROSS JOIN do.
  if (apply)
    write_keyword(outer ? "OUTER APPLY" : "CROSS APPLY");
  else
    write_keyword(outer ? "LEFT JOIN LATERAL" : "CROSS JOIN");
  write_space();
  if (unnest_join) {
    write_keyword("UNNEST");
    write('(');
    bool first = true;
    // All arguments go into one UNNEST call, separated by commas.
    for (const Expression& a : args) {
      if (!first) write(", ");
      first = false;
      // ARRAY(1, 2) is written as an array constructor with brackets, because such a call need not
      // mean the same to the target. For DuckDB only the call with a single argument is rewritten;
      // other calls there are written as they stand.
      const auto* call = a.try_get<Kind::Function>();
      const bool array_call = call && gen::to_upper(call->name) == "ARRAY" &&
                              (is(D::DuckDb) ? call->args.size() == 1 : !call->args.empty());
      if (array_call) {
        ast::ArrayConstructor array{.bracket_notation = true};
        // The constructor owns its elements while the call is const, so each argument is cloned
        // into the temporary node.
        for (const Expression& x : call->args) array.expressions.push_back(x.clone());
        TESSORAN_GEN_TRY(generate_array_func(array));
      } else {
        TESSORAN_GEN_TRY(generate_expression(a));
      }
    }
    write(')');
  } else {
    // The outer form already has LATERAL in its keyword and APPLY needs none, so the word is
    // missing only after CROSS JOIN: CROSS JOIN LATERAL f(x).
    if (!outer && !apply) {
      write_keyword("LATERAL");
      write_space();
    }
    TESSORAN_GEN_TRY(generate_expression(l.this_));
  }
  // A column list cannot stand without a table name, so a view that names only its columns gets
  // the name t. With neither alias nor columns nothing is written.
  if (!l.table_alias) {
    if (!l.column_aliases.empty()) {
      write_space();
      write_keyword("AS");
      write(" t(");
      TESSORAN_GEN_TRY(generate_identifiers(l.column_aliases));
      write(')');
    }
  } else {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_identifier(*l.table_alias));
    if (!l.column_aliases.empty()) {
      write('(');
      TESSORAN_GEN_TRY(generate_identifiers(l.column_aliases));
      write(')');
    }
  }
  // LEFT JOIN requires a condition and the view has none; ON TRUE keeps every pairing. APPLY takes
  // no condition, and CROSS JOIN needs none.
  if (outer && !apply) {
    write_space();
    write_keyword("ON TRUE");
  }
  return {};
}

// Writes UNNEST with its position column and alias. The order of the two depends on the target:
// WITH ORDINALITY comes before the alias, while an element alias comes before a WITH OFFSET that
// has an alias of its own.
Status Generator::generate_unnest(const ast::UnnestFunc& u) {
  write_keyword("UNNEST");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(u.this_));
  for (const Expression& e : u.expressions) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(e));
  }
  write(')');
  bool alias_written = false;
  if (u.with_ordinality) {
    write_space();
    if (config.unnest_with_ordinality) {
      write_keyword("WITH ORDINALITY");
    } else if (!u.offset_alias) {
      write_keyword("WITH OFFSET");
      if (!u.alias) write(" AS offset");
    } else {
      // Here the element alias has to come first, as in UNNEST(a) AS x WITH OFFSET AS i.
      // alias_written then keeps the general alias step at the end from writing AS x a second
      // time.
      if (u.alias) {
        write_keyword("AS");
        write_space();
        TESSORAN_GEN_TRY(generate_identifier(*u.alias));
        write_space();
        alias_written = true;
      }
      write_keyword("WITH OFFSET");
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(*u.offset_alias));
    }
  }
  if (u.alias && !alias_written) {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_identifier(*u.alias));
  }
  return {};
}

// ---- pivots -------------------------------------------------------------------------------

Status Generator::generate_pivot(const ast::Pivot& p) {
  // One node covers three shapes, tried in this order: UNPIVOT of an object's attributes, the
  // statement form with ON and USING, and the clause form with FOR inside parentheses.
  const std::string_view word = p.unpivot ? "UNPIVOT" : "PIVOT";
  const gen::TableFactorSupport support = gen::table_factor_support(config.dialect);
  if (!support.pivot) return refuse(word);
  // A Null source marks a pivot that is attached to a table written elsewhere; then only the
  // clause itself is written, with nothing before the keyword.
  const bool has_source = !p.this_.is(Kind::Null);
  if (p.with) {
    TESSORAN_GEN_TRY(generate_with(*p.with));
    write_space();
  }
  // An UNPIVOT with a source and none of the other parts is the object form: UNPIVOT expr AS v AT
  // k. This must be tested before the statement form, whose condition (no fields, but a source)
  // would match it too.
  if (p.unpivot && p.expressions.empty() && p.fields.empty() && p.using_.empty() && !p.into &&
      has_source) {
    if (!support.object_unpivot) return refuse("UNPIVOT of an object's attributes");
    write_keyword("UNPIVOT");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(p.this_));
    if (p.alias) {
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(*p.alias));
      // AT is looked at only inside the alias branch, so the attribute name is written after the
      // value name and not without it.
      if (p.at_name) {
        write_space();
        write_keyword("AT");
        write_space();
        TESSORAN_GEN_TRY(generate_identifier(*p.at_name));
      }
    }
    return {};
  }
  // The statement form (`PIVOT t ON …`, or `PIVOT t` alone); the clause form has FOR fields.
  if (!p.using_.empty() || p.into || (p.fields.empty() && has_source)) {
    // In the statement form the parts follow the source in the order ON, INTO, USING and then the
    // grouping, for example PIVOT t ON k USING SUM(x).
    write_keyword(word);
    write_space();
    TESSORAN_GEN_TRY(generate_expression(p.this_));
    if (!p.expressions.empty()) {
      write_space();
      write_keyword("ON");
      write_space();
      TESSORAN_GEN_TRY(generate_list(p.expressions));
    }
    if (p.into) {
      TESSORAN_GEN_TRY(write_keyword_clause("INTO", *p.into));
    }
    if (!p.using_.empty()) {
      write_space();
      write_keyword("USING");
      write_space();
      TESSORAN_GEN_TRY(generate_list(p.using_));
    }
    if (p.group) {
      write_space();
      TESSORAN_GEN_TRY(generate_expression(*p.group));
    }
  } else {
    // The clause form puts the source before the keyword, the reverse of the statement form: t
    // PIVOT(SUM(x) FOR k IN ('a', 'b')).
    if (has_source) {
      TESSORAN_GEN_TRY(generate_expression(p.this_));
      write_space();
    }
    write_keyword(word);
    write('(');
    TESSORAN_GEN_TRY(generate_list(p.expressions));
    if (!p.fields.empty()) {
      if (!p.expressions.empty()) write_space();
      write_keyword("FOR");
      for (std::size_t i = 0; i < p.fields.size(); ++i) {
        write_space();
        // The IN list of a FOR clause always takes its parentheses: the shorthands the
        // predicate writer uses for one value (`k IN 1`, `k IN col`) do not read back here.
        const auto* in = p.fields[i].try_get<Kind::In>();
        // Only a plain IN over a list is spelled out here. An IN over a subquery or UNNEST, a
        // negated or GLOBAL one, and any field that is not an IN go through the general expression
        // writer.
        if (in == nullptr || in->query || in->unnest || in->not_ || in->global) {
          TESSORAN_GEN_TRY(generate_expression(p.fields[i]));
          continue;
        }
        TESSORAN_GEN_TRY(generate_expression(in->this_));
        write_space();
        write_keyword("IN");
        write(" (");
        TESSORAN_GEN_TRY(generate_list(in->expressions));
        write(')');
      }
    }
    if (p.default_on_null) {
      write_space();
      write_keyword("DEFAULT ON NULL");
      write(" (");
      TESSORAN_GEN_TRY(generate_expression(*p.default_on_null));
      write(')');
    }
    if (p.group) {
      write_space();
      TESSORAN_GEN_TRY(generate_expression(*p.group));
    }
    write(')');
  }
  // The statement and clause forms share this alias step; the object form has written its alias
  // and returned already.
  if (p.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_identifier(*p.alias));
  }
  return {};
}

// Unlike generate_pivot this node has its own fields for value, name and source columns, but it
// depends on the same `pivot` support flag.
Status Generator::generate_unpivot(const ast::Unpivot& u) {
  if (!gen::table_factor_support(config.dialect).pivot) return refuse("UNPIVOT");
  TESSORAN_GEN_TRY(generate_expression(u.this_));
  write_space();
  write_keyword("UNPIVOT");
  // The option has three states: unset writes nothing and leaves the target's default, true writes
  // INCLUDE NULLS and false EXCLUDE NULLS.
  if (u.include_nulls) {
    write_space();
    write_keyword(*u.include_nulls ? "INCLUDE NULLS" : "EXCLUDE NULLS");
  }
  write(" (");
  // The inner parentheses group several value columns that are filled together: UNPIVOT ((a, b)
  // FOR k IN (...)). The flag comes from the node and is not worked out from the number of
  // columns.
  if (u.value_column_parenthesized) write('(');
  TESSORAN_GEN_TRY(generate_identifier(u.value_column));
  for (const ast::Identifier& c : u.extra_value_columns) {
    write(", ");
    TESSORAN_GEN_TRY(generate_identifier(c));
  }
  if (u.value_column_parenthesized) write(')');
  write_space();
  write_keyword("FOR");
  write_space();
  TESSORAN_GEN_TRY(generate_identifier(u.name_column));
  write_space();
  write_keyword("IN");
  write(" (");
  TESSORAN_GEN_TRY(generate_list(u.columns));
  // The first parenthesis closes the IN list, the second the UNPIVOT clause.
  write("))");
  if (u.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_identifier(*u.alias));
  }
  return {};
}

// ---- sampling ---------------------------------------------------------------------------

namespace {

// How a reader that samples by percentage takes the method and the size: the method word for
// a sample of rows one by one and for one by blocks (none: the reader's default), and whether
// PERCENT follows the size (else the size is a bare percentage).
struct PercentSampleForm {
  // An empty word means that no method is written and the size follows directly.
  std::string_view by_row;
  std::string_view by_block;
  bool percent_word = false;
};

std::optional<PercentSampleForm> percent_sample_form(std::optional<DialectType> dialect) {
  // An empty result, given without a dialect or for one not listed, sends generate_sample on to
  // its general path.
  if (!dialect) return std::nullopt;
  switch (*dialect) {
    // A method word is required there.
    case D::Postgres:
    case D::Trino:
    case D::Presto:
    case D::Athena:
    // percent_word is left at false here, so the size stands bare: BERNOULLI (10).
    case D::Dune: return PercentSampleForm{"BERNOULLI", "SYSTEM"};
    // Row and block samples share one word, so a sample by rows is written as SYSTEM (10 PERCENT)
    // too.
    case D::BigQuery: return PercentSampleForm{"SYSTEM", "SYSTEM", true};
    // Gives (10) for a sample by rows and BLOCK (10) for one by blocks.
    case D::Oracle: return PercentSampleForm{"", "BLOCK"};
    // SYSTEM, the only method there, is also the default.
    case D::TSql:
    case D::Fabric: return PercentSampleForm{"", "", true};
    default: return std::nullopt;
  }
}

}  // namespace

// Writes what follows the sampling keyword. The caller writes the keyword before and the seed
// after, so each branch starts with its own blank. The refusals stand before the branches, and
// several branches return early because their targets have a grammar of their own.
Status Generator::generate_sample(const ast::Sample& s) {
  const gen::TableFactorSupport support = gen::table_factor_support(config.dialect);
  if (!support.sampling) return refuse("TABLESAMPLE");
  // A row count written where only percentages read would sample another share of the rows.
  const bool counts_rows =
      !s.is_percent && (s.unit_after_size || s.method == ast::SampleMethod::Reservoir);
  // A size marked as a percentage is not affected, since it can be expressed in either kind of
  // target.
  if (counts_rows && !support.row_samples) return refuse("a sample of a number of rows");
  if (s.offset && !support.sample_offset) return refuse("a sample OFFSET");
  // ClickHouse's SAMPLE 1/3: a share of the rows no other reader takes as a size.
  if (s.size.is(Kind::Div) && !is(D::ClickHouse)) return refuse("a sample size as a ratio");
  // Several sizes in one clause are Teradata's; without a dialect they are let through unchanged.
  if (s.size.is(Kind::Tuple) && config.dialect && !is(D::Teradata))
    return refuse("SAMPLE of several sizes");
  // A bucket sample has no size, so it is written as a whole here, for example (BUCKET 1 OUT OF 4
  // ON x), and returns before any code that looks at the size or unit.
  if (s.method == ast::SampleMethod::Bucket) {
    write(" (");
    write_keyword("BUCKET");
    write_space();
    if (s.bucket_numerator) TESSORAN_GEN_TRY(generate_expression(*s.bucket_numerator));
    write_space();
    write_keyword("OUT OF");
    write_space();
    if (s.bucket_denominator) TESSORAN_GEN_TRY(generate_expression(*s.bucket_denominator));
    if (s.bucket_field) {
      TESSORAN_GEN_TRY(write_keyword_clause("ON", *s.bucket_field));
    }
    write(')');
    return {};
  }
  if (s.with_replacement || s.randomized_allocation) {
    // Teradata's ways of drawing the sample have no counterpart elsewhere.
    if (!is(D::Teradata)) return refuse("SAMPLE WITH REPLACEMENT or RANDOMIZED ALLOCATION");
    // These keywords bring their own leading blank and come before the size, with replacement
    // first and allocation second.
    if (s.with_replacement) write_keyword(" WITH REPLACEMENT");
    if (s.randomized_allocation) write_keyword(" RANDOMIZED ALLOCATION");
  }
  // Inside the clause's parentheses the size is followed by its unit: anything but one operand
  // gets parentheses of its own.
  auto write_size_in_parens = [&]() -> Status {
    // A literal stays as (10 PERCENT), while a + 5 becomes ((a + 5) PERCENT), so that the unit
    // applies to the whole sum.
    const bool wrap = !sample_size_reads_alone(s.size);
    if (wrap) write('(');
    TESSORAN_GEN_TRY(generate_expression(s.size));
    if (wrap) write(')');
    return {};
  };
  // The ROW method without a unit also counts as a number of rows here, which the test for
  // counts_rows above leaves out. A percent mark overrides both: 10 PERCENT under ROW stays a
  // percentage.
  const bool rows = !s.is_percent && (s.unit_after_size || s.method == ast::SampleMethod::Row ||
                                      s.method == ast::SampleMethod::Reservoir);
  if (is_any(D::Teradata, D::ClickHouse) && s.is_percent) {
    // Both sample fractions of the rows: 10 PERCENT is 0.1. Neither repeats a sample by a seed.
    if (s.seed) return refuse("a repeatable sample");
    write_space();
    // 10 PERCENT is written as 0.1. A bare 10 would be read by these targets as ten rows.
    TESSORAN_GEN_TRY(write_sample_fractions(s.size));
    if (s.offset) TESSORAN_GEN_TRY(write_keyword_clause("OFFSET", *s.offset));
    return {};
  }
  if (const std::optional<PercentSampleForm> form = percent_sample_form(config.dialect);
      form && !rows) {
    // Only SYSTEM and BLOCK pick whole blocks; all other methods use the word for single rows.
    const bool by_block =
        s.method == ast::SampleMethod::System || s.method == ast::SampleMethod::Block;
    if (std::string_view word = by_block ? form->by_block : form->by_row; !word.empty()) {
      write_space();
      write_keyword(word);
    }
    // A row count skips this branch, as its size needs ROWS and not the percentage form, and goes
    // on to the general path.
    write(" (");
    TESSORAN_GEN_TRY(write_size_in_parens());
    if (form->percent_word) {
      write_space();
      write_keyword("PERCENT");
    }
    write(')');
    return {};
  }
  // Spark and Databricks get no method word at all. Snowflake gets one unless output is
  // suppressed, and BERNOULLI is filled in where the source named none; elsewhere the word mostly
  // has to have been read from the source.
  if (!is_any(D::Spark, D::Databricks) && !s.suppress_method_output &&
      (is(D::Snowflake) || s.explicit_method ||
       (is_any(D::Postgres, D::Redshift) && s.method == ast::SampleMethod::Bernoulli))) {
    write_space();
    write_keyword(is(D::Snowflake) && !s.explicit_method ? "BERNOULLI" : method_word(s.method));
  }
  // Teradata reads a whole number or a fraction after SAMPLE, nothing else.
  const auto* number = s.size.try_get<Kind::Literal>();
  const bool numeric = number != nullptr && number->kind == ast::LiteralKind::Number;
  // A tuple passes this test and is written as a bare list further down.
  if (is(D::Teradata) && !numeric && !s.size.is(Kind::Tuple))
    return refuse("a sample size other than a number");
  // Where the target wants parentheses, they stay open until the unit and OFFSET have been written
  // and are closed at the very end of the method.
  if (config.sample_size_in_parens) {
    write(" (");
    TESSORAN_GEN_TRY(write_size_in_parens());
  } else {
    write_space();
    if (const auto* t = s.size.try_get<Kind::Tuple>())
      TESSORAN_GEN_TRY(generate_list(t->expressions));
    else
      TESSORAN_GEN_TRY(generate_expression(s.size));
  }
  // The default is to write a unit if one was read or a method was named. The targets in the first
  // list get it only if it was read, while Spark and Databricks get it in any case.
  bool unit = s.unit_after_size || s.explicit_method;
  if (is_any(D::Trino, D::Presto, D::Athena, D::Postgres, D::Snowflake, D::Redshift))
    unit = s.unit_after_size;
  else if (is_any(D::Spark, D::Databricks))
    unit = true;
  // A count of rows without its unit would read as a percentage.
  if (rows) unit = true;
  if (unit) {
    // A unit read after the size is ROWS unless it was PERCENT (or %), whatever the method.
    // ClickHouse and Teradata take no unit: a whole number is a row count, a fraction a ratio.
    const bool unitless = is_any(D::ClickHouse, D::Teradata);
    // Sizes marked as percent were turned into fractions above and have returned. What arrives
    // here without being a row count is a bare size under a named method such as SYSTEM, which a
    // target without units could misread.
    if (unitless && !rows) return refuse("a sample size in PERCENT");
    if (!unitless) {
      write_space();
      write_keyword(rows ? "ROWS" : "PERCENT");
    }
  }
  if (s.offset) TESSORAN_GEN_TRY(write_keyword_clause("OFFSET", *s.offset));
  if (config.sample_size_in_parens) write(')');
  return {};
}

// Writes one size, or each size of a tuple, as a fraction: (10, 25) becomes 0.1, 0.25. Only number
// literals can be converted; an expression or a parameter has no value yet and is refused.
Status Generator::write_sample_fractions(const Expression& size) {
  const auto* tuple = size.try_get<Kind::Tuple>();
  // A single size is viewed as a span of one element, so the loop serves both cases without a
  // copy.
  std::span<const Expression> sizes =
      tuple != nullptr ? std::span<const Expression>(tuple->expressions) : std::span(&size, 1);
  for (const Expression& e : sizes) {
    const auto* literal = e.try_get<Kind::Literal>();
    std::optional<std::string> fraction;
    if (literal != nullptr && literal->kind == ast::LiteralKind::Number)
      fraction = fraction_of_percent(literal->text);
    if (!fraction) return refuse("a sample size in PERCENT");
    // The loop has no index, so the address tells the first element apart: each one but the first
    // gets a comma before it.
    if (&e != sizes.data()) write(", ");
    write(*fraction);
  }
  return {};
}

// The sample of a plain table, called by generate_table on one side of the alias or the other. Its
// sampling and seed keywords come from the configuration, whereas generate_table_sample chooses
// its own.
Status Generator::generate_table_sample_clause(const ast::Sample& s) {
  write_space();
  write_keyword(s.is_using_sample ? "USING SAMPLE" : config.table_sample_keyword);
  TESSORAN_GEN_TRY(generate_sample(s));
  if (s.seed) {
    write_space();
    write_keyword(config.sample_seed_keyword);
    write(" (");
    TESSORAN_GEN_TRY(generate_expression(*s.seed));
    write(')');
  }
  return {};
}

// Two shapes share this node: a sampled item, where the item is written first, and a bare clause
// with nothing before it. The item shape needs both the item and the sample; otherwise the node is
// written as a bare clause.
Status Generator::generate_table_sample(const ast::TableSample& t) {
  if (t.this_ && t.sample) {
    const ast::Sample& s = *t.sample;
    // A lambda, because the clause comes after either the bare item or the item with its alias,
    // and both paths below meet in one call.
    auto sample_clause = [&]() -> Status {
      write_space();
      write_keyword("TABLESAMPLE");
      TESSORAN_GEN_TRY(generate_sample(s));
      if (s.seed) {
        write_space();
        // SEED is kept if it was read, except for Spark and Databricks, which get REPEATABLE;
        // without the mark REPEATABLE is also the default.
        write_keyword(s.use_seed_keyword && !is_any(D::Spark, D::Databricks) ? "SEED"
                                                                             : "REPEATABLE");
        write(" (");
        TESSORAN_GEN_TRY(generate_expression(*s.seed));
        write(')');
      }
      return {};
    };
    // Dialects that sample before the alias move the alias, with its column list, behind the
    // clause.
    const ast::Identifier* alias = nullptr;
    std::span<const ast::Identifier> alias_columns;
    if (config.sample_before_alias) {
      if (const auto* a = t.this_->try_get<Kind::Alias>()) {
        // Only the inner expression is written, and the alias is remembered for later. Pointer and
        // span refer to the node in `t`, which outlives this call, so nothing is copied.
        TESSORAN_GEN_TRY(generate_expression(a->this_));
        alias = &a->alias;
        alias_columns = a->column_aliases;
      } else if (const auto* q = t.this_->try_get<Kind::Subquery>(); q && q->alias) {
        // The subquery would write its own alias, so a copy without alias and column names is
        // generated. The alias pointer must refer to the original `q`: `bare` is gone once this
        // block ends.
        ast::Subquery bare = *q;
        bare.alias.reset();
        bare.column_aliases.clear();
        TESSORAN_GEN_TRY(generate_subquery(bare));
        alias = &*q->alias;
        alias_columns = q->column_aliases;
      }
    }
    // A null pointer means that nothing was moved: the target samples after the alias, or the item
    // has none. The item is then written whole, alias included.
    if (!alias) TESSORAN_GEN_TRY(generate_expression(*t.this_));
    TESSORAN_GEN_TRY(sample_clause());
    if (alias) {
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(*alias));
      if (!alias_columns.empty()) {
        write('(');
        TESSORAN_GEN_TRY(generate_identifiers(alias_columns));
        write(')');
      }
    }
    return {};
  }

  // A bare clause.
  if (!gen::table_factor_support(config.dialect).sampling) return refuse("TABLESAMPLE");
  write_keyword("TABLESAMPLE");
  // A method read from the source is written as it stands; Snowflake gets BERNOULLI where none was
  // read.
  if (t.method) {
    write_space();
    write_keyword(*t.method);
  } else if (is(D::Snowflake)) {
    write_space();
    write_keyword("BERNOULLI");
  }
  // The first filled variant wins, in the order bucket, list, percent. A bucket needs both its
  // numerator and its denominator; with one of them missing the next variant is tried.
  if (t.bucket_numerator && t.bucket_denominator) {
    TESSORAN_GEN_TRY(write_keyword_clause("BUCKET", *t.bucket_numerator));
    TESSORAN_GEN_TRY(write_keyword_clause("OUT OF", *t.bucket_denominator));
    if (t.bucket_field) {
      TESSORAN_GEN_TRY(write_keyword_clause("ON", *t.bucket_field));
    }
  } else if (!t.expressions.empty()) {
    write(" (");
    TESSORAN_GEN_TRY(generate_list(t.expressions));
    write(')');
  } else if (t.percent) {
    write(" (");
    TESSORAN_GEN_TRY(generate_expression(*t.percent));
    write_space();
    write_keyword("PERCENT");
    write(')');
  }
  return {};
}

// ---- table-side clauses -----------------------------------------------------------------

Status Generator::generate_historical_data(const ast::HistoricalData& h) {
  // The node holds the keyword, the kind of point and its value: AT with OFFSET and -60 gives AT
  // (OFFSET => -60).
  TESSORAN_GEN_TRY(generate_expression(h.this_));
  write(" (");
  write_keyword(h.kind);
  write(" => ");
  TESSORAN_GEN_TRY(generate_expression(h.expression));
  write(')');
  return {};
}

// The parentheses are written even without an INFORMATION argument, and the points in time follow
// outside them.
Status Generator::generate_changes(const ast::Changes& c) {
  write_keyword("CHANGES");
  write(" (");
  if (c.information) {
    write_keyword("INFORMATION");
    write(" => ");
    TESSORAN_GEN_TRY(generate_expression(*c.information));
  }
  write(')');
  // The loop runs over pointers to the optional nodes, so nothing is copied; the double star goes
  // through the pointer and then the optional. The start point must precede the end point.
  for (const ast::OptExpr* part : {&c.at_before, &c.end}) {
    if (!*part) continue;
    write_space();
    TESSORAN_GEN_TRY(generate_expression(**part));
  }
  return {};
}

Status Generator::generate_version(const ast::Version& v) {
  // The word is null if the version is given by something other than a plain identifier. The tests
  // for SCN and SNAPSHOT and the Oracle branch therefore check it before they read the name.
  const auto* word = v.this_.try_get<Kind::Identifier>();
  // Targets without reads of a table's past state, and Oracle's SCN and SNAPSHOT points, which
  // only Oracle has: any text written for them would read as something else or not at all.
  if (is_any(D::Postgres, D::Redshift, D::RisingWave, D::Materialize, D::CockroachDb, D::DuckDb,
             D::Sqlite))
    return refuse("AS OF");
  if (!is(D::Oracle) && word &&
      (gen::iequals(word->name, "SCN") || gen::iequals(word->name, "SNAPSHOT")))
    return refuse("AS OF " + gen::to_upper(word->name));
  // Oracle puts the word after AS OF, where the general form has it before: AS OF TIMESTAMP x
  // against FOR TIMESTAMP AS OF x. Without an expression, or with another kind of range, the
  // general form below is used.
  if (is(D::Oracle) && word && v.kind == "AS OF" && v.expression) {
    // Oracle's flashback order: AS OF TIMESTAMP expr.
    write_keyword("AS OF");
    write_space();
    write_keyword(word->name);
    write_space();
    return generate_expression(*v.expression);
  }
  // Hive and Spark read the clause without FOR, as TIMESTAMP AS OF x.
  if (!is_any(D::Hive, D::Spark)) {
    write_keyword("FOR");
    write_space();
  }
  if (const auto* id = v.this_.try_get<Kind::Identifier>())
    write_keyword(id->name);
  else
    TESSORAN_GEN_TRY(generate_expression(v.this_));
  write_space();
  write_keyword(v.kind);
  if (v.expression) {
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*v.expression));
  }
  return {};
}

// Two flags give four strengths: `update` chooses between UPDATE and SHARE, and `key` selects the
// weaker variant of each, FOR NO KEY UPDATE or FOR KEY SHARE.
Status Generator::generate_lock(const ast::Lock& l) {
  if (l.key && l.update)
    write_keyword("FOR NO KEY UPDATE");
  else if (l.key)
    write_keyword("FOR KEY SHARE");
  else if (l.update)
    write_keyword("FOR UPDATE");
  else
    write_keyword("FOR SHARE");
  if (!l.expressions.empty()) {
    write_keyword(" OF ");
    TESSORAN_GEN_TRY(generate_list(l.expressions));
  }
  if (l.wait) {
    // `wait` packs three meanings into one node: TRUE is NOWAIT, FALSE is SKIP LOCKED, and any
    // other expression is the time after WAIT. FALSE therefore must not be read as absent, as
    // flag() would do.
    if (const auto* b = l.wait->try_get<Kind::Boolean>()) {
      write_keyword(b->value ? " NOWAIT" : " SKIP LOCKED");
    } else {
      write_keyword(" WAIT ");
      TESSORAN_GEN_TRY(generate_expression(*l.wait));
    }
  }
  return {};
}

// ---- clause nodes -----------------------------------------------------------------------

// The trailing WITH CUBE / WITH ROLLUP marker (WITH CUBE wins when both stand) rolls up every key
// in order, which a target without the suffix reads as CUBE (keys) / ROLLUP (keys).
Status Generator::generate_group_keys(std::span<const Expression> keys, bool regroup) {
  // With `regroup` set, calls named GROUPING SETS, CUBE and ROLLUP are moved behind the plain
  // keys, in that order; without it the keys keep their places. The lists hold pointers into
  // `keys`, so no expression is copied.
  std::vector<const Expression*> items, sets, cubes, rollups;
  bool with_cube = false, with_rollup = false;
  for (const Expression& e : keys) {
    // A Cube or Rollup node with no expressions is the trailing marker, not a key. It is taken out
    // of the list so that it can be written around or after the keys; one with expressions stays a
    // normal key.
    if (const auto* c = e.try_get<Kind::Cube>(); c && c->expressions.empty())
      with_cube = true;
    else if (const auto* r = e.try_get<Kind::Rollup>(); r && r->expressions.empty())
      with_rollup = true;
    else if (regroup && is_function_named(e, "GROUPING SETS"))
      sets.push_back(&e);
    else if (regroup && is_function_named(e, "CUBE"))
      cubes.push_back(&e);
    else if (regroup && is_function_named(e, "ROLLUP"))
      rollups.push_back(&e);
    else
      items.push_back(&e);
  }
  for (const auto* list : {&sets, &cubes, &rollups})
    items.insert(items.end(), list->begin(), list->end());
  const std::string_view marker = with_cube ? "CUBE" : with_rollup ? "ROLLUP" : "";
  // Wrapping needs a marker, at least one key and a target without the suffix. GROUP BY a, b WITH
  // ROLLUP then becomes GROUP BY ROLLUP (a, b); with no keys there is nothing to wrap, and the
  // suffix is written.
  const bool wrap = !marker.empty() && !items.empty() && !config.rollup_suffix;
  // One key per line is used only for a plain pretty list. Regrouped or wrapped keys share a
  // single line.
  const bool item_per_line = config.pretty && !regroup && !wrap;
  if (config.pretty) {
    write_newline();
    ++indent_level;
    // In the one-per-line layout the loop indents each key, the first included, so an indent here
    // would count twice.
    if (!item_per_line) write_indent();
  } else {
    write_space();
  }
  if (wrap) {
    write_keyword(marker);
    write(" (");
  }
  bool first = true;
  for (const Expression* e : items) {
    if (!first) {
      // The comma has no blank when a newline follows, which avoids trailing spaces.
      write(item_per_line ? "," : ", ");
      if (item_per_line) write_newline();
    }
    first = false;
    if (item_per_line) write_indent();
    TESSORAN_GEN_TRY(generate_expression(*e));
  }
  if (config.pretty) --indent_level;
  if (wrap) {
    write(')');
  } else if (!marker.empty()) {
    write_space();
    write_keyword(with_cube ? "WITH CUBE" : "WITH ROLLUP");
  }
  return {};
}

Status Generator::generate_group_by(const ast::GroupBy& g) {
  write_keyword("GROUP BY");
  // Unset writes nothing, true writes ALL and false writes DISTINCT, so the option must be tested
  // before its value.
  if (g.all) {
    write_space();
    write_keyword(*g.all ? "ALL" : "DISTINCT");
  }
  TESSORAN_GEN_TRY(generate_group_keys(g.expressions, false));
  if (g.totals) {
    write_space();
    write_keyword("WITH TOTALS");
  }
  return {};
}

// The counterpart of generate_group_by for a node that keeps CUBE, ROLLUP and GROUPING SETS in
// fields of their own. They are written after the plain keys in a fixed order.
Status Generator::generate_group(const ast::Group& g) {
  write_keyword("GROUP BY");
  if (g.all) {
    write_space();
    write_keyword(*g.all ? "ALL" : "DISTINCT");
  }
  bool first = true;
  // The first part to be written follows GROUP BY with a blank and later ones with a comma,
  // whichever parts happen to be present: with only a cube there is no leading comma.
  const auto part_sep = [&] {
    write(first ? " " : ", ");
    first = false;
  };
  if (!g.expressions.empty()) {
    part_sep();
    TESSORAN_GEN_TRY(generate_list(g.expressions));
  }
  for (const ast::OptExpr* part : {&g.cube, &g.rollup, &g.grouping_sets}) {
    if (!*part) continue;
    part_sep();
    TESSORAN_GEN_TRY(generate_expression(**part));
  }
  if (g.totals) {
    write_space();
    write_keyword("WITH TOTALS");
  }
  return {};
}

Status Generator::generate_order_by(const ast::OrderBy& o) {
  write_keyword("ORDER BY");
  if (is(D::ClickHouse) && o.expressions.size() == 1) {
    const ast::Ordered& only = o.expressions.front();
    const auto* paren = only.this_.try_get<Kind::Paren>();
    // This branch spreads a single parenthesised key over lines of its own in pretty mode. A Paren
    // that holds a tuple is left to the general path.
    if (config.pretty && paren && !paren->this_.is(Kind::Tuple)) {
      write(" (");
      write_newline();
      ++indent_level;
      write_indent();
      TESSORAN_GEN_TRY(generate_expression(paren->this_));
      --indent_level;
      write_newline();
      write(')');
      return {};
    }
    const auto* tuple = only.this_.try_get<Kind::Tuple>();
    // The short form has no room for a direction or a NULLS order, so it is taken only if neither
    // DESC nor a NULLS order is set.
    if (tuple && !only.desc && !only.nulls_first) {
      write(" (");
      TESSORAN_GEN_TRY(generate_list(tuple->expressions));
      write(')');
      return {};
    }
  }
  write_space();
  bool first = true;
  for (const ast::Ordered& item : o.expressions) {
    if (!first) write(", ");
    first = false;
    TESSORAN_GEN_TRY(generate_expression(item.this_));
    if (item.desc) {
      write_space();
      write_keyword("DESC");
    } else if (item.explicit_asc) {
      // ASC is the default and is repeated only where the source spelled it out.
      write_space();
      write_keyword("ASC");
    }
    // nulls_first has three states, and unset writes nothing. For Dremio NULLS LAST is left out,
    // while NULLS FIRST is written for it like for other targets.
    if (item.nulls_first && (*item.nulls_first || !is(D::Dremio))) {
      write_space();
      write_keyword(*item.nulls_first ? "NULLS FIRST" : "NULLS LAST");
    }
  }
  return {};
}

Status Generator::generate_limit(const ast::Limit& l) {
  write_keyword("LIMIT");
  write_space();
  TESSORAN_GEN_TRY(generate_limit_value(l.this_));
  if (l.percent) {
    write_space();
    write_keyword("PERCENT");
  }
  return {};
}

Status Generator::generate_offset(const ast::Offset& o) {
  write_keyword("OFFSET");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(o.this_));
  // An unset mark counts as false, so the word appears only if the source had it and the target is
  // T-SQL or Oracle.
  if (o.rows.value_or(false) && is_any(D::TSql, D::Oracle)) {
    write_space();
    write_keyword("ROWS");
  }
  return {};
}

// True only for a FETCH that LIMIT can express in full. A percentage or WITH TIES would change the
// number of rows, and without a count there is nothing to put after LIMIT.
bool Generator::fetch_as_limit(const ast::Fetch& f) const {
  return config.fetch_as_limit && f.count && !f.percent && !f.with_ties;
}

Status Generator::generate_fetch(const ast::Fetch& f) {
  // FETCH FIRST 5 ROWS ONLY becomes LIMIT 5 here; the direction is dropped, as it does not affect
  // which rows are returned.
  if (fetch_as_limit(f)) {
    write_keyword("LIMIT");
    write_space();
    return generate_expression(*f.count);
  }
  write_keyword("FETCH");
  if (!f.direction.empty()) {
    write_space();
    write_keyword(f.direction);
  }
  // The count may be missing, as in FETCH FIRST ROWS ONLY; no default number is put in.
  if (f.count) {
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*f.count));
  }
  if (f.percent) {
    write_space();
    write_keyword("PERCENT");
  }
  // The readers that have FETCH want ROW or ROWS before ONLY and WITH TIES, also where the
  // source left it out.
  write_space();
  write_keyword(f.with_ties ? "ROWS WITH TIES" : "ROWS ONLY");
  return {};
}

Status Generator::generate_connect(const ast::Connect& c) {
  const auto brk = [&] {
    if (config.pretty)
      write_newline();
    else
      write_space();
  };
  // The marker once: text written before holds it as the comment of the clause's last table.
  static constexpr std::string_view kMarker =
      "/* CONNECT BY requires manual conversion to recursive CTE */";
  // Targets without CONNECT BY still get the clause, marked by a comment, and are not refused. The
  // check of the output's end keeps the comment from standing twice in a row; without a dialect no
  // marker is written.
  if (config.dialect && !is_any(D::Snowflake, D::Oracle) &&
      !std::string_view(output).ends_with(kMarker)) {
    brk();
    write(kMarker);
  }
  if (c.start) {
    brk();
    write_keyword("START WITH");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*c.start));
  }
  // START WITH is written before CONNECT BY, whatever order the source had.
  brk();
  write_keyword("CONNECT BY");
  if (c.nocycle) {
    write_space();
    write_keyword("NOCYCLE");
  }
  write_space();
  return generate_expression(c.connect);
}

// ---- optimizer hints --------------------------------------------------------------------

namespace {

// Returns a view into the same text, so the caller must keep that text alive; a text of only
// blanks gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Puts each argument on a line of its own, indented by four blanks, with the closing parenthesis
// at two, in line with the two blanks that generate_hint sets before later hints.
std::string multiline_call(std::string_view name, const std::vector<std::string>& args) {
  std::string out(name);
  out += "(\n";
  for (const std::string& a : args) {
    out += "    ";
    out += a;
    out += '\n';
  }
  out += "  )";
  return out;
}

bool too_wide(const std::vector<std::string>& args, uint64_t width) {
  // Counts one blank between neighbours: "t1" and "t2" make 2 + 2 + 1 = 5. The name and
  // parentheses are not counted. The test for an empty list keeps size() - 1 from wrapping around.
  size_t total = args.empty() ? 0 : args.size() - 1;
  for (const std::string& a : args) total += a.size();
  return !args.empty() && total > width;
}

bool is_hint_separator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// A bare hint word is upper-case letters, digits and "_"; anything else is not read as a list.
bool is_hint_word(std::string_view w) {
  // An empty word fails as well, and split_raw_hint relies on that to stop at a stray parenthesis.
  for (char c : w)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return !w.empty();
}

// A NAME(...) hint, broken one argument per line when pretty and too wide.
std::string format_hint_call(std::string_view piece, bool pretty, uint64_t width) {
  // The piece must contain an opening parenthesis and end with the closing one, which
  // split_raw_hint makes sure of.
  const size_t open = piece.find('(');
  if (pretty) {
    std::vector<std::string> args;
    // Cuts out the text between the outer parentheses: for LEADING(a b), with 12 characters and
    // the parenthesis at 7, it takes 12 - 7 - 2 = 3 characters, "a b". Arguments are split at
    // blanks, so a comma stays with the word before it.
    std::istringstream in{std::string(piece.substr(open + 1, piece.size() - open - 2))};
    for (std::string a; in >> a;) args.push_back(a);
    if (too_wide(args, width)) return multiline_call(trim(piece.substr(0, open)), args);
  }
  // A call that fits keeps its own spacing; the arguments split above serve only to measure and
  // break it.
  return std::string(piece);
}

// Splits a raw hint text into its hints, in order: bare words and NAME(...) calls. A text that
// does not read as such a list (unbalanced parentheses, other words) stays one hint.
void split_raw_hint(std::string_view text, bool pretty, uint64_t width,
                    std::vector<std::string>& out) {
  // Hints are gathered apart from `out`, so a text that turns out unreadable halfway adds itself
  // once and none of its first pieces.
  std::vector<std::string> pieces;
  size_t i = 0;
  bool whole = false;
  while (!whole) {
    while (i < text.size() && is_hint_separator(text[i])) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    while (i < text.size() && !is_hint_separator(text[i]) && text[i] != '(' && text[i] != ')') ++i;
    const size_t word_end = i;
    // Looks past blanks for a parenthesis, so LEADING (a b) is one call and not a word followed by
    // a loose group. The word must not be empty, since a group without a name is no hint.
    size_t next = i;
    while (next < text.size() && trim(text.substr(next, 1)).empty()) ++next;
    if (next < text.size() && text[next] == '(' && word_end > start) {
      // Depth is counted so that nested parentheses stay inside the call: for A(b(c) d) the scan
      // ends at the last one. Reaching the end of the text means that one was left open.
      int depth = 0;
      size_t close = next;
      for (; close < text.size(); ++close) {
        if (text[close] == '(') ++depth;
        if (text[close] == ')' && --depth == 0) break;
      }
      if (close == text.size()) {
        whole = true;
        break;
      }
      pieces.push_back(format_hint_call(text.substr(start, close + 1 - start), pretty, width));
      i = close + 1;
    } else if (is_hint_word(text.substr(start, word_end - start))) {
      pieces.emplace_back(text.substr(start, word_end - start));
    } else {
      // A lower-case word or a stray parenthesis leads here. This also ends the loop, which could
      // not move past a parenthesis that has no word before it.
      whole = true;
    }
  }
  if (whole || pieces.empty()) {
    out.emplace_back(trim(text));
    return;
  }
  for (std::string& p : pieces) out.push_back(std::move(p));
}

}  // namespace

// Turns each hint into text first and writes the comment afterwards, as the layout depends on
// widths and on the number of hints. Targets not in the list get no hint and no refusal, since a
// hint does not change the result.
Status Generator::generate_hint(const ast::Hint& h) {
  if (config.dialect && !is_any(D::Postgres, D::MySql, D::Hive, D::Spark, D::Oracle, D::Databricks))
    return {};
  // Without this test an empty hint comment would be written.
  if (h.expressions.empty()) return {};
  std::vector<std::string> hints;
  for (const ast::HintExpression& item : h.expressions) {
    if (const auto* id = item.if_<ast::HintExpression::Identifier>()) {
      hints.push_back(id->value);
    } else if (const auto* f = item.if_<ast::HintExpression::Function>()) {
      std::vector<std::string> args;
      for (const Expression& a : f->args) {
        // Arguments are rendered to separate strings, because their width has to be known before
        // the choice between one line and several. A failure in any of them ends the method before
        // the comment is opened.
        auto text = Generator::render(config, a);
        if (!text) return std::unexpected(std::move(text).error());
        args.push_back(std::move(*text));
      }
      if (config.pretty && too_wide(args, config.max_text_width)) {
        hints.push_back(multiline_call(f->name, args));
      } else {
        std::string call = f->name + "(";
        for (size_t i = 0; i < args.size(); ++i) {
          // One blank between arguments, the same spacing that too_wide counts.
          if (i) call += ' ';
          call += args[i];
        }
        call += ')';
        hints.push_back(std::move(call));
      }
    } else if (const auto* raw = item.if_<ast::HintExpression::Raw>()) {
      // A raw text may add several entries to the list, so the loop that writes the hints counts
      // `hints` and not the expressions of the node.
      split_raw_hint(raw->value, config.pretty, config.max_text_width, hints);
    }
  }
  write(" /*+ ");
  for (size_t i = 0; i < hints.size(); ++i) {
    if (i) {
      if (config.pretty && hints.size() >= 2)
        write("\n  ");
      else
        write(is_any(D::Spark, D::Databricks) ? ", " : " ");
    }
    write(hints[i]);
  }
  write(" */");
  return {};
}

// Writes a stage for the targets that read stages, and a T-SQL table variable, which has the same
// @name shape, for T-SQL. Other combinations are refused, with a message that depends on what the
// name looks like.
Status Generator::generate_stage_reference(const ast::StageReference& s) {
  const bool stage_reader = !config.dialect || is_any(D::Generic, D::Snowflake);
  if (is(D::TSql) && is_table_variable(s)) {
    write(s.name);
    return {};
  }
  if (!stage_reader) return refuse(is_table_variable(s) ? "a table variable" : "a stage reference");
  if (s.quoted) {
    // In the quoted form name and path are one string literal, so they are joined before quoting.
    write_string_literal(s.name + s.path.value_or(""));
  } else {
    // Both texts are checked before either is written, because this form goes out raw.
    if (!is_plain_stage_text(s.name) || (s.path && !is_plain_stage_text(*s.path)))
      return refuse("a stage name of this form");
    write(s.name);
    if (s.path) write(*s.path);
  }
  if (!s.file_format && !s.pattern) return {};
  write(" (");
  if (s.file_format) {
    write_keyword("FILE_FORMAT");
    write(" => ");
    TESSORAN_GEN_TRY(generate_expression(*s.file_format));
  }
  if (s.pattern) {
    // The comma is needed only if a file format came first; either argument may stand alone.
    if (s.file_format) write(", ");
    write_keyword("PATTERN");
    write(" => ");
    write_string_literal(*s.pattern);
  }
  write(')');
  return {};
}

}  // namespace tessoran
