// keep_comments: the source comments a written statement left out, added back at its end.
#include <algorithm>

#include "generator/generator.h"
#include "tessoran/generate.h"

namespace tessoran {

void keep_comments(std::string& text, std::span<const std::string> comments,
                   const Dialect& dialect) {
  if (comments.empty()) return;
  const bool nested = dialect.generator_config.nested_comments;
  // What the text holds, read back as the target reads it; unreadable text gets nothing added,
  // since what it holds cannot be told.
  Result<TokenList> tokens = dialect.tokenize(text);
  if (!tokens) return;
  std::vector<std::string> written = tokens->comments_in(0, tokens->size());
  for (std::string& c : written) c = block_comment(c, nested);
  std::sort(written.begin(), written.end());
  // Each written comment accounts for one source comment of the same form: equal forms sit
  // together, and `matched` counts how many of each run are taken, so a match costs a search.
  std::vector<std::size_t> matched(written.size(), 0);
  for (const std::string& comment : comments) {
    std::string form = block_comment(comment, nested);
    auto [first, last] = std::equal_range(written.begin(), written.end(), form);
    if (first != last) {
      std::size_t& taken = matched[static_cast<std::size_t>(first - written.begin())];
      if (taken < static_cast<std::size_t>(last - first)) {
        ++taken;
        continue;
      }
    }
    text += ' ';
    text += form;
  }
}

}  // namespace tessoran
