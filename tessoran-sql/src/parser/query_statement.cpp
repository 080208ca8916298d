// Query pieces read at statement level: WITH and its common table expressions, VALUES, the
// clauses after a parenthesised statement, table names and alias column lists.
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Stores the clause in the statements that carry one (replacing a nested one); other
// statements drop it.
void attach_with(Expression& statement, ast::With with) {
  switch (statement.kind()) {
    case Kind::Select: statement.get<Kind::Select>().with = std::move(with); break;
    case Kind::Union: statement.get<Kind::Union>().with = std::move(with); break;
    case Kind::Intersect: statement.get<Kind::Intersect>().with = std::move(with); break;
    case Kind::Except: statement.get<Kind::Except>().with = std::move(with); break;
    case Kind::Pivot: statement.get<Kind::Pivot>().with = std::move(with); break;
    case Kind::Insert: statement.get<Kind::Insert>().with = std::move(with); break;
    case Kind::Update: statement.get<Kind::Update>().with = std::move(with); break;
    case Kind::Delete: statement.get<Kind::Delete>().with = std::move(with); break;
    // Merge takes the clause as an expression node, so it is wrapped in a With node here, while
    // the other cases store the plain struct.
    case Kind::Merge:
      statement.get<Kind::Merge>().with_ = Expression::make<Kind::With>(std::move(with));
      break;
    case Kind::CreateTable: statement.get<Kind::CreateTable>().with_cte = std::move(with); break;
    default: break;
  }
}

// The expression-first form `expr AS name` (clickhouse); empty when it does not fit.
std::optional<ast::Cte> try_expression_first_cte(Parser& p) {
  // The attempt may read several tokens before it turns out not to fit, so the start is kept for
  // going back. `1 AS n` fits. In `x AS (SELECT 1)` the token after AS is a parenthesis, not a
  // name, so the form is refused and parse_cte reads the item name first.
  std::size_t start = p.current;
  auto value = p.parse_expression();
  if (value && p.match_token(TT::As) && (p.is_identifier_token() || p.check_keyword())) {
    if (auto name = p.parse_identifier_or_keyword()) {
      return ast::Cte{.alias = std::move(*name), .this_ = std::move(*value), .alias_first = false};
    }
  }
  // A failed parse of the value also ends here: its error is dropped, and the name-first reading
  // starts from the same token and reports its own.
  p.current = start;
  return std::nullopt;
}

