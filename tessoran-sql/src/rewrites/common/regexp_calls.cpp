/*
 * Fits regular-expression calls to targets that take fewer arguments, by testing the optional
 * arguments and then building a new call or trimming the old one. Each optional argument is
 * indexed only after the count shows it is there. The helpers judge literals alone, so a computed
 * occurrence or flags argument fails their tests and the call ends in an unsupported error that
 * names the target. Flags with an inline form move into the pattern, which has to happen before
 * the pattern is moved into the result.
 */
#include "rewrites/common/regexp_calls.h"

#include <string>
#include <utility>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;

namespace regexp_calls {

bool is_number(const Expression& node, long long value) {
  const std::optional<long long> number = whole_number_literal(node);
  return number && *number == value;
}

// Whether the flags are a string literal made only of the given letters (or empty).
bool flags_within(const Expression& flags, std::string_view letters) {
  const std::string* text = string_literal_text(flags);
  return text && text->find_first_not_of(letters) == std::string::npos;
}

Result<Expression> refuse(const char* what, DialectType target) {
  return std::unexpected(SqlError::unsupported(what, std::string(dialect_name(target))));
}

// Match flags ('i' case-insensitive, 'c' case-sensitive, the later winning; 'm' multi-line; 's'
// dot matches newlines; 'e' left to the caller) moved into a literal pattern as an inline group
// `(?ims)`, which the targets' expression engines read; false, the pattern untouched, when the
// flags or the pattern are no literals or hold another letter.
bool inline_match_flags(const Expression& flags, Expression& pattern) {
  const std::string* letters = string_literal_text(flags);
  auto* literal = pattern.try_get<ast::Kind::Literal>();
  if (!letters || !literal || literal->kind != ast::LiteralKind::String ||
      letters->find_first_not_of("cimse") != std::string::npos)
    return false;
  // The last 'i' and the last 'c' are compared by position: in 'ic' they stand at 0 and 1, so 'i'
  // stays out of the group, while in 'ci' it goes in.
  const std::size_t i = letters->find_last_of('i');
  const std::size_t c = letters->find_last_of('c');
  std::string group;
  if (i != std::string::npos && (c == std::string::npos || i > c)) group += 'i';
  if (letters->find('m') != std::string::npos) group += 'm';
  if (letters->find('s') != std::string::npos) group += 's';
  // Flags 'im' turn the pattern a.b into (?im)a.b. With 'c' or 'e' alone the group is empty and
  // the pattern stays as it was, yet the result is still true.
  if (!group.empty()) literal->text = "(?" + group + ")" + literal->text;
  return true;
}

}  // namespace regexp_calls

ast::OptExpr regexp_search_call_as_match(Expression& node) {
  auto* call = node.try_get<ast::Kind::Function>();
  if (!call) return std::nullopt;
  auto& a = call->args;
  const bool takes_flags = upper_name_is(call->name, "REGEXP_LIKE");
  if (!(takes_flags && (a.size() == 2 || a.size() == 3)) &&
      !(a.size() == 2 &&
        (upper_name_is(call->name, "RLIKE") || upper_name_is(call->name, "REGEXP_CONTAINS"))))
    return std::nullopt;
  // The arguments are moved out of the node, so the name and count tests must come first. Moving
  // elements leaves the vector's size alone, which is why the count can still be tested for flags
  // below.
  ast::RegexpFunc match{.this_ = std::move(a[0]), .pattern = std::move(a[1])};
  if (a.size() == 3) match.flags = std::move(a[2]);
  return Expression::make<ast::Kind::RegexpLike>(std::move(match));
}

