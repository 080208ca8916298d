#pragma once
// What a lint rule reads: the schema, the statements parsed once for all rules, every query of
// them with the statement it stands in, and the placing of a finding on the line where its
// keyword is written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/all.h"
#include "quenlith/schema/model.h"
#include "tessoran/token.h"

namespace quenlith::lint {

using tessoran::ast::Expression;
using tessoran::ast::Select;

// Where a finding's keyword is looked for: within one statement (none: the whole text), from one
// of its SELECTs on (or back, for a word written before the query such as UNION or IN).
struct Anchor {
  std::optional<std::size_t> statement;
  const Select* select = nullptr;
  bool backward = false;
};

// A query node (a SELECT or a set operation) of a top-level query, nested ones included.
struct QuerySite {
  const Expression* query;
  std::size_t statement;
};

class LintContext {
 public:
  // `tokens`: those the statements were read from, when the caller has them; else the text is
  // tokenized when a finding is first placed.
  LintContext(std::string_view sql, const SchemaDefinition& schema,
              const std::vector<Expression>& statements, tessoran::TokenList tokens = {});
  ~LintContext();

  const SchemaDefinition& schema() const { return schema_; }
  const std::vector<Expression>& statements() const { return statements_; }
  // Every SELECT of the top-level queries, with those in CTEs, derived tables, subqueries and
  // set-operation branches, in the order they are written.
  const std::vector<const Select*>& selects() const { return selects_; }
  // Every query node of the top-level queries (SELECTs and set operations), in written order.
  const std::vector<QuerySite>& queries() const { return queries_; }

  Anchor at(const Select& select) const;
  // The first SELECT of a query (through parentheses and left sides of set operations).
  Anchor at(const Expression& query) const;
  Anchor before(const Expression& query) const;
  static Anchor in_statement(std::size_t statement) { return Anchor{statement}; }

  // The line of the keyword as written at the anchor (a sequence of SQL tokens, compared without
  // regard to case); the line of its first occurrence in the text when the text cannot be
  // tokenized or the keyword is not found there; none when it does not occur at all.
  std::optional<std::uint64_t> line_of(std::string_view keyword, const Anchor& anchor) const;

 private:
  struct Placement;
  Placement& placement() const;

  const SchemaDefinition& schema_;
  const std::vector<Expression>& statements_;
  std::string_view sql_;
  std::vector<const Select*> selects_;
  std::vector<QuerySite> queries_;
  // For each SELECT: its statement and its position among the statement's SELECTs.
  std::unordered_map<const Select*, std::pair<std::size_t, std::size_t>> select_places_;
  std::vector<std::size_t> selects_per_statement_;
  mutable tessoran::TokenList tokens_;
  mutable std::unique_ptr<Placement> placement_;  // built when a finding is first placed
};

}  // namespace quenlith::lint
