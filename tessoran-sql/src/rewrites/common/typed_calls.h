// Calls the parser reads into typed nodes (ARRAY_LENGTH, ARRAY_CONTAINS, ANY_VALUE ...), seen by
// a target's call rules as the plain calls they were written as, and the typed calls a target
// has no counterpart of.
#pragma once

#include <string_view>

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The name of the plain call a typed node was read from, for the kinds handed to a target's call
// rules first; empty for any other node.
std::string_view typed_call_name(const ast::Expression& node);

// The typed node as the plain call (or plain aggregate) `name(args)`: a copy, so that the node
// stays when the target has no rule for the name.
ast::Expression typed_call_as_plain(const ast::Expression& node, std::string_view name);

// Whether `result`, a target's answer to the plain form of a call named `name`, leaves the call
// as it was (a call or aggregate of the same name): the typed node then keeps its own writer.
bool call_rules_left_alone(const ast::Expression& result, std::string_view name);

// A typed call written in other terms for a target that lacks it: a date part as EXTRACT, an
// approximate distinct count as the exact one. Null for any other node or target.
ast::OptExpr typed_call_stand_in(ast::Expression& node, DialectType target);

// STDDEV and VARIANCE read in a dialect where they are the population ones, as those: the nodes
// the parser builds stand for the sample ones.
void read_spread_as_population(ast::Expression& statement, DialectType read);

// The unsupported error for a typed call `target` has no counterpart of; null for any other node.
std::optional<SqlError> typed_call_lacked(const ast::Expression& node, DialectType target);

// Whether any target lacks a typed node of this kind, writes a stand-in for it or has call rules
// for its plain form: the kinds a target that names its changed kinds must be handed, and the
// only ones the functions above look into (one table lookup).
bool typed_call_kind(ast::Kind kind);

}  // namespace tessoran::rewrites
