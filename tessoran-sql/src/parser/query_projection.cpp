// The select list: expression items with their aliases, and stars with their modifiers.
#include <string>
#include <utility>
#include <vector>

#include "ast/aggregate_kinds.h"
#include "ast/func2_a.h"
#include "ast/names.h"
#include "ast/query.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"
#include "parser/token_set.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using namespace query_detail;

namespace {

constexpr TokenSet kListStops{TT::Except, TT::From,  TT::Intersect, TT::Into,     TT::Limit,
                              TT::Union,  TT::Where, TT::Order,     TT::Semicolon};

bool at_list_end(const Parser& p) {
  return p.at_end() || kListStops.contains(p.peek().token_type) ||
         p.check_text_seq({"BULK", "COLLECT", "INTO"});
}

// Kinds whose trailing comments stay with the expression instead of an `Annotated` wrapper.
constexpr bool keeps_own_comments(Kind k) {
  switch (k) {
    case Kind::Subquery:
    case Kind::Cast:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::Concat:
    case Kind::Function:
    case Kind::Paren:
    case Kind::Annotated:
    case Kind::Column: return true;
    default: return false;
  }
}

Expression make_alias(Expression value, ast::Identifier name,
                      std::vector<ast::Identifier> column_aliases,
                      std::vector<std::string> pre_alias_comments,
                      std::vector<std::string> trailing_comments) {
  return Expression::emplace<Kind::Alias>(std::move(value), std::move(name),
                                          std::move(column_aliases), std::move(pre_alias_comments),
                                          std::move(trailing_comments));
}

bool is_implicit_alias_candidate(const Parser& p) {
  if (p.at_end()) return false;
  TT k = p.peek().token_type;
  if (k == TT::QuotedIdentifier || k == TT::Var || p.check_safe_keyword()) return true;
  if (p.check_soft_alias_word()) return true;
  return k == TT::Apply && p.is_dialect(DialectType::ClickHouse) && !p.check_next(TT::LParen);
}

bool implicit_alias_refused(const Parser& p) {
  if (p.check_text_seq({"BULK", "COLLECT", "INTO"})) return true;
  if (p.is_dialect(DialectType::ClickHouse) && (p.check(TT::Format) || p.check(TT::Settings)))
    return true;
  if (p.check(TT::Fetch) || p.check(TT::Else) || p.check(TT::End)) return true;
  // LIMIT and OFFSET stand as aliases under the same rule as after a table.
  if ((p.check(TT::Limit) || p.check(TT::Offset)) && !check_implicit_alias_keyword(p)) return true;
  return p.check_text_seq({"GROUP", "BY"});
}

// DuckDB picks the columns of a star by name: * [NOT] LIKE|ILIKE|GLOB|SIMILAR TO pattern.
bool starts_column_pattern(const Parser& p) {
  auto pattern_at = [&p](std::size_t offset) {
    return p.check_at(offset, TT::Like) || p.check_at(offset, TT::ILike) ||
           p.check_at(offset, TT::Glob) ||
           (p.peek_at(offset) && upper_equals(p.peek_at(offset)->text, "SIMILAR") &&
            p.check_at(offset + 1, TT::To));
  };
  return pattern_at(0) || (p.check(TT::Not) && pattern_at(1));
}

Result<Expression> parse_star_item(Parser& p) {
  p.advance();
  TESSORAN_TRY(Expression item,
               parse_star_modifiers(p, std::nullopt, p.tokens.trailing_comments(p.previous())));
  if (p.is_dialect(DialectType::DuckDb) && starts_column_pattern(p)) {
    return p.parse_predicates(std::move(item));
  }
  if (!p.is_dialect(DialectType::ClickHouse)) return item;
  while (p.check_pair(TT::Apply, TT::LParen)) {
    p.current += 2;
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    Expression fn = Expression::make<Kind::Column>(
        ast::Column{.name = ast::Identifier{.name = std::move(name)}});
    item = Expression::make<Kind::Apply>(
        ast::Apply{.this_ = std::move(item), .expression = std::move(fn)});
  }
  return item;
}

Result<Expression> parse_expression_item(Parser& p) {
  Result<Expression> read = p.parse_expression();
  // Nearly every item is followed by a comma or FROM, which no alias form reads: with no comment
  // after it, the item is returned as read.
  if (!read || ((p.check(TT::Comma) || p.check(TT::From)) &&
                (p.current == 0 || p.tokens.trailing_comments(p.tokens[p.current - 1]).empty())))
    return read;
  Expression expr = std::move(*read);
  std::vector<std::string> c1 = p.previous_trailing_comments();
  // DuckDB's EXPORT_STATE returns an aggregate's state in place of its result: never an alias.
  if (p.is_dialect(DialectType::DuckDb) && p.check_text("EXPORT_STATE") &&
      !p.check(TT::QuotedIdentifier)) {
    // A call by a name the library does not know may be a user's aggregate.
    if (!ast::is_aggregate_kind(expr.kind()) && !expr.is(Kind::Function) &&
        !expr.is(Kind::Anonymous))
      return parse_error("EXPORT_STATE follows an aggregate call");
    p.advance();
    for (std::string& c : p.previous_trailing_comments()) c1.push_back(std::move(c));
    expr = Expression::make<Kind::ExportState>(std::move(expr));
  }
  if (!p.at_end()) {
    if (check_teradata_name(p)) {
      p.current += 2;  // ( NAMED
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      return make_alias(std::move(expr), std::move(name), {}, std::move(c1),
                        p.previous_trailing_comments());
    }
    if (p.match_token(TT::As)) {
      if (p.check(TT::String)) {
        // Where double quotes write strings, AS "total cost" still names the column.
        ast::Identifier name{.name = p.advance().text, .quoted = true};
        return make_alias(std::move(expr), std::move(name), {}, std::move(c1),
                          p.previous_trailing_comments());
      }
      if (!p.check(TT::LParen)) {
        TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
        return make_alias(std::move(expr), std::move(name), {}, std::move(c1),
                          p.previous_trailing_comments());
      }
      p.advance();
      std::vector<ast::Identifier> columns;
      for (;;) {
        ast::OptExpr name = p.parse_identifier_like();
        if (!name) break;
        columns.push_back(std::move(*name).take<ast::Identifier>());
        if (!p.match_token(TT::Comma)) break;
      }
      // An empty list would be written as an empty alias, which reads as nothing.
      if (columns.empty()) return std::unexpected(p.expected_identifier_error());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      return make_alias(std::move(expr), ast::Identifier{}, std::move(columns), std::move(c1),
                        p.previous_trailing_comments());
    }
    if (p.check(TT::Colon) && !p.check_next(TT::Colon)) {
      ast::Identifier* name = nullptr;
      if (auto* id = expr.try_get<Kind::Identifier>()) {
        name = id;
      } else if (auto* col = expr.try_get<Kind::Column>(); col && !col->table) {
        name = &col->name;
      }
      if (name == nullptr) return expr;
      ast::Identifier alias = std::move(*name);
      p.advance();
      std::vector<std::string> comments = std::move(c1);
      for (std::string& c : p.previous_trailing_comments()) comments.push_back(std::move(c));
      // As after AS: a star names no single column, nor does an expression it begins
      // (`x: * / 2`, which reads back as a star followed by a stray operator).
      if (p.check(TT::Star)) return parse_error("Expected an expression to name, got *");
      TESSORAN_TRY(Expression value, p.parse_expression());
      for (std::string& c : p.previous_trailing_comments()) comments.push_back(std::move(c));
      return make_alias(std::move(value), std::move(alias), {}, {}, std::move(comments));
    }
    if ((is_implicit_alias_candidate(p) && !implicit_alias_refused(p)) ||
        (p.check(TT::String) && string_alias_without_as(p))) {
      const Token& t = p.advance();
      ast::Identifier alias{
          .name = t.text,
          .quoted = t.token_type == TT::QuotedIdentifier || t.token_type == TT::String};
      return make_alias(std::move(expr), std::move(alias), {}, std::move(c1),
                        p.previous_trailing_comments());
    }
  }
  if (c1.empty() || keeps_own_comments(expr.kind())) return expr;
  return Expression::make<Kind::Annotated>(
      ast::Annotated{.this_ = std::move(expr), .trailing_comments = std::move(c1)});
}

// `( name [.name] , ... )` or one bare name, for EXCEPT / EXCLUDE.
Result<std::vector<ast::Identifier>> parse_star_except(Parser& p) {
  std::vector<ast::Identifier> names;
  if (!p.check(TT::LParen)) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    names.push_back(ast::Identifier{.name = std::move(name)});
    return names;
  }
  p.advance();
  do {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    if (p.match_token(TT::Dot)) {
      TESSORAN_TRY(std::string second, p.expect_identifier());
      name = fmt::format("{}.{}", name, second);
    }
    names.push_back(ast::Identifier{.name = std::move(name)});
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return names;
}

// old AS new; an old name without AS and a new name renames nothing and is dropped.
Result<void> parse_rename_pair(Parser& p,
                               std::vector<std::pair<ast::Identifier, ast::Identifier>>& rename) {
  TESSORAN_TRY(std::string from, p.expect_identifier());
  if (!p.match_token(TT::As)) return {};
  TESSORAN_TRY(std::string to, p.expect_identifier());
  rename.emplace_back(ast::Identifier{.name = std::move(from)},
                      ast::Identifier{.name = std::move(to)});
  return {};
}

// T-SQL's `name = expr` in a select list names the column; `@v = expr` assigns a variable.
Expression named_by_assignment(Expression item) {
  auto* eq = item.try_get<Kind::Eq>();
  if (!eq) return item;
  const ast::Identifier* name = eq->left.try_get<Kind::Identifier>();
  if (const auto* column = eq->left.try_get<Kind::Column>(); column && !column->table)
    name = &column->name;
  if (!name || name->name.starts_with('@')) return item;
  ast::Identifier alias{
      .name = name->name, .quoted = name->quoted, .trailing_comments = name->trailing_comments};
  return Expression::make<Kind::Alias>(
      ast::Alias{.this_ = std::move(eq->right), .alias = std::move(alias)});
}

}  // namespace

