// Typed function nodes whose SQL differs from NAME(fields in order): a dialect's own name, a
// different argument order, an operator form, or fields that are texts rather than nodes.
#include <optional>
#include <string>
#include <vector>

#include "ast/build.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/ops.h"
#include "dialects/semantics.h"
#include "generator/generator.h"
#include "generator/operands.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// The entries are looked up by the numeric value of ast::IntervalUnit, so their order must match
// the order of that enum. A unit added or moved there needs the same change here, or other units
// silently print under the wrong name.
constexpr std::string_view kIntervalUnits[] = {"YEAR",        "QUARTER",    "MONTH",  "WEEK",
                                               "DAY",         "HOUR",       "MINUTE", "SECOND",
                                               "MILLISECOND", "MICROSECOND"};

std::string_view interval_unit(ast::IntervalUnit u) {
  // There is no bounds check: a value past the last entry would read beyond the array. The
  // returned view points at static text, so callers may keep it.
  return kIntervalUnits[static_cast<size_t>(u)];
}

// The test is on the spelling, not the value: `1` passes, while `1.0`, `(1)` and the text '1' do
// not. A false answer makes the position search treat the argument as one that matters.
bool is_number_one(const Expression& e) {
  const auto* lit = e.try_get<Kind::Literal>();
  return lit && lit->kind == ast::LiteralKind::Number && lit->text == "1";
}

// A value that is known to be an integer without evaluating it.
bool expression_is_integer(const Expression& e) {
  // A number counts when its text has no decimal point: `5` does, `5.0` does not, and the string
  // '5' does not either.
  if (const auto* lit = e.try_get<Kind::Literal>())
    return lit->kind == ast::LiteralKind::Number && lit->text.find('.') == std::string::npos;
  // The answer is built from the leaves up, and false only means "not known". For `(n + 1)` the
  // Paren asks the Add, the Add asks the column `n`, which lands in the default, so the whole is
  // false. The cost is a CAST that may not have been needed, while a wrong true would leave out
  // one that is.
  switch (e.kind()) {
    case Kind::Cast: {
      const ast::DataType& t = e.as<ast::Cast>().to;
      return t.is<ast::DataType::TinyInt>() || t.is<ast::DataType::SmallInt>() ||
             t.is<ast::DataType::Int>() || t.is<ast::DataType::BigInt>();
    }
    case Kind::Add:
    case Kind::Sub:
    // Both sides must be known integers, as one fractional operand makes the result fractional.
    // Division is not among these cases, because whether 7 / 2 is 3 or 3.5 depends on the dialect.
    case Kind::Mul: {
      const auto& op = e.as<ast::BinaryOp>();
      return expression_is_integer(op.left) && expression_is_integer(op.right);
    }
    case Kind::Mod: return expression_is_integer(e.as<ast::BinaryOp>().left);
    case Kind::Neg: return expression_is_integer(e.as<ast::UnaryOp>().this_);
    case Kind::Paren: return expression_is_integer(e.get<Kind::Paren>().this_);
    case Kind::Abs:
    case Kind::Sign: return expression_is_integer(e.as<ast::UnaryFunc>().this_);
    case Kind::Floor: return expression_is_integer(e.get<Kind::Floor>().this_);
    // Rounding with a digits argument is not taken as an integer, even when the digits are a
    // literal 0, since that argument is not looked into here.
    case Kind::Round: {
      const auto& r = e.get<Kind::Round>();
      return !r.decimals && expression_is_integer(r.this_);
    }
    default: return false;
  }
}

// Java's inline flags for the flags text of a match: `c` (case-sensitive) cancels an `i` before
// it, and `n` is Oracle's name for `s`. Null for flags outside the ones both sides know.
std::optional<std::string> java_inline_flags(std::string_view flags) {
  // Each slot belongs to the letter at the same index of `kLetters`, so the two must change
  // together. Slot 0 is the `i` that a `c` clears, and slot 2 is the `s` that an `n` sets.
  bool on[4] = {};  // i, m, s, x
  constexpr std::string_view kLetters = "imsx";
  // The letters are read from left to right, so the later of `i` and `c` wins: "ic" leaves `i`
  // off, "ci" leaves it on. One unknown letter makes the whole text null rather than being
  // skipped, which lets the caller refuse instead of changing what matches.
  for (char c : flags) {
    if (c == 'c')
      on[0] = false;
    else if (c == 'n')
      on[2] = true;
    else if (std::size_t at = kLetters.find(c); at != std::string_view::npos)
      on[at] = true;
    else
      return std::nullopt;
  }
  // The result has a fixed order and no repeats, so "xnii" becomes "isx". Empty input, or "ic",
  // gives an empty text and not null; callers rely on that difference to tell "no flags needed"
  // from "cannot be said".
  std::string inline_flags;
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    if (on[i]) inline_flags += kLetters[i];
  return inline_flags;
}

// `x RLIKE p` of the Hive family, whose Java patterns take their flags inline:
// `x RLIKE CONCAT('(?i)', p)`; MySQL's `x REGEXP p` (`op`) the same way.
Status write_rlike_inline_flags(Generator& g, const Expression& x, const Expression& pattern,
                                std::string_view flags, std::string_view op = " RLIKE ") {
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write(op);
  // With no flags the pattern stands alone, which avoids an empty `(?)` group. Otherwise the
  // letters are pasted into `(?...)` unchecked, so callers must pass the result of literal_flags
  // or mysql_inline_flags and not the user's own flags text. CONCAT joins them at run time, so the
  // pattern may be a column as well as a literal.
  if (flags.empty()) return g.generate_expression(pattern);
  g.write_function_name("CONCAT");
  g.write('(');
  g.write_string_literal("(?" + std::string(flags) + ")");
  g.write(", ");
  TESSORAN_GEN_TRY(g.generate_expression(pattern));
  g.write(')');
  return {};
}

