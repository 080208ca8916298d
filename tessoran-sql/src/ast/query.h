// Query records: SELECT, the set operations, subqueries, VALUES and the
// grouping, hierarchical and window pieces that only queries hold.
#pragma once

#include <string>
#include <vector>

#include "ast/clauses.h"
#include "ast/ops.h"
#include "ast/optional.h"

namespace tessoran::ast {

// One query block.
struct Select {
  // The member order here is also the order of the debug text, the JSON keys and the child
  // visitor, because all three run through the field list. It is not the order of SQL text: the
  // visitor reaches the projections first, and `with` only after the FROM, WHERE and LIMIT slots.
  std::vector<Expression> expressions;
  Optional<From> from;
  std::vector<Join> joins;
  std::vector<LateralView> lateral_views;
  OptExpr prewhere;
  Optional<Where> where_clause;
  Optional<GroupBy> group_by;
  Optional<Having> having;
  Optional<Qualify> qualify;
  Optional<OrderBy> order_by;
  Optional<DistributeBy> distribute_by;
  Optional<ClusterBy> cluster_by;
  Optional<SortBy> sort_by;
  Optional<Limit> limit;
  Optional<Offset> offset;
  Optional<std::vector<Expression>> limit_by;
  Optional<Fetch> fetch;
  bool distinct = false;
  // An unset list and a set but empty one are different states: the debug text shows None for the
  // first and Some([]) for the second. The same holds for limit_by, settings and windows.
  Optional<std::vector<Expression>> distinct_on;
  Optional<Top> top;
  Optional<With> with;
  Optional<Sample> sample;
  Optional<std::vector<Expression>> settings;
  OptExpr format;
  Optional<std::vector<NamedWindow>> windows;
  Optional<Hint> hint;
  Optional<Connect> connect;
  Optional<Model> model;
  Optional<SelectInto> into;
  std::vector<Lock> locks;
  std::vector<Expression> for_xml;
  bool for_json = false;  // the options of `for_xml` follow FOR JSON
  // Comments are ordinary listed members, so the defaulted equality and the debug text take them
  // in along with the clauses.
  Comments leading_comments;
  Comments post_select_comments;
  Optional<std::string> kind;
  std::vector<std::string> operation_modifiers;
  bool qualify_after_window = false;
  Optional<std::string> option;
  // A new member must be added to this list as well, or the field count check stops the build. The
  // list also drives release_record, which frees a record field by field without running its
  // destructor, so a member left out would never be released. Renaming a field changes its JSON
  // key and breaks the build if an omit rule still uses the old name.
  TESSORAN_FIELDS(Select, expressions, from, joins, lateral_views, prewhere, where_clause, group_by,
                  having, qualify, order_by, distribute_by, cluster_by, sort_by, limit, offset,
                  limit_by, fetch, distinct, distinct_on, top, with, sample, settings, format,
                  windows, hint, connect, model, into, locks, for_xml, for_json, leading_comments,
                  post_select_comments, kind, operation_modifiers, qualify_after_window, option)
};

// The three set operations have the same fields and distinct record types.
#define TESSORAN_SET_OPERATION(Name)                                                        \
  struct Name {                                                                             \
    Expression left;                                                                        \
    Expression right;                                                                       \
    bool all = false;                                                                       \
    bool distinct = false;                                                                  \
    Optional<With> with;                                                                    \
    Optional<OrderBy> order_by;                                                             \
    OptExpr limit;                                                                          \
    OptExpr offset;                                                                         \
    Optional<DistributeBy> distribute_by;                                                   \
    Optional<SortBy> sort_by;                                                               \
    Optional<ClusterBy> cluster_by;                                                         \
    bool by_name = false;                                                                   \
    Optional<std::string> side;                                                             \
    Optional<std::string> kind;                                                             \
    bool corresponding = false;                                                             \
    bool strict = false;                                                                    \
    std::vector<Expression> on_columns;                                                     \
    TESSORAN_FIELDS(Name, left, right, all, distinct, with, order_by, limit, offset,        \
                    distribute_by, sort_by, cluster_by, by_name, side, kind, corresponding, \
                    strict, on_columns)                                                     \
  };
// Each `with` is an Optional<With>, as in Select, which lets with_clause return one pointer type
// for all four records. The limits differ: here `limit` and `offset` are bare expressions, while
// Select and Subquery wrap them in Limit and Offset records. `all` and `distinct` are separate
// flags, so a record with both false can stand for an operator written with neither word.
TESSORAN_SET_OPERATION(Union)
TESSORAN_SET_OPERATION(Intersect)
TESSORAN_SET_OPERATION(Except)
#undef TESSORAN_SET_OPERATION

// A set operation whose operator is held as text.
struct SetOperation {
  // This is an expression slot, not an Optional<With>, so with_clause has no case for this record
  // and returns nullptr. It is listed without a rename and therefore appears as "with_" in the
  // output, whereas this_ appears as "this".
  OptExpr with_;
  Expression this_;
  Expression expression;
  bool distinct = false;
  OptExpr by_name;
  OptExpr side;
  Optional<std::string> kind;
  OptExpr on;
  TESSORAN_FIELDS(SetOperation, with_, (this_, "this"), expression, distinct, by_name, side, kind,
                  on)
};

// Ordering and limits here are separate from those of the query in this_, so both levels can carry
// a limit at the same time.
struct Subquery {
  Expression this_;
  Optional<Identifier> alias;
  std::vector<Identifier> column_aliases;
  Optional<OrderBy> order_by;
  Optional<Limit> limit;
  Optional<Offset> offset;
  Optional<DistributeBy> distribute_by;
  Optional<SortBy> sort_by;
  Optional<ClusterBy> cluster_by;
  bool lateral = false;
  bool modifiers_inside = false;
  Comments trailing_comments;
  TESSORAN_FIELDS(Subquery, (this_, "this"), alias, column_aliases, order_by, limit, offset,
                  distribute_by, sort_by, cluster_by, lateral, modifiers_inside, trailing_comments)
};

struct PipeOperator {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(PipeOperator, (this_, "this"), expression)
};

struct Values {
  // Rows are Tuple records, not Expression nodes, so the child visitor passes on the nodes inside
  // a row but never the row itself.
  std::vector<Tuple> expressions;
  Optional<Identifier> alias;
  std::vector<Identifier> column_aliases;
  TESSORAN_FIELDS(Values, expressions, alias, column_aliases)
};

// ---- grouping -------------------------------------------------------------------------

struct Group {
  // Select::group_by holds a GroupBy, not this record, so a change to one does not carry over to
  // the other.
  std::vector<Expression> expressions;
  OptExpr grouping_sets;
  OptExpr cube;
  OptExpr rollup;
  OptExpr totals;
  // Three states: unset, true and false, shown in the debug text as None, Some(true) and
  // Some(false). Testing only whether it is set would take false for true.
  Optional<bool> all;
  TESSORAN_FIELDS(Group, expressions, grouping_sets, cube, rollup, totals, all)
};

// Without expressions, Cube and Rollup stand for WITH CUBE / WITH ROLLUP.
struct Cube {
  // An empty list carries meaning here, so it must not be treated as a missing or incomplete node.
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Cube, expressions)
};

struct Rollup {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Rollup, expressions)
};

struct GroupingSets {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(GroupingSets, expressions)
};

// ---- hierarchical queries and windows ---------------------------------------------------

struct Prior {
  Expression this_;
  TESSORAN_FIELDS(Prior, (this_, "this"))
};

struct ConnectByRoot {
  Expression this_;
  TESSORAN_FIELDS(ConnectByRoot, (this_, "this"))
};

struct WithinGroup {
  Expression this_;
  // The sort keys are held directly, without the OrderBy record that Select and Subquery use, so
  // an empty vector is the only sign of no ordering.
  std::vector<Ordered> order_by;
  TESSORAN_FIELDS(WithinGroup, (this_, "this"), order_by)
};

// ---- others ----------------------------------------------------------------------------

struct XmlNamespace {
  Expression this_;
  Optional<Identifier> alias;
  // With no alias set, the debug text reads XmlNamespace { this: ..., alias: None }: the quoted
  // name replaces this_, and the unset Optional is still written out.
  TESSORAN_FIELDS(XmlNamespace, (this_, "this"), alias)
};

struct ProjectionDef {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(ProjectionDef, (this_, "this"), expression)
};

}  // namespace tessoran::ast
