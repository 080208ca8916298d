// The Doris/StarRocks PARTITION BY RANGE | LIST (columns) (partition definitions) property.
#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "parser/ddl_readers.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Reads the columns and partition definitions of a Doris or StarRocks PARTITION BY into a list or
// range property node. The entry point at the end reads the columns, opens the parenthesis of the
// definitions and hands over to the list or range reader, which must consume the closing one.
// Explicit partitions come back as a tuple of Partition nodes, and a FROM ... TO range as one
// dynamic node.
Expression tuple(std::vector<Expression> items) {
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

// ( [value, ...] ) with MAXVALUE as a `Var`.
Result<std::vector<Expression>> parse_partition_values(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<Expression> values;
  // An empty pair of parentheses is accepted and gives no values.
  if (!p.check(T::RParen)) {
    do {
      // MAXVALUE is tested first so that it does not reach the expression parser.
      if (p.match_token(T::Maxvalue)) {
        values.push_back(Expression::make<Kind::Var>(ast::Var{.this_ = "MAXVALUE"}));
      } else {
        TESSORAN_TRY(Expression value, p.parse_expression());
        values.push_back(std::move(value));
      }
    } while (p.match_token(T::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return values;
}

Result<Expression> parse_wrapped_expression(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  TESSORAN_TRY(Expression value, p.parse_expression());
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return value;
}

// A partition without a name gets a Null node, so the name slot is filled either way.
Expression partition_name(Parser& p) {
  OptExpr name = p.parse_identifier_like();
  return name ? name.take() : Expression::make<Kind::Null>(ast::Null{});
}

Expression partition_of(Expression definition) {
  return Expression::make<Kind::Partition>(ast::Partition{.expressions = {std::move(definition)}});
}

Result<OptExpr> parse_list_partitions(Parser& p) {
  std::vector<Expression> partitions;
  while (p.match_token(T::Partition)) {
    Expression name = partition_name(p);
    // The result is ignored, so the values are read whether or not VALUES IN precedes them.
    p.match_text_seq({"VALUES", "IN"});
    TESSORAN_TRY(std::vector<Expression> values, parse_partition_values(p));
    partitions.push_back(partition_of(Expression::make<Kind::PartitionList>(
        ast::PartitionList{.this_ = std::move(name), .expressions = std::move(values)})));
    if (!p.match_token(T::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return OptExpr(tuple(std::move(partitions)));
}

Result<OptExpr> parse_range_partitions(Parser& p) {
  if (p.check(T::Partition)) {
    std::vector<Expression> partitions;
    while (p.match_token(T::Partition)) {
      Expression name = partition_name(p);
      // VALUES can arrive as a keyword token or as an identifier, so both are tried.
      if (!p.match_token(T::Values)) p.match_identifier("VALUES");
      std::vector<Expression> values;
      // LESS THAN (10) stores its values directly, while [(1), (10)) stores one tuple per bound,
      // so the shape of the list tells the two forms apart.
      if (p.match_text_seq({"LESS", "THAN"})) {
        TESSORAN_TRY(values, parse_partition_values(p));
      } else if (p.match_token(T::LBracket)) {
        do {
          TESSORAN_TRY(std::vector<Expression> bound, parse_partition_values(p));
          values.push_back(tuple(std::move(bound)));
        } while (p.match_token(T::Comma));
        // The range is half-open: it starts with a bracket but ends with a parenthesis.
        TESSORAN_TRY_VOID(p.expect(T::RParen));
      }
      partitions.push_back(partition_of(Expression::make<Kind::PartitionRange>(
          ast::PartitionRange{.this_ = std::move(name), .expressions = std::move(values)})));
      if (!p.match_token(T::Comma) || p.at_end()) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return OptExpr(tuple(std::move(partitions)));
  }
  if (p.match_token(T::From)) {
    ast::PartitionByRangePropertyDynamic dynamic;
    TESSORAN_TRY(dynamic.start, parse_wrapped_expression(p));
    TESSORAN_TRY_VOID(p.expect(T::To));
    TESSORAN_TRY(dynamic.end, parse_wrapped_expression(p));
    // The step is optional; without INTERVAL it stays unset.
    if (p.check(T::Interval)) {
      TESSORAN_TRY(dynamic.every, p.parse_interval(true));
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return OptExpr(Expression::make<Kind::PartitionByRangePropertyDynamic>(std::move(dynamic)));
  }
  // With neither PARTITION nor FROM, the parentheses must be empty, and the result equals having
  // no definitions.
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return OptExpr();
}

}  // namespace

Result<Expression> parse_partition_by_property(Parser& p, const std::string& method) {
  // The comparison is exact, so any method other than upper-case LIST is read as a range.
  bool list = method == "LIST";
  TESSORAN_TRY(OptExpr columns, p.parse_wrapped_id_vars());
  OptExpr definitions;
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(definitions, list ? parse_list_partitions(p) : parse_range_partitions(p));
  }
  if (list)
    return Expression::make<Kind::PartitionByListProperty>(ast::PartitionByListProperty{
        .partition_expressions = std::move(columns), .create_expressions = std::move(definitions)});
  return Expression::make<Kind::PartitionByRangeProperty>(ast::PartitionByRangeProperty{
      .partition_expressions = std::move(columns), .create_expressions = std::move(definitions)});
}

}  // namespace tessoran