Result<Expression> regexp_substr_as_extract(std::vector<Expression> args, DialectType target,
                                            bool group_zero_by_default) {
  const std::size_t n = args.size();
  // The result has no place for a position or an occurrence, so each must be the literal 1.
  if (n > 2 && !regexp_calls::is_number(args[2], 1))
    return regexp_calls::refuse("REGEXP_SUBSTR from a position", target);
  if (n > 3 && !regexp_calls::is_number(args[3], 1))
    return regexp_calls::refuse("REGEXP_SUBSTR of a later occurrence", target);
  // 'c' asks for the case-sensitive match every target makes; 'e' extracts a group.
  if (n > 4 && !regexp_calls::flags_within(args[4], "ce") &&
      !regexp_calls::inline_match_flags(args[4], args[1]))
    return regexp_calls::refuse("REGEXP_SUBSTR with match flags", target);
  // Inlining changed only the pattern, so the flags can still be read here for 'e'.
  const std::string* flags = n > 4 ? string_literal_text(args[4]) : nullptr;
  const bool extracts_group = flags && flags->find('e') != std::string::npos;
  std::vector<Expression> out;
  out.push_back(std::move(args[0]));
  out.push_back(std::move(args[1]));
  // A given group wins over 'e': six arguments ending in 2 give group 2, flags 'e' without a group
  // give 1, and neither gives 0 or no third argument.
  if (n > 5)
    out.push_back(std::move(args[5]));
  else if (extracts_group)
    out.push_back(make_number("1"));
  else if (!group_zero_by_default)
    out.push_back(make_number("0"));
  return make_call("REGEXP_EXTRACT", std::move(out));
}

Result<Expression> regexp_substr_as_positioned_extract(std::vector<Expression> args,
                                                       DialectType target) {
  const std::size_t n = args.size();
  if (n > 5) return regexp_calls::refuse("REGEXP_SUBSTR of a group", target);
  // 'c' or empty flags pass first, so they are accepted even with a computed pattern, which the
  // inlining would turn down. The letters are then checked without 'e', because the inlining
  // accepts that letter and it would be lost with the flags.
  if (n > 4 && !regexp_calls::flags_within(args[4], "c") &&
      !(regexp_calls::flags_within(args[4], "cims") &&
        regexp_calls::inline_match_flags(args[4], args[1])))
    return regexp_calls::refuse("REGEXP_SUBSTR with match flags", target);
  // Five arguments at most get this far, so the last one is the flags; position and occurrence
  // stay, computed or not.
  if (n > 4) args.pop_back();
  return make_call("REGEXP_EXTRACT", std::move(args));
}

Result<Expression> regexp_replace_every_match(ast::Function call, DialectType target,
                                              bool takes_position) {
  auto& a = call.args;
  const std::size_t n = a.size();
  if (n <= 3) return Expression::make<ast::Kind::Function>(std::move(call));
  // PostgreSQL's flags in the fourth place: 'g' replaces every match, as the target does.
  if (const std::string* flags = string_literal_text(a[3]); n == 4 && flags) {
    // A string literal in fourth place marks the flags form; anything else there is taken as a
    // position. 'gi' passes this test and is refused by the next.
    if (flags->find('g') == std::string::npos)
      return regexp_calls::refuse("REGEXP_REPLACE of the first match only", target);
    if (!regexp_calls::flags_within(a[3], "g"))
      return regexp_calls::refuse("REGEXP_REPLACE with match flags", target);
    a.pop_back();
    return Expression::make<ast::Kind::Function>(std::move(call));
  }
  // Occurrence 0 means every match, which is what the target does anyway, so only that literal can
  // be dropped.
  if (n > 4 && !regexp_calls::is_number(a[4], 0))
    return regexp_calls::refuse("REGEXP_REPLACE of one occurrence", target);
  if (n > 5 && !regexp_calls::flags_within(a[5], "c"))
    return regexp_calls::refuse("REGEXP_REPLACE with match flags", target);
  const bool from_start = regexp_calls::is_number(a[3], 1);
  if (!from_start && !takes_position)
    return regexp_calls::refuse("REGEXP_REPLACE from a position", target);
  // (s, p, r, 1, 0, 'c') becomes (s, p, r), while (s, p, r, 5, 0) becomes (s, p, r, 5) where the
  // target takes a position.
  a.erase(a.begin() + (from_start ? 3 : 4), a.end());
  return Expression::make<ast::Kind::Function>(std::move(call));
}

}  // namespace tessoran::rewrites
