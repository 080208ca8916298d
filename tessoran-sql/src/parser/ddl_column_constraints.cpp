// Column constraints as nodes of their own: the constraints of a table-function column
// (JSON_TABLE, XMLTABLE), the constraint items of a parenthesised schema list, and the schema
// list and ROW FORMAT readers that the expression parser calls.
#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Reads constraint syntax at the cursor into AST nodes, under a shared convention: an empty
// OptExpr means no constraint was built, while an error stops the parse. A schema list offers an
// item to the constraint reader first and to the column reader second, and a named item gathers
// the constraints that follow its name. Table-function columns have a separate reader with rules
// of its own. Folding moves a finished node into the fields of a ColumnDef and notes its place in
// constraint_order. Here allow_null is set for NULL alone, and folding tests its presence.
Expression not_null_node(bool allow_null) {
  ast::NotNullColumnConstraint node;
  if (allow_null) node.allow_null = build::boolean(true);
  return Expression::make<Kind::NotNullColumnConstraint>(std::move(node));
}

// IDENTITY | AUTO_INCREMENT [(seed [, increment])] | [START seed [INCREMENT step]].
Result<Expression> parse_identity_kind(Parser& p) {
  OptExpr seed;
  OptExpr increment;
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(Expression value, p.parse_bitwise_or());
    seed = std::move(value);
    if (p.match_token(T::Comma)) {
      TESSORAN_TRY(Expression step, p.parse_bitwise_or());
      increment = std::move(step);
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  } else if (p.match_text("START")) {
    TESSORAN_TRY(Expression value, p.parse_bitwise_or());
    seed = std::move(value);
    if (p.match_text("INCREMENT")) {
      TESSORAN_TRY(Expression step, p.parse_bitwise_or());
      increment = std::move(step);
    }
  }
  // The numbers decide the node. A bare AUTO_INCREMENT or IDENTITY stops here, while IDENTITY(1,
  // 5) goes on with start 1 and increment 5, as does START 1 INCREMENT 5.
  if (!seed && !increment)
    return Expression::make<Kind::AutoIncrementColumnConstraint>(
        ast::AutoIncrementColumnConstraint{});
  ast::GeneratedAsIdentityColumnConstraint identity;
  identity.this_ = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = false});
  identity.start = std::move(seed);
  identity.increment = std::move(increment);
  return Expression::make<Kind::GeneratedAsIdentityColumnConstraint>(std::move(identity));
}

// After PRIMARY KEY: a column list (PrimaryKey) or the column form (PrimaryKeyColumnConstraint).
Result<OptExpr> parse_primary_key_columns(Parser& p, bool allow_missing_list, bool list_required) {
  // DESC is remembered for the column form at the end; ASC is consumed and leaves no mark.
  bool desc = p.match_token(T::Desc);
  if (!desc) p.match_token(T::Asc);
  OptExpr name;
  // An identifier counts as the key's name only when a parenthesis follows at once. In PRIMARY KEY
  // pk (a, b) the name is pk; without the parenthesis the word stays unread for the caller.
  if ((p.check(T::Identifier) || p.check(T::Var)) && p.check_next(T::LParen))
    name = p.parse_identifier_like();
  // With both flags false, as parse_column_constraint_kind passes them, an opening parenthesis
  // alone selects the PrimaryKey node. Without it the column form below is built.
  if (list_required || p.check(T::LParen)) {
    ast::PrimaryKey key{.this_ = std::move(name)};
    if (p.match_token(T::LParen)) {
      do {
        // Testing for the closing parenthesis at the top of each round accepts an empty list and a
        // trailing comma: in (a, ) the second round stops here with one expression stored.
        if (p.check(T::RParen)) break;
        TESSORAN_TRY(Expression item, p.parse_expression());
        key.expressions.push_back(std::move(item));
      } while (p.match_token(T::Comma));
      TESSORAN_TRY_VOID(p.expect(T::RParen));
    } else if (!allow_missing_list) {
      return std::unexpected(SqlError::parse("Expected '(' for PRIMARY KEY column list"));
    }
    if (p.match_identifier("INCLUDE")) {
      key.include = Expression::make<Kind::IndexParameters>(ast::IndexParameters{});
    } else {
      p.match_text_seq({"USING", "INDEX", "TABLESPACE"});
    }
    key.options = parse_reference_options(p);
    return OptExpr(Expression::make<Kind::PrimaryKey>(std::move(key)));
  }
  ast::PrimaryKeyColumnConstraint column;
  if (desc) column.desc = build::boolean(true);
  column.options = parse_reference_options(p);
  return OptExpr(Expression::make<Kind::PrimaryKeyColumnConstraint>(std::move(column)));
}

