/*
 * Rewrites a STR_TO_MAP call by vetting its delimiters, completing its argument list in place,
 * then moving that list into SPLIT_TO_MAP or cloning it into parallel key and value lists for MAP.
 */
#include "rewrites/common/str_to_map.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// A delimiter that means the same as a regular expression and as plain text.
bool plain_delimiter(const Expression& e) {
  const std::string* text = string_literal_text(e);
  // One metacharacter is enough to refuse: '|' means alternation as a pattern, while '=>' passes.
  return text != nullptr && !text->empty() &&
         text->find_first_of("\\^$.|?*+()[]{}") == std::string::npos;
}

// LIST_TRANSFORM(STR_SPLIT(text, pair), x -> SPLIT_PART(x, key_value, part))
Expression split_parts(const Expression& text, const Expression& pair, const Expression& key_value,
                       int part) {
  Expression entry = make_identifier("x");
  Expression body = make_call(
      "SPLIT_PART", {std::move(entry), key_value.clone(), make_number(std::to_string(part))});
  Expression lambda = Expression::make<Kind::Lambda>(
      ast::LambdaExpr{.parameters = {ast::Identifier::new_("x")}, .body = std::move(body)});
  return make_call("LIST_TRANSFORM", make_call("STR_SPLIT", text.clone(), pair.clone()),
                   std::move(lambda));
}

}  // namespace

ast::OptExpr str_to_map_as_split(ast::Function& call, MapSplitForm form) {
  std::vector<Expression>& a = call.args;
  if (a.empty() || a.size() > 3) return std::nullopt;
  // Checked before the arguments are changed, so a null result leaves the call intact.
  for (std::size_t k = 1; k < a.size(); ++k)
    if (!plain_delimiter(a[k])) return std::nullopt;
  // Pair delimiter first, since positions matter: (s, ';') gains only ':'.
  if (a.size() < 2) a.push_back(make_string(","));
  if (a.size() < 3) a.push_back(make_string(":"));
  if (form == MapSplitForm::kSplitToMap) return make_call("SPLIT_TO_MAP", std::move(a));
  // Both lists split the same text, so positions match: 'a:1,b:2' gives [a, b] and [1, 2].
  return make_call("MAP", split_parts(a[0], a[1], a[2], 1), split_parts(a[0], a[1], a[2], 2));
}

}  // namespace tessoran::rewrites
