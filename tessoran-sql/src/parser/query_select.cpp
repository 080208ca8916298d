// The SELECT query block: its clauses, read once each in a fixed order.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/from.h"
#include "ast/names.h"
#include "ast/query.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"
#include "parser/token_set.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Teradata's SAMPLE after the only table of a query samples the query's result: taken off the
// table (where the table reader put it) into the query. A table in a pivot or join keeps it.
[[gnu::noinline, gnu::cold]] std::optional<ast::Sample> result_sample_of_table(ast::Select& sel) {
  if (!sel.from || sel.from->expressions.size() != 1 || !sel.joins.empty()) return std::nullopt;
  auto* table = sel.from->expressions[0].try_get<Kind::Table>();
  if (table == nullptr || !table->table_sample || !table->table_sample->use_sample_keyword)
    return std::nullopt;
  std::optional<ast::Sample> sample = std::move(*table->table_sample);
  table->table_sample.reset();
  return sample;
}

bool is_mysql_family(const Parser& p) {
  return p.is_dialect_any({DialectType::MySql, DialectType::Doris, DialectType::StarRocks,
                           DialectType::SingleStore, DialectType::TiDb});
}

// `top(1) AS x`, `top(1), a`, `top(1) FROM t`: a call of a function named TOP, since no select
// item can begin with what follows the parentheses.
bool call_of_top(const Parser& p) {
  std::size_t i = 2;
  for (int depth = 1; depth > 0; ++i) {
    const Token* t = p.peek_at(i);
    if (t == nullptr) return false;
    if (t->token_type == TT::LParen) ++depth;
    if (t->token_type == TT::RParen) --depth;
  }
  const Token* after = p.peek_at(i);
  if (after == nullptr) return true;
  switch (after->token_type) {
    case TT::As:
    case TT::Comma:
    case TT::From:
    case TT::Semicolon: return true;
    default: return false;
  }
}

// TOP count [PERCENT] [WITH TIES], where a count can follow: a parenthesis, a number, a name or a
// parameter. Otherwise TOP is a column (`SELECT top, a`, `SELECT top AS x`, `SELECT top.a`): a
// writer puts a column named TOP first in a select list wherever its target has no TOP clause.
bool at_top_clause(const Parser& p) {
  if (!p.check(TT::Top)) return false;
  const Token* next = p.peek_at(1);
  if (next == nullptr) return false;
  switch (next->token_type) {
    case TT::LParen: return !call_of_top(p);
    case TT::Number:
    case TT::Var:
    case TT::Identifier:
    case TT::QuotedIdentifier:
    case TT::Parameter:
    case TT::Placeholder:
    case TT::Colon:
    case TT::Dollar:
    case TT::DAt:
    case TT::AtAt: return true;
    default: return false;
  }
}

