// CREATE TABLE name PARTITION OF parent [(elements)] DEFAULT | FOR VALUES bound [PARTITION BY ...].
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/props.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using T = TokenType;

namespace {

// Reads the part of CREATE TABLE that ties a new table to its parent and fills the caller's
// `CreateTable`. `parse_partition_of_form` drives the work: parent name, optional element list,
// bound, then optional sub-partitioning. Elements go to the table's columns and constraints, the
// parent and bound become one node in `partition_of`, and PARTITION BY is kept as text among the
// properties. The readers move one shared cursor, so they must be called in the order in which the
// clauses are written. An error returns at once through the `Result` values, and by then the table
// may already hold elements.
Expression var(std::string text) {
  return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)});
}

// One value, or a Tuple of several.
Expression one_or_tuple(std::vector<Expression> values) {
  // A single value loses its parentheses: FROM (1) gives the literal itself, while FROM (1, 2)
  // gives a Tuple of two.
  if (values.size() == 1) return std::move(values.front());
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(values)});
}

// Both words are tested before the expression reader gets the token, so they become a `Var` with
// fixed upper-case text instead of going through the general expression rules.
Result<Expression> parse_partition_bound_value(Parser& p) {
  if (p.match_token(T::Maxvalue)) return var("MAXVALUE");
  if (p.match_token(T::Minvalue)) return var("MINVALUE");
  return p.parse_expression();
}

// Reads a parenthesised list with both parentheses included. `bound_values` admits MINVALUE and
// MAXVALUE, which the FROM and TO lists ask for and the IN list does not.
Result<Expression> parse_bound_list(Parser& p, bool bound_values) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<Expression> values;
  // The body runs before a comma is looked for, so one value is read even when the list is empty.
  do {
    TESSORAN_TRY(Expression value,
                 bound_values ? parse_partition_bound_value(p) : p.parse_expression());
    values.push_back(std::move(value));
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return one_or_tuple(std::move(values));
}

// Starts after FOR VALUES. A range fills `from_expressions` and `to_expressions`, a hash bound
// fills `this_` and `expression`, and a list bound fills `this_` alone, so the fields that are set
// tell the three forms apart.
Result<Expression> parse_partition_of_bounds(Parser& p) {
  ast::PartitionBoundSpec bound;
  if (p.match_token(T::From)) {
    TESSORAN_TRY(bound.from_expressions, parse_bound_list(p, true));
    TESSORAN_TRY_VOID(p.expect(T::To));
    TESSORAN_TRY(bound.to_expressions, parse_bound_list(p, true));
  } else if (p.match_token(T::With)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    // The result is ignored, so the word is optional here, as REMAINDER is below. WITH (MODULUS 4,
    // REMAINDER 1) puts 4 in `this_` and 1 in `expression`; the comma between them is required.
    p.match_text("MODULUS");
    TESSORAN_TRY(bound.this_, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::Comma));
    p.match_text("REMAINDER");
    TESSORAN_TRY(bound.expression, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  } else if (p.match_token(T::In)) {
    TESSORAN_TRY(bound.this_, parse_bound_list(p, false));
  } else {
    return std::unexpected(
        SqlError::parse("Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF"));
  }
  return Expression::make<Kind::PartitionBoundSpec>(std::move(bound));
}

// The typeless column of a partition's element list: name [DEFAULT e] [[NOT] NULL]
// [CONSTRAINT c ...] [WITH OPTIONS]. A default is read below the comparison level, so that a
// NOT NULL after it stays an option of the column.
Result<ast::ColumnDef> parse_partition_column(Parser& p) {
  using CT = ast::ConstraintType;
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_safe_keyword());
  ast::ColumnDef column{.name = std::move(name),
                        .data_type = ast::DataType{ast::DataType::Unknown{}}};
  // Options are taken in the order they come until a token starts none of them. `constraint_order`
  // keeps that order, which the separate fields could not show.
  for (;;) {
    if (p.match_token(T::Default)) {
      TESSORAN_TRY(Expression value, p.parse_bitwise_or());
      // The default is stored twice, in `default_` and as a constraint. The clone has to come
      // first because the next statement moves `value` away.
      column.default_ = value.clone();
      column.constraints.push_back(
          ast::ColumnConstraint{ast::ColumnConstraint::Default{std::move(value)}});
      column.constraint_order.push_back(CT::Default);
    } else if (p.check(T::Not) && p.check_next(T::Null)) {
      // NOT and NULL were both checked before the cursor moves, so a NOT followed by something
      // else stays unread and ends the option loop.
      p.current += 2;
      column.nullable = false;
      column.constraint_order.push_back(CT::NotNull);
    } else if (p.match_token(T::Null)) {
      column.nullable = true;
      column.constraint_order.push_back(CT::Null);
    } else if (p.match_token(T::Constraint)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      if (p.check(T::Not) && p.check_next(T::Null)) {
        p.current += 2;
        column.nullable = false;
        column.not_null_constraint_name = std::move(name);
        column.constraint_order.push_back(CT::NotNull);
      } else if (p.match_token(T::Default)) {
        TESSORAN_TRY(Expression value, p.parse_expression());
        column.default_ = value.clone();
        column.constraints.push_back(
            ast::ColumnConstraint{ast::ColumnConstraint::Default{std::move(value)}});
        column.constraint_order.push_back(CT::Default);
      } else if (p.match_token(T::Check)) {
        column.check_constraint_name = std::move(name);
        if (p.match_token(T::LParen)) {
          TESSORAN_TRY(Expression condition, p.parse_expression());
          TESSORAN_TRY_VOID(p.expect(T::RParen));
          column.constraints.push_back(
              ast::ColumnConstraint{ast::ColumnConstraint::Check{std::move(condition)}});
        }
        column.constraint_order.push_back(CT::Check);
      }
    } else {
      break;
    }
  }
  p.match_text_seq({"WITH", "OPTIONS"});
  return column;
}

