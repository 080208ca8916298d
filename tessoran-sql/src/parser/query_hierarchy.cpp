// Hierarchical queries (START WITH / CONNECT BY), change tracking (CHANGES) and the LOCKING
// modifier with its statement form.
#include <string>
#include <utility>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/functions_common.h"
#include "parser/query.h"
#include "parser/query_internal.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

// Accepts START WITH on either side of CONNECT BY. Without either clause the result is nullopt,
// which is not an error.
Result<std::optional<ast::Connect>> parse_connect_by(Parser& p) {
  OptExpr start;
  if (p.match_pair(TT::Start, TT::With)) {
    TESSORAN_TRY(start, p.parse_expression());
  }
  if (!p.match_pair(TT::Connect, TT::By)) {
    // The START WITH condition has already been read at this point, so returning nullopt would
    // silently drop it.
    if (start) return parse_error("START WITH without CONNECT BY");
    return std::nullopt;
  }
  ast::Connect connect;
  if (p.match_token(TT::NoCycle)) connect.nocycle = true;
  TESSORAN_TRY(connect.connect, p.parse_connect_by_condition());
  // Conditions joined by OR fold to the left: a OR b OR c becomes (a OR b) OR c.
  while (p.match_token(TT::Or)) {
    TESSORAN_TRY(Expression next, p.parse_connect_by_condition());
    connect.connect = build::binary(Kind::Or, std::move(connect.connect), std::move(next));
  }
  // The trailing position is tried only when no START WITH came first; a second one stays unread
  // for the caller.
  if (!start && p.match_pair(TT::Start, TT::With)) {
    TESSORAN_TRY(start, p.parse_expression());
  }
  connect.start = std::move(start);
  return connect;
}

// An empty result means that the opening words, up to and including the arrow, were not found.
Result<OptExpr> parse_changes(Parser& p) {
  if (!p.match_text_seq({"CHANGES", "(", "INFORMATION", "=>"})) return OptExpr{};
  ast::Changes changes;
  changes.information = p.parse_var_or_placeholder();
  // DEFAULT, the commonest value, comes as a keyword token.
  if (!changes.information && p.check_keyword())
    changes.information = functions::var(p.advance().text);
  p.match_token(TT::RParen);
  // The same reader runs twice, so position alone decides where a result goes: the first to
  // at_before, the next to end.
  changes.at_before = parse_historical_data(p);
  changes.end = parse_historical_data(p);
  return OptExpr(Expression::make<Kind::Changes>(std::move(changes)));
}

// Shared by the modifier and the statement form, with the word LOCKING already consumed. When no
// object kind follows, the result is empty and it is up to the caller whether that is an error.
Result<OptExpr> parse_locking(Parser& p) {
  ast::LockingProperty locking;
  // DATABASE can arrive as a keyword token or as an identifier, so both are tried.
  if (p.match_token(TT::Database) || p.match_identifier("DATABASE")) {
    locking.kind = "DATABASE";
  } else if (p.match_token(TT::Table)) {
    locking.kind = "TABLE";
  } else if (p.match_token(TT::View)) {
    locking.kind = "VIEW";
  } else if (p.match_token(TT::Row)) {
    locking.kind = "ROW";
  } else {
    return OptExpr{};
  }
  // ROW is followed by no object name, so LOCKING ROW FOR ACCESS goes straight on to FOR. For the
  // other kinds a missing name leaves this_ unset.
  if (locking.kind != "ROW") {
    if (auto name = p.parse_qualified_name()) {
      locking.this_ = Expression::make<Kind::Table>(std::move(*name));
    }
  }
  if (p.match_token(TT::In)) {
    locking.for_or_in = functions::var("IN");
  } else if (p.match_token(TT::For)) {
    locking.for_or_in = functions::var("FOR");
  }
  // Each pair holds the word as written and the type stored for it; EXCL and EXCLUSIVE both end up
  // as EXCLUSIVE. If no word matches, lock_type stays unset.
  static constexpr std::pair<std::string_view, std::string_view> kLockTypes[] = {
      {"ACCESS", "ACCESS"}, {"EXCL", "EXCLUSIVE"}, {"EXCLUSIVE", "EXCLUSIVE"}, {"SHARE", "SHARE"},
      {"READ", "READ"},     {"WRITE", "WRITE"},    {"CHECKSUM", "CHECKSUM"}};
  for (auto [word, type] : kLockTypes) {
    if (p.match_text(word)) {
      locking.lock_type = functions::var(std::string(type));
      break;
    }
  }
  if (p.match_identifier("OVERRIDE")) locking.override_ = build::boolean(true);
  return OptExpr(Expression::make<Kind::LockingProperty>(std::move(locking)));
}

Result<Expression> parse_locking_statement(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Lock));
  TESSORAN_TRY(OptExpr clause, parse_locking(p));
  // The statement form cannot do without the clause, so the empty result that parse_locking allows
  // becomes an error here.
  if (!clause) return parse_error("Expected LOCKING clause");
  // A query that opens with WITH needs the full statement reader; anything else goes directly to
  // parse_select.
  Result<Expression> query = p.check(TT::With) ? p.parse_statement() : parse_select(p);
  if (!query) return std::unexpected(std::move(query).error());
  return Expression::make<Kind::LockingStatement>(
      ast::LockingStatement{.this_ = clause.take(), .expression = std::move(*query)});
}

}  // namespace tessoran