// Reads one item of the WITH list up to the closing parenthesis of its body. The SEARCH and CYCLE
// clauses and the comma after it are left to parse_with.
Result<ast::Cte> parse_cte(Parser& p) {
  if (p.is_dialect(DialectType::ClickHouse)) {
    if (auto cte = try_expression_first_cte(p)) return std::move(*cte);
  }
  ast::Cte cte{.alias_first = true};
  TESSORAN_TRY(cte.alias, p.parse_identifier_or_string());
  // AS is optional further down, so a parenthesis after the name can open either a column list or
  // the body. SELECT right after it marks the body: `t (SELECT 1)` skips this branch, `t (a, b) AS
  // (SELECT 1, 2)` takes it.
  if (p.check(TT::LParen) && !p.check_next(TT::Select)) {
    p.advance();
    TESSORAN_TRY(cte.columns, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  if (p.match_pair(TT::Using, TT::Key)) {
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    TESSORAN_TRY(cte.key_expressions, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  // The result is ignored on purpose of the grammar read here: the body may follow the name
  // without AS.
  p.match_token(TT::As);
  // The field is set to false for NOT MATERIALIZED, to true for MATERIALIZED, and is not touched
  // when neither is written. Once NOT is read, MATERIALIZED is required.
  if (p.match_token(TT::Not)) {
    TESSORAN_TRY_VOID(p.expect(TT::Materialized));
    cte.materialized = false;
  } else if (p.match_token(TT::Materialized)) {
    cte.materialized = true;
  }
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  // The body goes through the statement parser, so it can itself begin with WITH or be a chain of
  // set operations.
  TESSORAN_TRY(cte.this_, p.parse_statement());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return cte;
}

// A plain string or decimal number that ends its item: built directly, since VALUES lists are
// mostly such literals and the precedence chain would give the same node.
OptExpr parse_bare_literal(Parser& p) {
  // The literal must be the whole item, which only the token after it can show. `1, 2` and `1)`
  // qualify; `1 + 2` and `1 AS a` do not and go to the expression parser. Nothing is consumed when
  // the answer is empty.
  const Token* next = p.peek_at(1);
  if (next == nullptr || (next->token_type != TT::Comma && next->token_type != TT::RParen))
    return OptExpr();
  const Token& t = p.peek();
  if (t.token_type == TT::String) return build::string_literal(p.advance().text);
  // Only digits and dots after a leading digit are taken, such as 42 or 1.5. Spellings such as 1e5
  // contain other characters and are left to the full expression parser.
  if (t.token_type != TT::Number || t.text.empty() || t.text[0] < '0' || t.text[0] > '9')
    return OptExpr();
  for (char c : t.text)
    if (!((c >= '0' && c <= '9') || c == '.')) return OptExpr();
  return build::number_literal(p.advance().text);
}

// A VALUES row item: DEFAULT, or an expression that keeps its comments when it is a literal.
Result<Expression> parse_value(Parser& p) {
  // This returns before comments are looked at, so DEFAULT is never wrapped in an Annotated node.
  if (p.match_token(TT::Default)) return Expression::make<Kind::Var>(ast::Var{.this_ = "DEFAULT"});
  OptExpr bare = parse_bare_literal(p);
  TESSORAN_TRY(Expression item, bare ? Result<Expression>(bare.take()) : p.parse_expression());
  // Comments are looked up on the token consumed last, so this must come before anything else is
  // read, including the AS that parse_values_item checks for next.
  std::vector<std::string> comments = p.previous_trailing_comments();
  if (!comments.empty() &&
      (item.is(Kind::Literal) || item.is(Kind::Boolean) || item.is(Kind::Null))) {
    item = Expression::make<Kind::Annotated>(
        ast::Annotated{.this_ = std::move(item), .trailing_comments = std::move(comments)});
  }
  return item;
}

}  // namespace

Result<Expression> parse_with(Parser& p) {
  TESSORAN_ENTER_NESTED(p);
  TESSORAN_TRY_VOID(p.expect(TT::With));
  ast::With with;
  // The comments belong to the WITH token, which is the previous one only until RECURSIVE or the
  // first name is read.
  with.leading_comments = p.tokens.comments(p.previous());
  if (p.match_token(TT::Recursive)) with.recursive = true;
  do {
    TESSORAN_TRY(ast::Cte cte, parse_cte(p));
    // SEARCH and CYCLE belong to the query before them; SEARCH may be followed by CYCLE.
    TESSORAN_TRY(cte.search, parse_recursive_with_search(p));
    // A CYCLE clause written without SEARCH is stored in cte.search with the kind CYCLE. The
    // second read happens only after a real SEARCH, so cte.cycle is filled only when both are
    // present.
    if (cte.search && cte.search->get<Kind::RecursiveWithSearch>().kind != "CYCLE" &&
        p.check(TT::Cycle)) {
      TESSORAN_TRY(cte.cycle, parse_recursive_with_search(p));
    }
    with.ctes.push_back(std::move(cte));
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY(Expression statement, p.parse_statement());
  // The clause is attached after the whole statement is read, so it lands on the outermost node.
  // When that node is a Union, the Union carries it, not its left operand.
  attach_with(statement, std::move(with));
  return statement;
}

// Reads the items of one row without its parentheses, which the caller consumes on both sides. At
// least one item is required, and each may carry its own alias.
Result<std::vector<Expression>> parse_values_item(Parser& p) {
  std::vector<Expression> items;
  items.reserve(4);  // most rows are short: one allocation instead of one per doubling
  do {
    TESSORAN_TRY(Expression item, parse_value(p));
    if (p.match_token(TT::As)) {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_safe_keyword());
      item = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = std::move(item), .alias = std::move(name)});
    }
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return items;
}

// Stops before any set operator, which lets parse_set_operand use it for one operand. In `VALUES
// (1) UNION VALUES (2) EXCEPT VALUES (3)` the second list must not take the EXCEPT, or the chain
// would no longer fold to the left.
Result<Expression> parse_values_block(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Values));
  ast::Values values;
  // The first token decides the form for the whole list. `VALUES (1, 2), (3, 4)` gives two rows of
  // two items, and every later row needs its parentheses too; `VALUES 1, 2` gives two rows of one
  // item each.
  if (p.check(TT::LParen)) {
    values.expressions.reserve(4);
    do {
      TESSORAN_TRY_VOID(p.expect(TT::LParen));
      TESSORAN_TRY(auto items, parse_values_item(p));
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      values.expressions.push_back(ast::Tuple{.expressions = std::move(items)});
    } while (p.match_token(TT::Comma));
  } else {
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      std::vector<Expression> row;
      row.push_back(std::move(e));
      values.expressions.push_back(ast::Tuple{.expressions = std::move(row)});
    } while (p.match_token(TT::Comma));
  }
  bool aliased = false;
  // Without AS only a Var token counts as an alias, so a following UNION or ORDER keyword is left
  // for the caller.
  if (p.check(TT::Var)) {
    values.alias = ast::Identifier{.name = p.advance().text};
    aliased = true;
  } else if (p.match_token(TT::As)) {
    // Any word after AS, and a quoted name keeps its quotes.
    TESSORAN_TRY(values.alias, p.parse_identifier_or_keyword());
    aliased = true;
  }
  // Column names are read only after an alias; otherwise an opening parenthesis here is not
  // consumed.
  if (aliased && p.match_token(TT::LParen)) {
    TESSORAN_TRY(values.column_aliases, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  return Expression::make<Kind::Values>(std::move(values));
}

// The form for VALUES as a complete query: the block, then the set operations that follow it.
Result<Expression> parse_values(Parser& p) {
  TESSORAN_TRY(Expression rows, parse_values_block(p));
  return parse_set_operations(p, std::move(rows));
}

// Each clause is optional, but they are accepted only in the order read here, and SORT BY and
// CLUSTER BY exclude each other. The clauses are collected first because the node that will hold
// them is needed only if one was found.
Result<Expression> apply_paren_query_modifiers(Parser& p, Expression query) {
  std::optional<ast::DistributeBy> distribute_by;
  std::optional<ast::SortBy> sort_by;
  std::optional<ast::ClusterBy> cluster_by;
  std::optional<ast::OrderBy> order_by;
  std::optional<ast::Limit> limit;
  std::optional<ast::Offset> offset;
  auto ordered_items = [&p]() -> Result<std::vector<ast::Ordered>> {
    std::vector<ast::Ordered> items;
    do {
      TESSORAN_TRY(auto item, parse_ordered_item(p));
      // An empty item ends the list without an error.
      if (!item) break;
      items.push_back(std::move(*item));
    } while (p.match_token(TT::Comma));
    return items;
  };
  if (p.match_pair(TT::Distribute, TT::By)) {
    TESSORAN_TRY(auto items, p.parse_expression_list());
    distribute_by = ast::DistributeBy{.expressions = std::move(items)};
  }
  if (p.match_pair(TT::Sort, TT::By)) {
    TESSORAN_TRY(auto items, ordered_items());
    sort_by = ast::SortBy{.expressions = std::move(items)};
  } else if (p.match_pair(TT::Cluster, TT::By)) {
    TESSORAN_TRY(auto items, ordered_items());
    cluster_by = ast::ClusterBy{.expressions = std::move(items)};
  }
  if (p.match_pair(TT::Order, TT::By)) {
    TESSORAN_TRY(order_by, parse_order_by_list(p, false));
  }
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    limit = ast::Limit{.this_ = std::move(e)};
  }
  if (p.match_token(TT::Offset)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    offset = ast::Offset{.this_ = std::move(e)};
  }
  // With no clause the query is returned as it came, so plain parentheses do not gain an extra
  // Subquery node.
  if (!distribute_by && !sort_by && !cluster_by && !order_by && !limit && !offset) return query;
  // A query that is already a Subquery takes the clauses itself instead of being wrapped a second
  // time.
  if (!query.is(Kind::Subquery)) {
    query = Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(query)});
  }
  ast::Subquery& sub = query.get<Kind::Subquery>();
  sub.distribute_by = std::move(distribute_by);
  sub.sort_by = std::move(sort_by);
  sub.cluster_by = std::move(cluster_by);
  sub.order_by = std::move(order_by);
  sub.limit = std::move(limit);
  sub.offset = std::move(offset);
  return query;
}

