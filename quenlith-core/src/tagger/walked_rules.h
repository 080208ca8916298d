#pragma once
// The tag rules that read the general pre-order walk (walk_tree), run together in one walk.
#include "quenlith/tagger/tagger.h"

namespace quenlith {

struct WalkedRules {
  bool filter_has_func = false;
  bool join_has_func = false;
  bool select_without_limit = false;
};

struct WalkedTags {
  Tag filter_has_func;
  Tag join_has_func;
  Tag select_without_limit;
};

// The three tags of one statement from a single walk; a rule that is not asked for is not run
// and its tag is untriggered.
WalkedTags tag_walked_rules(const tessoran::ast::Expression& statement,
                            tessoran::DialectType dialect, WalkedRules rules);

}  // namespace quenlith
