// Scalar function forms with a syntax or node of their own: the one- and two-argument shapes,
// numbers (LOG, CEIL, FLOOR, RAND), strings (TRIM, SUBSTRING, OVERLAY, POSITION, ...), dates
// (EXTRACT, DATE_PART, LAST_DAY, month arithmetic), ARRAY(...) and MATCH ... AGAINST.
#include <string>
#include <utility>
#include <vector>

#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_c.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "dialects/semantics.h"
#include "parser/build.h"
#include "parser/functions_common.h"
#include "parser/functions_generic.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"

namespace tessoran::functions {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Reads `a, b` with the cursor just after the call's opening parenthesis, and leaves the closing
// one unread. That lets a caller such as strpos_form or month_arithmetic_form look for a third
// argument first. Every caller must therefore expect the closing parenthesis itself.
Result<std::pair<Expression, Expression>> two_arguments(Parser& p) {
  TESSORAN_TRY(Expression first, p.parse_expression());
  TESSORAN_TRY_VOID(p.expect(TT::Comma));
  TESSORAN_TRY(Expression second, p.parse_expression());
  return std::pair{std::move(first), std::move(second)};
}

// Builds the vector by moving each argument in. A braced initializer list would have to copy the
// trees, since its elements are const.
std::vector<Expression> list_of(Expression a, Expression b) {
  std::vector<Expression> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

// Takes the searched text first and the sought text second, whatever order the call was written
// in. Callers whose syntax puts the sought text first must swap before calling, because both
// parameters have the same type and the compiler cannot catch a mix-up.
Expression str_position(Expression haystack, Expression needle, OptExpr position,
                        OptExpr occurrence) {
  return Expression::make<Kind::StrPosition>(ast::StrPosition{.this_ = std::move(haystack),
                                                              .substr = std::move(needle),
                                                              .position = std::move(position),
                                                              .occurrence = std::move(occurrence)});
}

}  // namespace

// Reads a call of one argument into the node kind that the call entry carries. Variant 1 also
// accepts a second argument, and then the result is a plain call under its own name, because the
// unary node has room for one operand only.
Result<Expression> unary_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(Expression arg, p.parse_expression());
  if (call.variant == 1 && p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression second, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return plain_call(call, list_of(std::move(arg), std::move(second)));
  }
  // Variant 1 has already consumed its comma and returned, so a comma here is one argument too
  // many. Testing for it gives an error that names the function instead of the general expectation
  // error for a closing parenthesis.
  if (p.check(TT::Comma)) return parse_error(std::string(call.upper) + " takes one argument");
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return unary(call.kind, std::move(arg));
}

// ClickHouse's DAYOFWEEK counts from Monday 1, as the ISO weekday does.
Result<Expression> day_of_week_form(Parser& p, const FunctionCall& call) {
  if (!p.is_dialect(DialectType::ClickHouse)) return unary_form(p, call);
  // The call entry is const, so a copy carries the changed kind. Its variant and names stay as
  // they were, and unary_form treats the argument just as it does for the other dialects.
  FunctionCall iso = call;
  iso.kind = Kind::DayOfWeekIso;
  return unary_form(p, iso);
}

// Reads exactly two arguments into the node kind of the call entry. A third one fails at the
// closing parenthesis, and a single one fails at the comma.
Result<Expression> binary_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, two_arguments(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return binary(call.kind, std::move(args.first), std::move(args.second));
}

// Builds a node whose first operand is the array and whose second is the element, for every
// dialect. In DuckDB `(0, xs)` is read as first 0 and second xs, then swapped to give xs, 0; a
// dialect that writes `(xs, 0)` reaches the same tree without the swap.
Result<Expression> array_prepend_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, two_arguments(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // PostgreSQL's and DuckDB's take the element first.
  if (p.is_dialect_any({DialectType::Postgres, DialectType::RisingWave, DialectType::Materialize,
                        DialectType::CockroachDb, DialectType::DuckDb}))
    std::swap(args.first, args.second);
  return binary(call.kind, std::move(args.first), std::move(args.second));
}

// Gives the typed two-operand node, except in DuckDB, where the call keeps its own name and its
// arguments in the order read.
Result<Expression> element_at_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, two_arguments(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (!p.is_dialect(DialectType::DuckDb))
    return binary(call.kind, std::move(args.first), std::move(args.second));
  std::vector<Expression> operands;
  operands.push_back(std::move(args.first));
  operands.push_back(std::move(args.second));
  return plain_call(call, std::move(operands));
}

