// Clause records held by value in several statements: WHERE, FROM, GROUP BY,
// ORDER BY, LIMIT, WITH, joins, windows, hints, locks and the like.
#pragma once

#include <string>
#include <vector>

#include "ast/names.h"
#include "ast/optional.h"

namespace tessoran::ast {

struct From {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(From, expressions)
};

struct Where {
  Expression this_;
  TESSORAN_FIELDS(Where, (this_, "this"))
};

struct PreWhere {
  Expression this_;
  TESSORAN_FIELDS(PreWhere, (this_, "this"))
};

struct Having {
  Expression this_;
  TESSORAN_FIELDS(Having, (this_, "this"))
};

struct Qualify {
  Expression this_;
  TESSORAN_FIELDS(Qualify, (this_, "this"))
};

// A Cube or Rollup element without expressions stands for WITH CUBE / WITH ROLLUP.
struct GroupBy {
  std::vector<Expression> expressions;
  Optional<bool> all;  // true: GROUP BY ALL, false: GROUP BY DISTINCT
  bool totals = false;
  TESSORAN_FIELDS(GroupBy, expressions, all, totals)
};

struct WithFill {
  OptExpr from_;
  OptExpr to;
  OptExpr step;
  OptExpr interpolate;
  TESSORAN_FIELDS(WithFill, from_, to, step, interpolate)
};

// One sort key.
struct Ordered {
  Expression this_;
  bool desc = false;
  Optional<bool> nulls_first;
  bool explicit_asc = false;
  Optional<WithFill> with_fill;
  TESSORAN_FIELDS(Ordered, (this_, "this"), desc, nulls_first, explicit_asc, with_fill)
};

struct OrderBy {
  std::vector<Ordered> expressions;
  bool siblings = false;
  TESSORAN_FIELDS(OrderBy, expressions, siblings)
};

struct SortBy {
  std::vector<Ordered> expressions;
  TESSORAN_FIELDS(SortBy, expressions)
};

struct ClusterBy {
  std::vector<Ordered> expressions;
  TESSORAN_FIELDS(ClusterBy, expressions)
};

struct DistributeBy {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(DistributeBy, expressions)
};

struct Limit {
  Expression this_;
  bool percent = false;
  TESSORAN_FIELDS(Limit, (this_, "this"), percent)
};

// LIMIT ALL: the word ALL in place of a count, no limit at all.
bool is_limit_all(const Limit& limit);

struct Offset {
  Expression this_;
  Optional<bool> rows;
  TESSORAN_FIELDS(Offset, (this_, "this"), rows)
};

struct Fetch {
  std::string direction;
  OptExpr count;
  bool percent = false;
  bool rows = false;
  bool with_ties = false;
  TESSORAN_FIELDS(Fetch, direction, count, percent, rows, with_ties)
};

struct LimitOptions {
  OptExpr percent;
  OptExpr rows;
  OptExpr with_ties;
  TESSORAN_FIELDS(LimitOptions, percent, rows, with_ties)
};

struct Top {
  Expression this_;
  bool percent = false;
  bool with_ties = false;
  bool parenthesized = false;
  TESSORAN_FIELDS(Top, (this_, "this"), percent, with_ties, parenthesized)
};

struct SelectInto {
  Expression this_;
  bool temporary = false;
  bool unlogged = false;
  bool bulk_collect = false;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(SelectInto, (this_, "this"), temporary, unlogged, bulk_collect, expressions)
};

// ---- common table expressions -------------------------------------------------------

struct Cte {
  Identifier alias;
  Expression this_;
  std::vector<Identifier> columns;
  Optional<bool> materialized;
  std::vector<Identifier> key_expressions;
  bool alias_first = false;
  OptExpr search;  // SEARCH or CYCLE after a recursive query
  OptExpr cycle;   // a CYCLE clause after a SEARCH clause
  TESSORAN_FIELDS(Cte, alias, (this_, "this"), columns, materialized, key_expressions, alias_first,
                  search, cycle)
};

struct With {
  std::vector<Cte> ctes;
  bool recursive = false;
  Comments leading_comments;
  TESSORAN_FIELDS(With, ctes, recursive, leading_comments)
};

struct RecursiveWithSearch {
  std::string kind;
  Expression this_;
  Expression expression;
  OptExpr using_;
  TESSORAN_FIELDS(RecursiveWithSearch, kind, (this_, "this"), expression, (using_, "using"))
};

struct Connect {
  OptExpr start;
  Expression connect;
  bool nocycle = false;
  TESSORAN_FIELDS(Connect, start, connect, nocycle)
};

// Oracle's MODEL clause: the rows as cells of measures addressed by their dimensions, computed by
// rules. The rules are kept as written: their cell references (s['a', ANY], FOR loops, CV())
// read in no other form.
struct Model {
  std::vector<std::string> options;  // IGNORE NAV, UNIQUE DIMENSION, RETURN UPDATED ROWS ...
  std::vector<Expression> partition_by;
  std::vector<Expression> dimension_by;
  std::vector<Expression> measures;
  std::vector<std::string> main_options;  // the cell reference options after MEASURES
  std::string rules;                      // [RULES ...] (rule, ...)
  TESSORAN_FIELDS(Model, options, partition_by, dimension_by, measures, main_options, rules)
};

// ---- windows -------------------------------------------------------------------------

TESSORAN_ENUM(WindowFrameKind, Rows, Range, Groups)
TESSORAN_ENUM(WindowFrameExclude, CurrentRow, Group, Ties, NoOthers)

struct WindowFrameBound {
  struct CurrentRow {
    TESSORAN_UNIT(CurrentRow)
  };
  struct UnboundedPreceding {
    TESSORAN_UNIT(UnboundedPreceding)
  };
  struct UnboundedFollowing {
    TESSORAN_UNIT(UnboundedFollowing)
  };
  struct Preceding {
    Expression value;
    TESSORAN_TUPLE(Preceding, value)
  };
  struct Following {
    Expression value;
    TESSORAN_TUPLE(Following, value)
  };
  struct BarePreceding {
    TESSORAN_UNIT(BarePreceding)
  };
  struct BareFollowing {
    TESSORAN_UNIT(BareFollowing)
  };
  struct Value {
    Expression value;
    TESSORAN_TUPLE(Value, value)
  };
  TESSORAN_VARIANT(WindowFrameBound, CurrentRow, UnboundedPreceding, UnboundedFollowing, Preceding,
                   Following, BarePreceding, BareFollowing, Value)
};

struct WindowFrame {
  WindowFrameKind kind = WindowFrameKind::Rows;
  WindowFrameBound start;
  Optional<WindowFrameBound> end;
  Optional<WindowFrameExclude> exclude;
  Optional<std::string> kind_text;
  Optional<std::string> start_side_text;
  Optional<std::string> end_side_text;
  TESSORAN_FIELDS(WindowFrame, kind, start, end, exclude, kind_text, start_side_text, end_side_text)
};

// The window of a window function, or a named window's definition.
struct Over {
  Optional<Identifier> window_name;
  std::vector<Expression> partition_by;
  std::vector<Ordered> order_by;
  Optional<WindowFrame> frame;
  Optional<Identifier> alias;
  TESSORAN_FIELDS(Over, window_name, partition_by, order_by, frame, alias)
};

struct WindowSpec {
  std::vector<Expression> partition_by;
  std::vector<Ordered> order_by;
  Optional<WindowFrame> frame;
  TESSORAN_FIELDS(WindowSpec, partition_by, order_by, frame)
};

struct NamedWindow {
  Identifier name;
  Over spec;
  TESSORAN_FIELDS(NamedWindow, name, spec)
};

// ---- hints, options and locks ------------------------------------------------------------

struct HintExpression {
  struct Function {
    std::string name;
    std::vector<ast::Expression> args;
    TESSORAN_FIELDS(Function, name, args)
  };
  struct Identifier {
    std::string value;
    TESSORAN_TUPLE(Identifier, value)
  };
  struct Raw {
    std::string value;
    TESSORAN_TUPLE(Raw, value)
  };
  TESSORAN_VARIANT(HintExpression, Function, Identifier, Raw)
};

struct Hint {
  std::vector<HintExpression> expressions;
  TESSORAN_FIELDS(Hint, expressions)
};

struct QueryOption {
  Expression this_;
  OptExpr expression;
  TESSORAN_FIELDS(QueryOption, (this_, "this"), expression)
};

// FOR UPDATE / FOR SHARE: `update` and `key` select the form; `wait` holds
// Boolean true (NOWAIT), Boolean false (SKIP LOCKED) or the WAIT time.
struct Lock {
  OptExpr update;
  std::vector<Expression> expressions;
  OptExpr wait;
  OptExpr key;
  TESSORAN_FIELDS(Lock, update, expressions, wait, key)
};

// ---- joins -------------------------------------------------------------------------------

TESSORAN_ENUM(JoinKind, Inner, Left, Right, Full, Outer, Cross, Natural, NaturalLeft, NaturalRight,
              NaturalFull, Semi, Anti, LeftSemi, LeftAnti, RightSemi, RightAnti, CrossApply,
              OuterApply, AsOf, AsOfLeft, AsOfRight, AsOfSemi, AsOfAnti, Lateral, LeftLateral,
              Straight, Implicit, Array, LeftArray)

struct Join {
  Expression this_;
  OptExpr on;
  std::vector<Identifier> using_;
  JoinKind kind = JoinKind::Inner;
  bool use_inner_keyword = false;
  bool use_outer_keyword = false;
  bool deferred_condition = false;
  Optional<std::string> join_hint;
  OptExpr match_condition;
  std::vector<Expression> pivots;
  bool directed = false;  // DIRECTED: the join order as written
  TESSORAN_FIELDS(Join, (this_, "this"), on, (using_, "using"), kind, use_inner_keyword,
                  use_outer_keyword, deferred_condition, join_hint, match_condition, pivots,
                  directed)
};

// Hive LATERAL VIEW [OUTER] function table_alias AS columns.
struct LateralView {
  Expression this_;
  Optional<Identifier> table_alias;
  std::vector<Identifier> column_aliases;
  bool outer = false;
  TESSORAN_FIELDS(LateralView, (this_, "this"), table_alias, column_aliases, outer)
};

}  // namespace tessoran::ast
