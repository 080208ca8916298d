// FROM items: the table factor itself (names, subqueries, parenthesised joins, LATERAL, table
// functions, placeholders) and the FROM list. The suffix chain each factor passes through is in
// query_table_suffix.cpp.
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "ast/clauses.h"
#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/query_table.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/token_text.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Keywords accepted as a table name in addition to the safe and soft ones. Both `at_name_start`
// and `parse_parenthesized_factor` use this set, so a change here affects names with and without a
// parenthesis before them.
constexpr TokenSet kNameKeywords{TT::Only, TT::Outer, TT::Right, TT::If,
                                 TT::Full, TT::Left,  TT::Next,  TT::All};

// Tokens that end the FROM list when they follow a comma. `parse_table_factor_list` then treats
// the comma as a trailing one instead of asking for another factor.
constexpr TokenSet kListEndAfterComma{TT::RParen, TT::Semicolon, TT::Cluster, TT::Distribute,
                                      TT::Except, TT::GroupBy,   TT::Having,  TT::Intersect,
                                      TT::Limit,  TT::Offset,    TT::Pivot,   TT::Qualify,
                                      TT::Union,  TT::Where,     TT::Window,  TT::Order};

// Used by `parse_factor_start` after its switch has dealt with the plain identifier kinds, so this
// decides which keywords and numbers may begin a name. A number qualifies by itself in BigQuery,
// and in MySQL only when a word touches it.
bool at_name_start(const Parser& p) {
  if (p.at_end()) return false;
  TT k = p.peek().token_type;
  return p.check_safe_keyword() || p.check_soft_word() || kNameKeywords.contains(k) ||
         (p.is_dialect(DialectType::BigQuery) && k == TT::Number) || check_number_led_identifier(p);
}

bool is_name_token(TT k) {
  return k == TT::Identifier || k == TT::QuotedIdentifier || k == TT::Var;
}

Expression make_subquery(ast::Subquery sub) {
  return Expression::make<Kind::Subquery>(std::move(sub));
}

Expression make_paren(Expression inner) {
  return Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(inner)});
}

// A star that touches the token before it (bigquery wildcard tables such as events_*).
bool match_touching_star(Parser& p) {
  // The test for position 0 comes before `previous()` is used below, since the first token has
  // none before it.
  if (!p.is_dialect(DialectType::BigQuery) || !p.check(TT::Star) || p.current == 0) return false;
  // Equal offsets mean nothing stands between the two tokens: the star of `events_*` belongs to
  // the name, while the one in `events_ *` is left unread.
  if (p.peek().start != p.previous().end) return false;
  p.advance();
  return true;
}

Result<std::vector<Expression>> parse_call_arguments(Parser& p) {
  // An empty argument list is settled here, with the closing parenthesis left for the caller to
  // expect.
  if (p.check(TT::RParen)) return std::vector<Expression>{};
  return p.parse_function_args();
}

// `UNNEST(a, b, c)` keeps a in `this_` and puts b and c into `expressions`. With no arguments
// `this_` gets a Null node, so it is filled in either case.
Expression make_unnest(std::vector<Expression> args, bool with_ordinality,
                       std::optional<ast::Identifier> offset_alias) {
  ast::UnnestFunc unnest;
  if (args.empty()) {
    unnest.this_ = Expression::make<Kind::Null>({});
  } else {
    unnest.this_ = std::move(args.front());
    for (std::size_t i = 1; i < args.size(); ++i) unnest.expressions.push_back(std::move(args[i]));
  }
  unnest.with_ordinality = with_ordinality;
  unnest.offset_alias = std::move(offset_alias);
  return Expression::make<Kind::Unnest>(std::move(unnest));
}

// The bigquery offset alias after WITH OFFSET: [AS] name.
std::optional<ast::Identifier> parse_offset_alias(Parser& p) {
  // In other dialects nothing is consumed, so a name standing here stays available to whatever
  // reads the alias next.
  if (!p.is_dialect(DialectType::BigQuery)) return std::nullopt;
  // After AS whatever token comes next is taken as the name, keywords included. Without AS only an
  // identifier or plain word counts, so a clause keyword is not swallowed as an alias.
  if (p.match_token(TT::As)) {
    if (p.at_end()) return std::nullopt;
    return ast::Identifier{.name = p.advance().text};
  }
  if (p.check(TT::Identifier) || p.check(TT::Var)) return ast::Identifier{.name = p.advance().text};
  return std::nullopt;
}

