// Readers of the statements that are neither queries nor DDL: data changes (INSERT, UPDATE,
// DELETE, MERGE), session and transaction control, privileges, COPY and the utility statements.
// Each reader is entered on the statement's first token unless its comment says otherwise and
// leaves the cursor on the first token after the statement.
#pragma once

#include <string>
#include <vector>

#include "ast/expression.h"
#include "parser/parser.h"

namespace tessoran {

// The statement that begins at the current token when one of these readers owns it; nothing
// (and no token consumed) when it is a query, DDL or an expression statement.
Result<ast::OptExpr> parse_routed_statement(Parser& p);

// ---- Data changes ------------------------------------------------------------------------
Result<ast::Expression> parse_insert(Parser& p);
Result<ast::Expression> parse_replace(Parser& p);
Result<ast::Expression> parse_update(Parser& p);
Result<ast::Expression> parse_delete(Parser& p);
// Entered after MERGE.
Result<ast::Expression> parse_merge(Parser& p);
// After ON CONFLICT.
Result<ast::Expression> parse_on_conflict(Parser& p);
// After INSERT ALL | FIRST (the word just consumed).
Result<ast::Expression> parse_multitable_insert(Parser& p, std::vector<std::string> comments);
// RETURNING list, or nothing when RETURNING does not follow.
Result<ast::OptExpr> parse_returning(Parser& p);

// ---- Session, transactions and utility statements ----------------------------------------
Result<ast::Expression> parse_set_statement(Parser& p);
Result<ast::Expression> parse_transaction_statement(Parser& p);
Result<ast::Expression> parse_use(Parser& p);
Result<ast::Expression> parse_show(Parser& p);
Result<ast::Expression> parse_describe(Parser& p);
Result<ast::Expression> parse_grant(Parser& p);
Result<ast::Expression> parse_revoke(Parser& p);
Result<ast::Expression> parse_copy(Parser& p);
Result<ast::Expression> parse_truncate(Parser& p);
// KILL, CACHE, UNCACHE, PRAGMA, COMMENT ON, REFRESH, INSTALL, ATTACH and DETACH at the current
// token; nothing (and no token consumed) for any other statement.
Result<ast::OptExpr> parse_small_statement(Parser& p);
// LOAD DATA, PUT and EXPORT DATA at the current token; nothing for any other statement.
Result<ast::OptExpr> parse_load_statement(Parser& p);
// DECLARE, EXECUTE and T-SQL's IF at the current token; nothing for any other statement.
Result<ast::OptExpr> parse_procedural_statement(Parser& p);
// PIVOT / UNPIVOT / PIVOT_WIDER statements, SUMMARIZE and FOR loops; nothing for any other
// statement.
Result<ast::OptExpr> parse_pivot_or_summarize(Parser& p);
// ANALYZE at the current word; nothing for any other statement.
Result<ast::OptExpr> parse_analyze_statement(Parser& p);
// PARTITION (...) or SUBPARTITION (...); nothing when neither word is current. Never fails: an
// item that does not parse ends the list.
ast::OptExpr parse_partition_spec(Parser& p);
// A token as it reads back inside a statement kept as text. Strings are single-quoted and quoted
// names double-quoted, each with its quote doubled inside, whatever the dialect: the writer reads
// the text back in that one form and writes them for its target.
std::string kept_token_text(const Parser& p, const Token& t);
// The word just consumed and every token up to the next semicolon, as a `Command`.
ast::Expression parse_command_text(Parser& p);
// The tokens from `first` (its word upper-cased) up to `end` (after `first`), as a `Command`.
ast::Expression command_of_tokens(const Parser& p, std::size_t first, std::size_t end);
// At USING: the statement up to the next semicolon as written.
ast::Expression parse_using_command(Parser& p);
// RESET (or FORCE) just consumed: the word as written and the rest of the statement.
ast::Expression parse_reset_text(Parser& p);
// After DEALLOCATE: DEALLOCATE PREPARE name, or DEALLOCATE and the rest of the statement.
ast::Expression parse_deallocate_text(Parser& p);

}  // namespace tessoran
