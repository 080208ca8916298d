#include "rewrites/common/source_meaning.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "dialects/semantics.h"
#include "rewrites/common/date_unit_calls.h"
#include "rewrites/common/lateral_aliases.h"
#include "rewrites/common/number_meanings.h"
#include "rewrites/common/number_types.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/source_calls.h"
#include "rewrites/common/source_meanings.h"
#include "rewrites/common/typed_calls.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
using dialects::Division;
using dialects::NullOrdering;

struct NullOrders {
  NullOrdering source;
  NullOrdering target;

  void make_explicit(std::vector<ast::Ordered>& items) const {
    for (ast::Ordered& item : items) {
      if (item.nulls_first) continue;
      const std::optional<bool> meant = dialects::default_nulls_first(source, item.desc);
      if (meant != dialects::default_nulls_first(target, item.desc)) item.nulls_first = meant;
    }
  }
  void make_explicit(ast::Optional<std::vector<ast::Ordered>>& items) const {
    if (items) make_explicit(*items);
  }
  void make_explicit(ast::Optional<ast::OrderBy>& order) const {
    if (order) make_explicit(order->expressions);
  }

  // The ORDER BY lists the node itself holds (not those of nodes below it).
  void apply(Expression& node) const {
    switch (node.kind()) {
      case Kind::Select: {
        auto& select = node.get<Kind::Select>();
        make_explicit(select.order_by);
        if (select.windows)
          for (ast::NamedWindow& window : *select.windows) make_explicit(window.spec.order_by);
        return;
      }
      case Kind::Union: return make_explicit(node.get<Kind::Union>().order_by);
      case Kind::Intersect: return make_explicit(node.get<Kind::Intersect>().order_by);
      case Kind::Except: return make_explicit(node.get<Kind::Except>().order_by);
      case Kind::Subquery: return make_explicit(node.get<Kind::Subquery>().order_by);
      case Kind::WindowFunction:
        return make_explicit(node.get<Kind::WindowFunction>().over.order_by);
      case Kind::Window: return make_explicit(node.get<Kind::Window>().order_by);
      case Kind::GroupConcat: return make_explicit(node.get<Kind::GroupConcat>().order_by);
      case Kind::StringAgg: return make_explicit(node.get<Kind::StringAgg>().order_by);
      case Kind::ArrayAgg: return make_explicit(node.get<Kind::ArrayAgg>().order_by);
      default: return;
    }
  }
};

// `a / b` written so that the target computes the source's quotient (a cast to DECIMAL or to
// DOUBLE, as the target's data says). Operands are typed as the source types them; an operand of
// unknown type is taken to be an integer where that is the safe guess (a cast to DOUBLE keeps a
// real quotient real). A truncating source's quotient of operands of unknown type has no form on
// a target whose `/` never truncates, unless its integer division truncates only integers: either
// operator would change some quotients. It stays `/` there, or gives the unsupported error where
// the target's data says so.
Result<void> keep_quotient(Expression& node, DialectType read,
                           const dialects::DialectSemantics& target, DialectType write) {
  auto& op = node.get<Kind::Div>();
  const dialects::DialectSemantics& from = dialects::dialect_semantics(read);
  const Division source = from.division;
  const NumberType left = number_type(op.left, read);
  const NumberType right = number_type(op.right, read);
  if (left == NumberType::NonInteger || right == NumberType::NonInteger) {
    // A fraction the writer computes as an integer (PostgreSQL's EXTRACT is a NUMERIC): divided
    // exactly where the writer's `/` would truncate.
    const auto fraction = [&](const Expression& e) {
      return number_type(e, write) == NumberType::NonInteger;
    };
    // A source's DOUBLE quotient of fractions is one on a target that divides them exactly.
    if ((target.division == Division::Integer && !fraction(op.left) && !fraction(op.right)) ||
        (from.double_quotients && target.decimal_quotients))
      op.left = exact_dividend(std::move(op.left), target, from);
    return {};
  }
  if (source == target.division) return {};
  if (source == Division::Integer) {
    const bool integers = left == NumberType::Integer && right == NumberType::Integer;
    if (!integers && !target.integer_division_of_any_type) {
      if (!target.refuses_unknown_quotients) return {};
      return std::unexpected(SqlError::unsupported("integer division of operands of unknown type",
                                                   std::string(dialect_name(write))));
    }
    node = Expression::make<Kind::IntDiv>(
        ast::BinaryFunc{.this_ = std::move(op.left), .expression = std::move(op.right)});
    return {};
  }
  op.left = exact_dividend(std::move(op.left), target, from);
  return {};
}

// The rules of NULL order, quotients and date-unit calls for one pair of dialects.
class SemanticRules {
 public:
  SemanticRules(DialectType read, DialectType write)
      : read_(read),
        write_(write),
        from_(dialects::dialect_semantics(read)),
        to_(dialects::dialect_semantics(write)),
        orders_(from_.null_ordering != NullOrdering::Unknown &&
                to_.null_ordering != NullOrdering::Unknown &&
                from_.null_ordering != to_.null_ordering),
        divides_((from_.division != Division::Unknown && to_.division != Division::Unknown &&
                  from_.division != to_.division) ||
                 (dialects::fractional_extract_and_sign(read) &&
                  !dialects::fractional_extract_and_sign(write) &&
                  to_.division == Division::Integer)),
        lateral_aliases_(from_.lateral_aliases && !to_.lateral_aliases),
        null_orders_{from_.null_ordering, to_.null_ordering} {}

  Result<void> rewrite(Expression& node) const {
    if (ast::OptExpr standard = source_call_in_standard_form(node, read_, write_))
      node = std::move(*standard);
    make_date_unit_call_portable(node, from_);
    if (orders_) null_orders_.apply(node);
    if (divides_ && node.is(Kind::Div)) return keep_quotient(node, read_, to_, write_);
    if (lateral_aliases_) return substitute_lateral_aliases(node, write_);
    return {};
  }

 private:
  DialectType read_;
  DialectType write_;
  const dialects::DialectSemantics& from_;
  const dialects::DialectSemantics& to_;
  bool orders_;
  bool divides_;
  bool lateral_aliases_;
  NullOrders null_orders_;
};

}  // namespace

Result<void> keep_source_meaning(Expression& statement, DialectType read, DialectType write) {
  read_spread_as_population(statement, read);
  if (read == write) return {};
  const SemanticRules semantics(read, write);
  const std::unique_ptr<CallMeanings> calls = CallMeanings::between(read, write);
  const std::unique_ptr<NumberRules> numbers = NumberRules::between(read, write);
  std::vector<Expression*> nodes;
  visit_nodes(statement, [&](Expression& e) {
    nodes.push_back(&e);
    return true;
  });
  // Last visited first: every node after the nodes below it, which a rule may move but never
  // frees, so the addresses still to visit stay valid.
  // The semantic rules go first: a rule of `calls` may move a node's ORDER BY into the nodes it
  // builds (LIMIT n BY), which this walk does not visit again. The number rules read a node as
  // the reader wrote it, before `calls` spells a cast as the ROUND the writer computes it with.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (Result<void> done = semantics.rewrite(**it); !done) return done;
    if (Result<void> done = numbers->rewrite(**it); !done) return done;
    if (calls)
      if (Result<void> done = calls->rewrite(**it); !done) return done;
  }
  return calls ? calls->finish() : Result<void>{};
}

}  // namespace tessoran::rewrites
