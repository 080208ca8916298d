/*
 * Scores how alike two texts are, from 0 to 1, by code points. Both are decoded and cut to a
 * bounded prefix, which also bounds the nested matching loops; `jaro` then counts the characters
 * that match and those out of order, and `jaro_winkler` raises a high score for a shared start.
 */
#include "quenlith/common/jaro_winkler.h"

#include <algorithm>
#include <vector>

#include "quenlith/common/utf8.h"

namespace quenlith {
namespace {

double jaro(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;
  const std::size_t longer = std::max(a.size(), b.size());
  // Two texts of 6 give a window of 2, so a[3] is compared with b[1] to b[5]. At length 1 the
  // subtraction would wrap, hence the 0.
  const std::size_t window = longer / 2 > 0 ? longer / 2 - 1 : 0;

  std::vector<bool> a_matched(a.size()), b_matched(b.size());
  std::size_t matches = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t low = i > window ? i - window : 0;
    const std::size_t high = std::min(b.size(), i + window + 1);
    for (std::size_t j = low; j < high; ++j) {
      if (!b_matched[j] && a[i] == b[j]) {
        a_matched[i] = b_matched[j] = true;
        ++matches;
        break;
      }
    }
  }
  if (matches == 0) return 0.0;

  // Matched characters taken in order from both sides; each mismatching pair is half a
  // transposition.
  std::size_t out_of_order = 0;
  std::size_t j = 0;
  // Both sides carry the same number of marks, so `j` finds a partner for each matched a[i] before
  // it can run off the end of `b`.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++out_of_order;
    ++j;
  }
  const double m = static_cast<double>(matches);
  const double t = static_cast<double>(out_of_order / 2);
  return (m / a.size() + m / b.size() + (m - t) / m) / 3.0;
}

// The first `kJaroWinklerMaxChars` code points: they lie within four bytes each of the start.
std::vector<char32_t> compared_prefix(std::string_view text) {
  std::vector<char32_t> chars = decode_utf8(text.substr(0, 4 * kJaroWinklerMaxChars));
  if (chars.size() > kJaroWinklerMaxChars) chars.resize(kJaroWinklerMaxChars);
  return chars;
}

}  // namespace

double jaro_winkler(std::string_view a, std::string_view b) {
  const std::vector<char32_t> left = compared_prefix(a);
  const std::vector<char32_t> right = compared_prefix(b);
  const double similarity = jaro(left, right);
  if (similarity <= 0.7) return similarity;
  std::size_t prefix = 0;
  while (prefix < 4 && prefix < left.size() && prefix < right.size() &&
         left[prefix] == right[prefix]) {
    ++prefix;
  }
  // MARTHA and MARHTA: 6 matches and 2 out of order give (1 + 1 + 5/6) / 3 = 0.944; the shared MAR
  // adds 0.3 * 0.056, for 0.961. The score cannot pass 1.
  return similarity + 0.1 * static_cast<double>(prefix) * (1.0 - similarity);
}

}  // namespace quenlith