// ARRAY_CONTAINS(array, value); Snowflake's takes the value first.
Result<Expression> array_contains_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, two_arguments(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (p.is_dialect(DialectType::Snowflake)) std::swap(args.first, args.second);
  return binary(call.kind, std::move(args.first), std::move(args.second));
}

// FLATTEN(arrays): one array of the elements of an array of arrays where the dialect's FLATTEN
// is that call; Snowflake's is a table function, kept as the plain call with its named arguments.
Result<Expression> flatten_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(Expression read, generic_form(p, call));
  using D = DialectType;
  // This pointer looks into `read`, so `read` must stay alive and unmoved while `f` is in use. It
  // is null when generic_form gave something other than a plain function node, and that result is
  // returned untouched.
  auto* f = read.try_get<Kind::Function>();
  // The argument count is tested before args[0] is looked at, so an empty call never indexes into
  // an empty list. A named argument marks the table-function style of call and keeps the plain
  // form in every dialect.
  if (!f || f->args.size() != 1 || f->args[0].is(Kind::NamedArgument) ||
      !p.is_dialect_any(
          {D::DuckDb, D::Spark, D::Databricks, D::Trino, D::Presto, D::Athena, D::ClickHouse}))
    return read;
  return Expression::make<Kind::ArrayFlatten>(ast::UnaryFunc{.this_ = std::move(f->args[0])});
}

// Reads a comma-separated list of expressions and keeps the call plain. translate_form and
// extract_form fall back on it when their special syntax does not apply.
Result<Expression> expression_list_call_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return plain_call(call, std::move(args));
}

// One argument gives Atan and two give Atan2. The two-argument node also carries the name "ATAN",
// since its kind alone would not tell that the call was spelled that way.
Result<Expression> atan_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY(Expression first, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression second, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return binary(Kind::Atan2, std::move(first), std::move(second), "ATAN");
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return unary(Kind::Atan, std::move(first));
}

Result<Expression> log_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY(Expression first, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression second, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    // LOG(value, base) in these dialects, LOG(base, value) everywhere else.
    bool value_first = p.is_dialect_any(
        {DialectType::BigQuery, DialectType::TSql, DialectType::Tableau, DialectType::Fabric});
    // The node names its operands, so the argument order is settled here and later code need not
    // know the dialect. `LOG(2, 8)` with the base first and `LOG(8, 2)` with the value first both
    // become this_ 8 and base 2.
    ast::LogFunc log = value_first
                           ? ast::LogFunc{.this_ = std::move(first), .base = std::move(second)}
                           : ast::LogFunc{.this_ = std::move(second), .base = std::move(first)};
    return Expression::make<Kind::Log>(std::move(log));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // A LOG without a base is the decimal one in the tree: the natural one reads as LN.
  if (p.dialect && dialects::one_argument_log(*p.dialect) == dialects::OneArgumentLog::Natural)
    return unary(Kind::Ln, std::move(first));
  return Expression::make<Kind::Log>(ast::LogFunc{.this_ = std::move(first)});
}

