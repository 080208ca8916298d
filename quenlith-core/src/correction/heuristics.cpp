// Text heuristics over the upper-cased SQL: plain substring tests.
#include "quenlith/common/unicode_case.h"
#include "quenlith/correction/correction.h"

namespace quenlith {
namespace {

// Matches do not overlap, so " JOIN JOIN " counts once for " JOIN ". The word must not be empty,
// or the search would never advance.
std::size_t count_occurrences(const std::string& text, std::string_view word) {
  std::size_t count = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
    ++count;
  return count;
}

}  // namespace

// One join and one subquery cost 0.1 + 0.15, leaving 0.75. A cross join followed by a space also
// counts as a join, costing 0.3 together.
double complexity_heuristic_score(std::string_view sql) {
  const std::string upper = unicode_upper(sql);
  const auto contains = [&](std::string_view word) {
    return upper.find(word) != std::string::npos;
  };
  double penalty = 0.0;
  penalty += 0.1 * static_cast<double>(count_occurrences(upper, " JOIN "));
  // The first SELECT is free.
  if (const auto selects = count_occurrences(upper, "SELECT"); selects >= 2) {
    penalty += 0.15 * static_cast<double>(selects - 1);
  }
  if (contains(" OVER(") || contains(" OVER (")) penalty += 0.1;
  if (contains(" UNION ")) penalty += 0.1;
  if (contains("CROSS JOIN")) penalty += 0.2;
  const double score = 1.0 - penalty;
  return score < 0.0 ? 0.0 : score;
}

}  // namespace quenlith