Result<ast::TableRef> parse_table_name(Parser& p) {
  // The parenthesis is part of the test, so a table that is merely named identifier is still read
  // as an ordinary name.
  if (p.check_identifier_text("IDENTIFIER") && p.check_next(TT::LParen)) {
    p.current += 2;
    Expression argument;
    if (p.match_token(TT::Dollar)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      // The dollar sign arrives as a token of its own and is joined to the name again: `$` and
      // `tbl` become `$tbl`.
      argument = Expression::make<Kind::Var>(ast::Var{.this_ = "$" + name});
    } else if (p.check(TT::Parameter)) {
      argument = Expression::make<Kind::Var>(ast::Var{.this_ = p.advance().text});
    } else if (p.check(TT::String)) {
      argument = Expression::string_literal(p.advance().text);
    } else {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      argument = Expression::make<Kind::Identifier>(ast::Identifier{.name = std::move(name)});
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    std::vector<Expression> args;
    args.push_back(std::move(argument));
    return ast::TableRef{.trailing_comments = p.tokens.trailing_comments(p.previous()),
                         .identifier_func = Expression::make<Kind::Function>(
                             ast::Function{.name = "IDENTIFIER", .args = std::move(args)})};
  }
  // What the first part means is known only after the dots are counted: `a` is a table, `a.b` a
  // schema and table, `a.b.c` a catalog, schema and table. It is therefore held in a local until
  // then.
  TESSORAN_TRY(ast::Identifier a, p.parse_table_part());
  if (!p.match_token(TT::Dot)) {
    return ast::TableRef{.name = std::move(a),
                         .trailing_comments = p.tokens.trailing_comments(p.previous())};
  }
  ast::TableRef table;
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(table.name, p.parse_table_part());
    table.catalog = std::move(a);
    // Two dots in a row leave out the schema. `db..t` gets the catalog db and an empty schema
    // name, which keeps it apart from `db.t`, where db is the schema.
    table.schema = ast::Identifier{};
  } else if (p.is_dialect(DialectType::BigQuery) && p.match_token(TT::Star)) {
    // In BigQuery a star may stand in place of the table name, after one qualifier here or after
    // two below.
    table.schema = std::move(a);
    table.name = ast::Identifier{.name = "*"};
  } else {
    TESSORAN_TRY(ast::Identifier b, p.parse_table_part());
    if (!p.match_token(TT::Dot)) {
      table.schema = std::move(a);
      table.name = std::move(b);
    } else {
      table.catalog = std::move(a);
      table.schema = std::move(b);
      if (p.is_dialect(DialectType::BigQuery) && p.match_token(TT::Star)) {
        table.name = ast::Identifier{.name = "*"};
      } else {
        TESSORAN_TRY(table.name, p.parse_table_part());
      }
    }
  }
  // Read once all parts are consumed, so the comments are those after the last part of the name.
  table.trailing_comments = p.tokens.trailing_comments(p.previous());
  return table;
}