[[gnu::noinline, gnu::cold]] Result<ast::Top> parse_top(Parser& p) {
  p.advance();
  ast::Top top;
  if (!p.check(TT::LParen)) {
    TESSORAN_TRY(top.this_, p.parse_primary());
  } else {
    p.advance();
    TESSORAN_TRY(top.this_, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    top.parenthesized = true;
  }
  if (p.match_token(TT::Percent)) top.percent = true;
  if (p.match_pair(TT::With, TT::Ties)) top.with_ties = true;
  return top;
}

// A hint comment holds its text as one raw item; an empty hint holds nothing.
[[gnu::noinline, gnu::cold]] void parse_hint(Parser& p, ast::Select& sel) {
  const Token& hint = p.advance();
  ast::Hint h;
  if (!hint.text.empty()) h.expressions.push_back(ast::HintExpression::Raw{hint.text});
  sel.hint = std::move(h);
}

// SELECT AS STRUCT / AS VALUE, at the AS; any other AS is left unread.
[[gnu::noinline, gnu::cold]] void parse_select_kind(Parser& p, ast::Select& sel) {
  p.advance();
  if (p.match_identifier("STRUCT")) {
    sel.kind = "STRUCT";
  } else if (p.match_identifier("VALUE")) {
    sel.kind = "VALUE";
  } else {
    --p.current;
  }
}

// DISTINCT [ON (...)], DISTINCTROW, UNIQUE (oracle) or ALL.
Result<void> parse_distinct(Parser& p, ast::Select& sel) {
  if (p.check(TT::Distinct) || (p.check(TT::Unique) && p.is_dialect(DialectType::Oracle))) {
    p.advance();
    sel.distinct = true;
    if (p.match_token(TT::On)) {
      TESSORAN_TRY_VOID(p.expect(TT::LParen));
      TESSORAN_TRY(auto on, p.parse_expression_list());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      sel.distinct_on = std::move(on);
    }
  } else if (p.match_identifier("DISTINCTROW")) {
    sel.distinct = true;
  } else if (p.check(TT::All) && !p.check_next(TT::Dot)) {
    p.advance();
  }
  return {};
}

[[gnu::noinline, gnu::cold]] void parse_operation_modifiers(Parser& p, ast::Select& sel) {
  static constexpr std::string_view kModifiers[] = {
      "SQL_NO_CACHE",     "HIGH_PRIORITY",     "STRAIGHT_JOIN",      "SQL_BIG_RESULT",
      "SQL_SMALL_RESULT", "SQL_BUFFER_RESULT", "SQL_CALC_FOUND_ROWS"};
  while (!p.at_end()) {
    if (p.check(TT::StraightJoin)) {
      p.advance();
      sel.operation_modifiers.emplace_back("STRAIGHT_JOIN");
      continue;
    }
    if (!p.check(TT::Var)) return;
    std::string upper = upper_text(p.peek().text);
    bool known = false;
    for (std::string_view m : kModifiers) known = known || upper == m;
    if (!known) return;
    p.advance();
    sel.operation_modifiers.push_back(std::move(upper));
  }
}

// Teradata's NORMALIZE [ON MEETS OR OVERLAPS | ON OVERLAPS [OR MEETS]]: the rows whose periods
// meet or overlap become one; kept with its words as a modifier of the query.
void parse_teradata_normalize(Parser& p, ast::Select& sel) {
  static constexpr TokenSet kNameEnds{TT::Comma, TT::From, TT::Semicolon, TT::RParen,
                                      TT::As,    TT::Dot,  TT::LParen,    TT::Eof};
  if (!p.check_text("NORMALIZE") || p.peek_at(1) == nullptr ||
      kNameEnds.contains(p.peek_at(1)->token_type))
    return;
  p.advance();
  std::string modifier = "NORMALIZE";
  if (p.match_token(TT::On)) {
    modifier += " ON";
    while (p.check_text("MEETS") || p.check_text("OVERLAPS") || p.check(TT::Or)) {
      modifier += ' ';
      modifier += upper_text(p.advance().text);
    }
  }
  sel.operation_modifiers.push_back(std::move(modifier));
}

// At INTO, or at BULK COLLECT INTO: the first word settles nearly every select list's end inline.
bool at_into(const Parser& p) {
  return p.check(TT::Into) || p.check_text_seq({"BULK", "COLLECT", "INTO"});
}

// BULK COLLECT INTO targets, or INTO [TEMPORARY | TEMP | UNLOGGED] table [, more].
[[gnu::noinline]] Result<std::optional<ast::SelectInto>> parse_into(Parser& p) {
  if (p.match_text_seq({"BULK", "COLLECT", "INTO"})) {
    std::vector<Expression> targets;
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      targets.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
    ast::SelectInto into;
    into.bulk_collect = true;
    if (targets.size() == 1) {
      into.this_ = std::move(targets.front());
    } else {
      into.this_ = Expression::make<Kind::Null>({});
      into.expressions = std::move(targets);
    }
    return into;
  }
  if (!p.match_token(TT::Into)) return std::nullopt;
  ast::SelectInto into;
  if (p.match_token(TT::Temporary) || p.match_identifier("TEMP")) {
    into.temporary = true;
  } else if (p.match_identifier("UNLOGGED")) {
    into.unlogged = true;
  }
  TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
  Expression target = Expression::make<Kind::Table>(std::move(table));
  if (p.match_token(TT::Comma)) {
    into.expressions.push_back(std::move(target));
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      into.expressions.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
    into.this_ = Expression::make<Kind::Null>({});
  } else {
    into.this_ = std::move(target);
  }
  return into;
}

// LIMIT ALL, at the ALL: no limit, kept as the word for the dialects that write it.
ast::Limit limit_all(Parser& p) {
  p.advance();
  return ast::Limit{.this_ = Expression::make<Kind::Var>(ast::Var{.this_ = "ALL"})};
}

// LIMIT count [PERCENT] | LIMIT offset, count; OFFSET n [ROW | ROWS]; a late LIMIT after OFFSET.
Result<void> parse_limit_offset(Parser& p, ast::Select& sel) {
  bool read_limit = false;
  if (p.check(TT::Limit) && p.check_next(TT::All) && !check_any_at(p, 2, {TT::Dot})) {
    p.advance();
    read_limit = true;
    sel.limit = limit_all(p);
  } else if (p.match_token(TT::Limit)) {
    read_limit = true;
    if (!at_row_count(p)) return parse_error("Expected a row count after LIMIT");
    std::size_t start = p.current;
    OptExpr count;
    bool percent = false;
    if (auto unary = p.parse_unary(); unary && check_percent_word(p)) {
      p.advance();
      count = std::move(*unary);
      percent = true;
    } else {
      p.current = start;
      TESSORAN_TRY(Expression e, p.parse_expression());
      count = std::move(e);
      if (check_percent_word(p)) {
        p.advance();
        percent = true;
      }
    }
    if (p.match_token(TT::Comma)) {
      if (!at_row_count(p)) return parse_error("Expected a row count after LIMIT");
      TESSORAN_TRY(Expression second, p.parse_expression());
      sel.offset = ast::Offset{.this_ = count.take()};
      sel.limit = ast::Limit{.this_ = std::move(second), .percent = false};
    } else {
      sel.limit = ast::Limit{.this_ = count.take(), .percent = percent};
    }
  }
  if (!sel.offset && p.match_token(TT::Offset)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    ast::Offset offset{.this_ = std::move(e)};
    if (p.match_token(TT::Row) || p.match_token(TT::Rows)) offset.rows = true;
    sel.offset = std::move(offset);
    if (!read_limit && p.match_token(TT::Limit)) {
      if (p.check(TT::All) && !p.check_next(TT::Dot)) {
        sel.limit = limit_all(p);
        return {};
      }
      if (!at_row_count(p)) return parse_error("Expected a row count after LIMIT");
      TESSORAN_TRY(Expression l, p.parse_expression());
      sel.limit = ast::Limit{.this_ = std::move(l), .percent = false};
    }
  }
  return {};
}

// OPTION ( ... ) kept as text with normalised spacing.
[[gnu::noinline, gnu::cold]] std::string parse_option_text(Parser& p) {
  p.current += 2;  // OPTION (
  std::string text = "OPTION(";
  auto space = [&text] {
    if (text.size() > 7 && text.back() != '(' && text.back() != ' ') text += ' ';
  };
  int depth = 1;
  while (!p.at_end()) {
    const Token& t = p.advance();
    switch (t.token_type) {
      case TT::RParen:
        if (--depth == 0) return text + ")";
        space();
        text += t.text;
        break;
      case TT::LParen:
        ++depth;
        space();
        text += t.text;
        break;
      case TT::Comma: text += ", "; break;
      case TT::Eq: text += " = "; break;
      case TT::String:
        space();
        text += '\'';
        for (char c : t.text) {
          if (c == '\'') text += '\'';
          text += c;
        }
        text += '\'';
        break;
      default: space(); text += t.text;
    }
  }
  return text + ")";
}

// ClickHouse SETTINGS list and FORMAT name, each at most once, in either order.
[[gnu::noinline, gnu::cold]] Result<void> parse_settings_and_format(Parser& p, ast::Select& sel) {
  for (;;) {
    if (!sel.settings && p.match_token(TT::Settings)) {
      std::vector<Expression> settings;
      do {
        TESSORAN_TRY(Expression e, p.parse_expression());
        settings.push_back(std::move(e));
      } while (p.match_token(TT::Comma));
      sel.settings = std::move(settings);
    } else if (!sel.format && p.match_token(TT::Format)) {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
      sel.format = Expression::make<Kind::Identifier>(std::move(name));
    } else {
      return {};
    }
  }
}

// PIVOT / UNPIVOT clauses after a run of joins belong to the last join.
[[gnu::noinline]] Result<void> parse_join_pivots(Parser& p, std::vector<ast::Join>& joins) {
  while (!p.at_end()) {
    Expression null_subject = Expression::make<Kind::Null>({});
    if (p.match_token(TT::Pivot)) {
      TESSORAN_TRY(Expression pivot, parse_pivot_clause(p, std::move(null_subject)));
      joins.back().pivots.push_back(std::move(pivot));
    } else if (p.match_token(TT::Unpivot)) {
      TESSORAN_TRY(Expression unpivot, parse_unpivot_clause(p, std::move(null_subject)));
      joins.back().pivots.push_back(std::move(unpivot));
    } else {
      return {};
    }
  }
  return {};
}

// MODEL, QUALIFY, WINDOW, a sample before ORDER BY, DISTRIBUTE BY, CLUSTER BY and SORT BY: clauses
// few queries have, read out of the block reader's own path.
[[gnu::noinline]] Result<void> parse_clauses_before_order(Parser& p, ast::Select& sel) {
  TESSORAN_TRY(sel.model, parse_model_clause(p));
  if (p.match_token(TT::Qualify)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.qualify = ast::Qualify{.this_ = std::move(e)};
  }
  if (p.check(TT::Window) && check_any_at(p, 1, {TT::Var, TT::Identifier})) {
    p.advance();
    TESSORAN_TRY(sel.windows, parse_named_window(p));
  }
  if (!sel.qualify && p.match_token(TT::Qualify)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.qualify = ast::Qualify{.this_ = std::move(e)};
    sel.qualify_after_window = true;
  }
  // Teradata and DuckDB sample the rows that WHERE, GROUP BY, HAVING and QUALIFY leave, before
  // ORDER BY.
  if (p.is_dialect_any({DialectType::Teradata, DialectType::DuckDb}) && !sel.sample) {
    TESSORAN_TRY(sel.sample, parse_query_sample(p));
  }
  if (p.match_pair(TT::Distribute, TT::By)) {
    TESSORAN_TRY(auto items, parse_plain_expression_list(p));
    sel.distribute_by = ast::DistributeBy{.expressions = std::move(items)};
  }
  if (p.match_pair(TT::Cluster, TT::By)) {
    TESSORAN_TRY(auto items, parse_sorted_column_list(p));
    sel.cluster_by = ast::ClusterBy{.expressions = std::move(items)};
  }
  if (p.match_pair(TT::Sort, TT::By)) {
    TESSORAN_TRY(auto items, parse_ordered_list(p));
    sel.sort_by = ast::SortBy{.expressions = std::move(items)};
  }
  return {};
}

// False where none of the clauses that parse_clauses_before_order reads begins. MODEL (Oracle)
// and a sample (Teradata, DuckDB) are left to their readers.
bool may_start_clause_before_order(const Parser& p) {
  static constexpr TokenSet kStarts{TT::Qualify, TT::Window, TT::Distribute, TT::Cluster, TT::Sort};
  return kStarts.contains(p.peek().token_type) ||
         p.is_dialect_any({DialectType::Oracle, DialectType::Teradata, DialectType::DuckDb});
}

// At TABLESAMPLE, SAMPLE or USING SAMPLE.
bool at_query_sample(const Parser& p) {
  return p.check(TT::TableSample) || p.check(TT::Sample) || p.check(TT::Using);
}

// The comments around SELECT, at the SELECT just read. A SELECT without any keeps the empty lists
// the block starts with, so most blocks never come here.
[[gnu::noinline, gnu::cold]] void copy_select_comments(const Parser& p, ast::Select& sel) {
  sel.leading_comments = p.tokens.comments(p.previous());
  sel.post_select_comments = p.tokens.trailing_comments(p.previous());
}

// The token before SELECT when it is an opening parenthesis, whose comments (a CTE's or a
// subquery's first line) lead the query inside.
const Token* opening_parenthesis_before_select(const Parser& p) {
  if (p.current < 2) return nullptr;
  const Token& before = p.tokens[p.current - 2];
  return before.token_type == TT::LParen ? &before : nullptr;
}

[[gnu::noinline, gnu::cold]] void copy_parenthesis_comments(const Parser& p, const Token& paren,
                                                            ast::Select& sel) {
  const auto& comments = p.tokens.trailing_comments(paren);
  sel.leading_comments.insert(sel.leading_comments.begin(), comments.begin(), comments.end());
}

// At the end of input, a semicolon or a closing parenthesis none of the clause readers reads
// anything, and every field they set keeps its default: the block is complete.
bool at_block_end(const Parser& p) {
  return p.at_end() || p.check(TT::Semicolon) || p.check(TT::RParen);
}

// False where no modifier of parse_select_modifiers begins: at the first item of most lists. The
// MySQL and Teradata modifiers are words, left to their readers.
bool may_start_select_modifier(const Parser& p) {
  static constexpr TokenSet kStarts{TT::Hint, TT::Top, TT::Distinct,    TT::Unique,
                                    TT::All,  TT::As,  TT::StraightJoin};
  return p.at_end() || kStarts.contains(p.peek().token_type) ||
         p.check_identifier_text("DISTINCTROW") || is_mysql_family(p) ||
         p.is_dialect(DialectType::Teradata);
}

// HINT, TOP, DISTINCT, the MySQL modifiers and AS STRUCT / AS VALUE before the select list.
[[gnu::noinline]] Result<void> parse_select_modifiers(Parser& p, ast::Select& sel) {
  if (p.check(TT::Hint)) parse_hint(p, sel);
  if (at_top_clause(p)) {
    TESSORAN_TRY(sel.top, parse_top(p));
  }
  TESSORAN_TRY_VOID(parse_distinct(p, sel));
  if (!sel.top && at_top_clause(p)) {
    TESSORAN_TRY(sel.top, parse_top(p));
  }
  if (is_mysql_family(p)) parse_operation_modifiers(p, sel);
  if (p.is_dialect(DialectType::Teradata)) parse_teradata_normalize(p, sel);
  if (p.check(TT::As)) parse_select_kind(p, sel);
  return {};
}

// CONNECT BY through the end of the block: out of the block reader's own path, which most short
// queries leave after WHERE.
[[gnu::noinline]] Result<void> parse_clauses_after_where(Parser& p, ast::Select& sel) {
  if (p.check(TT::Start) || p.check(TT::Connect)) [[unlikely]] {
    TESSORAN_TRY(sel.connect, parse_connect_by(p));
  }
  if (p.match_pair(TT::Group, TT::By)) {
    TESSORAN_TRY(sel.group_by, parse_group_by(p));
  }
  if (p.match_token(TT::Having)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.having = ast::Having{.this_ = std::move(e)};
  }
  if (at_block_end(p)) return {};
  if (may_start_clause_before_order(p)) [[unlikely]]
    TESSORAN_TRY_VOID(parse_clauses_before_order(p, sel));
  if (p.check(TT::Order) && p.check_next(TT::Siblings) && p.check_at(2, TT::By)) {
    p.current += 3;
    TESSORAN_TRY(sel.order_by, parse_order_by_list(p, true));
  } else if (p.match_pair(TT::Order, TT::By)) {
    TESSORAN_TRY(sel.order_by, parse_order_by_list(p, false));
  }
  TESSORAN_TRY_VOID(parse_limit_offset(p, sel));
  if (p.is_dialect(DialectType::ClickHouse) && sel.limit && p.match_token(TT::By)) {
    TESSORAN_TRY(auto by, p.parse_expression_list());
    sel.limit_by = std::move(by);
  }
  if (p.match_token(TT::Fetch)) {
    // Both limit the rows: no engine takes the two together, and a writer without FETCH
    // would write a second LIMIT.
    if (sel.limit) return std::unexpected(SqlError::parse("LIMIT and FETCH in one query"));
    TESSORAN_TRY(sel.fetch, parse_fetch(p));
  }
  // TOP limits the rows too; a writer without TOP writes it as LIMIT.
  if (sel.top && (sel.limit || sel.fetch))
    return std::unexpected(SqlError::parse("TOP and LIMIT or FETCH in one query"));
  if (!sel.sample && at_query_sample(p)) [[unlikely]] {
    TESSORAN_TRY(sel.sample, parse_query_sample(p));
  }
  // FOR UPDATE and its kin, FOR XML / JSON, or LOCK IN SHARE MODE.
  if (p.check(TT::For) || p.check_next(TT::In)) [[unlikely]]
    TESSORAN_TRY_VOID(parse_for_clause(p, sel));
  if (p.check_identifier_text("OPTION") && p.check_next(TT::LParen))
    sel.option = parse_option_text(p);
  if (p.is_dialect(DialectType::ClickHouse)) TESSORAN_TRY_VOID(parse_settings_and_format(p, sel));
  return {};
}

}  // namespace

