// The dialects' node transforms: for each dialect, the per-node rewrite that the dialect
// pipeline runs bottom-up over a statement after the statement passes. Shared routines live in
// `rewrites/common/`, each dialect's rules in `rewrites/<dialect>/`.
//
// This module sits above the transform module (rules use the walk and its helpers) and below
// the entry points, which install `node_transform(type)` into the `Dialect` they build; the
// dialect registry itself knows nothing of rewrites.
#pragma once

#include "tessoran/dialect.h"

namespace tessoran::rewrites {

// The dialect's node transform; null (the identity) for a dialect without node rules.
DialectTransformFn node_transform(DialectType type);

// The kinds of node the dialect's node transform may change, indexed by kind; null (any kind)
// where its rules do not name them.
const bool* changed_kinds(DialectType type);

// The part of the dialect's node transform made as the walk enters each query; null (none) for
// all but MySQL.
QueryEntryStep query_entry_step(DialectType type);

// The dialect's per-statement generator settings; null (its own settings) for all but Athena.
GeneratorConfigHook generator_config_hook(DialectType type);

// The registry's settings of `type` with its node transform (the kinds it changes, its entry
// step) and generator settings hook installed.
Dialect dialect_with_rewrites(DialectType type);

}  // namespace tessoran::rewrites