Result<Expression> parse_table_alias_columns(Parser& p) {
  TESSORAN_TRY(ast::Identifier alias, p.parse_identifier_or_keyword());
  ast::TableAlias result{.this_ = Expression::make<Kind::Identifier>(std::move(alias))};
  if (p.match_token(TT::LParen)) {
    // Testing for the closing parenthesis before each column accepts an empty list, `t()`, and a
    // comma before the end, `t(a,)`.
    while (!p.check(TT::RParen)) {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
      ast::ColumnDef column{.name = std::move(name)};
      // A column without a type (t(a, b)) keeps the Unknown type.
      if (!p.check(TT::Comma) && !p.check(TT::RParen)) {
        TESSORAN_TRY(column.data_type, p.parse_column_data_type());
      }
      result.columns.push_back(Expression::make<Kind::ColumnDef>(std::move(column)));
      if (!p.match_token(TT::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  return Expression::make<Kind::TableAlias>(std::move(result));
}

// The result is empty when there is no opening parenthesis, in which case nothing is consumed, and
// also when the condition does not parse. The caller receives no error in either case.
OptExpr parse_wrapped_condition(Parser& p) {
  if (!p.match_token(TT::LParen)) return {};
  auto condition = p.parse_or();
  if (!condition) return {};
  p.match_token(TT::RParen);
  return std::move(*condition);
}

}  // namespace tessoran
