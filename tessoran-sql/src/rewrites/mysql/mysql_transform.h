// MySQL output: the node transform and the call and cast rewrites it hands calls and casts to.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> mysql_transform_expr(ast::Expression node);
// The kinds some rule of `mysql_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kMySqlRewrittenKinds;

// MySQL's comparisons, NOT and IN change only when an operand is a JSON arrow access: it is
// parenthesised so that it keeps its meaning.
inline constexpr ast::Kind kMySqlArrowOperatorList[] = {
    ast::Kind::Eq, ast::Kind::Neq, ast::Kind::Lt,  ast::Kind::Lte,
    ast::Kind::Gt, ast::Kind::Gte, ast::Kind::Not, ast::Kind::In};
inline constexpr ast::Kind kJsonArrowKindList[] = {ast::Kind::JsonExtract,
                                                   ast::Kind::JsonExtractScalar};
inline constexpr OperandGate kMySqlOperandGate{kind_set(kMySqlArrowOperatorList),
                                               kind_set(kJsonArrowKindList)};

Result<ast::Expression> mysql_rewrite_function(ast::Function call);
ast::Expression mysql_rewrite_cast(ast::Cast cast);

// One visit of the SELECT's own clauses (not of nested queries) for MySQL's SELECT rules: the
// columns with an unquoted qualifier, in a list kept per thread until the next visit, and whether
// a call named arrayJoin is among the clauses.
std::vector<ast::Column*>& mysql_qualified_columns(ast::Expression& select, bool& array_join_call);
// Those columns' qualifiers spelt as the FROM item of `select` they name (MySQL compares aliases
// with their case).
void mysql_match_qualifier_case(const ast::Select& select, std::span<ast::Column* const> columns);
// The visit and the qualifiers of a SELECT with FROM items, made as the walk enters it (its nodes
// are read then anyway): its entry step. It leaves a SELECT holding an arrayJoin call to its step,
// which finds that call among the clauses as rewritten.
bool mysql_match_qualifier_case_on_entering(ast::Expression& query);

// A JSON path text as MySQL reads it: bracketed keys as dots, and a leading `$` or `$.`.
ast::Expression mysql_json_path(std::string_view text);

}  // namespace tessoran::rewrites