// name ( ... ): a table function of one name part; "(" is current.
Result<Expression> parse_single_name_function(Parser& p, ast::Identifier name) {
  // The special readers below start just inside the parenthesis. None is expected here after
  // JSON_TABLE and OPENJSON, so their readers must consume the closing one themselves; XMLTABLE
  // and SEMANTIC_VIEW leave it to this function.
  p.advance();
  std::string upper = upper_text(name.name);
  if (upper == "JSON_TABLE") return parse_json_table(p);
  if (upper == "XMLTABLE") {
    TESSORAN_TRY(OptExpr table, parse_xmltable(p));
    if (!table) return parse_error("Failed to parse XMLTABLE");
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return table.take();
  }
  if (upper == "OPENJSON") {
    TESSORAN_TRY(OptExpr json, parse_openjson(p));
    if (!json) return parse_error("Failed to parse OPENJSON");
    return json.take();
  }
  if (upper == "SEMANTIC_VIEW") {
    TESSORAN_TRY(Expression view, parse_semantic_view(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return view;
  }
  TESSORAN_TRY(auto args, parse_call_arguments(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (upper == "UNNEST") {
    // WITH ORDINALITY and WITH OFFSET set the same flag. The offset alias is looked for only after
    // one of them.
    bool ordinality =
        p.match_pair(TT::With, TT::Ordinality) || p.match_text_seq({"WITH", "OFFSET"});
    std::optional<ast::Identifier> offset_alias;
    if (ordinality) offset_alias = parse_offset_alias(p);
    return make_unnest(std::move(args), ordinality, std::move(offset_alias));
  }
  // The source spelling is kept, since `upper` serves only for matching. The suffix becomes part
  // of the name: `gen(3) WITH ORDINALITY` is a function called `gen WITH ORDINALITY`. Moving the
  // text out leaves `name.quoted` readable below.
  std::string fn_name = std::move(name.name);
  if (p.match_pair(TT::With, TT::Ordinality)) fn_name += " WITH ORDINALITY";
  return Expression::make<Kind::Function>(
      ast::Function{.name = std::move(fn_name),
                    .args = std::move(args),
                    .trailing_comments = p.tokens.trailing_comments(p.previous()),
                    .quoted = name.quoted});
}

// The server and database of a four-part name held as one catalog name ("srv.db", or "srv."
// for srv..schema.table). A quoted part would be written back as one quoted name holding the
// dot, a different table, so it is refused.
Result<ast::Identifier> server_catalog(ast::Identifier server, const ast::Identifier& database) {
  if (server.quoted || database.quoted) {
    return parse_error("Unsupported: quoted server or database in a four-part name");
  }
  server.name = fmt::format("{}.{}", server.name, database.name);
  return server;
}

// A dotted name: a table, or the name of a table function when "(" follows.
Result<FactorStart> parse_name_factor(Parser& p) {
  // Goes by the dots. No dot gives a bare table or a function, two dots in a row leave a part at
  // its default, and otherwise up to four parts are collected and folded into name, schema and
  // catalog. A `FactorStart` made without `true` still goes through the suffixes in
  // `parse_table_factor`.
  TESSORAN_TRY(ast::Identifier first, p.parse_table_part());
  if (!p.match_token(TT::Dot)) {
    if (p.check(TT::LParen)) {
      TESSORAN_TRY(Expression fn, parse_single_name_function(p, std::move(first)));
      return FactorStart{std::move(fn)};
    }
    if (match_touching_star(p)) first.name += "*";
    // The plain table name, most factors: its large record built and filled inside its node.
    Expression table = Expression::emplace<Kind::Table>();
    ast::TableRef& ref = table.get<Kind::Table>();
    ref.name = std::move(first);
    ref.trailing_comments = p.tokens.trailing_comments(p.previous());
    return FactorStart{std::move(table)};
  }
  // In `db..t` the schema is set to an empty identifier, which differs from a plain `t`, where no
  // schema is set at all.
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(ast::Identifier name, p.parse_table_part());
    // server..schema.table: the server and its default database are the catalog, as in
    // server.db.schema.table.
    if (p.match_token(TT::Dot)) {
      // For `srv..s.t`, `first` is srv and `name` is s, so the result is table t, schema s and
      // catalog `srv.`.
      TESSORAN_TRY(ast::Identifier catalog, server_catalog(std::move(first), ast::Identifier{}));
      TESSORAN_TRY(ast::Identifier table, p.parse_table_part());
      return FactorStart{Expression::make<Kind::Table>(
          ast::TableRef{.name = std::move(table),
                        .schema = std::move(name),
                        .catalog = std::move(catalog),
                        .trailing_comments = p.tokens.trailing_comments(p.previous())})};
    }
    return FactorStart{Expression::make<Kind::Table>(
        ast::TableRef{.name = std::move(name),
                      .schema = ast::Identifier{},
                      .catalog = std::move(first),
                      .trailing_comments = p.tokens.trailing_comments(p.previous())})};
  }
  // `dataset.*` has the star as its table name. The `true` marks the factor complete, so
  // `parse_table_factor` returns it without reading suffixes.
  if (p.is_dialect(DialectType::BigQuery) && p.match_token(TT::Star)) {
    return FactorStart{Expression::make<Kind::Table>(ast::TableRef{
                           .name = ast::Identifier{.name = "*"},
                           .schema = std::move(first),
                           .trailing_comments = p.tokens.trailing_comments(p.previous())}),
                       true};
  }
  // From here on at least two parts are present, which the indexing at the end of the function
  // relies on.
  std::vector<ast::Identifier> parts;
  parts.push_back(std::move(first));
  TESSORAN_TRY(ast::Identifier second, p.parse_table_part());
  parts.push_back(std::move(second));
  if (p.match_token(TT::Dot)) {
    if (p.is_dialect(DialectType::BigQuery) && p.match_token(TT::Star)) {
      return FactorStart{Expression::make<Kind::Table>(ast::TableRef{
                             .name = ast::Identifier{.name = "*"},
                             .schema = std::move(parts[1]),
                             .catalog = std::move(parts[0]),
                             .trailing_comments = p.tokens.trailing_comments(p.previous())}),
                         true};
    }
    // server.db..table: the schema left to its default.
    if (p.match_token(TT::Dot)) {
      // `srv.db..t` gives table t, an empty schema and catalog `srv.db`.
      TESSORAN_TRY(ast::Identifier catalog, server_catalog(std::move(parts[0]), parts[1]));
      TESSORAN_TRY(ast::Identifier table, p.parse_table_part());
      return FactorStart{Expression::make<Kind::Table>(
          ast::TableRef{.name = std::move(table),
                        .schema = ast::Identifier{},
                        .catalog = std::move(catalog),
                        .trailing_comments = p.tokens.trailing_comments(p.previous())})};
    }
    TESSORAN_TRY(ast::Identifier third, p.parse_table_part());
    parts.push_back(std::move(third));
    if (p.match_token(TT::Dot)) {
      TESSORAN_TRY(ast::Identifier fourth, p.parse_table_part());
      // Four parts are folded into three. For `srv.db.s.t` the list is [srv, db, s]; joining the
      // first two and erasing the second leaves [srv.db, s], and pushing the last gives [srv.db,
      // s, t]. The code below therefore sees three parts at most.
      TESSORAN_TRY(parts[0], server_catalog(std::move(parts[0]), parts[1]));
      parts.erase(parts.begin() + 1);
      parts.push_back(std::move(fourth));
    }
  }
  if (match_touching_star(p)) parts.back().name += "*";
  if (p.check(TT::LParen)) {
    p.advance();
    // The parts are kept joined as one name, written back bare.
    for (const ast::Identifier& part : parts)
      if (part.quoted && !plain_word(part.name))
        return parse_error("Unsupported: a quoted part in a dotted table function name");
    // `a.b.f(1)` becomes a function named `a.b.f` with one argument. A quoted part gets this far
    // only if its text is a plain word, so it reads the same without its quotes.
    std::string fn_name = parts[0].name;
    for (std::size_t i = 1; i < parts.size(); ++i) fn_name += "." + parts[i].name;
    TESSORAN_TRY(auto args, parse_call_arguments(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return FactorStart{Expression::make<Kind::Function>(
        ast::Function{.name = std::move(fn_name), .args = std::move(args)})};
  }
  ast::TableRef table{.trailing_comments = p.tokens.trailing_comments(p.previous())};
  // Parts are assigned from the end: [c, s, t] gives name t, schema s and catalog c. Moving out of
  // `back()` does not change the size, so `size() - 2` still finds the schema.
  table.name = std::move(parts.back());
  table.schema = std::move(parts[parts.size() - 2]);
  if (parts.size() == 3) table.catalog = std::move(parts[0]);
  return FactorStart{Expression::make<Kind::Table>(std::move(table))};
}

// DuckDB `alias: factor`.
Result<Expression> parse_prefix_alias_factor(Parser& p) {
  TESSORAN_TRY(ast::Identifier alias, p.parse_table_part());
  std::vector<std::string> comments = p.tokens.trailing_comments(p.previous());
  TESSORAN_TRY_VOID(p.expect(TT::Colon));
  for (const std::string& c : p.tokens.trailing_comments(p.previous())) comments.push_back(c);
  // The inner factor passes through its whole suffix chain before the alias is attached. In `a: b:
  // t` the recursive call returns a table already named b, which the check below refuses.
  TESSORAN_TRY(Expression inner, parse_table_factor(p));
  // One name per factor: a second one after it would be lost or written as two.
  const auto* table_alias = inner.try_get<Kind::Table>();
  const auto* sub_alias = inner.try_get<Kind::Subquery>();
  if (inner.is(Kind::Alias) || (table_alias != nullptr && table_alias->alias) ||
      (sub_alias != nullptr && sub_alias->alias))
    return std::unexpected(SqlError::parse("A table with an alias before it takes no other"));
  // Tables and subqueries have an alias field of their own; other nodes are wrapped in an `Alias`.
  if (auto* table = inner.try_get<Kind::Table>()) {
    table->alias = std::move(alias);
    table->alias_explicit_as = true;
    for (std::string& c : comments) table->trailing_comments.push_back(std::move(c));
    return inner;
  }
  if (auto* sub = inner.try_get<Kind::Subquery>()) {
    sub->alias = std::move(alias);
    return inner;
  }
  return Expression::make<Kind::Alias>(
      ast::Alias{.this_ = std::move(inner), .alias = std::move(alias)});
}

// LATERAL name(args) [WITH ORDINALITY | WITH OFFSET] [alias [(columns)]] or LATERAL ( query ).
Result<Expression> parse_lateral_factor(Parser& p) {
  p.advance();
  if (p.match_token(TT::LParen)) {
    Expression inner;
    // A query goes to `parse_statement` and anything else is read as a FROM item. Both end as a
    // `Subquery` marked lateral, and what follows the closing parenthesis is left to the suffix
    // step of `parse_table_factor`.
    if (check_any(p, {TT::From, TT::Select, TT::With})) {
      TESSORAN_TRY(inner, p.parse_statement());
    } else {
      TESSORAN_TRY(inner, parse_table_factor(p));
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return make_subquery(ast::Subquery{.this_ = std::move(inner), .lateral = true});
  }
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  TESSORAN_TRY(auto args, parse_call_arguments(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  bool is_unnest = upper_text(name.name) == "UNNEST";
  ast::Lateral lateral;
  std::optional<ast::Identifier> offset_alias;
  bool ordinality = false;
  if (p.check(TT::With)) {
    // WITH may begin something other than ORDINALITY or OFFSET. The cursor is then put back on it,
    // so that the code after this factor still sees the keyword.
    std::size_t with_at = p.current;
    p.advance();
    if (p.match_token(TT::Ordinality)) {
      ordinality = true;
    } else if (p.match_token(TT::Offset) || p.match_identifier("OFFSET")) {
      ordinality = true;
      offset_alias = parse_offset_alias(p);
    } else {
      p.current = with_at;
    }
  }
  if (ordinality) lateral.ordinality = build::boolean(true);
  // UNNEST carries the ordinality flag in its own node as well as on the `Lateral`; for other
  // functions only the `Lateral` has it.
  if (is_unnest) {
    lateral.this_ = make_unnest(std::move(args), ordinality, std::move(offset_alias));
  } else {
    lateral.this_ = Expression::make<Kind::Function>(ast::Function{
        .name = std::move(name.name), .args = std::move(args), .quoted = name.quoted});
  }
  std::optional<ast::Identifier> alias;
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(alias, p.parse_identifier_or_keyword());
  } else if (p.check(TT::Identifier) || p.check(TT::Var)) {
    TESSORAN_TRY(alias, p.parse_identifier_or_keyword());
  }
  // `match_token` consumes the parenthesis, so both uses below start just inside it. The alias is
  // tested first: without one, a parenthesis here is not touched.
  const bool column_list = alias && p.match_token(TT::LParen);
  if (column_list && check_column_def_start(p)) {
    // A function returning records described in place: LATERAL f() AS x(a int, b text).
    if (ordinality)
      return parse_error("WITH ORDINALITY cannot be used with a column definition list");
    TESSORAN_TRY_VOID(parse_column_definition_alias(p, lateral.this_, std::move(*alias)));
    return Expression::make<Kind::Lateral>(std::move(lateral));
  }
  if (alias) {
    lateral.alias = alias->name;
    lateral.alias_quoted = alias->quoted;
    // `LATERAL f(1) AS x(a, b)` gives alias x and column aliases [a, b]. At least one name is
    // required once the parenthesis is open.
    if (column_list) {
      do {
        TESSORAN_TRY(std::string column, p.expect_identifier_or_keyword());
        lateral.column_aliases.push_back(std::move(column));
      } while (p.match_token(TT::Comma));
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
  }
  return Expression::make<Kind::Lateral>(std::move(lateral));
}

// "{name}" and "${name[:default]}" template placeholders.
Result<Expression> parse_template_placeholder(Parser& p, bool dollar) {
  auto name_token = [&p]() { return p.is_identifier_token() || p.check_safe_keyword(); };
  // Steps over `{`, or over `$` and `{` together; `parse_factor_start` has already checked that
  // they are there.
  p.current += dollar ? 2 : 1;
  if (!name_token())
    return parse_error(dollar ? "Expected identifier after ${" : "Expected identifier after {");
  ast::Parameter param{
      .name = p.advance().text,
      .style = dollar ? ast::ParameterStyle::DollarBrace : ast::ParameterStyle::Brace};
  // Only the dollar form has a default: `${env:dev}` gives name env and expression dev. In
  // `{env:dev}` the colon fails at the expected closing brace.
  if (dollar && p.match_token(TT::Colon)) {
    if (!name_token()) return parse_error("Expected identifier after : in ${...}");
    param.expression = p.advance().text;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RBrace));
  return Expression::make<Kind::Parameter>(std::move(param));
}

// The forms after "(" in a FROM list.
Result<FactorStart> parse_parenthesized_factor(Parser& p) {
  // Chooses by the token after the parenthesis: a name begins a factor with optional joins,
  // another parenthesis a nested factor, VALUES a row list, and the rest goes to
  // `parse_statement`. Each branch consumes its own closing parenthesis.
  p.advance();
  TESSORAN_ENTER_NESTED(p);
  if (p.at_end()) {
    TESSORAN_TRY(Expression query, p.parse_statement());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return FactorStart{make_subquery(ast::Subquery{
        .this_ = std::move(query), .trailing_comments = p.tokens.trailing_comments(p.previous())})};
  }
  // Plain name tokens begin a table at once. A keyword does so only if it is not one of the listed
  // words that open a query or statement; otherwise `(VALUES ...)` could be taken for a table of
  // that name.
  TT k = p.peek().token_type;
  if (is_name_token(k) ||
      ((p.check_safe_keyword() || p.check_soft_word() || kNameKeywords.contains(k)) &&
       !check_any(
           p, {TT::Select, TT::With, TT::From, TT::Merge, TT::Pivot, TT::Unpivot, TT::Values}))) {
    TESSORAN_TRY(auto with_joins, parse_table_with_joins(p));
    TESSORAN_TRY(auto laterals, parse_lateral_view(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    // `(t)` stays a `Paren` around one factor, while `(a JOIN b ON ...)` needs a `JoinedTable` to
    // hold its joins.
    if (with_joins.second.empty() && laterals.empty())
      return FactorStart{make_paren(std::move(with_joins.first))};
    return FactorStart{Expression::make<Kind::JoinedTable>(
        ast::JoinedTable{.left = std::move(with_joins.first),
                         .joins = std::move(with_joins.second),
                         .lateral_views = std::move(laterals)})};
  }
  if (k == TT::LParen) {
    // The nested factor is read in full first. Before the outer parenthesis closes it may be
    // followed by an alias, then by either a set operation or joins, then by ORDER BY, LIMIT and
    // OFFSET in that order.
    TESSORAN_TRY(Expression current, parse_table_factor(p));
    std::optional<ast::Identifier> alias;
    if (p.match_token(TT::As)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      alias = ast::Identifier{.name = std::move(name)};
    } else if (p.is_identifier_token()) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      alias = ast::Identifier{.name = std::move(name)};
    }
    if (alias) {
      // As with prefix aliases, a subquery stores the name itself and other nodes are wrapped.
      if (auto* sub = current.try_get<Kind::Subquery>()) {
        sub->alias = std::move(alias);
      } else {
        current = Expression::make<Kind::Alias>(
            ast::Alias{.this_ = std::move(current), .alias = std::move(*alias)});
      }
    }
    if (is_set_operator(p)) {
      TESSORAN_TRY(current, parse_set_operations(p, std::move(current)));
    } else if (check_any(p, {TT::Full, TT::Inner, TT::Join, TT::Left, TT::Cross, TT::Right})) {
      TESSORAN_TRY(auto joins, parse_join(p));
      TESSORAN_TRY(auto laterals, parse_lateral_view(p));
      current = Expression::make<Kind::JoinedTable>(
          ast::JoinedTable{.left = std::move(current),
                           .joins = std::move(joins),
                           .lateral_views = std::move(laterals)});
    }
    bool modifiers = false;
    std::optional<ast::OrderBy> order_by;
    std::optional<ast::Limit> limit;
    std::optional<ast::Offset> offset;
    if (p.check(TT::Order)) {
      p.advance();
      TESSORAN_TRY_VOID(p.expect(TT::By));
      TESSORAN_TRY(order_by, parse_order_by_list(p, false));
      modifiers = true;
    }
    // After an ORDER BY the LIMIT and OFFSET are still optional, and either may stand without the
    // other. OFFSET is looked for only after LIMIT.
    if (modifiers || p.check(TT::Limit) || p.check(TT::Offset)) {
      modifiers = true;
      if (p.match_token(TT::Limit)) {
        if (!at_row_count(p)) return parse_error("Expected a row count after LIMIT");
        TESSORAN_TRY(Expression e, p.parse_expression());
        limit = ast::Limit{.this_ = std::move(e)};
      }
      if (p.match_token(TT::Offset)) {
        TESSORAN_TRY(Expression e, p.parse_expression());
        offset = ast::Offset{.this_ = std::move(e)};
      }
    }
    // The modifiers need a node to hold them, so what was read so far is wrapped in a `Subquery`.
    // `modifiers_inside` records that they stood before the closing parenthesis, as in `((SELECT
    // 1) LIMIT 5)`.
    if (modifiers) {
      current = make_subquery(ast::Subquery{.this_ = std::move(current),
                                            .order_by = std::move(order_by),
                                            .limit = std::move(limit),
                                            .offset = std::move(offset),
                                            .modifiers_inside = true});
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    // A subquery with modifiers, or one directly around a set operation, already stands for the
    // outer parentheses. Others get a `Paren` to keep them: `((SELECT 1))` becomes a `Paren`
    // around a `Subquery`, while `((SELECT 1) LIMIT 5)` stays one `Subquery`.
    bool keep_bare = false;
    if (auto* sub = current.try_get<Kind::Subquery>()) {
      keep_bare = sub->order_by || sub->limit || sub->offset || sub->this_.is(Kind::Union) ||
                  sub->this_.is(Kind::Intersect) || sub->this_.is(Kind::Except);
    }
    return FactorStart{keep_bare ? std::move(current) : make_paren(std::move(current))};
  }
  if (k == TT::Values) {
    TESSORAN_TRY(Expression values, parse_values(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    ast::Subquery sub{.trailing_comments = p.tokens.trailing_comments(p.previous())};
    // `parse_values` also reads an alias after the rows, so in `(VALUES (1) AS t(a))` it lands on
    // the inner node. It is moved to the subquery and must be cleared below, because a moved-from
    // optional still counts as set.
    if (auto* v = values.try_get<Kind::Values>()) {
      sub.alias = std::move(v->alias);
      v->alias.reset();
      sub.column_aliases = std::move(v->column_aliases);
      v->column_aliases.clear();
    }
    sub.this_ = std::move(values);
    return FactorStart{make_subquery(std::move(sub))};
  }
  // Has to be taken before `parse_statement` moves the cursor. A set operator after the closing
  // parenthesis is joined to this factor only when one of these words opened it.
  bool query_start =
      check_any(p, {TT::Select, TT::With, TT::From, TT::Merge, TT::Pivot, TT::Unpivot});
  TESSORAN_TRY(Expression query, p.parse_statement());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  std::vector<std::string> comments = p.tokens.trailing_comments(p.previous());
  if (query_start && is_set_operator(p)) {
    // The left operand goes in as a `Subquery` so that it keeps its own parentheses: `(SELECT 1)
    // UNION SELECT 2` becomes a union whose left side is a subquery, and the union is then wrapped
    // in the outer one.
    TESSORAN_TRY(Expression combined,
                 parse_set_operations(p, make_subquery(ast::Subquery{.this_ = std::move(query)})));
    // Given back unchanged when the set operation continues the enclosing query instead.
    query = combined.is(Kind::Subquery) ? std::move(combined.get<Kind::Subquery>().this_)
                                        : std::move(combined);
  }
  return FactorStart{make_subquery(
      ast::Subquery{.this_ = std::move(query), .trailing_comments = std::move(comments)})};
}

// Picks the reader by the first token. Results marked `true` are final, and the others go on to
// the suffix chain. Tokens with a meaning of their own are settled in the switch, then come
// keywords usable as names, then placeholders and string names.
Result<FactorStart> parse_factor_start(Parser& p) {
  if (p.at_end()) {
    // Tested first because the message below reads the last token, which an empty list does not
    // have.
    if (p.tokens.empty()) return parse_error("Token list should not be empty");
    return parse_error(fmt::format("Expected table name or subquery, got {}",
                                   token_type_name(p.tokens.back().token_type)));
  }
  const Token& t = p.peek();
  switch (t.token_type) {
    case TT::LParen: return parse_parenthesized_factor(p);
    case TT::DAt: {
      TESSORAN_TRY(Expression stage, parse_stage_reference(p));
      return FactorStart{std::move(stage)};
    }
    case TT::String:
      // A string that starts with `@` is a stage reference with options. Other strings leave the
      // switch and become a table name near the end of the function.
      if (t.text.starts_with("@")) {
        TESSORAN_TRY(Expression stage, parse_stage_file_options(p));
        return FactorStart{std::move(stage)};
      }
      break;
    case TT::Var:
      if (t.text.starts_with("@")) {
        TESSORAN_TRY(Expression stage, parse_stage_path(p));
        return FactorStart{std::move(stage)};
      }
      [[fallthrough]];
    case TT::Identifier:
    case TT::QuotedIdentifier:
      // One colon marks `alias: factor`. The token after it is tested too, so two colons in a row
      // are not mistaken for that form.
      if (p.is_dialect(DialectType::DuckDb) && p.check_next(TT::Colon) &&
          !p.check_at(2, TT::Colon)) {
        TESSORAN_TRY(Expression aliased, parse_prefix_alias_factor(p));
        // Marked complete because the inner factor has already been through its suffixes in its
        // own `parse_table_factor` call.
        return FactorStart{std::move(aliased), true};
      }
      return parse_name_factor(p);
    case TT::Lateral: {
      TESSORAN_TRY(Expression lateral, parse_lateral_factor(p));
      return FactorStart{std::move(lateral)};
    }
    case TT::Unpivot: {
      p.advance();
      TESSORAN_TRY(Expression unpivot, parse_object_unpivot(p));
      return FactorStart{std::move(unpivot), true};
    }
    case TT::Values: {
      TESSORAN_TRY(Expression values, parse_values(p));
      return FactorStart{std::move(values)};
    }
    default: break;
  }
  // Asked only after the switch, so LATERAL, UNPIVOT and VALUES get their own readers before any
  // keyword is tried as a name.
  if (at_name_start(p)) return parse_name_factor(p);
  if (t.token_type == TT::LBrace) {
    // The query parameter form gets the first try. When it returns empty the cursor must still be
    // on the brace, because the template reader steps over one token without looking.
    TESSORAN_TRY(OptExpr param, p.parse_query_parameter());
    if (param) return FactorStart{param.take()};
    TESSORAN_TRY(Expression placeholder, parse_template_placeholder(p, false));
    return FactorStart{std::move(placeholder)};
  }
  if (t.token_type == TT::Dollar && p.check_next(TT::LBrace)) {
    TESSORAN_TRY(Expression placeholder, parse_template_placeholder(p, true));
    return FactorStart{std::move(placeholder)};
  }
  // `FROM 'data.csv'` becomes a table whose quoted name is data.csv, with the whole string as one
  // name part, dots included.
  if (t.token_type == TT::String) {
    p.advance();
    return FactorStart{Expression::make<Kind::Table>(
        ast::TableRef{.name = ast::Identifier{.name = t.text, .quoted = true},
                      .trailing_comments = p.tokens.trailing_comments(t)})};
  }
  return parse_error(
      fmt::format("Expected table name or subquery, got {}", token_type_name(t.token_type)));
}

}  // namespace

bool check_number_led_identifier(const Parser& p) {
  // A name such as `2024_sales` may arrive as the number 2024 and the word `_sales`. They count as
  // one name only when the first ends exactly where the second starts, so `2024 sales` does not
  // qualify.
  if (!p.is_dialect(DialectType::MySql) || !p.check(TT::Number)) return false;
  const Token* next = p.peek_at(1);
  return next != nullptr && p.peek().end == next->start &&
         (next->token_type == TT::Identifier || next->token_type == TT::Var);
}

Result<Expression> parse_table_factor(Parser& p) {
  TESSORAN_ENTER_NESTED(p);
  // ONLY stands before the name, when there is no node to mark yet, so it is remembered here and
  // handed to the suffix step.
  bool only = p.match_token(TT::Only);
  // Tested inline: nearly every factor begins with a name whose initial settles it.
  if (p.check_text_seq({"ROWS", "FROM"})) [[unlikely]] {
    // `check_text_seq` only looked ahead, so the two words still have to be stepped over.
    p.current += 2;
    return parse_rows_from(p);
  }
  TESSORAN_TRY(FactorStart start, parse_factor_start(p));
  // Complete factors either take no suffixes in this grammar or, like a prefix-aliased one, have
  // already had them read. Running the chain again could attach a second set.
  if (start.complete) return std::move(start.factor);
  return parse_table_factor_suffixes(p, std::move(start.factor), only);
}

Result<std::vector<Expression>> parse_table_factor_list(Parser& p) {
  std::vector<Expression> items;
  items.reserve(1);  // most lists hold one table: no growth on the first push
  // A comma need not lead to another factor. In `FROM a, b, WHERE ...` the last comma is consumed
  // and the list returns [a, b] with the cursor on WHERE. At least one factor is required, since
  // the first call returns its error.
  for (;;) {
    TESSORAN_TRY(Expression item, parse_table_factor(p));
    items.push_back(std::move(item));
    if (!p.match_token(TT::Comma)) return items;
    if (p.at_end()) return items;
    // After a comma, Redshift continues with UNPIVOT as a further FROM item, read by
    // `parse_factor_start`. In other dialects the list ends there and the keyword stays unread.
    if (!p.is_dialect(DialectType::Redshift) && p.check(TT::Unpivot)) return items;
    if (kListEndAfterComma.contains(p.peek().token_type)) return items;
  }
}

// Reads one factor with the joins attached to it and stops at a comma. An empty join list means
// the factor stood alone, which `parse_parenthesized_factor` uses to choose between `Paren` and
// `JoinedTable`.
Result<std::pair<Expression, std::vector<ast::Join>>> parse_table_with_joins(Parser& p) {
  TESSORAN_TRY(Expression factor, parse_table_factor(p));
  TESSORAN_TRY(auto joins, parse_join(p));
  return std::pair{std::move(factor), std::move(joins)};
}

}  // namespace tessoran