Result<Expression> parse_star_modifiers(Parser& p, std::optional<ast::Identifier> table,
                                        std::vector<std::string> trailing_comments) {
  ast::Star star{.table = std::move(table)};
  if (p.check(TT::Except) || p.check(TT::Exclude)) {
    p.advance();
    TESSORAN_TRY(star.except, parse_star_except(p));
  }
  if (p.match_token(TT::Replace)) {
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    std::vector<ast::Alias> replace;
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      TESSORAN_TRY_VOID(p.expect(TT::As));
      TESSORAN_TRY(std::string name, p.expect_identifier());
      replace.push_back(
          ast::Alias{.this_ = std::move(e), .alias = ast::Identifier{.name = std::move(name)}});
    } while (p.match_token(TT::Comma));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    star.replace = std::move(replace);
  }
  if (p.match_token(TT::Rename)) {
    std::vector<std::pair<ast::Identifier, ast::Identifier>> rename;
    if (!p.match_token(TT::LParen)) {
      TESSORAN_TRY_VOID(parse_rename_pair(p, rename));
    } else {
      do {
        TESSORAN_TRY_VOID(parse_rename_pair(p, rename));
      } while (p.match_token(TT::Comma));
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
    star.rename = std::move(rename);
  }
  star.trailing_comments = std::move(trailing_comments);
  return Expression::make<Kind::Star>(std::move(star));
}

Result<std::vector<Expression>> parse_projection(Parser& p) {
  std::vector<Expression> items;
  items.reserve(4);  // most lists are short: one allocation instead of one per doubling
  const bool assignments_name = p.is_dialect_any({DialectType::TSql, DialectType::Fabric});
  while (!at_list_end(p)) {
    // *COLUMNS(...) is an expression (it takes operators and an alias), not a star item.
    if (p.check(TT::Star) && !(p.check_next_identifier("COLUMNS") && p.check_at(2, TT::LParen))) {
      TESSORAN_TRY(Expression item, parse_star_item(p));
      items.push_back(std::move(item));
    } else {
      TESSORAN_TRY(Expression item, parse_expression_item(p));
      if (assignments_name) item = named_by_assignment(std::move(item));
      items.push_back(std::move(item));
    }
    if (!p.match_token(TT::Comma)) break;
  }
  return items;
}

}  // namespace tessoran
