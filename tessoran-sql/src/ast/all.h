// Every record of the tree and every tree operation (for tests and tools; code
// that dispatches on kinds includes only what it reads).
#pragma once

#include "ast/build.h"
#include "ast/clauses.h"
#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/display.h"
#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/json.h"
#include "ast/list_transforms.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/queries.h"
#include "ast/query.h"
#include "ast/util.h"
#include "ast/walk.h"