// NAME(x, CONCAT('(?flags)', p)): a match whose dialect takes its flags only inside the pattern.
Status write_inline_flags_call(Generator& g, std::string_view name, const Expression& x,
                               const Expression& pattern, std::string_view flags) {
  g.write_function_name(name);
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write(", ");
  if (flags.empty()) {
    TESSORAN_GEN_TRY(g.generate_expression(pattern));
    g.write(')');
    return {};
  }
  g.write_function_name("CONCAT");
  g.write('(');
  g.write_string_literal("(?" + std::string(flags) + ")");
  g.write(", ");
  TESSORAN_GEN_TRY(g.generate_expression(pattern));
  // Two parentheses close here, CONCAT's and the call's own; the branch without flags opened just
  // one and closes it itself.
  g.write("))");
  return {};
}

// The flags of a match as a known text, or null (not a text, or unknown letters).
std::optional<std::string> literal_flags(const ast::OptExpr& flags, std::string_view extra) {
  // `extra` goes in front so that the written flags can override it. With "i" as the extra, the
  // flags 'c' give "ic" and so no flag at all, while 'm' gives "im". In the other order a `c`
  // could not undo the implied `i`.
  std::string text(extra);
  if (flags) {
    const auto* literal = flags->try_get<Kind::Literal>();
    // A column or parameter has letters that are known only when the query runs, so it cannot be
    // turned into an inline group. Absent flags are different: they leave just `extra`, which is a
    // known text.
    if (!literal || literal->kind != ast::LiteralKind::String) return std::nullopt;
    text += literal->text;
  }
  return java_inline_flags(text);
}

// MySQL's match flags as inline ones, which MariaDB's patterns and MySQL's both read (MariaDB has
// no REGEXP_LIKE): those of `java_inline_flags`, and `-i` where a last `c` asks to tell case apart
// under a collation that ignores it. Null for other flags.
std::optional<std::string> mysql_inline_flags(const ast::OptExpr& flags, std::string_view extra) {
  // This call must come first: once it succeeds, flags that are present are known to be a string
  // literal, which the unchecked access to their text below depends on.
  std::optional<std::string> inline_flags = literal_flags(flags, extra);
  if (!inline_flags) return std::nullopt;
  std::string text(extra);
  if (flags) text += flags->get<Kind::Literal>().text;
  // The letters are scanned again because the inline result no longer shows a `c`. "c" and "ic"
  // both give "-i", "mc" gives "m-i", and "ci" stays "i". When this branch is taken the last `c`
  // comes after each `i`, so `i` was already cleared and the result cannot hold both "i" and "-i".
  const std::size_t c = text.find_last_of('c');
  if (c != std::string::npos &&
      (text.find_last_of('i') == std::string::npos || text.find_last_of('i') < c))
    *inline_flags += "-i";
  return inline_flags;
}

// NAME(x, p [, flags]): the call a dialect's reader keeps as it stands.
Status write_match_call(Generator& g, std::string_view name, const Expression& x,
                        const Expression& pattern, const ast::OptExpr& flags) {
  g.write_function_name(name);
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write(", ");
  TESSORAN_GEN_TRY(g.generate_expression(pattern));
  // The flags go out as an expression, without being read or translated, so a column works here,
  // and letters the target does not know are not refused.
  if (flags) {
    g.write(", ");
    TESSORAN_GEN_TRY(g.generate_expression(*flags));
  }
  g.write(')');
  return {};
}

// Texts joined: `||` where it joins texts, CONCAT where it is a logical OR (MySQL) or absent
// (T-SQL), and where the target's rules rewrite `||` as CONCAT (the Hive family).
Expression joined_texts(const Generator& g, std::vector<Expression> parts) {
  if (g.is_any(D::MySql, D::SingleStore, D::TSql, D::Fabric, D::Hive, D::Spark, D::Databricks))
    return Expression::make<Kind::Function>(ast::new_function("CONCAT", std::move(parts)));
  // The parts join from the left, `(a || b) || c`. At least one part is needed, as the first is
  // taken without a check, and the vector's contents are moved out.
  Expression joined = std::move(parts[0]);
  for (std::size_t i = 1; i < parts.size(); ++i)
    joined = Expression::make<Kind::DPipe>(
        ast::DPipe{.this_ = std::move(joined), .expression = std::move(parts[i])});
  return joined;
}

}  // namespace

// REGEXP_INSTR(x, p [, 1, 1, 0, flags]) > 0: Snowflake's test for a match anywhere in the text.
Status Generator::write_snowflake_regexp_search(const Expression& x, const Expression& pattern,
                                                const ast::OptExpr& flags,
                                                std::string_view case_flag) {
  write_function_name("REGEXP_INSTR");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(x));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(pattern));
  // The flags are the sixth argument of REGEXP_INSTR, so start position 1, occurrence 1 and return
  // option 0 have to be spelled out to reach it. Without flags the short call means the same.
  if (flags || !case_flag.empty()) {
    write(", 1, 1, 0, ");
    const auto* literal = flags ? flags->try_get<Kind::Literal>() : nullptr;
    // With "i" as the case flag, absent flags print 'i', a literal 'm' is merged into 'im', and a
    // column `f` becomes 'i' || f. The merge has to happen in the text for literals and at run
    // time for the rest. When the case flag is empty, a non-literal goes out alone, with no empty
    // text joined to it.
    if (!flags)
      write_string_literal(case_flag);
    else if (literal && literal->kind == ast::LiteralKind::String)
      write_string_literal(std::string(case_flag) + literal->text);
    else if (case_flag.empty())
      TESSORAN_GEN_TRY(generate_expression(*flags));
    else {
      write_string_literal(case_flag);
      write(" || ");
      TESSORAN_GEN_TRY(generate_expression(*flags));
    }
  }
  // REGEXP_INSTR returns a position and 0 for no match, so the comparison turns it into the truth
  // value that a match test must have.
  write(") > 0");
  return {};
}

