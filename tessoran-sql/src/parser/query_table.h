// Readers shared by the FROM-item files (not part of the parser's API).
#pragma once

#include "ast/expression.h"
#include "parser/parser.h"
#include "tessoran/error.h"

namespace tessoran {

// A table factor as first read, and whether it is complete (returned without the suffix chain).
struct FactorStart {
  ast::Expression factor;
  bool complete = false;
};

// The suffix chain: time travel, sampling, hints, PIVOT/UNPIVOT/MATCH_RECOGNIZE, the alias and
// the clauses allowed after it. `only` is a leading ONLY, applied to a table at the end.
Result<ast::Expression> parse_table_factor_suffixes(Parser& p, ast::Expression factor, bool only);

// MySQL names that begin with digits (`1abc`) written as a number touching a word.
bool check_number_led_identifier(const Parser& p);
// UNPIVOT value [AS alias [AT name]] with UNPIVOT consumed.
Result<ast::Expression> parse_object_unpivot(Parser& p);

// Staged files: `@stage/path (options)` in its three token shapes.
Result<ast::Expression> parse_stage_reference(Parser& p);
Result<ast::Expression> parse_stage_path(Parser& p);
Result<ast::Expression> parse_stage_file_options(Parser& p);
// SEMANTIC_VIEW( ... ) after the name and "(" (the ")" is left to the caller).
Result<ast::Expression> parse_semantic_view(Parser& p);

// Table functions.
// JSON_TABLE( doc [FORMAT JSON] [, path] [PASSING ...] [ERROR|NULL ON ERROR] [ERROR|NULL ON EMPTY]
// COLUMNS (...) ) after the "(": the same reader in FROM and in expressions.
Result<ast::Expression> parse_json_table(Parser& p);
Result<ast::OptExpr> parse_json_table_columns(Parser& p);
Result<ast::OptExpr> parse_openjson(Parser& p);
Result<ast::OptExpr> parse_xmltable(Parser& p);
// PASSING [BY VALUE] arg [AS name], ...: a tuple of the arguments, or none without PASSING.
Result<ast::OptExpr> parse_passing_clause(Parser& p);
Result<ast::Expression> parse_rows_from(Parser& p);

}  // namespace tessoran