// Reads up to the closing parenthesis but leaves it to the caller. An element that starts with
// CONSTRAINT or a constraint keyword is a table constraint, and anything else is read as a column.
Result<void> parse_partition_of_elements(Parser& p, ast::CreateTable& table) {
  for (;;) {
    std::optional<ast::Identifier> name;
    if (p.match_token(T::Constraint)) {
      TESSORAN_TRY(name, p.parse_identifier());
    }
    if (name || p.check(T::PrimaryKey) || p.check(T::ForeignKey) || p.check(T::Unique) ||
        p.check(T::Check) || p.check(T::Exclude)) {
      TESSORAN_TRY(ast::TableConstraint constraint, parse_table_constraint(p, std::move(name)));
      table.constraints.push_back(std::move(constraint));
    } else {
      TESSORAN_TRY(ast::ColumnDef column, parse_partition_column(p));
      table.columns.push_back(std::move(column));
    }
    if (!p.match_token(T::Comma)) return {};
    // ClickHouse accepts a comma before the closing parenthesis, so the list ends here instead of
    // trying to read another element.
    if (p.is_dialect(DialectType::ClickHouse) && p.check(T::RParen)) return {};
  }
}

}  // namespace

Result<void> parse_partition_of_form(Parser& p, ast::CreateTable& table) {
  // Moves past two tokens without checking them, so the caller must have seen both words.
  p.current += 2;  // PARTITION OF
  TESSORAN_TRY(ast::TableRef parent, parse_table_name(p));
  const Token* next = p.peek_at(1);
  // Looks ahead without consuming: (CONSTRAINT c CHECK (a > 0)) matches by its first word, and (a
  // DEFAULT 5) by a name with DEFAULT at offset 2 from the parenthesis.
  bool elements = p.check(T::LParen) && next != nullptr &&
                  (next->token_type == T::Constraint ||
                   ((next->token_type == T::Identifier || next->token_type == T::QuotedIdentifier ||
                     next->token_type == T::Var) &&
                    p.check_at(2, T::Default)));
  if (elements) {
    p.advance();
    TESSORAN_TRY_VOID(parse_partition_of_elements(p, table));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  // Starts out as the DEFAULT bound, so matching that keyword needs no further work; only FOR
  // VALUES replaces it.
  Expression bound = var("DEFAULT");
  if (!p.match_token(T::Default) && p.match_token(T::For)) {
    TESSORAN_TRY_VOID(p.expect(T::Values));
    TESSORAN_TRY(bound, parse_partition_of_bounds(p));
  }
  table.partition_of = Expression::make<Kind::PartitionedOfProperty>(ast::PartitionedOfProperty{
      .this_ = Expression::make<Kind::Table>(std::move(parent)), .expression = std::move(bound)});
  bool partition_by = p.match_token(T::PartitionBy);
  // The two words may arrive as one `PartitionBy` token or as two. Once a separate PARTITION is
  // consumed, BY is required.
  if (!partition_by && p.match_token(T::Partition)) {
    TESSORAN_TRY_VOID(p.expect(T::By));
    partition_by = true;
  }
  if (!partition_by) return {};
  std::string method = "RANGE";
  if (p.check(T::Identifier) || p.check(T::Var)) {
    method = p.advance().text;
  } else if (p.match_token(T::List)) {
    method = "LIST";
  } else {
    // RANGE is also the starting value of `method`, so the word may be left out and its match
    // needs no check.
    p.match_token(T::Range);
  }
  std::string text = "PARTITION BY " + method;
  if (p.match_token(T::LParen)) {
    text += "(";
    // Counts the parenthesis already consumed. For (lower(a), b) the depth goes 1, 2, 1, 0, so the
    // one after `a` is copied as text, while the last only ends the loop and is added below.
    int depth = 1;
    while (!p.at_end()) {
      if (p.check(T::LParen)) ++depth;
      if (p.check(T::RParen) && --depth == 0) {
        p.advance();
        break;
      }
      text += p.advance().text;
    }
    text += ")";
  }
  table.properties.push_back(Expression::make<Kind::Raw>(ast::Raw{.sql = std::move(text)}));
  return {};
}

}  // namespace tessoran
