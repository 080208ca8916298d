// Operators, predicates, conditionals, casts and the small syntactic forms
// around them: access, lambdas, parameters, kept comments, intervals and the
// array, struct and tuple constructors.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/optional.h"
#include "ast/tree_check.h"

namespace tessoran::ast {

// ---- operators --------------------------------------------------------------------

// One infix operation; the kind names the operator (And, Add, Eq, ...).
struct BinaryOp {
  // for_each_child_fast hands out left, then right, and goes no further, so these two must stay
  // the record's only child nodes: another one added here would be skipped by whole-tree visits
  // that use it.
  Expression left;
  Expression right;
  Comments left_comments;
  Comments operator_comments;
  Comments trailing_comments;
  TESSORAN_FIELDS(BinaryOp, left, right, left_comments, operator_comments, trailing_comments)
};

struct LikeOp {
  Expression left;
  Expression right;
  OptExpr escape;
  Optional<std::string> quantifier;  // ANY, ALL or SOME
  // With x = 'ab', `x NOT LIKE ANY ('a%', 'b%')` is true, because x fails the second pattern.
  // Negating the whole test instead would give false, since x matches the first. The flag must
  // therefore not be rewritten as a NOT around the node.
  bool negated = false;              // NOT LIKE ANY / ALL: the NOT applies to each match
  TESSORAN_FIELDS(LikeOp, left, right, escape, quantifier, negated)
};

struct UnaryOp {
  // No field tells which operator this is; as with BinaryOp, that has to come from the node's
  // kind.
  Expression this_;
  TESSORAN_FIELDS(UnaryOp, (this_, "this"))
};

// ---- predicates --------------------------------------------------------------------

struct In {
  Expression this_;
  // The right side may be a list, a subquery or an unnest, each with its own field. Nothing here
  // enforces that one alone is filled, so check `query` and `unnest` before taking an empty list
  // to mean that there is nothing to compare with.
  std::vector<Expression> expressions;
  OptExpr query;
  bool not_ = false;
  bool global = false;
  OptExpr unnest;
  TESSORAN_FIELDS(In, (this_, "this"), expressions, query, (not_, "not"), global, unnest)
};

struct Between {
  Expression this_;
  // The bounds are kept as written and are not interchangeable: SQL reads BETWEEN 1 AND 5 as >= 1
  // and <= 5, so BETWEEN 5 AND 1 matches nothing.
  Expression low;
  Expression high;
  bool not_ = false;
  TESSORAN_FIELDS(Between, (this_, "this"), low, high, (not_, "not"))
};

struct IsNull {
  Expression this_;
  bool not_ = false;
  bool postfix_form = false;
  TESSORAN_FIELDS(IsNull, (this_, "this"), (not_, "not"), postfix_form)
};

struct IsTrueFalse {
  Expression this_;
  // This negates the test, not the operand. For a null operand IS NOT TRUE is true, while NOT
  // applied to the operand would give null.
  bool not_ = false;
  TESSORAN_FIELDS(IsTrueFalse, (this_, "this"), (not_, "not"))
};

// IsJson holds this in an Optional, so a test with no such clause is a fourth state and is kept
// apart from a written Without.
TESSORAN_ENUM(JsonUniqueKeys, With, Without, Shorthand)

struct IsJson {
  Expression this_;
  Optional<std::string> json_type;
  Optional<JsonUniqueKeys> unique_keys;
  bool negated = false;
  TESSORAN_FIELDS(IsJson, (this_, "this"), json_type, unique_keys, negated)
};

struct Exists {
  Expression this_;
  bool not_ = false;
  TESSORAN_FIELDS(Exists, (this_, "this"), (not_, "not"))
};

// The parts resemble LikeOp's, but the operands are this_ and pattern, the negation is not_, and
// there is no quantifier, so code for one does not carry over to the other.
struct SimilarToExpr {
  Expression this_;
  Expression pattern;
  OptExpr escape;
  bool not_ = false;
  TESSORAN_FIELDS(SimilarToExpr, (this_, "this"), pattern, escape, (not_, "not"))
};

TESSORAN_ENUM(QuantifiedOp, Eq, Neq, Lt, Lte, Gt, Gte)

// ANY / ALL (by kind) against a subquery.
struct QuantifiedExpr {
  Expression this_;
  Expression subquery;
  // When set, the comparison is part of this node and not of a BinaryOp around it: `a > ALL
  // (subquery)` has a in this_ and Gt here.
  Optional<QuantifiedOp> op;
  TESSORAN_FIELDS(QuantifiedExpr, (this_, "this"), subquery, op)
};

// Either the plain form (this, expression) or the period form.
struct OverlapsExpr {
  // All six are optional because each form leaves the other's fields unset. `(s1, e1) OVERLAPS
  // (s2, e2)` fills the last four, so find out which form is present before reading an operand.
  OptExpr this_;
  OptExpr expression;
  OptExpr left_start;
  OptExpr left_end;
  OptExpr right_start;
  OptExpr right_end;
  TESSORAN_FIELDS(OverlapsExpr, (this_, "this"), expression, left_start, left_end, right_start,
                  right_end)
};

// ---- conditionals, casts and collations ----------------------------------------------

struct Case {
  // Decides what the first half of each pair in `whens` means: with an operand (CASE x WHEN 1) it
  // is a value to compare with x, without one (CASE WHEN x > 1) it is a condition.
  OptExpr operand;
  // Order matters, since SQL takes the result of the first branch that matches.
  std::vector<std::pair<Expression, Expression>> whens;
  // Unset when no ELSE is written; the result is then null if no branch matches.
  OptExpr else_;
  TESSORAN_FIELDS(Case, operand, whens, else_)
};

// CAST, TRY_CAST or SAFE_CAST by kind.
struct Cast {
  Expression this_;
  DataType to;
  Comments trailing_comments;
  // Records spelling only: `x::int` and `CAST(x AS int)` have the same operand and target type.
  bool double_colon_syntax = false;
  OptExpr format;
  OptExpr default_;
  Optional<std::string> character_set;  // CHARACTER SET after a character type
  TESSORAN_FIELDS(Cast, (this_, "this"), to, trailing_comments, double_colon_syntax, format,
                  (default_, "default"), character_set)
};

struct CollationExpr {
  Expression this_;
  std::string collation;
  bool quoted = false;
  bool double_quoted = false;
  TESSORAN_FIELDS(CollationExpr, (this_, "this"), collation, quoted, double_quoted)
};

struct AtTimeZone {
  Expression this_;
  Expression zone;
  TESSORAN_FIELDS(AtTimeZone, (this_, "this"), zone)
};

struct FromTimeZone {
  Expression this_;
  // May be absent, so it needs a test that AtTimeZone's zone does not.
  OptExpr zone;
  TESSORAN_FIELDS(FromTimeZone, (this_, "this"), zone)
};

// ---- access, calls and small forms ----------------------------------------------------

struct Subscript {
  Expression this_;
  Expression index;
  TESSORAN_FIELDS(Subscript, (this_, "this"), index)
};

struct DotAccess {
  // Chains nest to the left: in `a.b.c` the outer node holds field c, and its this_ is the node
  // for `a.b`.
  Expression this_;
  Identifier field;
  TESSORAN_FIELDS(DotAccess, (this_, "this"), field)
};

struct MethodCall {
  Expression this_;
  Identifier method;
  std::vector<Expression> args;
  TESSORAN_FIELDS(MethodCall, (this_, "this"), method, args)
};

struct ArraySlice {
  Expression this_;
  // An open side is left unset: `a[:2]` has no start and `a[:]` has neither bound. An unset bound
  // is not zero.
  OptExpr start;
  OptExpr end;
  TESSORAN_FIELDS(ArraySlice, (this_, "this"), start, end)
};

struct Slice {
  // Each of the three parts can be absent, so none may be read untested, this_ included.
  OptExpr this_;
  OptExpr expression;
  OptExpr step;
  TESSORAN_FIELDS(Slice, (this_, "this"), expression, step)
};

struct ScopeResolution {
  OptExpr this_;
  Expression expression;
  TESSORAN_FIELDS(ScopeResolution, (this_, "this"), expression)
};

struct AtIndex {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(AtIndex, (this_, "this"), expression)
};

struct LambdaExpr {
  std::vector<Identifier> parameters;
  Expression body;
  bool colon = false;
  // Runs parallel to `parameters`, with an unset entry for a parameter without a type. The record
  // does not tie the two lengths together, so check the size before indexing by a parameter's
  // position.
  std::vector<Optional<DataType>> parameter_types;
  TESSORAN_FIELDS(LambdaExpr, parameters, body, colon, parameter_types)
};

struct Comprehension {
  Expression this_;
  Expression expression;
  OptExpr position;
  OptExpr iterator;
  OptExpr condition;
  TESSORAN_FIELDS(Comprehension, (this_, "this"), expression, position, iterator, condition)
};

struct Filter {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(Filter, (this_, "this"), expression)
};

struct ForIn {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(ForIn, (this_, "this"), expression)
};

TESSORAN_ENUM(NamedArgSeparator, DArrow, ColonEq, Eq)

struct NamedArgument {
  Identifier name;
  Expression value;
  // `f(a => 1)` and `f(a := 1)` have the same name and value and differ only here.
  NamedArgSeparator separator = NamedArgSeparator::DArrow;
  TESSORAN_FIELDS(NamedArgument, name, value, separator)
};

struct TableArgument {
  std::string prefix;
  Expression this_;
  TESSORAN_FIELDS(TableArgument, prefix, (this_, "this"))
};

struct Operator {
  Expression this_;
  // The operator is a node of its own and may be absent, so the record's kind alone does not tell
  // which operation is meant.
  OptExpr operator_;
  Expression expression;
  TESSORAN_FIELDS(Operator, (this_, "this"), (operator_, "operator"), expression)
};

struct DPipe {
  Expression this_;
  Expression expression;
  OptExpr safe;
  TESSORAN_FIELDS(DPipe, (this_, "this"), expression, safe)
};

struct NextValueFor {
  Expression this_;
  OptExpr order;
  TESSORAN_FIELDS(NextValueFor, (this_, "this"), order)
};

// ---- parameters, names and kept comments ------------------------------------------------

TESSORAN_ENUM(ParameterStyle, Question, Dollar, DollarBrace, Brace, Colon, At, DoubleAt,
              DoubleDollar, Percent)

struct Parameter {
  // Name and index are both unset for an anonymous `?`. `:id` has a name, `$1` has index 1; an
  // unset index must not be read as 0.
  Optional<std::string> name;
  Optional<std::uint32_t> index;
  // Needed beside the index, because `$1` and `?1` share index 1 and differ only in their marker.
  ParameterStyle style = ParameterStyle::Question;
  bool quoted = false;
  Optional<std::string> expression;
  TESSORAN_FIELDS(Parameter, name, index, style, quoted, expression)
};

struct Placeholder {
  Optional<std::uint32_t> index;
  TESSORAN_FIELDS(Placeholder, index)
};

struct Var {
  std::string this_;
  TESSORAN_FIELDS(Var, (this_, "this"))
};

struct SessionParameter {
  Expression this_;
  Optional<std::string> kind;
  TESSORAN_FIELDS(SessionParameter, (this_, "this"), kind)
};

struct PseudoType {
  Expression this_;
  TESSORAN_FIELDS(PseudoType, (this_, "this"))
};

struct ObjectIdentifier {
  Expression this_;
  TESSORAN_FIELDS(ObjectIdentifier, (this_, "this"))
};

struct SqlComment {
  std::string text;
  // A line comment runs to the end of its line, so text written after one needs a line break
  // first; a block comment closes itself.
  bool is_block = false;
  TESSORAN_FIELDS(SqlComment, text, is_block)
};

// Written parentheses stay in the tree: in `(a + b) * c` the left operand is a Paren around the
// addition. Code that looks for a particular operand kind has to look through it.
struct Paren {
  Expression this_;
  Comments trailing_comments;
  TESSORAN_FIELDS(Paren, (this_, "this"), trailing_comments)
};

// Has the same fields as Paren but stands for no parentheses. It gives trailing comments a place
// around a record without a field for them, such as Between.
struct Annotated {
  Expression this_;
  Comments trailing_comments;
  TESSORAN_FIELDS(Annotated, (this_, "this"), trailing_comments)
};

struct FormatPhrase {
  Expression this_;
  std::string format;
  TESSORAN_FIELDS(FormatPhrase, (this_, "this"), format)
};

// Teradata's column heading after a value: this (TITLE 'title').
struct TitlePhrase {
  Expression this_;
  std::string title;
  TESSORAN_FIELDS(TitlePhrase, (this_, "this"), title)
};

// One type of an IS OF test; `only` leaves out its subtypes.
struct TypeTestEntry {
  DataType type;
  bool only = false;
  TESSORAN_FIELDS(TypeTestEntry, type, only)
};

// this IS [NOT] OF TYPE ([ONLY] type, ...): whether an object value is of one of the types.
struct IsOfType {
  Expression this_;
  std::vector<TypeTestEntry> types;
  // Applies to the whole list: `x IS NOT OF TYPE (ONLY a, b)` is one negation over two entries,
  // the first with `only` set, and holds when x is of neither.
  bool not_ = false;
  TESSORAN_FIELDS(IsOfType, (this_, "this"), types, (not_, "not"))
};

// ---- intervals and time units ---------------------------------------------------------

struct IntervalSpan {
  // In YEAR TO MONTH this_ is the leading unit and expression the trailing one. Both default to
  // Day, so set both when building a span.
  IntervalUnit this_ = IntervalUnit::Day;
  IntervalUnit expression = IntervalUnit::Day;
  TESSORAN_FIELDS(IntervalSpan, (this_, "this"), expression)
};

struct IntervalSpanExpr {
  // The ends are nodes and not plain units, which leaves room for more than a unit name, such as
  // SECOND(3) with its precision.
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(IntervalSpanExpr, (this_, "this"), expression)
};

// The unit part of an interval; JSON tags it inside its object under "type".
struct IntervalUnitSpec {
  struct Simple {
    IntervalUnit unit = IntervalUnit::Day;
    // `5 DAYS` and `5 DAY` have the same unit and differ only in this flag, so compare `unit` when
    // only the meaning counts.
    bool use_plural = false;
    TESSORAN_FIELDS(Simple, unit, use_plural)
  };
  struct Span {
    IntervalSpan value;
    TESSORAN_TUPLE(Span, value)
  };
  struct ExprSpan {
    IntervalSpanExpr value;
    TESSORAN_TUPLE(ExprSpan, value)
  };
  struct Expr {
    ast::Expression value;
    TESSORAN_TUPLE(Expr, value)
  };
  // A value holds one of these alternatives at a time; a new one must be listed here as well as
  // defined above.
  TESSORAN_VARIANT(IntervalUnitSpec, Simple, Span, ExprSpan, Expr)
};

struct Interval {
  OptExpr this_;
  // Unset when the unit is inside the value, as in INTERVAL '1 day'; INTERVAL '1' DAY has it here.
  Optional<IntervalUnitSpec> unit;
  TESSORAN_FIELDS(Interval, (this_, "this"), unit)
};

struct IntervalOp {
  Optional<std::string> unit;
  Expression expression;
  TESSORAN_FIELDS(IntervalOp, unit, expression)
};

struct TimeUnit {
  Optional<std::string> unit;
  TESSORAN_FIELDS(TimeUnit, unit)
};

// ---- constructors ----------------------------------------------------------------------

struct Array {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Array, expressions)
};

// Fields with their optional names (element AS name).
struct Struct {
  // A list of pairs and not a map, so written order, unnamed fields and repeated names all
  // survive.
  std::vector<std::pair<Optional<std::string>, Expression>> fields;
  TESSORAN_FIELDS(Struct, fields)
};

// Not the same node as Paren: `(a, b)` is a tuple, while parentheses that only group one
// expression are a Paren.
struct Tuple {
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Tuple, expressions)
};

// for_each_child for a visit over whole trees: operators, the commonest nodes with children, hold
// their two operands and no other node, so they are entered without the per-kind table.
template <class F>
void for_each_child_fast(Expression& e, F&& fn) {
  // The test is on the record type, so every kind stored as a BinaryOp takes this path. LikeOp and
  // DPipe have two operands too but are other records, and they go through for_each_child below.
  if (auto* op = e.try_as<BinaryOp>()) {
    fn(op->left);
    fn(op->right);
    return;
  }
  for_each_child(e, fn);
}

}  // namespace tessoran::ast
