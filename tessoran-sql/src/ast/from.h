// FROM items besides plain tables: parenthesised join trees, lateral forms,
// table functions, table hints, pivots, sampling and row-pattern matching.
// (Join, LateralView and Sample are held by value elsewhere and live in
// clauses.h and names.h.)
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/optional.h"

namespace tessoran::ast {

// (a JOIN b ON ...) AS alias
struct JoinedTable {
  // A default-built record leaves `left` as the empty handle, on which kind() asserts, so set it
  // before the node is read.
  Expression left;
  std::vector<Join> joins;
  std::vector<LateralView> lateral_views;
  Optional<Identifier> alias;
  TESSORAN_FIELDS(JoinedTable, left, joins, lateral_views, alias)
};

struct JoinHint {
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(JoinHint, (this_, "this"), expressions)
};

// Presence and truth differ here: `view`, `outer`, `cross_apply` and `ordinality` are nodes, so
// has_value() says that one was stored, even if that node is a FALSE literal.
struct Lateral {
  Expression this_;
  OptExpr view;
  OptExpr outer;
  Optional<std::string> alias;
  // The alias is bare text with no quoting of its own, so this flag has to travel with it; it
  // means nothing while `alias` is absent.
  bool alias_quoted = false;
  OptExpr cross_apply;
  OptExpr ordinality;
  std::vector<std::string> column_aliases;
  TESSORAN_FIELDS(Lateral, (this_, "this"), view, outer, alias, alias_quoted, cross_apply,
                  ordinality, column_aliases)
};

// `joins` holds nodes here, where JoinedTable holds Join records by value, so code walking the two
// lists cannot share an element type.
struct TableFromRows {
  Expression this_;
  Optional<std::string> alias;
  std::vector<Expression> joins;
  OptExpr pivots;
  OptExpr sample;
  TESSORAN_FIELDS(TableFromRows, (this_, "this"), alias, joins, pivots, sample)
};

struct RowsFrom {
  std::vector<Expression> expressions;
  bool ordinality = false;
  OptExpr alias;
  TESSORAN_FIELDS(RowsFrom, expressions, ordinality, alias)
};

struct Stream {
  Expression this_;
  OptExpr on;
  // Three states: absent when not given, which must not be folded into an explicit false.
  Optional<bool> show_initial_rows;
  TESSORAN_FIELDS(Stream, (this_, "this"), on, show_initial_rows)
};

struct UsingData {
  Expression this_;
  TESSORAN_FIELDS(UsingData, (this_, "this"))
};

// ---- table hints ---------------------------------------------------------------------

struct WithTableHint {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(WithTableHint, expressions)
};

struct IndexTableHint {
  Expression this_;
  std::vector<Expression> expressions;
  OptExpr target;
  TESSORAN_FIELDS(IndexTableHint, (this_, "this"), expressions, target)
};

// ---- pivots ----------------------------------------------------------------------------

// `this` is a Null node when the pivot is a clause after a FROM item.
struct Pivot {
  // A Null node is a real node: empty() is false and kind() works on it, so the clause form is
  // recognised by its kind and not by testing the handle.
  Expression this_;
  std::vector<Expression> expressions;
  std::vector<Expression> fields;
  std::vector<Expression> using_;
  OptExpr group;
  bool unpivot = false;
  OptExpr into;
  Optional<Identifier> alias;
  // INCLUDE NULLS gives true, EXCLUDE NULLS false, and absent means neither was written.
  Optional<bool> include_nulls;
  OptExpr default_on_null;
  Optional<With> with;
  // The name column of the object form UNPIVOT value AS alias AT name.
  Optional<Identifier> at_name;
  TESSORAN_FIELDS(Pivot, (this_, "this"), expressions, fields, (using_, "using"), group, unpivot,
                  into, alias, include_nulls, default_on_null, with, at_name)
};

struct PivotAlias {
  Expression this_;
  Expression alias;
  TESSORAN_FIELDS(PivotAlias, (this_, "this"), alias)
};

// Dereferencing an absent `this_` yields the empty handle, not a Null node, so test has_value()
// before asking for its kind.
struct PivotAny {
  OptExpr this_;
  TESSORAN_FIELDS(PivotAny, (this_, "this"))
};

struct Unpivot {
  Expression this_;
  Identifier value_column;
  Identifier name_column;
  std::vector<Expression> columns;
  Optional<Identifier> alias;
  bool value_column_parenthesized = false;
  Optional<bool> include_nulls;
  // Names after the first when several values are unpivoted together: for (a, b) FOR n,
  // `value_column` is a and this list holds b.
  std::vector<Identifier> extra_value_columns;
  TESSORAN_FIELDS(Unpivot, (this_, "this"), value_column, name_column, columns, alias,
                  value_column_parenthesized, include_nulls, extra_value_columns)
};

struct UnpivotColumns {
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(UnpivotColumns, (this_, "this"), expressions)
};

// ---- sampling ----------------------------------------------------------------------------

struct TableSample {
  OptExpr this_;
  Optional<Sample> sample;
  std::vector<Expression> expressions;
  Optional<std::string> method;
  // BUCKET 3 OUT OF 16 ON c puts 3 here, 16 in `bucket_denominator` and c in `bucket_field`.
  OptExpr bucket_numerator;
  OptExpr bucket_denominator;
  OptExpr bucket_field;
  OptExpr percent;
  OptExpr rows;
  Optional<std::int64_t> size;
  OptExpr seed;
  TESSORAN_FIELDS(TableSample, (this_, "this"), sample, expressions, method, bucket_numerator,
                  bucket_denominator, bucket_field, percent, rows, size, seed)
};

// ---- row-pattern matching ------------------------------------------------------------------

TESSORAN_ENUM(MatchRecognizeRows, OneRowPerMatch, AllRowsPerMatch, AllRowsPerMatchShowEmptyMatches,
              AllRowsPerMatchOmitEmptyMatches, AllRowsPerMatchWithUnmatchedRows)
TESSORAN_ENUM(MatchRecognizeSemantics, Running, Final)

struct MatchRecognizeAfter {
  struct PastLastRow {
    TESSORAN_UNIT(PastLastRow)
  };
  struct ToNextRow {
    TESSORAN_UNIT(ToNextRow)
  };
  // The target is a pattern variable: SKIP TO FIRST b stores b. The two alternatives above carry
  // no data.
  struct ToFirst {
    Identifier value;
    TESSORAN_TUPLE(ToFirst, value)
  };
  struct ToLast {
    Identifier value;
    TESSORAN_TUPLE(ToLast, value)
  };
  TESSORAN_VARIANT(MatchRecognizeAfter, PastLastRow, ToNextRow, ToFirst, ToLast)
};

struct MatchRecognizeMeasure {
  Expression this_;
  Optional<MatchRecognizeSemantics> window_frame;
  TESSORAN_FIELDS(MatchRecognizeMeasure, (this_, "this"), window_frame)
};

struct MatchRecognize {
  OptExpr this_;
  // Optional around a vector keeps a clause that is absent apart from one with an empty list, so
  // test has_value() before looking at size().
  Optional<std::vector<Expression>> partition_by;
  Optional<std::vector<Ordered>> order_by;
  Optional<std::vector<MatchRecognizeMeasure>> measures;
  Optional<MatchRecognizeRows> rows;
  Optional<MatchRecognizeAfter> after;
  // Raw text, not nodes: renaming a variable in `define` does not touch its uses in this string,
  // so both must be changed together.
  Optional<std::string> pattern;
  Optional<std::vector<std::pair<Identifier, Expression>>> define;
  Optional<Identifier> alias;
  bool alias_explicit_as = false;
  TESSORAN_FIELDS(MatchRecognize, (this_, "this"), partition_by, order_by, measures, rows, after,
                  pattern, define, alias, alias_explicit_as)
};

}  // namespace tessoran::ast
