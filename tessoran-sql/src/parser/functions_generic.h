// Names read as generic calls or generic aggregates, each tied to one argument form.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace tessoran::functions {

// How the arguments are read and what node the call becomes:
// L   expression list (at least one);          L0  as L, or none at ")";
// N   no arguments;                            T   two or three expressions;
// A   function arguments (named, lambdas ...); S   aliased arguments, or none;
// F0 / F / G  as L0 / L / L then FILTER; an aggregate with a filter (G: or a name ending _AGG);
// AG  as L then FILTER, always an aggregate;   AD  [DISTINCT | ALL] then as AG;
// A1  exactly one expression then FILTER, an aggregate.
enum class GenericForm : std::uint8_t { L, L0, N, T, A, S, F0, F, G, AG, AD, A1 };

// The names of the table above, each with its form.
std::span<const std::pair<std::string_view, GenericForm>> generic_names();

}  // namespace tessoran::functions