// A match of the whole text (Snowflake's REGEXP_LIKE and RLIKE): its own call in Snowflake and
// DuckDB; elsewhere the match anywhere of the pattern anchored at both ends (PostgreSQL's ~* for
// the flag 'i'). Targets that rewrite the match in their node transform refuse it.
Status Generator::generate_regexp_full_match(const ast::RegexpFullMatch& m) {
  // With no target dialect the neutral name is written, and on this path the options are passed on
  // whatever their number.
  if (is_any(D::Snowflake, D::DuckDb) || !config.dialect) {
    write_function_name(is(D::Snowflake) ? "REGEXP_LIKE" : "REGEXP_FULL_MATCH");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(m.this_));
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(m.expression));
    for (const Expression& option : m.options) {
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(option));
    }
    write(')');
    return {};
  }
  // The rewrite below has room for one option, which becomes the flags of an ordinary match, so a
  // longer list is refused here instead of losing its tail. The code after this line can count on
  // at most one option.
  if (is_any(D::BigQuery, D::ClickHouse, D::TiDb, D::Doris, D::StarRocks, D::Redshift) ||
      m.options.size() > 1)
    return refuse("REGEXP_LIKE of the whole text");
  // The group around the pattern matters when it has alternatives: `a|b` becomes `^(a|b)$`.
  // Without the parentheses `^a|b$` would accept a text that merely starts with a or ends with b.
  // The group also shifts the numbers of groups inside the pattern by one.
  Expression anchored;
  if (const auto* text = m.expression.try_get<Kind::Literal>();
      text && text->kind == ast::LiteralKind::String) {
    anchored = Expression::make<Kind::Literal>(ast::Literal::string("^(" + text->text + ")$"));
  } else {
    auto piece = [](std::string t) {
      return Expression::make<Kind::Literal>(ast::Literal::string(std::move(t)));
    };
    // A pattern that is not a literal is wrapped at run time, as `'^(' || p || ')$'` or
    // `CONCAT('^(', p, ')$')`, whichever joined_texts picks for the target.
    std::vector<Expression> parts;
    parts.push_back(piece("^("));
    parts.push_back(m.expression.clone());
    parts.push_back(piece(")$"));
    anchored = joined_texts(*this, std::move(parts));
  }
  // Only the exact text 'i' takes this way. The node made here carries no flag of its own, which
  // is what the PostgreSQL branch of RegexpILike needs before it writes `~*`.
  const auto* flag = m.options.empty() ? nullptr : m.options[0].try_get<Kind::Literal>();
  if (flag && flag->kind == ast::LiteralKind::String && flag->text == "i" &&
      is_any(D::Postgres, D::RisingWave, D::Materialize, D::CockroachDb))
    return generate_expression(Expression::make<Kind::RegexpILike>(
        ast::RegexpILike{.this_ = m.this_.clone(), .expression = std::move(anchored)}));
  // The rest is left to the ordinary match: a temporary node goes back through
  // generate_expression, so each dialect's spelling and its handling of flags stay in the
  // RegexpLike case. The operands are cloned because the tree being printed is const and must stay
  // whole.
  ast::RegexpFunc match{.this_ = m.this_.clone(), .pattern = std::move(anchored)};
  if (!m.options.empty()) match.flags = m.options[0].clone();
  return generate_expression(Expression::make<Kind::RegexpLike>(std::move(match)));
}

