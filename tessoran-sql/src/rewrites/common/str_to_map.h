// Spark's STR_TO_MAP(text [, pair delimiter [, key-value delimiter]]) for targets that split text
// into a map another way.
#pragma once

#include "ast/all.h"

namespace tessoran::rewrites {

enum class MapSplitForm {
  kSplitToMap,        // SPLIT_TO_MAP(text, pair, key-value) (Trino, Presto, Athena)
  kKeyAndValueLists,  // MAP(keys, values) from two LIST_TRANSFORMs over STR_SPLIT (DuckDB)
};

// The call in `form`, the delimiters defaulting to ',' and ':'; null when a delimiter is not a
// literal of plain characters (Spark reads them as regular expressions).
ast::OptExpr str_to_map_as_split(ast::Function& call, MapSplitForm form);

}  // namespace tessoran::rewrites
