// Athena output: the node transform and the generator settings by statement.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"
#include "tessoran/generator_config.h"

namespace tessoran::rewrites {

Result<ast::Expression> athena_transform_expr(ast::Expression node);
// The kinds some rule of `athena_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kAthenaRewrittenKinds;

// Athena's settings for writing `statement`: backtick identifiers for its DDL and catalog
// statements (CREATE TABLE without AS, CREATE EXTERNAL TABLE, DROP/ALTER TABLE, SHOW, DESCRIBE
// ...), double quotes for queries, DML and everything else.
GeneratorConfig athena_generator_config(const ast::Expression& statement);

}  // namespace tessoran::rewrites