// `handled` tells the caller whether the node was dealt with. It starts as true, and a branch that
// does not know the target sets it to false and returns success. Such a branch must do so before
// writing anything, or the caller's own spelling would follow half a call. A refusal leaves it
// true and reports through the Status.
Status Generator::generate_function_form(const Expression& e, bool& handled) {
  handled = true;
  switch (e.kind()) {
    case Kind::Log: {
      const auto& f = e.get<Kind::Log>();
      if (!f.base) {
        // The tree's LOG without a base is the decimal one, which LOG10 names wherever LOG(x)
        // is another logarithm or no call at all.
        const bool decimal = !config.dialect || dialects::one_argument_log(*config.dialect) ==
                                                    dialects::OneArgumentLog::Decimal;
        write_function_name(decimal ? "LOG" : "LOG10");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        write(')');
        return {};
      }
      const auto* lit = f.base->try_get<Kind::Literal>();
      // A base written as the literal 10 or 2 turns into the one-argument LOG10 or LOG2. The
      // comparison is on the text, so `10.0` or a column as base goes on to the two-argument form.
      if (is_any(D::Trino, D::Presto, D::ClickHouse, D::Athena) && lit &&
          lit->kind == ast::LiteralKind::Number && (lit->text == "10" || lit->text == "2")) {
        write_function_name(lit->text == "10" ? "LOG10" : "LOG2");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        write(')');
        return {};
      }
      write_function_name("LOG");
      write('(');
      // The order of the arguments changes the result without any error: LOG(2, 8) is 3 where the
      // base comes first, but a third where the value does. A dialect new to this code gets the
      // base first unless it is listed here.
      const bool value_first = is_any(D::BigQuery, D::TSql, D::Tableau, D::Fabric);
      TESSORAN_GEN_TRY(generate_expression(value_first ? f.this_ : *f.base));
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(value_first ? *f.base : f.this_));
      write(')');
      return {};
    }
    case Kind::Ceil:
    case Kind::Floor: {
      const bool ceil = e.is(Kind::Ceil);
      const Expression& x = ceil ? e.get<Kind::Ceil>().this_ : e.get<Kind::Floor>().this_;
      const ast::OptExpr& to = ceil ? e.get<Kind::Ceil>().to : e.get<Kind::Floor>().to;
      // Ceil and Floor are separate node types, and the digits are called `decimals` in one and
      // `scale` in the other, hence the choice made field by field.
      const ast::OptExpr& digits = ceil ? e.get<Kind::Ceil>().decimals : e.get<Kind::Floor>().scale;
      write_keyword(ceil ? "CEIL" : "FLOOR");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(x));
      // TO and a digits argument exclude each other, and TO wins if both are set: `FLOOR(x TO
      // DAY)` or `FLOOR(x, 2)`.
      if (to) {
        TESSORAN_GEN_TRY(write_keyword_clause("TO", *to));
      } else if (digits) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*digits));
      }
      write(')');
      return {};
    }
    case Kind::Power: {
      const auto& f = e.as<ast::BinaryFunc>();
      if (!is(D::Teradata)) return generate_binary_func(f, "POWER");
      // A negation binds looser than the power: -a ** 2 is -(a ** 2).
      const bool negated = f.this_.is(Kind::Neg);
      // The parentheses are written by hand for a negated base: (-2) ** 2 is 4, while -2 ** 2
      // would be read as -(2 ** 2), which is -4.
      if (negated) write('(');
      TESSORAN_GEN_TRY(write_bound_operand(*this, Kind::Power, f.this_, false));
      if (negated) write(')');
      write(" ** ");
      return write_bound_operand(*this, Kind::Power, f.expression, true);
    }
    case Kind::RegexpLike: {
      // Each dialect's own spelling, the one its reader and rewrites keep: the operator where
      // there is one, else the call its rewrites give REGEXP_LIKE. Snowflake's REGEXP_LIKE
      // matches the whole text, so a match anywhere is a position found.
      const auto& f = e.as<ast::RegexpFunc>();
      if (is(D::Snowflake)) return write_snowflake_regexp_search(f.this_, f.pattern, f.flags, "");
      if (is_any(D::Hive, D::Spark, D::Databricks)) {
        // Null and empty mean different things here: null is refused, while empty, from absent
        // flags or from 'c', goes on and prints a plain `x RLIKE p`.
        std::optional<std::string> flags = literal_flags(f.flags, "");
        if (!flags) return refuse("REGEXP_LIKE flags other than a text of i, c, m, n, s, x");
        return write_rlike_inline_flags(*this, f.this_, f.pattern, *flags);
      }
      if (is(D::Drill))
        return write_match_call(*this, "REGEXP_MATCHES", f.this_, f.pattern, f.flags);
      if (is(D::BigQuery)) {
        std::optional<std::string> flags = literal_flags(f.flags, "");
        if (!flags) return refuse("REGEXP_LIKE flags other than a text of i, c, m, n, s, x");
        return write_inline_flags_call(*this, "REGEXP_CONTAINS", f.this_, f.pattern, *flags);
      }
      // Only a match with flags needs this form; MySQL without flags goes on to the plain ` REGEXP
      // ` operator below. The same split holds for SingleStore and StarRocks, which switch from
      // the operator to a call when there are flags.
      if (f.flags && is(D::MySql)) {
        std::optional<std::string> flags = mysql_inline_flags(f.flags, "");
        if (!flags) return refuse("REGEXP_LIKE flags other than a text of i, c, m, n, s, x");
        return write_rlike_inline_flags(*this, f.this_, f.pattern, *flags, " REGEXP ");
      }
      if (f.flags && is_any(D::SingleStore, D::StarRocks))
        return write_match_call(*this, is(D::SingleStore) ? "RLIKE" : "REGEXP", f.this_, f.pattern,
                                f.flags);
      std::string_view op = is(D::Postgres)                           ? " ~ "
                            : is(D::SingleStore)                      ? " RLIKE "
                            : is_any(D::MySql, D::TiDb, D::StarRocks) ? " REGEXP "
                                                                      : "";
      // An infix operator has no place for flags, so a PostgreSQL or TiDB match that carries them
      // is handed back, as is a match for a dialect with no operator in the list. Nothing has been
      // written at this point.
      if (f.flags || op.empty()) {
        handled = false;
        return {};
      }
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      write(op);
      return generate_expression(f.pattern);
    }
    case Kind::RegexpILike: {
      const auto& f = e.get<Kind::RegexpILike>();
      if (is(D::Snowflake))
        return write_snowflake_regexp_search(f.this_, f.expression, f.flag, "i");
      // These have REGEXP_LIKE with flags only; the Hive family's Java patterns take the flag
      // inline.
      if (is(D::MySql)) {
        // The implied "i" comes first, so a written 'c' still wins: "ic" leaves no inline letter,
        // then gains "-i", and the output is `x REGEXP CONCAT('(?-i)', p)`. Without a flag it is
        // `'(?i)'`.
        std::optional<std::string> flags = mysql_inline_flags(f.flag, "i");
        if (!flags) return refuse("REGEXP_ILIKE flags other than a text of i, c, m, n, s, x");
        return write_rlike_inline_flags(*this, f.this_, f.expression, *flags, " REGEXP ");
      }
      // This short form holds only when the node has no flag, since the third argument is the
      // fixed text 'i'. With a flag, these dialects reach the end of the case and are handed back
      // to the caller.
      if (!f.flag && is_any(D::TSql, D::Fabric, D::TiDb, D::Oracle)) {
        write_keyword("REGEXP_LIKE");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(f.expression));
        write(", 'i')");
        return {};
      }
      // None of these has a case-blind match of its own: the flag goes inside the pattern, or
      // into the flags argument of the match call.
      const bool trino = is_any(D::Trino, D::Presto, D::Athena, D::Dune);
      if (is_any(D::Hive, D::Spark, D::Databricks, D::Drill, D::SingleStore, D::StarRocks,
                 D::BigQuery) ||
          trino) {
        std::optional<std::string> flags = literal_flags(f.flag, "i");
        if (!flags) return refuse("REGEXP_ILIKE flags other than a text of i, c, m, n, s, x");
        if (is_any(D::SingleStore, D::StarRocks)) {
          write_function_name(is(D::SingleStore) ? "RLIKE" : "REGEXP");
          write('(');
          TESSORAN_GEN_TRY(generate_expression(f.this_));
          write(", ");
          TESSORAN_GEN_TRY(generate_expression(f.expression));
          // The flags can be empty even here, when a 'c' has cancelled the implied "i"; the call
          // then has two arguments. With 'm' the third argument is 'im'.
          if (!flags->empty()) {
            write(", ");
            write_string_literal(*flags);
          }
          write(')');
          return {};
        }
        // The dialects differ only in the name of the call, as the flags go inside the pattern in
        // each. What remains after this is the Hive family, with its RLIKE operator.
        if (trino || is_any(D::Drill, D::BigQuery))
          return write_inline_flags_call(*this,
                                         trino          ? "REGEXP_LIKE"
                                         : is(D::Drill) ? "REGEXP_MATCHES"
                                                        : "REGEXP_CONTAINS",
                                         f.this_, f.expression, *flags);
        return write_rlike_inline_flags(*this, f.this_, f.expression, *flags);
      }
      if (f.flag || !is(D::Postgres)) {
        handled = false;
        return {};
      }
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      write(" ~* ");
      return generate_expression(f.expression);
    }
    case Kind::RegexpFullMatch: return generate_regexp_full_match(e.get<Kind::RegexpFullMatch>());
    case Kind::ModelAttribute: {
      // Snowflake's model!method(...): no other reader knows the models it names.
      if (config.dialect && !is(D::Snowflake)) return refuse("a model's attribute (!)");
      const auto& f = e.get<Kind::ModelAttribute>();
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      write('!');
      return generate_expression(f.expression);
    }
    case Kind::EuclideanDistance: {
      // PostgreSQL's distance operator (geometric types and vector extensions alike).
      const auto& f = e.get<Kind::EuclideanDistance>();
      if (is(D::MySql)) return refuse("a vector distance");
      if (is(D::Snowflake)) {
        write_function_name("VECTOR_L2_DISTANCE");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(f.expression));
        write(')');
        return {};
      }
      if (!is(D::Postgres)) {
        handled = false;
        return {};
      }
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      write(" <-> ");
      return generate_expression(f.expression);
    }
    case Kind::ArrayContains: {
      // Snowflake's ARRAY_CONTAINS takes the value first.
      const auto& f = e.as<ast::BinaryFunc>();
      if (!is(D::Snowflake)) {
        handled = false;
        return {};
      }
      write_keyword("ARRAY_CONTAINS");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.expression));
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      write(')');
      return {};
    }
    case Kind::ModFunc: {
      const auto& f = e.as<ast::BinaryFunc>();
      if (!is_any(D::Postgres, D::MySql, D::Snowflake, D::DuckDb, D::Trino, D::Presto))
        return generate_binary_func(f, "MOD");
      // The operands need the binding check once the call turns into an operator. MOD(a + 1, 2)
      // with a = 3 is 0, but a bare `a + 1 % 2` would be 3 + 1, which is 4. In the call form the
      // commas keep the operands apart.
      TESSORAN_GEN_TRY(write_bound_operand(*this, Kind::Mod, f.this_, false));
      write(" % ");
      return write_bound_operand(*this, Kind::Mod, f.expression, true);
    }
    case Kind::Nvl: {
      const auto& f = e.as<ast::BinaryFunc>();
      std::string_view name = "NVL";
      // A name kept from the source goes before the dialect's own, so the two lists apply only to
      // nodes without one. Dialects in neither list, such as Oracle, get NVL.
      if (f.original_name)
        name = *f.original_name;
      else if (is_any(D::Postgres, D::BigQuery, D::Snowflake, D::DuckDb, D::Hive, D::Spark,
                      D::Trino, D::Presto, D::ClickHouse, D::Databricks, D::Athena))
        name = "COALESCE";
      else if (is_any(D::MySql, D::Doris, D::StarRocks, D::SingleStore, D::TiDb))
        name = "IFNULL";
      return generate_binary_func(f, name);
    }
    case Kind::IfFunc: {
      const auto& f = e.get<Kind::IfFunc>();
      // Exasol's conditional is a keyword form closed by ENDIF, not a call: `IF c THEN a ELSE b
      // ENDIF`. ELSE is left out when the node has no false value.
      if (is(D::Exasol)) {
        write_keyword("IF");
        write_space();
        TESSORAN_GEN_TRY(generate_expression(f.condition));
        TESSORAN_GEN_TRY(write_keyword_clause("THEN", f.true_value));
        if (f.false_value) {
          TESSORAN_GEN_TRY(write_keyword_clause("ELSE", *f.false_value));
        }
        write_space();
        write_keyword("ENDIF");
        return {};
      }
      write_keyword(is(D::Snowflake) ? "IFF" : is_any(D::Sqlite, D::TSql) ? "IIF" : "IF");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.condition));
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(f.true_value));
      if (f.false_value) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*f.false_value));
      }
      write(')');
      return {};
    }
    case Kind::Rand: {
      const auto& f = e.get<Kind::Rand>();
      if (f.lower || f.upper) {
        write_keyword("RANDOM");
        write('(');
        if (f.lower) TESSORAN_GEN_TRY(generate_expression(*f.lower));
        if (f.upper) {
          write(", ");
          TESSORAN_GEN_TRY(generate_expression(*f.upper));
        }
        write(')');
        return {};
      }
      write_keyword(is_any(D::Snowflake, D::DuckDb) ? "RANDOM" : "RAND");
      write('(');
      // DuckDB's RANDOM takes no argument, so a seed is not printed for it.
      if (f.seed && !is(D::DuckDb)) TESSORAN_GEN_TRY(generate_expression(*f.seed));
      write(')');
      return {};
    }
    case Kind::Booland:
    case Kind::Boolor: {
      const bool both = e.is(Kind::Booland);
      const Expression& a = both ? e.get<Kind::Booland>().this_ : e.get<Kind::Boolor>().this_;
      const Expression& b =
          both ? e.get<Kind::Booland>().expression : e.get<Kind::Boolor>().expression;
      // Both levels of parentheses are needed. The inner ones keep an operand whole: BOOLAND(a OR
      // b, c) without them would print `a OR b AND c`, which means `a OR (b AND c)`. The outer
      // pair keeps the result a single operand in whatever surrounds it, as the function call was.
      write("((");
      TESSORAN_GEN_TRY(generate_expression(a));
      write(") ");
      write_keyword(both ? "AND" : "OR");
      write(" (");
      TESSORAN_GEN_TRY(generate_expression(b));
      write("))");
      return {};
    }
    case Kind::DateAdd:
    case Kind::DateSub: {
      const auto& f = e.as<ast::DateAddFunc>();
      const std::string_view name = e.is(Kind::DateAdd) ? "DATE_ADD" : "DATE_SUB";
      write_keyword(name);
      write('(');
      // Trino and Presto take the unit as a quoted text, then the count, then the date:
      // `DATE_ADD('DAY', 5, d)`. The other branch has the date first and an interval after it:
      // `DATE_ADD(d, INTERVAL 5 DAY)`.
      if (is_any(D::Trino, D::Presto)) {
        write('\'');
        write_keyword(interval_unit(f.unit));
        write("', ");
        // The count must be a BIGINT in Trino and Presto. A literal 5 or `2 * 3` goes out as it
        // is, while a column `n`, whose type is not known here, becomes `CAST(n AS BIGINT)`.
        if (expression_is_integer(f.interval)) {
          TESSORAN_GEN_TRY(generate_expression(f.interval));
        } else {
          write_keyword("CAST");
          write('(');
          TESSORAN_GEN_TRY(generate_expression(f.interval));
          write_space();
          write_keyword("AS");
          write_space();
          write_keyword("BIGINT");
          write(')');
        }
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(f.this_));
      } else {
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        write(", ");
        write_keyword("INTERVAL");
        write_space();
        TESSORAN_GEN_TRY(generate_expression(f.interval));
        write_space();
        write_keyword(interval_unit(f.unit));
      }
      write(')');
      return {};
    }
    case Kind::DateDiff: {
      const auto& f = e.get<Kind::DateDiff>();
      write_keyword("DATEDIFF");
      write('(');
      // The unit is an optional first argument: `DATEDIFF(DAY, a, b)` with it, `DATEDIFF(a, b)`
      // without. The two dates keep the order they have in the node.
      if (f.unit) {
        write_keyword(interval_unit(*f.unit));
        write(", ");
      }
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      write(", ");
      TESSORAN_GEN_TRY(generate_expression(f.expression));
      write(')');
      return {};
    }
    case Kind::CharFunc: {
      const auto& f = e.get<Kind::CharFunc>();
      write_keyword(f.name ? std::string_view(*f.name) : "CHAR");
      write('(');
      TESSORAN_GEN_TRY(generate_list(f.args));
      if (f.charset) {
        write_space();
        write_keyword("USING");
        write_space();
        write(*f.charset);
      }
      write(')');
      return {};
    }
    case Kind::ToChar: {
      const auto& f = e.get<Kind::ToChar>();
      write_keyword("TO_CHAR");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      if (f.format) {
        write(", '");
        write(*f.format);
        write('\'');
      }
      if (f.nlsparam) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*f.nlsparam));
      }
      write(')');
      return {};
    }
    case Kind::SHA2: {
      const auto& f = e.get<Kind::SHA2>();
      write_keyword("SHA2");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      if (f.length) {
        write(", ");
        write(std::to_string(*f.length));
      }
      write(')');
      return {};
    }
    case Kind::Overlay: {
      const auto& f = e.get<Kind::Overlay>();
      write_keyword("OVERLAY");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      TESSORAN_GEN_TRY(write_keyword_clause("PLACING", f.replacement));
      TESSORAN_GEN_TRY(write_keyword_clause("FROM", f.from));
      // The length cannot be dropped when it is set, because without FOR the length of the
      // replacement is used. Placing 'X' over 'abcdef' from 2 for 3 gives 'aXef'; without FOR it
      // gives 'aXcdef'.
      if (f.length) {
        TESSORAN_GEN_TRY(write_keyword_clause("FOR", *f.length));
      }
      write(')');
      return {};
    }
    case Kind::Uuid: {
      const auto& f = e.get<Kind::Uuid>();
      std::string_view name = f.name ? std::string_view(*f.name) : "UUID";
      // Unlike Nvl, the target's name here overrides the one kept in the node; the kept name, or
      // UUID, survives only for dialects not in this chain.
      if (is_any(D::Postgres, D::Redshift))
        name = "GEN_RANDOM_UUID";
      else if (is(D::BigQuery))
        name = "GENERATE_UUID";
      else if (is(D::Snowflake))
        name = "UUID_STRING";
      write_function_name(name);
      write('(');
      if (f.this_) TESSORAN_GEN_TRY(generate_expression(*f.this_));
      write(')');
      return {};
    }
    case Kind::CurrentTimestamp: {
      const auto& f = e.get<Kind::CurrentTimestamp>();
      write_keyword(f.sysdate ? "SYSDATE" : "CURRENT_TIMESTAMP");
      // The parentheses come only with a precision, as in `CURRENT_TIMESTAMP(3)`; without one the
      // bare keyword is written and not an empty call.
      if (f.precision) {
        write('(');
        write(std::to_string(*f.precision));
        write(')');
      }
      return {};
    }
    case Kind::CurrentTime: {
      const auto& f = e.get<Kind::CurrentTime>();
      write_keyword("CURRENT_TIME");
      if (f.precision) {
        write('(');
        write(std::to_string(*f.precision));
        write(')');
      }
      return {};
    }
    case Kind::FirstValue:
    case Kind::LastValue:
    case Kind::NthValue: {
      const bool nth = e.is(Kind::NthValue);
      const Expression& x = nth ? e.get<Kind::NthValue>().this_ : e.as<ast::ValueFunc>().this_;
      const ast::Optional<bool> ignore =
          nth ? e.get<Kind::NthValue>().ignore_nulls : e.as<ast::ValueFunc>().ignore_nulls;
      const auto nulls = [&] {
        // This asks whether a treatment was given, not whether it is true. Absent writes nothing,
        // true writes IGNORE NULLS, and false writes RESPECT NULLS, so the three states must not
        // be folded into a plain bool.
        if (!ignore) return;
        write_space();
        write_keyword(*ignore ? "IGNORE NULLS" : "RESPECT NULLS");
      };
      write_keyword(nth ? "NTH_VALUE" : e.is(Kind::FirstValue) ? "FIRST_VALUE" : "LAST_VALUE");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(x));
      if (nth) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(e.get<Kind::NthValue>().offset));
      }
      // Exactly one of the two calls runs: `FIRST_VALUE(x IGNORE NULLS)` when the setting is on,
      // `FIRST_VALUE(x) IGNORE NULLS` when it is off.
      if (config.null_treatment_in_parens) nulls();
      write(')');
      if (!config.null_treatment_in_parens) nulls();
      return {};
    }
    case Kind::Lead:
    case Kind::Lag: {
      const auto& f = e.as<ast::LeadLagFunc>();
      write_keyword(e.is(Kind::Lead) ? "LEAD" : "LAG");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      if (f.offset) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*f.offset));
        // The default is nested under the offset because arguments count by position: in `LAG(x,
        // 1, 0)` the 0 is the default, but in `LAG(x, 0)` it would be read as the offset.
        if (f.default_) {
          write(", ");
          TESSORAN_GEN_TRY(generate_expression(*f.default_));
        }
      }
      if (f.ignore_nulls && config.null_treatment_in_parens) {
        write_space();
        write_keyword("IGNORE NULLS");
      }
      write(')');
      if (f.ignore_nulls && !config.null_treatment_in_parens) {
        write_space();
        write_keyword("IGNORE NULLS");
      }
      return {};
    }
    case Kind::NTile: {
      const auto& f = e.get<Kind::NTile>();
      write_keyword("NTILE");
      write('(');
      if (f.num_buckets) TESSORAN_GEN_TRY(generate_expression(*f.num_buckets));
      if (f.order_by) {
        write_keyword(" ORDER BY ");
        TESSORAN_GEN_TRY(generate_ordered_list(*f.order_by));
      }
      write(')');
      return {};
    }
    case Kind::StrPosition: {
      const auto& f = e.get<Kind::StrPosition>();
      // An absent argument writes neither a value nor its comma, so calls to this can follow one
      // another without checks.
      const auto arg = [&](const ast::OptExpr& a) -> Status {
        if (!a) return {};
        write(", ");
        return generate_expression(*a);
      };
      // Which match: only INSTR(s, x, start, n) and Trino's STRPOS(s, x, n) take a count; other
      // calls would find the first match instead. A count of 1 is the first match anyway.
      const bool first_match = !f.occurrence || is_number_one(*f.occurrence);
      const bool instr = is_any(D::BigQuery, D::Sqlite, D::Oracle, D::Teradata, D::Exasol);
      // The third argument of Trino's STRPOS is the count, which leaves no room for a start, so
      // the count can be used only when the search starts at the beginning.
      const bool trino_count = is_any(D::Trino, D::Presto, D::Athena, D::Dune) &&
                               (!f.position || is_number_one(*f.position));
      // SQLite is singled out because its INSTR takes two arguments and no count. For an
      // occurrence of 2, Oracle and Trino go on, while MySQL and SQLite are refused; an occurrence
      // of 1 passes for each of them.
      if (!first_match && config.dialect && !trino_count && (!instr || is(D::Sqlite)))
        return refuse("a position search with an occurrence");
      // Null here means there is no count to write. For a known dialect a count of 1 is dropped;
      // with no dialect it is kept, so the output still shows what the node held.
      const Expression* occurrence =
          f.occurrence && (!first_match || !config.dialect) ? &*f.occurrence : nullptr;
      // These calls take the searched text first: `LOCATE('b', s, 3)`. They have no argument for a
      // count, and a count that matters was refused above for each of these dialects, so it need
      // not be looked at again.
      if (is_any(D::MySql, D::Hive, D::Spark, D::Databricks, D::Doris, D::StarRocks, D::SingleStore,
                 D::TiDb, D::Snowflake, D::TSql, D::Fabric)) {
        write_keyword(is_any(D::Snowflake, D::TSql, D::Fabric) ? "CHARINDEX" : "LOCATE");
        write('(');
        if (f.substr) {
          TESSORAN_GEN_TRY(generate_expression(*f.substr));
          write(", ");
        }
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        TESSORAN_GEN_TRY(arg(f.position));
        write(')');
        return {};
      }
      write_keyword(instr               ? "INSTR"
                    : is(D::ClickHouse) ? "POSITION"
                    : is(D::Tableau)    ? "FIND"
                                        : "STRPOS");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      TESSORAN_GEN_TRY(arg(f.substr));
      // INSTR has the count as its fourth argument, so a start must be filled in: `INSTR(s, 'b',
      // 1, 2)` finds the second match. Without the 1, the 2 would be read as the start position.
      if (instr && occurrence && !f.position) write(", 1");
      // When Trino's count is written, the start is left out. It is absent or 1 in that case, and
      // writing it would put it where the count belongs.
      if (!trino_count || !occurrence) TESSORAN_GEN_TRY(arg(f.position));
      if (occurrence) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*occurrence));
      }
      write(')');
      return {};
    }
    case Kind::StringAgg: {
      const auto& f = e.get<Kind::StringAgg>();
      write_function_name("STRING_AGG");
      write('(');
      if (f.distinct) {
        write_keyword("DISTINCT");
        write_space();
      }
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      if (f.separator) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*f.separator));
      } else if (is_any(D::Postgres)) {
        // Read without one it joins with ','; PostgreSQL's takes the separator always.
        write(", ','");
      }
      // T-SQL and Fabric do not take the order inside the call; it follows the closing parenthesis
      // as `STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y)`. The condition here and the one after
      // the parenthesis must stay opposites, or the order would be printed twice or not at all.
      if (f.order_by && !is_any(D::TSql, D::Fabric)) {
        write_space();
        write_keyword("ORDER BY");
        write_space();
        TESSORAN_GEN_TRY(generate_ordered_list(*f.order_by));
      }
      if (f.limit) {
        TESSORAN_GEN_TRY(write_keyword_clause("LIMIT", *f.limit));
      }
      write(')');
      if (f.order_by && is_any(D::TSql, D::Fabric)) {
        write_space();
        write_keyword("WITHIN GROUP");
        write(" (");
        write_keyword("ORDER BY");
        write_space();
        TESSORAN_GEN_TRY(generate_ordered_list(*f.order_by));
        write(')');
      }
      // The filter belongs to the whole aggregate, so it comes after the closing parenthesis and
      // any WITHIN GROUP.
      return generate_filter_clause(f.filter);
    }
    case Kind::GroupConcat: {
      const auto& f = e.get<Kind::GroupConcat>();
      write_keyword("GROUP_CONCAT");
      write('(');
      if (f.distinct) {
        write_keyword("DISTINCT");
        write_space();
      }
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      if (f.order_by) {
        write_space();
        write_keyword("ORDER BY");
        write_space();
        TESSORAN_GEN_TRY(generate_ordered_list(*f.order_by));
      }
      if (f.separator) {
        // SQLite takes the separator as a second argument, `GROUP_CONCAT(x, ';')`. The other form
        // names it with a keyword that must come after the order: `GROUP_CONCAT(x ORDER BY y
        // SEPARATOR ';')`.
        if (is(D::Sqlite)) {
          write(", ");
        } else {
          write_space();
          write_keyword("SEPARATOR");
          write_space();
        }
        TESSORAN_GEN_TRY(generate_expression(*f.separator));
      }
      write(')');
      return generate_filter_clause(f.filter);
    }
    case Kind::Percentile:
    case Kind::PercentileCont:
    case Kind::PercentileDisc: {
      const auto& f = e.as<ast::PercentileFunc>();
      write_keyword(e.is(Kind::Percentile)       ? "PERCENTILE"
                    : e.is(Kind::PercentileCont) ? "PERCENTILE_CONT"
                                                 : "PERCENTILE_DISC");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.percentile));
      write(')');
      if (f.order_by) {
        write_space();
        write_keyword("WITHIN GROUP");
        write(" (");
        write_keyword("ORDER BY");
        write_space();
        // The value being measured is printed as the sort key, with the fraction as the argument:
        // `PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x DESC)`. Of the order entries only the
        // direction is read, not their own expressions.
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        for (const ast::Ordered& o : *f.order_by) {
          if (!o.desc) continue;
          write_space();
          write_keyword("DESC");
        }
        write(')');
      }
      return generate_filter_clause(f.filter);
    }
    case Kind::IntervalOp: {
      // The unit text stays as written.
      const auto& r = e.get<Kind::IntervalOp>();
      write_keyword("INTERVAL");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(r.expression));
      if (r.unit) {
        write_space();
        write(*r.unit);
      }
      return {};
    }
    case Kind::IntervalSpan: {
      const auto& r = e.get<Kind::IntervalSpan>();
      // Just the span is printed, such as `DAY TO SECOND`, without the INTERVAL keyword or a value
      // in front.
      write(interval_unit(r.this_));
      write_space();
      write_keyword("TO");
      write_space();
      write(interval_unit(r.expression));
      return {};
    }
    case Kind::XMLParse: {
      const auto& x = e.get<Kind::XMLParse>();
      write_keyword("XMLPARSE");
      write('(');
      write_keyword(x.document ? "DOCUMENT " : "CONTENT ");
      TESSORAN_GEN_TRY(generate_expression(x.this_));
      write(')');
      return {};
    }
    case Kind::XMLSerialize: {
      const auto& x = e.get<Kind::XMLSerialize>();
      write_keyword("XMLSERIALIZE");
      write('(');
      write_keyword(x.document ? "DOCUMENT " : "CONTENT ");
      TESSORAN_GEN_TRY(generate_expression(x.this_));
      if (x.to) {
        TESSORAN_GEN_TRY(write_keyword_clause("AS", *x.to));
      }
      // The indent has three states, like the null treatment above: absent writes nothing, true
      // writes INDENT, and false writes NO INDENT.
      if (x.indent) write_keyword(*x.indent ? " INDENT" : " NO INDENT");
      write(')');
      return {};
    }
    case Kind::SubstringSimilar: {
      // Only the PostgreSQL reader knows the form; elsewhere the pattern would be a position.
      if (config.dialect && !is_any(D::Postgres, D::Generic)) {
        return refuse("SUBSTRING with SIMILAR");
      }
      const auto& f = e.get<Kind::SubstringSimilar>();
      write_function_name("SUBSTRING");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(f.this_));
      TESSORAN_GEN_TRY(write_keyword_clause("SIMILAR", f.pattern));
      // ESCAPE is written without a check because the SIMILAR form needs it; the node's field is
      // not optional.
      TESSORAN_GEN_TRY(write_keyword_clause("ESCAPE", f.escape));
      write(')');
      return {};
    }
    default: handled = false; return {};
  }
}

}  // namespace tessoran