// Accepts `CEIL(x)`, `CEIL(x TO unit)` and `CEIL(x, decimals)`. The unit and the decimals exclude
// each other: once a unit has been read, a comma is left in place and fails at the closing
// parenthesis.
Result<Expression> ceil_form(Parser& p, const FunctionCall&) {
  ast::CeilFunc ceil;
  TESSORAN_TRY(ceil.this_, p.parse_expression());
  if (p.match_token(TT::To)) ceil.to = p.parse_var_or_placeholder();
  if (!ceil.to && p.match_token(TT::Comma)) {
    TESSORAN_TRY(ceil.decimals, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Ceil>(std::move(ceil));
}

// Follows ceil_form step by step, but the number after the comma goes into `scale`, the field of
// the Floor node, where Ceil has `decimals`.
Result<Expression> floor_form(Parser& p, const FunctionCall&) {
  ast::FloorFunc floor;
  TESSORAN_TRY(floor.this_, p.parse_expression());
  if (p.match_token(TT::To)) floor.to = p.parse_var_or_placeholder();
  if (!floor.to && p.match_token(TT::Comma)) {
    TESSORAN_TRY(floor.scale, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Floor>(std::move(floor));
}

// Takes no arguments, so the closing parenthesis must come at once and anything else is an error.
Result<Expression> pi_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Pi>({});
}

Result<Expression> rand_form(Parser& p, const FunctionCall&) {
  ast::Rand rand;
  // The seed is optional. parse_expression returns a plain Expression and has no empty result, so
  // the empty call must be recognised before it is called.
  if (!p.check(TT::RParen)) {
    TESSORAN_TRY(rand.seed, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Rand>(std::move(rand));
}

// The argument count picks the node: `RANDOM()` gives Random, `RANDOM(42)` gives Rand with seed
// 42, and `RANDOM(1, 10)` gives Rand with lower 1 and upper 10.
Result<Expression> random_form(Parser& p, const FunctionCall&) {
  if (p.match_token(TT::RParen)) return Expression::make<Kind::Random>({});
  TESSORAN_TRY(Expression first, p.parse_expression());
  ast::Rand rand;
  // Whether the first argument is a seed or a lower bound is known only once the comma has been
  // looked for, so it waits in `first` until then.
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(rand.upper, p.parse_expression());
    rand.lower = std::move(first);
  } else {
    rand.seed = std::move(first);
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Rand>(std::move(rand));
}

// Reads both the keyword syntax, `TRIM(LEADING 'x' FROM s)`, and the call syntax, `TRIM(s, 'x')`.
// Either way the trimmed text ends in this_ and the characters to remove in `characters`, which
// stays empty when none are given. The two flags record how the call was written:
// position_explicit for a stated side, sql_standard_syntax for the keyword form.
Result<Expression> trim_form(Parser& p, const FunctionCall&) {
  ast::TrimFunc trim;
  bool standard = false;
  if (p.match_token(TT::Leading)) {
    trim.position = ast::TrimPosition::Leading;
    trim.position_explicit = standard = true;
  } else if (p.match_token(TT::Trailing)) {
    trim.position = ast::TrimPosition::Trailing;
    trim.position_explicit = standard = true;
  } else if (p.match_token(TT::Both)) {
    trim.position = ast::TrimPosition::Both;
    trim.position_explicit = standard = true;
  } else if (p.check(TT::From)) {
    // FROM is only looked at here, not consumed, because the branch below matches it to tell
    // `TRIM(FROM s)` from a call that names characters first.
    standard = true;
  }
  if (standard) {
    trim.sql_standard_syntax = true;
    if (p.match_token(TT::From)) {
      TESSORAN_TRY(trim.this_, p.parse_expression());
    } else {
      // What this operand means depends on the next token. In `TRIM(BOTH 'x' FROM s)` it is the
      // characters, while in `TRIM(BOTH s)` it is the text itself, so it is held in `first` until
      // FROM has been looked for.
      TESSORAN_TRY(Expression first, p.parse_bitwise_or());
      if (p.match_token(TT::From)) {
        TESSORAN_TRY(trim.this_, p.parse_bitwise_or());
        trim.characters = std::move(first);
      } else {
        trim.this_ = std::move(first);
      }
    }
  } else {
    TESSORAN_TRY(Expression first, p.parse_expression());
    // `TRIM('x' FROM s)` has no side keyword, so it arrives here rather than in the branch above.
    // It is still marked as standard syntax, but position_explicit is not set because no side was
    // written.
    if (p.match_token(TT::From)) {
      TESSORAN_TRY(trim.this_, p.parse_expression());
      trim.characters = std::move(first);
      trim.sql_standard_syntax = true;
    } else if (p.match_token(TT::Comma)) {
      TESSORAN_TRY(Expression second, p.parse_expression());
      // With a comma, Spark's call gives the characters first and the text second; the other
      // dialects are read the opposite way round.
      if (p.is_dialect(DialectType::Spark)) {
        trim.this_ = std::move(second);
        trim.characters = std::move(first);
      } else {
        trim.this_ = std::move(first);
        trim.characters = std::move(second);
      }
    } else {
      trim.this_ = std::move(first);
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Trim>(std::move(trim));
}

// Reads the SIMILAR, FROM/FOR and comma syntaxes. The comma and FROM/FOR forms share the Substring
// node and differ in from_for_syntax, while SIMILAR has a node of its own. A call with only the
// text has no start to store and stays a plain call.
Result<Expression> substring_form(Parser& p, const FunctionCall& call) {
  ast::SubstringFunc sub;
  TESSORAN_TRY(sub.this_, p.parse_expression());
  if (p.match_identifier("SIMILAR")) {
    // The text already read moves into the new node and `sub` is left behind, so this branch must
    // end in its own return. ESCAPE is required here, unlike the optional parts of the other
    // forms.
    ast::SubstringSimilar similar{.this_ = std::move(sub.this_)};
    TESSORAN_TRY(similar.pattern, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::Escape));
    TESSORAN_TRY(similar.escape, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return Expression::make<Kind::SubstringSimilar>(std::move(similar));
  }
  if (p.match_token(TT::From)) {
    TESSORAN_TRY(sub.start, p.parse_expression());
    if (p.match_token(TT::For)) {
      TESSORAN_TRY(sub.length, p.parse_expression());
    }
    sub.from_for_syntax = true;
  } else if (p.match_token(TT::For)) {
    TESSORAN_TRY(sub.length, p.parse_expression());
    if (p.match_token(TT::From)) {
      TESSORAN_TRY(sub.start, p.parse_expression());
    } else {
      // FOR without FROM counts from the first character: `SUBSTRING(s FOR 3)` gets start 1 and
      // length 3. With both parts in reverse order, `SUBSTRING(s FOR 3 FROM 2)` gets start 2 and
      // length 3.
      sub.start = Expression::make<Kind::Literal>(ast::Literal::number("1"));
    }
    sub.from_for_syntax = true;
  } else if (!p.match_token(TT::Comma)) {
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    std::vector<Expression> args;
    args.push_back(std::move(sub.this_));
    return plain_call(call, std::move(args));
  } else {
    TESSORAN_TRY(sub.start, p.parse_expression());
    if (p.match_token(TT::Comma)) {
      TESSORAN_TRY(sub.length, p.parse_expression());
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Substring>(std::move(sub));
}

// The PLACING syntax and the comma syntax fill the same fields, and the node does not record which
// was written. Replacement and start are required in both, the length is optional, and a call with
// the text alone stays a plain call.
Result<Expression> overlay_form(Parser& p, const FunctionCall& call) {
  ast::OverlayFunc overlay;
  TESSORAN_TRY(overlay.this_, p.parse_expression());
  if (p.match_token(TT::Placing)) {
    TESSORAN_TRY(overlay.replacement, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::From));
    TESSORAN_TRY(overlay.from, p.parse_expression());
    if (p.match_token(TT::For)) {
      TESSORAN_TRY(overlay.length, p.parse_expression());
    }
  } else if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(overlay.replacement, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::Comma));
    TESSORAN_TRY(overlay.from, p.parse_expression());
    if (p.match_token(TT::Comma)) {
      TESSORAN_TRY(overlay.length, p.parse_expression());
    }
  } else {
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    std::vector<Expression> args;
    args.push_back(std::move(overlay.this_));
    return plain_call(call, std::move(args));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Overlay>(std::move(overlay));
}

Result<Expression> position_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY(OptExpr position, p.parse_position());
  // parse_position reports an absent construct as an empty value rather than an error. Inside
  // these parentheses the construct is required, so the empty value becomes an error before take()
  // is reached.
  if (!position) return parse_error("Expected expression in POSITION");
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return position.take();
}

// STRPOS(s, sub [, occurrence]); LOCATE and CHARINDEX(sub, s [, position]); INSTR(s, sub
// [, position]).
Result<Expression> strpos_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, two_arguments(p));
  OptExpr third;
  OptExpr occurrence;
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(third, p.parse_expression());
    // INSTR(s, t, position, occurrence) and its STRPOS spelling: the fourth argument picks
    // the nth match.
    if (call.variant != 1 && p.match_token(TT::Comma)) {
      TESSORAN_TRY(occurrence, p.parse_expression());
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // The variant fixes what the arguments mean. In variant 1, `(sub, s, 4)` searches s for sub from
  // position 4. In variant 2, `(s, sub, 4)` does the same with the text first.
  switch (call.variant) {
    case 1:
      return str_position(std::move(args.second), std::move(args.first), std::move(third),
                          std::move(occurrence));
    case 2:
      return str_position(std::move(args.first), std::move(args.second), std::move(third),
                          std::move(occurrence));
    default:
      // Here a lone third argument is the occurrence, not the position: `(s, sub, 2)` asks for the
      // second match. With four arguments, `(s, sub, 1, 2)`, the third is the position 1 and the
      // fourth the occurrence 2.
      if (occurrence) {
        return str_position(std::move(args.first), std::move(args.second), std::move(third),
                            std::move(occurrence));
      }
      return str_position(std::move(args.first), std::move(args.second), {}, std::move(third));
  }
}

// REGEXP_LIKE(s, p [, flags]) and its RLIKE spelling. Snowflake's is its regular expression match
// of the whole text and becomes the typed whole-text match (flags as its options), so it reaches
// the forms of other dialects; elsewhere it stays a plain call.
Result<Expression> regexp_like_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // The count test also guards the indexing below, which needs two arguments and can place at most
  // one more as the options. Other counts stay a plain call instead of failing.
  if (!p.is_dialect(DialectType::Snowflake) || args.size() < 2 || args.size() > 3) {
    return plain_call(call, std::move(args));
  }
  ast::RegexpFullMatch match{.this_ = std::move(args[0]), .expression = std::move(args[1])};
  if (args.size() == 3) match.options.push_back(std::move(args[2]));
  return Expression::make<Kind::RegexpFullMatch>(std::move(match));
}

Result<Expression> char_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  std::optional<std::string> charset;
  // At the end of the input advance() returns the last token without moving, which here would take
  // USING itself as the character set. The at_end test leaves the charset empty, and the missing
  // closing parenthesis is then reported.
  if (p.match_token(TT::Using) && !p.at_end()) charset = p.advance().text;
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (!charset) return plain_call(call, std::move(args));
  // The name is stored only for the CHR spelling. For other spellings it stays empty.
  std::optional<std::string> name;
  if (call.upper == "CHR") name = "CHR";
  return Expression::make<Kind::CharFunc>(ast::CharFunc{
      .args = std::move(args), .charset = std::move(charset), .name = std::move(name)});
}

// One argument gives the typed Length node, with the name as read attached where byte_length_name
// supplies one. A second argument does not fit that node, so the call keeps its upper-case name
// and both arguments.
Result<Expression> length_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(Expression first, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression second, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return named_call(std::string(call.upper), list_of(std::move(first), std::move(second)));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return unary(Kind::Length, std::move(first), byte_length_name(p, call));
}

// LENGTH counts bytes in ClickHouse and the MySQL family: the name as read, which writers keep
// (ClickHouse's counts characters as lengthUTF8).
std::optional<std::string> byte_length_name(Parser& p, const FunctionCall& call) {
  using D = DialectType;
  // Other spellings that share this form get no name, even in the dialects below. For LENGTH the
  // result is call.name rather than call.upper, so the letter case of the query survives.
  if (call.upper != "LENGTH") return std::nullopt;
  for (D dialect : {D::ClickHouse, D::MySql, D::TiDb, D::SingleStore, D::Doris, D::StarRocks})
    if (p.is_dialect(dialect)) return std::string(call.name);
  return std::nullopt;
}

// A second argument turns the call into a plain INITCAP with both arguments, since the typed node
// holds the text alone.
Result<Expression> initcap_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(Expression first, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression second, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return named_call("INITCAP", list_of(std::move(first), std::move(second)));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // ClickHouse's initcap changes ASCII letters only: its writer keeps the name as read.
  if (p.is_dialect(DialectType::ClickHouse))
    return unary(Kind::Initcap, std::move(first), call.name);
  return unary(Kind::Initcap, std::move(first));
}

// The normalization form is optional and stays empty when it is not written, so no default is put
// into the tree.
Result<Expression> normalize_form(Parser& p, const FunctionCall&) {
  ast::Normalize normalize;
  TESSORAN_TRY(normalize.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(normalize.form, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Normalize>(std::move(normalize));
}

// DuckDB's TO_TIMESTAMP of one argument counts seconds since the epoch; elsewhere it reads text.
Result<Expression> to_timestamp_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(std::vector<Expression> args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // A call with any other number of arguments stays plain even in DuckDB, since the UnixToTime
  // node built here takes just the one value.
  if (p.is_dialect(DialectType::DuckDb) && args.size() == 1)
    return Expression::make<Kind::UnixToTime>(ast::UnixToTime{.this_ = std::move(args[0])});
  return plain_call(call, std::move(args));
}

Result<Expression> translate_form(Parser& p, const FunctionCall& call) {
  // Only Teradata has the USING syntax here. There the first argument must be read alone, because
  // USING can be seen only after it; elsewhere the whole list is read in one go.
  if (!p.is_dialect(DialectType::Teradata)) return expression_list_call_form(p, call);
  TESSORAN_TRY(Expression first, p.parse_expression());
  if (p.match_token(TT::Using)) {
    ast::TranslateCharacters translate{.this_ = std::move(first)};
    TESSORAN_TRY(translate.expression, p.parse_expression());
    // The flag is set only when WITH ERROR was written and otherwise stays empty, so the tree
    // tells an absent clause from a stated one.
    if (p.match_text_seq({"WITH", "ERROR"})) translate.with_error = build::boolean(true);
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return Expression::make<Kind::TranslateCharacters>(std::move(translate));
  }
  std::vector<Expression> args;
  args.push_back(std::move(first));
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(auto rest, p.parse_expression_list());
    for (Expression& e : rest) args.push_back(std::move(e));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return plain_call(call, std::move(args));
}

Result<Expression> extract_form(Parser& p, const FunctionCall& call) {
  // ClickHouse's extract(text, pattern) begins with a column name, which must not be taken for a
  // date field. This test has to come before the unit is parsed, because the code below accepts a
  // comma after the field too. `extract(url, 'a')` therefore stays a plain call, while
  // `extract(YEAR FROM d)` goes on to the typed node.
  if (p.is_dialect(DialectType::ClickHouse) && (p.check(TT::Var) || p.check(TT::Identifier)) &&
      p.check_next(TT::Comma)) {
    TESSORAN_TRY(auto args, p.parse_function_args());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return plain_call(call, std::move(args));
  }
  if (p.check(TT::String)) return expression_list_call_form(p, call);
  TESSORAN_TRY(ast::DateTimeField field, parse_datetime_unit(p));
  // FROM and the comma lead to the same Extract node, which keeps no trace of the separator.
  if (!p.match_token(TT::From) && !p.match_token(TT::Comma))
    return parse_error("Expected FROM or comma after EXTRACT field");
  TESSORAN_TRY(Expression value, p.parse_expression());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Extract>(
      ast::ExtractFunc{.this_ = std::move(value), .field = std::move(field)});
}

// The part is read as an ordinary expression, so it may be quoted or computed, unlike the unit in
// extract_form. The result is a plain DATE_PART call whatever separator was used.
Result<Expression> date_part_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY(Expression part, p.parse_expression());
  if (!p.match_token(TT::From) && !p.match_token(TT::Comma))
    return parse_error("Expected FROM or comma in DATE_PART");
  TESSORAN_TRY(Expression value, p.parse_expression());
  std::vector<Expression> args = list_of(std::move(part), std::move(value));
  // Further arguments make another call of the name, which no rule of the two-argument form takes.
  while (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression more, p.parse_expression());
    args.push_back(std::move(more));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return named_call("DATE_PART", std::move(args));
}

// The optional second argument is a date unit, read by the same unit parser as the field of
// EXTRACT, not as a general expression.
Result<Expression> last_day_form(Parser& p, const FunctionCall&) {
  ast::LastDayFunc last_day;
  TESSORAN_TRY(last_day.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(last_day.unit, parse_datetime_unit(p));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::LastDay>(std::move(last_day));
}

Result<Expression> month_arithmetic_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, two_arguments(p));
  // Only variant 1 may take a third argument, and it then becomes a plain MONTHS_BETWEEN call
  // because the binary node has two operands. For other variants the comma is left unread and
  // fails at the closing parenthesis.
  if (call.variant == 1 && p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression third, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    std::vector<Expression> all = list_of(std::move(args.first), std::move(args.second));
    all.push_back(std::move(third));
    return named_call("MONTHS_BETWEEN", std::move(all));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return binary(call.kind, std::move(args.first), std::move(args.second));
}

Result<Expression> two_or_three_call_form(Parser& p, const FunctionCall& call) {
  FunctionCall generic = call;
  // generic_form reads the variant as a GenericForm value, so the number in the call entry is
  // replaced in a copy before the call is handed over.
  generic.variant = static_cast<std::uint8_t>(GenericForm::T);
  return generic_form(p, generic);
}

Result<Expression> match_against_form(Parser& p, const FunctionCall&) {
  std::vector<Expression> columns;
  if (p.match_token(TT::Table)) {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    // The keyword and the table name are joined into one word, so this form travels in the same
    // list as ordinary columns: `MATCH(TABLE docs)` has the single entry `TABLE docs`.
    columns.push_back(var("TABLE " + name));
  } else {
    TESSORAN_TRY(columns, p.parse_expression_list());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // The word is only looked at here, so a MATCH without AGAINST returns as a plain call with the
  // following token still unread.
  if (!p.check_text("AGAINST")) return named_call("MATCH", std::move(columns));
  p.advance();
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  // The search text is read as a primary, not a full expression. The modifier may start with IN,
  // which the expression parser would take for an IN predicate on the text.
  TESSORAN_TRY(Expression search, p.parse_primary());
  OptExpr modifier;
  if (p.match_text_seq({"IN", "NATURAL", "LANGUAGE", "MODE"})) {
    modifier = var(p.match_text_seq({"WITH", "QUERY", "EXPANSION"})
                       ? "IN NATURAL LANGUAGE MODE WITH QUERY EXPANSION"
                       : "IN NATURAL LANGUAGE MODE");
  } else if (p.match_text_seq({"IN", "BOOLEAN", "MODE"})) {
    modifier = var("IN BOOLEAN MODE");
  } else if (p.match_text_seq({"WITH", "QUERY", "EXPANSION"})) {
    modifier = var("WITH QUERY EXPANSION");
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::MatchAgainst>(ast::MatchAgainst{.this_ = std::move(search),
                                                                .expressions = std::move(columns),
                                                                .modifier = std::move(modifier)});
}

// Tells three contents apart by looking ahead: a parenthesised query, a bare SELECT, and a list of
// elements. All of them end as a plain call; for a query, its single argument is the query.
Result<Expression> array_form(Parser& p, const FunctionCall& call) {
  // The lookahead of two tokens separates a query in its own parentheses from an element that
  // merely starts with one, such as `ARRAY((1 + 2), 3)`, which goes to the argument list below.
  if (p.check(TT::LParen) && (p.check_next(TT::Select) || p.check_next(TT::With))) {
    p.advance();
    TESSORAN_TRY(Expression query, p.parse_statement());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    ast::Subquery sub{.this_ = std::move(query)};
    // The inner parenthesis is closed by now, so these clauses belong to the Subquery and not to
    // the query inside it. In `ARRAY((SELECT x FROM t) LIMIT 3)` the limit 3 is stored on the
    // wrapper. LIMIT must come before OFFSET.
    if (p.match_token(TT::Limit)) {
      TESSORAN_TRY(Expression limit, p.parse_expression());
      sub.limit = ast::Limit{.this_ = std::move(limit)};
    }
    if (p.match_token(TT::Offset)) {
      TESSORAN_TRY(Expression offset, p.parse_expression());
      sub.offset = ast::Offset{.this_ = std::move(offset)};
      // The limit and offset values are kept apart from this flag, which records that ROW or ROWS
      // was written; the two words are not told apart.
      if (p.match_token(TT::Row) || p.match_token(TT::Rows)) sub.offset->rows = true;
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    std::vector<Expression> args;
    args.push_back(Expression::make<Kind::Subquery>(std::move(sub)));
    return plain_call(call, std::move(args));
  }
  // A bare SELECT shares the parentheses of ARRAY, so one closing parenthesis ends both and the
  // query becomes the argument without a Subquery around it.
  if (p.check(TT::Select)) {
    TESSORAN_TRY(Expression query, parse_select(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    std::vector<Expression> args;
    args.push_back(std::move(query));
    return plain_call(call, std::move(args));
  }
  std::vector<Expression> args;
  // An empty `ARRAY()` is valid and gives a call without arguments; the parenthesis is only looked
  // at, so the expectation below still finds it.
  if (!p.check(TT::RParen)) {
    TESSORAN_TRY(args, p.parse_function_args());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return plain_call(call, std::move(args));
}

}  // namespace tessoran::functions
