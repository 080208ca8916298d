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
  for (const std::string& comment : comments) {
    std::string form = block_comment(comment, nested);
    auto found = std::lower_bound(written.begin(), written.end(), form);
    if (found != written.end() && *found == form) {
      written.erase(found);
      continue;
    }
    text += ' ';
    text += form;
  }
}

}  // namespace tessoran