// After UNIQUE: [KEY | INDEX] [NULLS NOT DISTINCT] [name] [(columns)] [USING method].
Result<Expression> parse_unique_constraint_node(Parser& p) {
  if (!p.match_token(T::Key)) p.match_token(T::Index);
  ast::UniqueColumnConstraint unique;
  if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) unique.nulls = build::boolean(true);
  // parse_schema returns the name untouched when no column list follows, so this_ is empty, a bare
  // name or a Schema. UNIQUE uq (a, b) gives a Schema whose this_ is uq and which has two items.
  TESSORAN_TRY(unique.this_, parse_schema(p, p.parse_identifier_like()));
  // The end test comes before advance() because the method name is taken from whatever token comes
  // next.
  if (p.match_token(T::Using) && !p.at_end()) {
    unique.index_type = Expression::make<Kind::Var>(ast::Var{.this_ = p.advance().text});
  }
  return Expression::make<Kind::UniqueColumnConstraint>(std::move(unique));
}

// A SELECT, or an expression; none (cursor restored) when the expression does not parse.
Result<OptExpr> parse_select_or_expression(Parser& p) {
  // The two paths fail differently: an error inside a SELECT is passed on to the caller, but an
  // expression that does not parse becomes an empty result.
  if (p.check(T::Select)) {
    TESSORAN_TRY(Expression query, parse_select(p));
    return OptExpr(std::move(query));
  }
  // A failed parse_or may already have moved the cursor. Putting it back lets the caller look at
  // the same token again.
  std::size_t saved = p.current;
  auto value = p.parse_or();
  if (!value) {
    p.current = saved;
    return OptExpr();
  }
  return OptExpr(std::move(*value));
}

// One constraint kind of a schema list item, or none.
Result<OptExpr> parse_column_constraint_kind(Parser& p) {
  if (p.match_text_seq({"PRIMARY", "KEY"})) return parse_primary_key_columns(p, false, false);
  if (p.match_text("UNIQUE")) {
    TESSORAN_TRY(Expression unique, parse_unique_constraint_node(p));
    return OptExpr(std::move(unique));
  }
  if (p.match_text_seq({"FOREIGN", "KEY"})) {
    if (p.match_text_seq({"NO", "ACTION"}))
      return OptExpr(Expression::make<Kind::ForeignKey>(ast::ForeignKey{}));
    return OptExpr();
  }
  if (p.match_text("CHECK")) {
    if (OptExpr condition = parse_wrapped_condition(p))
      return OptExpr(Expression::make<Kind::CheckColumnConstraint>(
          ast::CheckColumnConstraint{.this_ = condition.take()}));
  }
  if (p.match_text_seq({"NOT", "NULL"})) return OptExpr(not_null_node(false));
  if (p.match_text("NULL")) return OptExpr(not_null_node(true));
  if (p.match_token(T::Default)) {
    // An unreadable DEFAULT value is an error here, whereas parse_column_constraint answers the
    // same case with an empty result.
    TESSORAN_TRY(Expression value, p.parse_bitwise_or());
    return OptExpr(Expression::make<Kind::DefaultColumnConstraint>(
        ast::DefaultColumnConstraint{.this_ = std::move(value)}));
  }
  if (p.match_text("REFERENCES")) {
    if (!p.match_token(T::References)) return OptExpr();
    return std::unexpected(SqlError::parse("Expected table name after REFERENCES"));
  }
  return OptExpr();
}

}  // namespace