Result<std::vector<Expression>> parse_plain_expression_list(Parser& p) {
  std::vector<Expression> items;
  do {
    TESSORAN_TRY(Expression e, p.parse_expression());
    items.push_back(std::move(e));
  } while (p.match_token(TT::Comma));
  return items;
}

Result<std::vector<ast::Ordered>> parse_sorted_column_list(Parser& p) {
  std::vector<ast::Ordered> items;
  do {
    TESSORAN_TRY(Expression e, p.parse_expression());
    ast::Ordered item{.this_ = std::move(e)};
    if (p.match_token(TT::Asc)) {
      item.explicit_asc = true;
    } else if (p.match_token(TT::Desc)) {
      item.desc = true;
    }
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return items;
}

Result<Expression> parse_select_block(Parser& p) {
  TESSORAN_ENTER_NESTED(p);
  TESSORAN_TRY_VOID(p.expect(TT::Select));
  // Built and filled inside its node: the record is large.
  Expression node = Expression::emplace<Kind::Select>();
  ast::Select& sel = node.get<Kind::Select>();
  if (p.previous().comment_entry != 0) [[unlikely]]
    copy_select_comments(p, sel);
  if (const Token* paren = opening_parenthesis_before_select(p);
      paren != nullptr && paren->comment_entry != 0) [[unlikely]]
    copy_parenthesis_comments(p, *paren, sel);

  if (may_start_select_modifier(p)) TESSORAN_TRY_VOID(parse_select_modifiers(p, sel));
  TESSORAN_TRY(sel.expressions, parse_projection(p));
  if (at_into(p)) [[unlikely]] {
    TESSORAN_TRY(sel.into, parse_into(p));
  }
  if (at_block_end(p)) return node;
  if (p.match_token(TT::From)) {
    TESSORAN_TRY(auto items, parse_table_factor_list(p));
    sel.from = ast::From{.expressions = std::move(items)};
  }
  if (may_start_join(p)) {
    TESSORAN_TRY(sel.joins, parse_join(p));
  }
  if (!sel.joins.empty() && (p.check(TT::Pivot) || p.check(TT::Unpivot))) [[unlikely]]
    TESSORAN_TRY_VOID(parse_join_pivots(p, sel.joins));
  if (p.is_dialect(DialectType::Teradata)) [[unlikely]]
    sel.sample = result_sample_of_table(sel);
  if (p.check(TT::Lateral)) [[unlikely]] {
    TESSORAN_TRY(sel.lateral_views, parse_lateral_view(p));
  }
  if (p.match_token(TT::Prewhere)) [[unlikely]] {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.prewhere = std::move(e);
  }
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.where_clause = ast::Where{.this_ = std::move(e)};
  }
  if (at_block_end(p)) return node;
  TESSORAN_TRY_VOID(parse_clauses_after_where(p, sel));
  return node;
}

Result<Expression> parse_select(Parser& p) {
  TESSORAN_TRY(Expression block, parse_select_block(p));
  if (p.at_end()) return block;  // a statement's last query, the usual case
  return parse_set_operations(p, std::move(block));
}

}  // namespace tessoran
