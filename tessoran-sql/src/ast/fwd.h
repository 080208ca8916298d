// Forward declarations for code that dispatches on kinds without reading the
// records (every payload record is declared by kind.h; this adds the records
// that only appear inside other records).
#pragma once

#include "ast/kind.h"

namespace tessoran::ast {

struct Expression;
class OptExpr;
struct IntervalUnitSpec;
struct IntervalSpanExpr;
struct Sample;
struct Over;
struct WindowFrame;
struct WindowFrameBound;
struct Top;
struct SelectInto;
struct NamedWindow;
struct HintExpression;
struct StructField;

}  // namespace tessoran::ast