Result<OptExpr> parse_column_constraint(Parser& p) {
  OptExpr name;
  // The name is kept aside while the constraint kinds are tried, and it is returned only by the
  // test at the end.
  if (p.match_token(T::Constraint)) name = p.parse_identifier_like();
  if (p.match_text_seq({"NOT", "NULL"})) return OptExpr(not_null_node(false));
  // NOT NULL and NOT FOR REPLICATION share their first word, so this test relies on the failed
  // match above leaving the cursor on NOT.
  if (p.match_text_seq({"NOT", "FOR", "REPLICATION"}))
    return OptExpr(Expression::make<Kind::Property>(
        ast::Property{.this_ = build::identifier_expr("NOT FOR REPLICATION")}));
  if (p.match_text("NULL")) return OptExpr(not_null_node(true));
  if (p.match_text_seq({"PRIMARY", "KEY"}))
    return OptExpr(
        Expression::make<Kind::PrimaryKeyColumnConstraint>(ast::PrimaryKeyColumnConstraint{}));
  if (p.match_text("UNIQUE")) {
    if (!p.match_text("KEY")) p.match_text("INDEX");
    ast::UniqueColumnConstraint unique;
    if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) unique.nulls = build::boolean(true);
    return OptExpr(Expression::make<Kind::UniqueColumnConstraint>(std::move(unique)));
  }
  if (p.match_text("DEFAULT")) {
    // A subquery is accepted as well as an expression. An empty value means the expression did not
    // parse, and then no node is built.
    TESSORAN_TRY(OptExpr value, parse_select_or_expression(p));
    if (!value) return OptExpr();
    return OptExpr(Expression::make<Kind::DefaultColumnConstraint>(
        ast::DefaultColumnConstraint{.this_ = value.take()}));
  }
  if (p.match_text("CHECK")) {
    if (!p.match_token(T::LParen)) return OptExpr();
    TESSORAN_TRY(OptExpr condition, parse_select_or_expression(p));
    p.match_token(T::RParen);
    if (!condition) return OptExpr();
    return OptExpr(Expression::make<Kind::CheckColumnConstraint>(
        ast::CheckColumnConstraint{.this_ = condition.take()}));
  }
  if (p.match_text("REFERENCES")) {
    ast::ForeignKey key;
    // A target that cannot be read is no error: the ForeignKey node is still built, with its
    // reference left empty.
    if (auto target = p.parse_qualified_name())
      key.reference = Expression::make<Kind::Table>(std::move(*target));
    if (p.match_token(T::LParen)) {
      // The list ends at the first item that is not an identifier or is not followed by a comma,
      // so an empty pair of parentheses gives a key without columns.
      while (OptExpr column = p.parse_identifier_like()) {
        key.expressions.push_back(column.take());
        if (!p.match_token(T::Comma)) break;
      }
      p.match_token(T::RParen);
    }
    return OptExpr(Expression::make<Kind::ForeignKey>(std::move(key)));
  }
  if (p.match_texts({"AUTO_INCREMENT", "AUTOINCREMENT", "IDENTITY"})) {
    TESSORAN_TRY(Expression identity, parse_identity_kind(p));
    return OptExpr(std::move(identity));
  }
  if (p.match_text("COMMENT")) {
    if (!p.parse_string_literal()) return OptExpr();
    return OptExpr(Expression::make<Kind::CommentColumnConstraint>(ast::CommentColumnConstraint{}));
  }
  if (p.match_text("COLLATE")) {
    OptExpr collation = p.parse_identifier_like();
    if (!collation) return OptExpr();
    return OptExpr(
        Expression::make<Kind::CollateProperty>(ast::CollateProperty{.this_ = collation.take()}));
  }
  if (p.match_text("GENERATED")) {
    if (!p.match_text("ALWAYS")) p.match_text_seq({"BY", "DEFAULT"});
    ast::GeneratedAsIdentityColumnConstraint identity;
    if (p.match_text_seq({"ON", "NULL"})) identity.on_null = build::boolean(true);
    // AS IDENTITY is required: without it the result is empty, and an ON NULL already read is
    // dropped with the local node.
    if (!p.match_text_seq({"AS", "IDENTITY"})) return OptExpr();
    return OptExpr(
        Expression::make<Kind::GeneratedAsIdentityColumnConstraint>(std::move(identity)));
  }
  if (p.match_text("PATH")) {
    OptExpr path = p.parse_string_literal();
    if (!path) return OptExpr();
    return OptExpr(Expression::make<Kind::PathColumnConstraint>(
        ast::PathColumnConstraint{.this_ = path.take()}));
  }
  // Reached when no known constraint follows, so CONSTRAINT c alone yields the identifier c
  // itself. fold_column_constraint then files it among the column's options.
  if (name && name->is(Kind::Identifier)) return name;
  return OptExpr();
}

