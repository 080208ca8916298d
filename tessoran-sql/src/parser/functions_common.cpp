// Builders and small readers shared by the named function forms.
#include <string>
#include <utility>
#include <vector>

#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "parser/functions_common.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"

namespace tessoran::functions {

using ast::Expression;
using ast::Kind;
using namespace query_detail;

// Builds the nodes and reads the small pieces that the function forms have in common. plain_call
// is the fallback for a call without a typed record: it passes the name as written to named_call,
// which makes a generic Function. The unary and binary builders create a node under one kind and
// retag it. The readers work at the parser's cursor and leave the call's closing parenthesis to
// the form that called them.
Expression plain_call(const FunctionCall& call, std::vector<Expression> args) {
  return named_call(call.name, std::move(args));
}

Expression named_call(std::string name, std::vector<Expression> args) {
  return Expression::make<Kind::Function>(
      ast::Function{.name = std::move(name), .args = std::move(args)});
}

// Abs only serves to create the record. The kind passed in must also store a UnaryFunc, since
// retagging changes the tag and not the data.
Expression unary(Kind kind, Expression arg, std::optional<std::string> original_name) {
  Expression e = Expression::make<Kind::Abs>(
      ast::UnaryFunc{.this_ = std::move(arg), .original_name = std::move(original_name)});
  e.retag(kind);
  return e;
}

// The same scheme with Atan2 and BinaryFunc; the operands keep the order in which they are passed.
Expression binary(Kind kind, Expression first, Expression second,
                  std::optional<std::string> original_name) {
  Expression e =
      Expression::make<Kind::Atan2>(ast::BinaryFunc{.this_ = std::move(first),
                                                    .expression = std::move(second),
                                                    .original_name = std::move(original_name)});
  e.retag(kind);
  return e;
}

Expression null_node() { return Expression::make<Kind::Null>({}); }

Expression var(std::string text) {
  return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)});
}

// Only a Boolean node holding true qualifies. A number 1 or a string 'true' gives false, as does
// any other kind of node.
bool is_true_literal(const Expression& e) {
  const auto* b = e.try_get<Kind::Boolean>();
  return b != nullptr && b->value;
}

// Handles the empty list itself, so the expression reader is not called on a closing parenthesis.
Result<std::vector<Expression>> arguments_or_none(Parser& p) {
  if (p.check(TT::RParen)) return std::vector<Expression>{};
  return p.parse_expression_list();
}

// Takes the next token whatever its type and compares it without regard to case. An unknown word
// is not an error but becomes a Custom unit.
Result<ast::DateTimeField> parse_datetime_unit(Parser& p) {
  using F = ast::DateTimeField;
  const Token& token = p.advance();
  std::string upper = upper_text(token.text);
  if (upper == "WEEK") {
    // WEEK is handled before the table because it may carry a modifier: WEEK(MONDAY) keeps MONDAY
    // as written, and a bare WEEK gives the plain unit.
    if (!p.match_token(TT::LParen)) return F{F::Week{}};
    TESSORAN_TRY(std::string modifier, p.expect_identifier_or_keyword());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return F{F::WeekWithModifier{std::move(modifier)}};
  }
  // Built once on first use and never destroyed, so no destructor runs for it at program exit.
  // Some words share a unit, such as DOW and DAYOFWEEK.
  static const auto& kUnits =
      *new std::vector<std::pair<std::string_view, F>>{{"YEAR", F::Year{}},
                                                       {"MONTH", F::Month{}},
                                                       {"DAY", F::Day{}},
                                                       {"HOUR", F::Hour{}},
                                                       {"MINUTE", F::Minute{}},
                                                       {"SECOND", F::Second{}},
                                                       {"MILLISECOND", F::Millisecond{}},
                                                       {"MICROSECOND", F::Microsecond{}},
                                                       {"DOW", F::DayOfWeek{}},
                                                       {"DAYOFWEEK", F::DayOfWeek{}},
                                                       {"DOY", F::DayOfYear{}},
                                                       {"DAYOFYEAR", F::DayOfYear{}},
                                                       {"QUARTER", F::Quarter{}},
                                                       {"EPOCH", F::Epoch{}},
                                                       {"TIMEZONE", F::Timezone{}},
                                                       {"TIMEZONE_HOUR", F::TimezoneHour{}},
                                                       {"TIMEZONE_MINUTE", F::TimezoneMinute{}},
                                                       {"DATE", F::Date{}},
                                                       {"TIME", F::Time{}}};
  for (const auto& [word, unit] : kUnits)
    if (upper == word) return unit;
  // Uses the token's own text, not the upper-case copy, so the source spelling is preserved.
  return F{F::Custom{token.text}};
}

// The result has three states: true for IGNORE NULLS, false for RESPECT NULLS and empty when
// neither is written. Callers rely on the empty state to know that nothing was set.
std::optional<bool> match_null_treatment(Parser& p) {
  if (p.match_pair(TT::Ignore, TT::Nulls)) return true;
  if (p.match_pair(TT::Respect, TT::Nulls)) return false;
  return std::nullopt;
}

}  // namespace tessoran::functions