void fold_column_constraint(ast::ColumnDef& column, Expression constraint) {
  using C = ast::ColumnConstraint;
  using CT = ast::ConstraintType;
  // Constraints with a payload go through keep, which extends both lists together. Kinds held as a
  // flag push to constraint_order alone, so the two lists do not share indexes.
  auto keep = [&column](C entry, CT order) {
    column.constraints.push_back(std::move(entry));
    column.constraint_order.push_back(order);
  };
  switch (constraint.kind()) {
    case Kind::NotNullColumnConstraint: {
      // Presence is the test, not the boolean inside, which matches how not_null_node fills the
      // field.
      bool allow_null =
          static_cast<bool>(constraint.get<Kind::NotNullColumnConstraint>().allow_null);
      column.nullable = allow_null;
      if (allow_null) {
        keep(C{C::Null{}}, CT::Null);
      } else {
        keep(C{C::NotNull{}}, CT::NotNull);
      }
      return;
    }
    case Kind::DefaultColumnConstraint: {
      Expression value = std::move(constraint.get<Kind::DefaultColumnConstraint>().this_);
      // The default is stored twice, in default_ and in the constraint list. The clone must come
      // before the move on the next line, which gives the original away.
      column.default_ = value.clone();
      keep(C{C::Default{std::move(value)}}, CT::Default);
      return;
    }
    case Kind::PathColumnConstraint:
      keep(C{C::Path{std::move(constraint.get<Kind::PathColumnConstraint>().this_)}}, CT::Path);
      return;
    case Kind::CheckColumnConstraint:
      keep(C{C::Check{std::move(constraint.get<Kind::CheckColumnConstraint>().this_)}}, CT::Check);
      return;
    case Kind::PrimaryKeyColumnConstraint:
      // A key has no payload here: the flag says that it exists and the order entry says where it
      // stood.
      column.primary_key = true;
      column.constraint_order.push_back(CT::PrimaryKey);
      return;
    case Kind::UniqueColumnConstraint:
      column.unique = true;
      // Assigned rather than only switched on, so when two UNIQUE nodes are folded into a column
      // the later one decides this flag.
      column.unique_nulls_not_distinct =
          static_cast<bool>(constraint.get<Kind::UniqueColumnConstraint>().nulls);
      column.constraint_order.push_back(CT::Unique);
      return;
    case Kind::AutoIncrementColumnConstraint:
      column.auto_increment = true;
      column.constraint_order.push_back(CT::AutoIncrement);
      return;
    default:
      // The other kinds (identity, collation, references, comments, names) stay as nodes.
      column.options.push_back(std::move(constraint));
      return;
  }
}

Result<OptExpr> parse_constraint(Parser& p) {
  // Without the CONSTRAINT keyword the item holds at most one constraint, and its node is returned
  // bare instead of inside a Constraint.
  if (!p.match_token(T::Constraint)) return parse_column_constraint_kind(p);
  OptExpr name = p.parse_identifier_like();
  if (!name) return OptExpr();
  ast::Constraint constraint{.this_ = name.take()};
  // One name may cover several constraints: CONSTRAINT c NOT NULL UNIQUE gives one Constraint with
  // two expressions. The loop ends because each node returned has used up at least one token.
  for (;;) {
    TESSORAN_TRY(OptExpr kind, parse_column_constraint_kind(p));
    if (!kind) break;
    constraint.expressions.push_back(kind.take());
  }
  return OptExpr(Expression::make<Kind::Constraint>(std::move(constraint)));
}

Result<OptExpr> parse_schema(Parser& p, OptExpr table) {
  // A parenthesis before SELECT or WITH opens a subquery, not a schema. The table is then handed
  // back unchanged and the cursor has not moved, so the caller can read the query.
  if (!p.check(T::LParen) || p.check_next(T::Select) || p.check_next(T::With)) return table;
  p.advance();
  std::vector<Expression> items;
  // An empty pair of parentheses still produces a Schema node, with no items, which keeps it
  // distinct from a table without a list.
  if (!p.check(T::RParen)) {
    for (;;) {
      // Constraints are tried first, so an item that opens with UNIQUE is not offered to the
      // column reader as a column name.
      TESSORAN_TRY(OptExpr item, parse_constraint(p));
      if (!item) {
        TESSORAN_TRY(item, parse_table_function_column(p));
      }
      // An item that neither reader recognises ends the list without an error of its own. The
      // expect below then rejects whatever is not a closing parenthesis.
      if (!item) break;
      items.push_back(item.take());
      if (!p.match_token(T::Comma)) break;
    }
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return OptExpr(Expression::make<Kind::Schema>(
      ast::Schema{.this_ = std::move(table), .expressions = std::move(items)}));
}

Result<OptExpr> parse_optional_row_format(Parser& p) {
  // FORMAT is consumed before the call, so parse_row_format starts on the word after it. Once
  // FORMAT is read, a failure there is an error, not an empty result.
  if (!p.match_token(T::Format)) return OptExpr();
  TESSORAN_TRY(Expression format, parse_row_format(p));
  return OptExpr(std::move(format));
}

}  // namespace tessoran
