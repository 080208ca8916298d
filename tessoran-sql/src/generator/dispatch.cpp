// The expression dispatch: one jump on the node kind to its writer. Kinds without a writer of
// their own go to the shared writers by record family, and otherwise to the call form.
#include <array>
#include <string>

#include "ast/coldef.h"
#include "ast/display.h"
#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/kind_ops.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/query.h"
#include "ast/util.h"
#include "generator/derived_table_names.h"
#include "generator/generator.h"
#include "generator/kind_names.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// The header group that defines each kind's record; statement groups have their own writers.
enum class Group : std::uint8_t {
  // These names must match the group column of kinds.def, because the macro below pastes that
  // column after Group::.
  names,
  query,
  clauses,
  from,
  ops,
  func1,
  func2_a,
  func2_b,
  func2_c,
  dml,
  ddl,
  ddl_table,
  ddl_alter_table,
  util,
  props,
  coldef
};

// Holds one entry per kind, made from the rows of kinds.def. The table is read with ast::index(k),
// so the rows must stand in the numeric order of the kinds. Too many rows fail to compile, but too
// few would leave the last entries at the first enumerator, names.
constexpr std::array<Group, ast::kKindCount> kGroups = {
#define AST_KIND(V, R, G) Group::G,
#include "ast/kinds.def"
#undef AST_KIND
};

// Tells which kinds must be refused when no writer took them. dispatch_expression asks this after
// its statement writers, so that a statement or a piece of one does not end up written as a
// function call.
bool is_statement_group(Kind k) {
  switch (kGroups[ast::index(k)]) {
    case Group::dml:
    case Group::ddl:
    case Group::ddl_table:
    case Group::ddl_alter_table:
    case Group::util:
    case Group::props:
    case Group::coldef: return true;
    default: return false;
  }
}

// The kinds that have no SQL form: written as a marked comment.
bool is_commented(Kind k) {
  // Asked after the switch of dispatch_expression and before every other writer there. Adding a
  // kind to this list therefore cuts it off from the function forms, the statement writers and the
  // shared families, and the statement still succeeds with a comment in the node's place.
  switch (k) {
    case Kind::PreWhere:
    case Kind::Stream:
    case Kind::UsingData:
    case Kind::XmlNamespace:
    case Kind::Join:
    case Kind::With:
    case Kind::LateralView:
    case Kind::Hint:
    case Kind::Over:
    case Kind::CurrentTimestampLTZ:
    case Kind::DateFromUnixDate:
    case Kind::UnixDate:
    case Kind::UnixSeconds:
    case Kind::UnixMillis:
    case Kind::UnixMicros:
    case Kind::UnixToTimeStr:
    case Kind::TimeStrToDate:
    case Kind::DateToDi:
    case Kind::DiToDate:
    case Kind::TsOrDiToDi:
    case Kind::TsOrDsToDatetime:
    case Kind::TsOrDsToTimestamp:
    case Kind::YearOfWeek:
    case Kind::YearOfWeekIso:
    case Kind::BitwiseCount:
    case Kind::ArrayUniqueAgg:
    case Kind::BoolXorAgg:
    case Kind::ByteLength:
    case Kind::Hex:
    case Kind::LowerHex:
    case Kind::Unicode:
    case Kind::IsNan:
    case Kind::IsInf:
    case Kind::TimeStrToUnix:
    case Kind::SessionUser:
    case Kind::SHA:
    case Kind::SHA1Digest:
    case Kind::TimeToUnix:
    case Kind::ExplodingGenerateSeries:
    case Kind::ToArray:
    case Kind::StarMap:
    case Kind::HexStringExpr:
    case Kind::AutoIncrementColumnConstraint:
    case Kind::CommentColumnConstraint:
    case Kind::DefaultColumnConstraint:
    case Kind::Pad:
    case Kind::Int64:
    case Kind::StringFunc:
    case Kind::JSONObject:
    case Kind::JSONBExtract:
    case Kind::JSONBool:
    case Kind::MD5NumberLower64:
    case Kind::MD5NumberUpper64:
    case Kind::Ntile:
    case Kind::ReturnStmt: return true;
    default: return false;
  }
}

// Gives the operator text, or a view with null data for a kind that is not an operator here. The
// end of dispatch_expression uses that null to recognise binary operators and then reads the node
// as a BinaryOp, so a kind added here must have that record.
std::string_view binary_operator(const Generator& g, Kind k) {
  switch (k) {
    case Kind::And: return "AND";
    case Kind::Or: return "OR";
    case Kind::Add: return "+";
    case Kind::Sub: return "-";
    case Kind::Mul: return "*";
    case Kind::Div: return "/";
    // Teradata spells the remainder as a word between the operands: 7 MOD 3.
    case Kind::Mod: return g.is(D::Teradata) ? "MOD" : "%";
    case Kind::Eq: return "=";
    case Kind::Neq: return "<>";
    case Kind::Lt: return "<";
    case Kind::Lte: return "<=";
    case Kind::Gt: return ">";
    case Kind::Gte: return ">=";
    case Kind::Match: return "MATCH";
    case Kind::Glob: return "GLOB";
    case Kind::Concat: return "||";
    case Kind::Adjacent: return "-|-";
    case Kind::TsMatch: return "@@";
    case Kind::PropertyEQ: return ":=";
    case Kind::ArrayContainsAll: return "@>";
    case Kind::ArrayContainedBy: return "<@";
    case Kind::ArrayOverlaps: return "&&";
    case Kind::JSONBContainsAllTopKeys: return "?&";
    case Kind::JSONBContainsAnyTopKeys: return "?|";
    case Kind::JSONBDeleteAtPath: return "#-";
    case Kind::ExtendsLeft: return "&<";
    case Kind::ExtendsRight: return "&>";
    case Kind::BitwiseAnd: return "&";
    case Kind::BitwiseOr: return "|";
    case Kind::BitwiseXor:
      return g.is_any(D::Postgres, D::Redshift) ? "#" : "^";  // ^ is a power there
    case Kind::BitwiseLeftShift: return "<<";
    case Kind::BitwiseRightShift: return ">>";
    // The default view has a null pointer, which sets it apart from the literals returned above.
    default: return {};
  }
}

// The function name handed to a shared writer: the kind's upper snake-case name unless the
// kind or the dialect asks for another.
std::string_view function_name(const Generator& g, const Expression& e) {
  // Cases that return have settled the name, while those that break fall through to the kind's
  // default name at the end. A returned original_name is a view into the node, so it is valid only
  // as long as the tree lives and stays unchanged.
  switch (e.kind()) {
    case Kind::LTrim: return "LTRIM";
    case Kind::IfFunc: return "IF";
    case Kind::CharFunc: return "CHAR";
    case Kind::ModFunc: return "MOD";
    case Kind::TruncFunc: return "TRUNC";
    case Kind::RTrim: return "RTRIM";
    case Kind::NullIf: return "NULLIF";
    case Kind::ArrayFlatten: return "FLATTEN";
    case Kind::ArrayZip: return "ARRAYS_ZIP";
    case Kind::Generate: return "GENERATE_SERIES";
    case Kind::BitwiseAndAgg: return "BIT_AND";
    case Kind::BitwiseOrAgg: return "BIT_OR";
    case Kind::BitwiseXorAgg: return "BIT_XOR";
    // With two arguments COALESCE gives the same result as IFNULL: the first value, or the second
    // when the first is null.
    case Kind::IfNull: return g.is(D::Snowflake) ? "COALESCE" : "IFNULL";
    case Kind::Coalesce: {
      // A name recorded on the node wins over the default for every dialect, so the spelling it
      // was built with is kept.
      const auto& f = e.as<ast::VarArgFunc>();
      return f.original_name ? std::string_view(*f.original_name) : "COALESCE";
    }
    case Kind::Atan2: {
      const auto& f = e.as<ast::BinaryFunc>();
      return f.original_name ? std::string_view(*f.original_name) : "ATAN2";
    }
    case Kind::Upper:
    case Kind::Lower:
    case Kind::Length: {
      const auto& f = e.as<ast::UnaryFunc>();
      if (f.original_name) return *f.original_name;
      break;
    }
    // A map from a key array and a value array.
    case Kind::MapFromArrays:
      if (g.is_any(D::Trino, D::Presto, D::Athena, D::Dune, D::DuckDb)) return "MAP";
      // ClickHouse treats most function names as case-sensitive, so the mixed case matters here
      // and in endsWith below.
      return g.is(D::ClickHouse) ? "mapFromArrays" : "MAP_FROM_ARRAYS";
    case Kind::StartsWith: return g.is_any(D::Spark, D::Databricks) ? "STARTSWITH" : "STARTS_WITH";
    case Kind::EndsWith:
      if (g.is_any(D::Snowflake, D::Spark, D::Databricks)) return "ENDSWITH";
      return g.is(D::ClickHouse) ? "endsWith" : "ENDS_WITH";
    case Kind::DayOfWeek: return "DAYOFWEEK";
    case Kind::DayOfWeekIso:
      // These engines already count Monday as 1 and Sunday as 7 in DAY_OF_WEEK, which is the ISO
      // numbering. The name is all that changes, and no arithmetic is needed around the call.
      if (g.is_any(D::Trino, D::Presto, D::Athena, D::Dune)) return "DAY_OF_WEEK";
      return g.is(D::DuckDb) ? "ISODOW" : "DAYOFWEEKISO";
    case Kind::DayOfMonth:
      return g.is_any(D::Trino, D::Presto, D::Athena, D::Dune) ? "DAY_OF_MONTH" : "DAYOFMONTH";
    case Kind::DayOfYear:
      return g.is_any(D::Trino, D::Presto, D::Athena, D::Dune) ? "DAY_OF_YEAR" : "DAYOFYEAR";
    case Kind::WeekOfYear:
      return g.is_any(D::MySql, D::DuckDb, D::Hive, D::Spark, D::Databricks) ? "WEEKOFYEAR"
                                                                             : "WEEK_OF_YEAR";
    case Kind::VarPop: return g.is(D::Snowflake) ? "VARIANCE_POP" : "VAR_POP";
    case Kind::Skewness: return g.is(D::Snowflake) ? "SKEW" : "SKEWNESS";
    case Kind::LogicalAnd:
      // Where truth values are the numbers 1 and 0, the smallest one is their AND: 1, 0, 1 gives
      // 0, and 1, 1 gives 1.
      if (g.is_any(D::MySql, D::Sqlite, D::Oracle)) return "MIN";
      return g.is(D::Snowflake) ? "BOOLAND_AGG" : "BOOL_AND";
    case Kind::LogicalOr:
      // The largest one is likewise their OR: 0, 1, 0 gives 1, and 0, 0 gives 0.
      if (g.is_any(D::MySql, D::Sqlite, D::Oracle)) return "MAX";
      return g.is(D::Snowflake) ? "BOOLOR_AGG" : "BOOL_OR";
    case Kind::ApproxDistinct:
      // Redshift does not come this way: the dispatch writes its form itself, since that is more
      // than another function name.
      return g.is_any(D::BigQuery, D::Hive, D::Spark, D::Databricks) ? "APPROX_COUNT_DISTINCT"
                                                                     : "APPROX_DISTINCT";
    default: break;
  }
  return gen::function_name_of(e.kind());
}

// Writes name(x, y) for dialects that have a function where others have an operator. The comma and
// the parentheses separate the operands, so neither needs parentheses of its own, whatever
// operators it contains.
Status two_argument_call(Generator& g, std::string_view name, const Expression& x,
                         const Expression& y) {
  g.write_function_name(name);
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write(", ");
  TESSORAN_GEN_TRY(g.generate_expression(y));
  g.write(')');
  return {};
}

}  // namespace

// Returns success, unlike generate_unsupported: the statement is still written, with a comment
// standing where the node was. Callers cannot tell from the status that something was left out.
Status Generator::generate_default(const Expression& e) {
  // The debug text may hold "*/" or "/*" (inside a string or comment): written as a comment, so
  // that neither ends or nests it.
  std::string text = "unimplemented: ";
  text += ast::debug_text(e);
  write_comment(text);
  return {};
}

// Writes nothing and returns an error that names the kind and the target dialect, or "generic"
// when no dialect is set. The error travels up through the callers' TESSORAN_GEN_TRY, so the whole
// statement fails rather than one part.
Status Generator::generate_unsupported(const Expression& e) {
  return std::unexpected(SqlError::unsupported(
      std::string(ast::kind_name(e.kind())) + " statement",
      std::string(config.dialect ? dialect_name(*config.dialect) : "generic")));
}

// The last resort of the dispatch: the kind's default name becomes the function name. Fields that
// are not nodes, such as flags or plain text, do not show up in the call, so a kind that depends
// on them needs a writer of its own.
Status Generator::generate_generic_call(const Expression& e) {
  // Every node the record holds, in field order, as the call's arguments.
  struct Collect {
    // The walk takes a plain function and a context pointer, not a capturing lambda, so the vector
    // travels inside this struct. It holds pointers into the tree and no copies.
    std::vector<const Expression*> args;
  } collect;
  // each_child is made for a payload that can be changed, hence the cast; the callback only notes
  // addresses and changes nothing. With a null payload the walk is skipped and the call is written
  // without arguments.
  if (void* payload = const_cast<void*>(e.raw())) {
    ast::ops_of(e.kind()).each_child(
        payload,
        [](void* ctx, Expression& child) { static_cast<Collect*>(ctx)->args.push_back(&child); },
        &collect);
  }
  return generate_call(gen::function_name_of(e.kind()), collect.args);
}

// The switch comes first and settles the kinds with a fixed writer. What is left passes the list
// of commented kinds, then a chain of writers that each say whether the kind was theirs, then the
// shared families, and last the generic call. Text is appended as the tree is walked, so an error
// can leave part of a statement in the output, and the caller must discard it.
Status Generator::dispatch_expression(const Expression& e) {
  // A node that was never set (or was moved from) has no text; hand-built trees may hold one.
  if (e.empty()) return std::unexpected(SqlError::generate("Cannot write an empty expression"));
  const Kind k = e.kind();
  switch (k) {
    // ---- names and literals
    case Kind::Literal: return generate_literal(e.get<Kind::Literal>());
    case Kind::Boolean: return generate_boolean(e.get<Kind::Boolean>().value);
    case Kind::Null: write_keyword("NULL"); return {};
    case Kind::Identifier: return generate_identifier(e.get<Kind::Identifier>());
    case Kind::Column: return generate_column(e.get<Kind::Column>());
    case Kind::Table: return generate_table(e.get<Kind::Table>());
    case Kind::Star: return generate_star(e.get<Kind::Star>());
    case Kind::Alias: return generate_alias(e.get<Kind::Alias>());
    case Kind::Aliases: return generate_aliases(e.get<Kind::Aliases>());
    case Kind::TableAlias: return generate_table_alias(e.get<Kind::TableAlias>());
    case Kind::Pseudocolumn: return generate_pseudocolumn(e.get<Kind::Pseudocolumn>());
    case Kind::DataType: return generate_data_type(e.get<Kind::DataType>());
    case Kind::UnicodeString: return generate_unicode_string(e.get<Kind::UnicodeString>());
    case Kind::Changes: return generate_changes(e.get<Kind::Changes>());
    case Kind::HistoricalData: return generate_historical_data(e.get<Kind::HistoricalData>());
    case Kind::Version: return generate_version(e.get<Kind::Version>());
    case Kind::Introducer: {
      const auto& r = e.get<Kind::Introducer>();
      return generate_space_separated(r.this_, r.expression);
    }
    // The node adds no text of its own, and neither do PseudoType and ObjectIdentifier further
    // down.
    case Kind::ByteString: return generate_expression(e.get<Kind::ByteString>().this_);
    case Kind::BracedWildcard: {
      const Expression& inner = e.get<Kind::BracedWildcard>();
      write('{');
      // An ILIKE inside the braces filters the names the star stands for and is not a comparison.
      // Its two sides are therefore written here and not by generate_like_op: a star with the
      // pattern 'a%' gives {* ILIKE 'a%'}.
      if (const auto* like = inner.is(Kind::ILike) ? &inner.as<ast::LikeOp>() : nullptr) {
        TESSORAN_GEN_TRY(generate_expression(like->left));
        TESSORAN_GEN_TRY(write_keyword_clause("ILIKE", like->right));
      } else {
        TESSORAN_GEN_TRY(generate_expression(inner));
      }
      write('}');
      return {};
    }

    // ---- queries
    case Kind::Select: {
      const ast::Select& select = e.get<Kind::Select>();
      // Names have to be handed out before generate_select runs, because the subqueries are
      // written inside it. SELECTs without an unnamed derived table skip the work.
      if (config.derived_tables_named && gen::has_unnamed_derived_table(select)) {
        // Built on first need and then kept, so the names in use are collected once for the whole
        // statement. They are read from the root when it is known, so that a nested SELECT also
        // avoids the names of the queries around it. For a fragment written alone, this SELECT is
        // the root.
        if (!derived_names)
          derived_names = std::make_shared<gen::DerivedTableNames>(statement ? *statement : e);
        // Runs for every SELECT that needs it and adds to the same map, so the names given to an
        // outer query stay available while its inner queries are written.
        derived_names->name_items_of(select);
      }
      return generate_select(select);
    }
    case Kind::Union: return generate_set_operation(e.get<Kind::Union>(), "UNION");
    case Kind::Intersect: return generate_set_operation(e.get<Kind::Intersect>(), "INTERSECT");
    case Kind::Except:
      // Oracle's traditional word for the set difference is MINUS.
      return generate_set_operation(e.get<Kind::Except>(), is(D::Oracle) ? "MINUS" : "EXCEPT");
    case Kind::Subquery: return generate_subquery(e.get<Kind::Subquery>());
    case Kind::Values: return generate_values(e.get<Kind::Values>());
    case Kind::Prior: return generate_prior(e.get<Kind::Prior>());
    case Kind::ConnectByRoot:
      write_keyword("CONNECT_BY_ROOT");
      write_space();
      return generate_expression(e.get<Kind::ConnectByRoot>().this_);
    case Kind::WithinGroup: return generate_within_group(e.get<Kind::WithinGroup>());
    case Kind::Group: return generate_group(e.get<Kind::Group>());
    case Kind::Cube:
    case Kind::Rollup:
    case Kind::GroupingSets: {
      const auto& items = k == Kind::Cube     ? e.get<Kind::Cube>().expressions
                          : k == Kind::Rollup ? e.get<Kind::Rollup>().expressions
                                              : e.get<Kind::GroupingSets>().expressions;
      const std::string_view word = k == Kind::Cube     ? "CUBE"
                                    : k == Kind::Rollup ? "ROLLUP"
                                                        : "GROUPING SETS";
      // A CUBE or ROLLUP without items is the trailing form that applies to the whole GROUP BY
      // list, as in GROUP BY a, b WITH ROLLUP. With items it is written as a call, such as
      // ROLLUP(a, b). GROUPING SETS has no trailing form, so an empty one keeps its parentheses.
      if (items.empty() && k != Kind::GroupingSets) {
        write_keyword(k == Kind::Cube ? "WITH CUBE" : "WITH ROLLUP");
        return {};
      }
      write_keyword(word);
      write(k == Kind::GroupingSets ? " (" : "(");
      TESSORAN_GEN_TRY(generate_list(items));
      write(')');
      return {};
    }

    // ---- clauses
    case Kind::From: return generate_from(e.get<Kind::From>());
    case Kind::Where:
      write_keyword("WHERE");
      write_space();
      return generate_expression(e.get<Kind::Where>().this_);
    case Kind::Having:
      write_keyword("HAVING");
      write_space();
      return generate_expression(e.get<Kind::Having>().this_);
    case Kind::Qualify:
      write_keyword("QUALIFY");
      write_space();
      return generate_expression(e.get<Kind::Qualify>().this_);
    case Kind::GroupBy: return generate_group_by(e.get<Kind::GroupBy>());
    case Kind::OrderBy: return generate_order_by(e.get<Kind::OrderBy>());
    case Kind::SortBy:
      // Items of SORT BY can carry a direction and a place for nulls, so they go through the
      // ordered list writer.
      write_keyword("SORT BY");
      write_space();
      return generate_ordered_list(e.get<Kind::SortBy>().expressions);
    case Kind::ClusterBy:
      write_keyword("CLUSTER BY");
      write_space();
      return generate_ordered_list(e.get<Kind::ClusterBy>().expressions);
    case Kind::DistributeBy:
      // DISTRIBUTE BY decides only which partition a row goes to. Its items have no direction, so
      // the plain list writer is enough.
      write_keyword("DISTRIBUTE BY");
      write_space();
      return generate_list(e.get<Kind::DistributeBy>().expressions);
    case Kind::Limit: return generate_limit(e.get<Kind::Limit>());
    case Kind::Offset: return generate_offset(e.get<Kind::Offset>());
    case Kind::Fetch: return generate_fetch(e.get<Kind::Fetch>());
    case Kind::Connect: return generate_connect(e.get<Kind::Connect>());
    case Kind::Cte: return generate_cte(e.get<Kind::Cte>());
    case Kind::Ordered: return generate_ordered(e.get<Kind::Ordered>());
    case Kind::Window:
    case Kind::WindowSpec: {
      // get asks for a kind and as asks for a record type. as is used here and below wherever
      // several kinds share one record.
      const auto& w = e.as<ast::WindowSpec>();
      return generate_window_spec(w.partition_by, w.order_by, w.frame);
    }
    case Kind::WithFill: return generate_with_fill(e.get<Kind::WithFill>());
    case Kind::Lock: return generate_lock(e.get<Kind::Lock>());

    // ---- FROM items
    case Kind::Pivot: return generate_pivot(e.get<Kind::Pivot>());
    case Kind::Unpivot: return generate_unpivot(e.get<Kind::Unpivot>());
    case Kind::JoinedTable: return generate_joined_table(e.get<Kind::JoinedTable>());
    case Kind::JoinHint: {
      const auto& r = e.get<Kind::JoinHint>();
      return generate_anonymous_call(r.this_, r.expressions);
    }
    case Kind::Lateral: return generate_lateral(e.get<Kind::Lateral>());
    case Kind::Unnest: return generate_unnest(e.get<Kind::Unnest>());
    case Kind::TableSample: return generate_table_sample(e.get<Kind::TableSample>());
    case Kind::SetOperation: return generate_generic_set_operation(e.get<Kind::SetOperation>());
    case Kind::RecursiveWithSearch:
      return generate_recursive_with_search(e.get<Kind::RecursiveWithSearch>());
    case Kind::RowsFrom: return generate_rows_from(e.get<Kind::RowsFrom>());
    case Kind::TableFromRows: return generate_table_from_rows(e.get<Kind::TableFromRows>());
    case Kind::PivotAny: return generate_pivot_any(e.get<Kind::PivotAny>());
    case Kind::PivotAlias: return generate_pivot_alias(e.get<Kind::PivotAlias>());
    case Kind::UnpivotColumns: return generate_unpivot_columns(e.get<Kind::UnpivotColumns>());
    case Kind::WithTableHint: return generate_with_table_hint(e.get<Kind::WithTableHint>());
    case Kind::IndexTableHint: return generate_index_table_hint(e.get<Kind::IndexTableHint>());
    case Kind::StageReference: return generate_stage_reference(e.get<Kind::StageReference>());
    case Kind::QueryTransform: return generate_query_transform(e);
    case Kind::MatchRecognize: return generate_match_recognize(e.get<Kind::MatchRecognize>());
    case Kind::MatchRecognizeMeasure:
      return generate_match_recognize_measure(e.get<Kind::MatchRecognizeMeasure>());

    // ---- operators
    // The operators and calls that fill nearly every statement are written here rather than
    // after the special forms below have each been asked in turn: none of those writers takes
    // these kinds.
    case Kind::And:
    case Kind::Or:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Concat:
      // These kinds would also reach generate_binary_op at the end of this method with the same
      // arguments; handling them here only saves the calls in between. A kind that one of the
      // later writers treats specially must not be moved up to this list.
      return generate_binary_op(k, e.as<ast::BinaryOp>(), binary_operator(*this, k));
    case Kind::Sum:
    case Kind::Avg:
    case Kind::Min:
    // None of these four has a case in function_name, so they get their default names.
    case Kind::Max: return generate_agg_func(e.as<ast::AggFunc>(), function_name(*this, e));
    case Kind::Abs:
    case Kind::Upper:
    case Kind::Lower:
    // function_name is asked here because Upper, Lower and Length can carry an original_name,
    // which a fixed name would lose.
    case Kind::Length: return generate_unary_func(e.as<ast::UnaryFunc>(), function_name(*this, e));
    case Kind::Not: {
      const auto& op = e.as<ast::UnaryOp>();
      // A star's name pattern is negated after the star: * NOT LIKE 'a%'.
      if ((op.this_.is(Kind::Like) || op.this_.is(Kind::ILike)) &&
          op.this_.as<ast::LikeOp>().left.is(Kind::Star)) {
        // The inner LIKE is written directly with the negation as part of its operator, so the NOT
        // node itself writes nothing.
        return generate_like_op(op.this_.as<ast::LikeOp>(),
                                op.this_.is(Kind::Like) ? "NOT LIKE" : "NOT ILIKE");
      }
      // Negation of anything else goes to the unary writer, and that includes a LIKE whose left
      // side is not a star.
      return generate_unary_op(k, op, "NOT");
    }
    case Kind::Neg: return generate_unary_op(k, e.as<ast::UnaryOp>(), "-");
    case Kind::BitwiseNot:
      // These engines offer bitwise operations as functions and not as operators, so the operand
      // becomes an argument.
      if (is_any(D::Trino, D::Presto, D::Dune)) {
        write_keyword("BITWISE_NOT");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(e.as<ast::UnaryOp>().this_));
        write(')');
        return {};
      }
      return generate_unary_op(k, e.as<ast::UnaryOp>(), "~");
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
      // As with the negation above, the operator turns into a call: a & b becomes BITWISE_AND(a,
      // b). Elsewhere binary_operator picks the sign, which for XOR depends on the dialect.
      if (is_any(D::Trino, D::Presto, D::Dune)) {
        const auto& op = e.as<ast::BinaryOp>();
        return two_argument_call(*this,
                                 k == Kind::BitwiseAnd  ? "BITWISE_AND"
                                 : k == Kind::BitwiseOr ? "BITWISE_OR"
                                                        : "BITWISE_XOR",
                                 op.left, op.right);
      }
      return generate_binary_op(k, e.as<ast::BinaryOp>(), binary_operator(*this, k));
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift: {
      const auto& op = e.as<ast::BinaryOp>();
      const bool left = k == Kind::BitwiseLeftShift;
      if (is_any(D::Trino, D::Presto, D::Dune))
        return two_argument_call(
            *this, left ? "BITWISE_ARITHMETIC_SHIFT_LEFT" : "BITWISE_ARITHMETIC_SHIFT_RIGHT",
            op.left, op.right);
      // Both functions take the value first and the distance second, just as the operator does, so
      // the operands keep their order: a << 2 becomes SHIFTLEFT(a, 2).
      if (is_any(D::Spark, D::Databricks))
        return two_argument_call(*this, left ? "SHIFTLEFT" : "SHIFTRIGHT", op.left, op.right);
      return generate_binary_op(k, op, binary_operator(*this, k));
    }
    case Kind::Is: {
      // The right side can be any node here. The common tests for null, true and false have kinds
      // of their own below.
      const auto& op = e.as<ast::BinaryOp>();
      TESSORAN_GEN_TRY(generate_expression(op.left));
      write_space();
      write_keyword("IS");
      write_space();
      // A postfix cast operator here would apply to the whole IS (`a IS NULL :> INT`).
      if (const auto* cast = op.right.try_get<Kind::Cast>()) return generate_cast_call(*cast);
      return generate_expression(op.right);
    }
    case Kind::MemberOf: {
      const auto& op = e.as<ast::BinaryOp>();
      TESSORAN_GEN_TRY(generate_expression(op.left));
      write_space();
      write_keyword("MEMBER OF");
      // The parentheses belong to the MEMBER OF syntax and are needed even around a single name or
      // literal.
      write('(');
      TESSORAN_GEN_TRY(generate_expression(op.right));
      write(')');
      return {};
    }
    case Kind::NullSafeEq:
    case Kind::NullSafeNeq: {
      const auto& op = e.as<ast::BinaryOp>();
      TESSORAN_GEN_TRY(generate_expression(op.left));
      write_space();
      // Both kinds treat null as an ordinary value, so NULL compared with NULL is equal and the
      // result is not null. Mind the direction of the words: equality is IS NOT DISTINCT FROM, and
      // the form without NOT is the inequality. MySQL has an operator of its own for the equality.
      if (k == Kind::NullSafeEq && is(D::MySql))
        write("<=>");
      else
        write_keyword(k == Kind::NullSafeEq ? "IS NOT DISTINCT FROM" : "IS DISTINCT FROM");
      write_space();
      return generate_expression(op.right);
    }
    case Kind::Like: return generate_like_op(e.as<ast::LikeOp>(), "LIKE");
    case Kind::ILike: return generate_like_op(e.as<ast::LikeOp>(), "ILIKE");
    case Kind::In: return generate_in(e.get<Kind::In>());
    case Kind::Between: return generate_between(e.get<Kind::Between>());
    case Kind::IsNull: return generate_is_null(e.get<Kind::IsNull>());
    // IsTrue and IsFalse share one record that does not tell them apart, so the flag passes on
    // which kind it was.
    case Kind::IsTrue: return generate_is_true_false(e.as<ast::IsTrueFalse>(), true);
    case Kind::IsFalse: return generate_is_true_false(e.as<ast::IsTrueFalse>(), false);
    case Kind::IsJson: return generate_is_json(e.get<Kind::IsJson>());
    case Kind::Exists: return generate_exists(e.get<Kind::Exists>());
    case Kind::Overlaps: return generate_overlaps(e.get<Kind::Overlaps>());
    case Kind::SimilarTo: return generate_similar_to(e.get<Kind::SimilarTo>());
    // Any and All share a record too, and the word comes from the kind.
    case Kind::Any: return generate_quantified_expr(e.as<ast::QuantifiedExpr>(), "ANY");
    case Kind::All: return generate_quantified_expr(e.as<ast::QuantifiedExpr>(), "ALL");
    case Kind::Case: return generate_case(e.get<Kind::Case>());
    case Kind::Cast: return generate_cast(e.as<ast::Cast>());
    case Kind::TryCast: return generate_try_cast(e.as<ast::Cast>());
    case Kind::SafeCast: return generate_safe_cast(e.as<ast::Cast>());
    case Kind::Collation: return generate_collation(e.get<Kind::Collation>());
    case Kind::Array: return generate_array(e.get<Kind::Array>());
    case Kind::Struct: return generate_struct(e.get<Kind::Struct>());
    case Kind::Tuple: return generate_tuple(e.get<Kind::Tuple>());
    case Kind::Interval: return generate_interval(e.get<Kind::Interval>());
    case Kind::AtTimeZone: return generate_at_time_zone(e.get<Kind::AtTimeZone>());
    case Kind::Lambda: return generate_lambda(e.get<Kind::Lambda>());
    case Kind::Parameter: return generate_parameter(e.get<Kind::Parameter>());
    case Kind::Placeholder: return generate_placeholder(e.get<Kind::Placeholder>());
    case Kind::NamedArgument: return generate_named_argument(e.get<Kind::NamedArgument>());
    case Kind::TableArgument: return generate_table_argument(e.get<Kind::TableArgument>());
    case Kind::SqlComment: return generate_sql_comment(e.get<Kind::SqlComment>());
    case Kind::Subscript: return generate_subscript(e.get<Kind::Subscript>());
    case Kind::Dot: return generate_dot(e.get<Kind::Dot>());
    case Kind::MethodCall: return generate_method_call(e.get<Kind::MethodCall>());
    case Kind::Paren: return generate_paren(e.get<Kind::Paren>());
    case Kind::Annotated: {
      const auto& a = e.get<Kind::Annotated>();
      TESSORAN_GEN_TRY(generate_expression(a.this_));
      // Comments follow the expression in their stored order, each led by a space, so the first
      // does not touch the expression and no two run together.
      for (const std::string& c : a.trailing_comments) {
        write_space();
        write_comment(c);
      }
      return {};
    }
    case Kind::Filter: return generate_filter(e.get<Kind::Filter>());
    case Kind::Var: return generate_var(e.get<Kind::Var>());
    case Kind::SessionParameter: return generate_session_parameter(e.get<Kind::SessionParameter>());
    case Kind::PseudoType: return generate_expression(e.get<Kind::PseudoType>().this_);
    case Kind::ObjectIdentifier: return generate_expression(e.get<Kind::ObjectIdentifier>().this_);
    case Kind::DPipe: return generate_d_pipe(e.get<Kind::DPipe>());
    case Kind::Operator: return generate_operator(e.get<Kind::Operator>());
    case Kind::Columns: {
      // COLUMNS(pattern), or *COLUMNS(...) that unpacks the matched columns into the list.
      const auto& c = e.get<Kind::Columns>();
      if (c.unpack) write('*');
      write_keyword("COLUMNS");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(c.this_));
      write(')');
      return {};
    }
    case Kind::QueryOption: {
      // A FOR XML option: its words, then the optional ('text') argument.
      const auto& o = e.get<Kind::QueryOption>();
      TESSORAN_GEN_TRY(generate_expression(o.this_));
      if (!o.expression) return {};
      write('(');
      TESSORAN_GEN_TRY(generate_expression(*o.expression));
      write(')');
      return {};
    }
    case Kind::AtIndex: return generate_at_index(e.get<Kind::AtIndex>());
    case Kind::TimeUnit: {
      const auto& u = e.get<Kind::TimeUnit>();
      // A node without a unit writes nothing and still succeeds.
      if (u.unit) write_keyword(*u.unit);
      return {};
    }
    case Kind::ScopeResolution: return generate_scope_resolution(e.get<Kind::ScopeResolution>());
    case Kind::JSONBContains: {
      // ClickHouse reads `a ? b` as its conditional (`a ? b : c`).
      if (is(D::ClickHouse)) return refuse("the operator ?");
      // The node is written as an operator, but its record is a BinaryFunc. It therefore cannot be
      // listed in binary_operator, whose kinds are read as a BinaryOp.
      const auto& op = e.as<ast::BinaryFunc>();
      TESSORAN_GEN_TRY(generate_expression(op.this_));
      write(" ? ");
      return generate_expression(op.expression);
    }

    // ---- functions written by the dispatch itself
    case Kind::CurrentDate: write_keyword("CURRENT_DATE"); return {};
    case Kind::Random:
      write_keyword("RANDOM");
      write("()");
      return {};
    case Kind::Pi:
      write_keyword("PI");
      write("()");
      return {};
    case Kind::RowNumber:
      // write puts the text out as it stands, while the other branch goes through the keyword
      // writer. The lowercase spelling matters because ClickHouse treats function names as
      // case-sensitive.
      if (is(D::ClickHouse))
        write("row_number");
      else
        write_keyword("ROW_NUMBER");
      write("()");
      return {};
    case Kind::Rank: {
      // The optional ORDER BY is handed over as a pointer, with null for none, so the record is
      // not copied. PERCENT_RANK and CUME_DIST do the same, and DENSE_RANK passes null in every
      // case.
      const auto& r = e.get<Kind::Rank>();
      return generate_rank_like("RANK", r.args, r.order_by ? &*r.order_by : nullptr);
    }
    case Kind::PercentRank: {
      const auto& r = e.get<Kind::PercentRank>();
      return generate_rank_like("PERCENT_RANK", r.args, r.order_by ? &*r.order_by : nullptr);
    }
    case Kind::CumeDist: {
      const auto& r = e.get<Kind::CumeDist>();
      return generate_rank_like("CUME_DIST", r.args, r.order_by ? &*r.order_by : nullptr);
    }
    case Kind::DenseRank:
      return generate_rank_like("DENSE_RANK", e.get<Kind::DenseRank>().args, nullptr);
    case Kind::IntDiv: {
      // Integer division has several spellings: a DIV b between the operands, a doubled slash in
      // DuckDB, TRUNC around an ordinary division, and a call of DIV for the remaining targets.
      // For -7 and 2 the TRUNC form cuts -3.5 to -3, where FLOOR would give -4.
      const auto& op = e.as<ast::BinaryFunc>();
      if (is_any(D::Hive, D::Spark, D::Databricks, D::MySql)) {
        TESSORAN_GEN_TRY(generate_expression(op.this_));
        write_space();
        write_keyword("DIV");
        write_space();
        return generate_expression(op.expression);
      }
      if (is(D::DuckDb)) {
        TESSORAN_GEN_TRY(generate_expression(op.this_));
        write(" // ");
        return generate_expression(op.expression);
      }
      if (is_any(D::Snowflake, D::Oracle)) {
        // Their `/` gives the exact quotient, which TRUNC cuts toward zero as DIV does.
        write_keyword("TRUNC");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(op.this_));
        write(" / ");
        TESSORAN_GEN_TRY(generate_expression(op.expression));
        write(')');
        return {};
      }
      // PostgreSQL, for one, has DIV as a function and not as an operator: DIV(7, 2) gives 3.
      return two_argument_call(*this, "DIV", op.this_, op.expression);
    }
    case Kind::Initcap:
      // These engines have no INITCAP, so a regular expression does the work. Each match is one
      // word, with its first character in group 1 and the rest in group 2. The lambda raises the
      // first and lowers the second: for "hello WORLD" the matches give "Hello" and "World", and
      // the blank between them stays.
      if (is_any(D::Trino, D::Presto, D::Athena, D::Dune)) {
        write_keyword("REGEXP_REPLACE");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(e.as<ast::UnaryFunc>().this_));
        write(", '(\\w)(\\w*)', x -> UPPER(x[1]) || LOWER(x[2]))");
        return {};
      }
      return generate_unary_func(e.as<ast::UnaryFunc>(), "INITCAP");
    case Kind::ParseJson: {
      const auto& f = e.as<ast::UnaryFunc>();
      // The text is turned into JSON by a cast here, not by a function: CAST(x AS JSON).
      if (is_any(D::Postgres, D::Redshift)) {
        write_keyword("CAST");
        write('(');
        TESSORAN_GEN_TRY(generate_expression(f.this_));
        write_keyword(" AS ");
        write_keyword("JSON");
        write(')');
        return {};
      }
      // For these targets the argument is written alone and the parsing call disappears, so the
      // result is the JSON text itself and not a value of another type.
      if (is_any(D::MySql, D::Hive, D::Spark, D::TSql, D::SingleStore, D::TiDb))
        return generate_expression(f.this_);
      if (is(D::DuckDb)) return generate_unary_func(f, "JSON");
      if (is_any(D::Trino, D::Presto, D::Athena, D::Dune))
        return generate_unary_func(f, "JSON_PARSE");
      return generate_unary_func(f, "PARSE_JSON");
    }
    case Kind::ApproxDistinct:
      // Redshift puts a word in front of an ordinary COUNT(DISTINCT x). That is not a function
      // name, so function_name cannot supply it and the form is written out here.
      if (is(D::Redshift)) {
        write_keyword("APPROXIMATE COUNT");
        write('(');
        write_keyword("DISTINCT");
        write_space();
        TESSORAN_GEN_TRY(generate_expression(e.as<ast::AggFunc>().this_));
        write(')');
        return {};
      }
      return generate_agg_func(e.as<ast::AggFunc>(), function_name(*this, e));
    case Kind::ArrayAgg: {
      const auto& a = e.as<ast::AggFunc>();
      // An empty result keeps the name ARRAY_AGG, and any other replaces it in upper case. The
      // upper-case string is a temporary that lives until the call returns, which is long enough
      // for it to be used as the name.
      const std::optional<std::string> name = reject_array_agg_name(a.name);
      if (!name) return generate_agg_func(a, "ARRAY_AGG");
      return generate_agg_func(a, gen::to_upper(*name));
    }
    case Kind::Function: return generate_function(e.get<Kind::Function>());
    case Kind::ArrayFunc: return generate_array_func(e.get<Kind::ArrayFunc>());
    case Kind::MapFunc: return generate_map_func(e.get<Kind::MapFunc>());
    // Map and VarMap have records of their own with the same two fields, so each is read by kind
    // and both end in the same writer.
    case Kind::Map: {
      const auto& m = e.get<Kind::Map>();
      return generate_map(m.keys, m.values);
    }
    case Kind::VarMap: {
      const auto& m = e.get<Kind::VarMap>();
      return generate_map(m.keys, m.values);
    }
    case Kind::StructFunc: return generate_struct_func(e.get<Kind::StructFunc>());
    case Kind::StructExtract: return generate_struct_extract(e.get<Kind::StructExtract>());
    case Kind::ArraySlice: return generate_array_slice(e.get<Kind::ArraySlice>());
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar:
    case Kind::JsonQuery:
    case Kind::JsonValue:
      // The four kinds share one record and differ only in the name function_name gives them.
      return generate_json_extract_func(e.as<ast::JsonExtractFunc>(), function_name(*this, e));
    case Kind::JSONPath: return generate_json_path(e.get<Kind::JSONPath>());
    case Kind::JsonObject: return generate_json_object_func(e.get<Kind::JsonObject>());
    case Kind::JSONArray: return generate_json_array(e.get<Kind::JSONArray>());
    // Some kinds differ only in the case of their letters: JsonArrayAgg and JSONArrayAgg are
    // separate, with separate records and writers, and the same goes for JsonObjectAgg and
    // JSONObjectAgg. Check the exact spelling when changing one of these lines.
    case Kind::JsonArrayAgg: return generate_json_array_agg_func(e.get<Kind::JsonArrayAgg>());
    case Kind::JsonObjectAgg: return generate_json_object_agg_func(e.get<Kind::JsonObjectAgg>());
    case Kind::JSONArrayAgg: return generate_json_array_agg(e.get<Kind::JSONArrayAgg>());
    case Kind::JSONObjectAgg: return generate_json_object_agg(e.get<Kind::JSONObjectAgg>());
    case Kind::JSONValue: return generate_json_value(e.get<Kind::JSONValue>());
    case Kind::JSONExists: return generate_json_exists(e.get<Kind::JSONExists>());
    case Kind::OnCondition: return generate_on_condition(e.get<Kind::OnCondition>());
    case Kind::JsonExtractPath:
      return generate_json_path_func(e.get<Kind::JsonExtractPath>(), "JSON_EXTRACT_PATH");
    case Kind::JsonRemove: return generate_json_path_func(e.get<Kind::JsonRemove>(), "JSON_REMOVE");
    case Kind::JsonSet: return generate_json_modify_func(e.get<Kind::JsonSet>(), "JSON_SET");
    case Kind::JsonInsert:
      return generate_json_modify_func(e.get<Kind::JsonInsert>(), "JSON_INSERT");
    case Kind::JSONExtract: return generate_json_extract(e.get<Kind::JSONExtract>());
    case Kind::XMLTable: return generate_xml_table(e.get<Kind::XMLTable>());
    case Kind::XMLElement: return generate_xml_element(e.get<Kind::XMLElement>());
    case Kind::XMLKeyValueOption:
      return generate_xml_key_value_option(e.get<Kind::XMLKeyValueOption>());
    case Kind::OpenJSON: return generate_open_json(e.get<Kind::OpenJSON>());
    case Kind::JSONTable: return generate_json_table(e.get<Kind::JSONTable>());
    case Kind::JSONSchema: return generate_json_schema(e.get<Kind::JSONSchema>());
    case Kind::JSONColumnDef: return generate_json_column_def(e.get<Kind::JSONColumnDef>());
    case Kind::OpenJSONColumnDef:
      return generate_open_json_column_def(e.get<Kind::OpenJSONColumnDef>());
    // The path pieces below each write their own punctuation, so they can simply be put one after
    // another: a root, a key a and a subscript 0 give $.a[0].
    case Kind::JSONPathRoot: write('$'); return {};
    case Kind::JSONPathKey:
      write('.');
      return generate_expression(e.get<Kind::JSONPathKey>().this_);
    case Kind::JSONPathSubscript:
      write('[');
      TESSORAN_GEN_TRY(generate_expression(e.get<Kind::JSONPathSubscript>().this_));
      write(']');
      return {};
    case Kind::JSONPathSlice: {
      const auto& r = e.get<Kind::JSONPathSlice>();
      // The first colon is written even when both bounds are missing, the second only when there
      // is a step. A start of 1 with no end and a step of 2 gives [1::2], and a slice with nothing
      // set gives [:].
      write('[');
      if (r.start) TESSORAN_GEN_TRY(generate_expression(*r.start));
      write(':');
      if (r.end) TESSORAN_GEN_TRY(generate_expression(*r.end));
      if (r.step) {
        write(':');
        TESSORAN_GEN_TRY(generate_expression(*r.step));
      }
      write(']');
      return {};
    }
    case Kind::JSONPathUnion:
      write('[');
      TESSORAN_GEN_TRY(generate_list(e.get<Kind::JSONPathUnion>().expressions));
      write(']');
      return {};
    case Kind::JSONPathFilter:
      // The filter, like the script after it, brings parentheses but no square brackets. Those
      // come from a subscript that holds it: a filter on x inside a JSONPathSubscript gives
      // [?(x)].
      write("?(");
      TESSORAN_GEN_TRY(generate_expression(e.get<Kind::JSONPathFilter>().this_));
      write(')');
      return {};
    case Kind::JSONPathScript:
      write('(');
      TESSORAN_GEN_TRY(generate_expression(e.get<Kind::JSONPathScript>().this_));
      write(')');
      return {};
    case Kind::JSONPathRecursive: {
      // The two dots can stand alone, so a missing this_ is a complete piece and not an error.
      write("..");
      const auto& r = e.get<Kind::JSONPathRecursive>();
      return r.this_ ? generate_expression(*r.this_) : Status{};
    }
    case Kind::JSONPathSelector: return generate_expression(e.get<Kind::JSONPathSelector>().this_);
    case Kind::AggregateFunction:
      return generate_aggregate_function(e.get<Kind::AggregateFunction>());
    case Kind::Anonymous: {
      const auto& r = e.get<Kind::Anonymous>();
      return generate_anonymous_call(r.this_, r.expressions);
    }
    case Kind::AnonymousAggFunc: {
      const auto& r = e.get<Kind::AnonymousAggFunc>();
      return generate_anonymous_call(r.this_, r.expressions);
    }
    case Kind::CombinedAggFunc: {
      const auto& r = e.get<Kind::CombinedAggFunc>();
      return generate_anonymous_call(r.this_, r.expressions);
    }
    case Kind::WindowFunction: return generate_window_function(e.get<Kind::WindowFunction>());
    case Kind::Count: return generate_count(e.get<Kind::Count>());
    case Kind::ListAgg: return generate_list_agg(e.get<Kind::ListAgg>());
    case Kind::Convert: return generate_convert(e.get<Kind::Convert>());
    case Kind::Extract: return generate_extract(e.get<Kind::Extract>());
    case Kind::DateTrunc:
    case Kind::TimestampTrunc: return generate_date_trunc_func(e.as<ast::DateTruncFunc>());
    case Kind::Trim: return generate_trim(e.get<Kind::Trim>());
    case Kind::StrToDate: return generate_str_to_date(e.get<Kind::StrToDate>());
    case Kind::StrToTime: return generate_str_to_time(e.get<Kind::StrToTime>());
    case Kind::TimeToStr: return generate_time_to_str(e.get<Kind::TimeToStr>());
    case Kind::UnixToTime: return generate_unix_to_time(e.get<Kind::UnixToTime>());
    case Kind::Substring: return generate_substring(e.get<Kind::Substring>());
    case Kind::Position: return generate_position(e.get<Kind::Position>());
    case Kind::TranslateCharacters:
      return generate_translate_characters(e.get<Kind::TranslateCharacters>());
    case Kind::Apply: return generate_apply(e.get<Kind::Apply>());
    case Kind::Command: {
      // The IF test below needs a parenthesis, a blank or a line break as the third character, so
      // that a longer word beginning with IF does not match. The size is tested before text[2] is
      // read, and a bare IF fails that test.
      const std::string& text = e.get<Kind::Command>().this_;
      // T-SQL's IF blocks are kept as their text, which no other dialect's reader takes (the
      // generic one included).
      if (!is_any(D::TSql, D::Fabric) && gen::istarts_with(text, "IF") && text.size() > 2 &&
          (text[2] == '(' || text[2] == ' ' || text[2] == '\n'))
        return refuse("T-SQL's IF statement");
      // Accounts named user@host belong to the MySQL family; where `@` is an operator the
      // text would read back as another statement.
      if (config.at_sign_is_operator && gen::istarts_with(text, "DROP USER") &&
          text.find('@') != std::string::npos)
        return refuse("an account at a host");
      // Past both refusals the text goes out through the same writer as Raw, without being parsed
      // or rebuilt.
      return write_kept_text(text);
    }
    case Kind::Raw: return write_kept_text(e.get<Kind::Raw>().sql);
    case Kind::Kill: {
      const auto& r = e.get<Kind::Kill>();
      write_keyword("KILL");
      write_space();
      // The kind is an optional word before the id: with QUERY and 5 the result is KILL QUERY 5,
      // without it KILL 5.
      if (r.kind) {
        write_keyword(*r.kind);
        write_space();
      }
      return generate_expression(r.this_);
    }
    case Kind::Execute: {
      const auto& r = e.get<Kind::Execute>();
      write_keyword("EXEC");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      // The first parameter follows the procedure name after a blank and the later ones after a
      // comma. A procedure p with @a as 1 and @b as 2 gives EXEC p @a=1, @b=2.
      bool first = true;
      for (const ast::ExecuteParameter& p : r.parameters) {
        // The test is made for each parameter in turn, so a refusal can come after earlier ones
        // have been written. Names without a leading @ pass for every target.
        if (p.name.starts_with('@') && config.at_sign_is_operator) return refuse("@ variable");
        write(first ? " " : ", ");
        first = false;
        write(p.name);
        write('=');
        TESSORAN_GEN_TRY(generate_expression(p.value));
      }
      return {};
    }
    case Kind::HavingMax: {
      const auto& r = e.get<Kind::HavingMax>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write_space();
      write_keyword("HAVING");
      write_space();
      const auto* max = r.max ? r.max->try_get<Kind::Boolean>() : nullptr;
      // The field max is an optional node and not a flag. If it is absent or the Boolean false,
      // MIN is written; the Boolean true, or any node that is not a Boolean, gives MAX.
      write_keyword(r.max && (!max || max->value) ? "MAX" : "MIN");
      write_space();
      return generate_expression(r.expression);
    }
    case Kind::CurrentUser: {
      write_keyword("CURRENT_USER");
      // The parentheses depend on the target because some engines reject them: PostgreSQL reads
      // CURRENT_USER as a bare keyword and takes CURRENT_USER() as a syntax error.
      if (e.get<Kind::CurrentUser>().this_ ||
          is_any(D::MySql, D::BigQuery, D::Snowflake, D::DuckDb, D::Hive, D::Spark, D::Databricks))
        write("()");
      return {};
    }
    case Kind::Comprehension: {
      const auto& r = e.get<Kind::Comprehension>();
      // this_ is the result for each element, expression the loop variable and position an
      // optional index variable. With all parts set the text reads like [y * 2 FOR y, i IN items
      // IF y > 1]. The optional parts bring their own comma or keyword, so leaving one out leaves
      // no gap.
      write('[');
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write_keyword(" FOR ");
      TESSORAN_GEN_TRY(generate_expression(r.expression));
      if (r.position) {
        write(", ");
        TESSORAN_GEN_TRY(generate_expression(*r.position));
      }
      if (r.iterator) {
        write_keyword(" IN ");
        TESSORAN_GEN_TRY(generate_expression(*r.iterator));
      }
      if (r.condition) {
        write_keyword(" IF ");
        TESSORAN_GEN_TRY(generate_expression(*r.condition));
      }
      write(']');
      return {};
    }
    case Kind::FormatPhrase: {
      // Elsewhere "(FORMAT ...)" would read as a call of the value.
      if (!is(D::Teradata)) return refuse("FORMAT phrase");
      const auto& r = e.get<Kind::FormatPhrase>();
      // The phrase follows its value: a value x and the format 9999 give x (FORMAT '9999').
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write(" (");
      write_keyword("FORMAT");
      write_space();
      write_string_literal(r.format);
      write(')');
      return {};
    }
    case Kind::TitlePhrase: {
      // A column heading only Teradata reads; elsewhere "(TITLE ...)" would read as a call.
      if (!is(D::Teradata)) return refuse("TITLE");
      const auto& r = e.get<Kind::TitlePhrase>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write(" (");
      write_keyword("TITLE");
      write_space();
      write_string_literal(r.title);
      write(')');
      return {};
    }
    case Kind::ExportState: {
      // Only DuckDB returns an aggregate's state; elsewhere the word would read as an alias.
      if (!is(D::DuckDb)) return refuse("EXPORT_STATE");
      // The record of this kind is the aggregate expression itself, so get returns a node that can
      // be written at once. The word comes after the complete call, as in SUM(x) EXPORT_STATE.
      TESSORAN_GEN_TRY(generate_expression(e.get<Kind::ExportState>()));
      write_space();
      write_keyword("EXPORT_STATE");
      return {};
    }
    case Kind::DifferenceInterval: {
      // Teradata's `(d2 - d1) DAY(4)`: whether the difference counts days or is already an
      // interval depends on the operands' types, which a writer for another target cannot see.
      if (!is(D::Teradata)) return refuse("an interval qualifier after a datetime difference");
      const auto& r = e.get<Kind::DifferenceInterval>();
      // The target type is read as an interval without a test, so whoever builds this node must
      // put an interval type there.
      const auto& qualifier = r.to.get<ast::DataType::Interval>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write_space();
      // A missing unit counts as DAY. With no unit and SECOND in to, the qualifier becomes DAY TO
      // SECOND.
      write_keyword(qualifier.unit.value_or("DAY"));
      if (qualifier.to) {
        write_space();
        write_keyword("TO");
        write_space();
        write_keyword(*qualifier.to);
      }
      return {};
    }
    case Kind::CaseSpecific:
    case Kind::NotCaseSpecific: {
      // How the value compares: elsewhere the phrase would read as a call of the value.
      if (!is(D::Teradata)) return refuse("CASESPECIFIC");
      const bool negated = e.is(Kind::NotCaseSpecific);
      // Both kinds have the value itself as their record, but get must be asked for the exact
      // kind, hence the choice between two calls that look alike.
      TESSORAN_GEN_TRY(generate_expression(negated ? e.get<Kind::NotCaseSpecific>()
                                                   : e.get<Kind::CaseSpecific>()));
      write(" (");
      write_keyword(negated ? "NOT CASESPECIFIC" : "CASESPECIFIC");
      write(')');
      return {};
    }
    case Kind::IsOfType: {
      // An unset dialect is treated like the generic one and lets the form through; of the named
      // dialects only Oracle does.
      if (config.dialect && !is_any(D::Oracle, D::Generic)) return refuse("IS OF TYPE");
      const auto& r = e.get<Kind::IsOfType>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      write_keyword(r.not_ ? " IS NOT OF TYPE (" : " IS OF TYPE (");
      // ONLY belongs to a single type and leaves out its subtypes, so it is written inside the
      // loop: IS OF TYPE (ONLY t1, t2) restricts t1 but not t2.
      for (std::size_t i = 0; i < r.types.size(); ++i) {
        if (i > 0) write(", ");
        if (r.types[i].only) write_keyword("ONLY ");
        TESSORAN_GEN_TRY(generate_data_type(r.types[i].type));
      }
      write(')');
      return {};
    }
    case Kind::DefaultColumnConstraint: {  // a column default, or a JSON DEFAULT ... ON EMPTY
      write_keyword("DEFAULT");
      write_space();
      return generate_expression(e.get<Kind::DefaultColumnConstraint>().this_);
    }
    case Kind::LockingProperty: {  // LOCKING ROW FOR ACCESS, LOCKING TABLE t FOR WRITE OVERRIDE
      // A request modifier of one dialect: refused elsewhere rather than written unreadable.
      if (!is(D::Teradata)) return generate_unsupported(e);
      const auto& r = e.get<Kind::LockingProperty>();
      write_keyword("LOCKING");
      write_space();
      write(r.kind);
      // The parts are visited by address, so the optional nodes are not copied, and a missing one
      // leaves no extra blank. For LOCKING TABLE t FOR WRITE the kind is TABLE, and the three
      // parts are t, FOR and WRITE, in that order.
      for (const ast::OptExpr* part : {&r.this_, &r.for_or_in, &r.lock_type}) {
        if (!*part) continue;
        write_space();
        TESSORAN_GEN_TRY(generate_expression(**part));
      }
      if (r.override_) write_keyword(" OVERRIDE");
      return {};
    }
    case Kind::LockingStatement: {
      const auto& r = e.get<Kind::LockingStatement>();
      return generate_space_separated(r.this_, r.expression);
    }
    default: break;
  }

  // This must stay ahead of the writers below. Otherwise one of them, or the generic call at the
  // end, could write a commented kind as if it had an SQL form.
  if (is_commented(k)) return generate_default(e);
  // One flag serves the whole chain, so each writer has to set it to false when it passes on a
  // kind.
  bool handled = false;
  // The chain stops when a writer took the node or when it failed, even if it failed without
  // claiming the node. Without the second test the next writer would run and hide the error. A
  // success with handled false means that the kind belongs to someone else, so such a writer must
  // not have written anything.
  if (Status s = generate_function_form(e, handled); handled || !s) return s;
  if (Status s = generate_plain_json_call(e, handled); handled || !s) return s;
  if (Status s = generate_date_function(e, handled); handled || !s) return s;
  if (Status s = generate_call_form(e, handled); handled || !s) return s;
  if (Status s = generate_dml_statement(*this, e, handled); handled || !s) return s;
  if (Status s = generate_session_statement(*this, e, handled); handled || !s) return s;
  if (Status s = generate_utility_statement(*this, e, handled); handled || !s) return s;
  if (Status s = generate_ddl_statement(*this, e, handled); handled || !s) return s;
  if (Status s = generate_ddl_object_statement(*this, e, handled); handled || !s) return s;
  // From here on only expressions may continue. Without this stop, a statement kind with no writer
  // would reach generate_generic_call and come out as a function call with its parts as arguments.
  if (is_statement_group(k)) return generate_unsupported(e);
  // Takes the operators that the switch does not name, such as ArrayOverlaps, which gives a && b.
  // The test looks for null data, the mark binary_operator leaves on kinds it does not know.
  if (binary_operator(*this, k).data())
    return generate_binary_op(k, e.as<ast::BinaryOp>(), binary_operator(*this, k));
  // The families are told apart by the record a node holds and not by its kind. A new kind that
  // uses one of these four records is therefore written without a line of its own here, under the
  // name function_name gives it.
  if (e.holds<ast::UnaryFunc>())
    return generate_unary_func(e.as<ast::UnaryFunc>(), function_name(*this, e));
  if (e.holds<ast::BinaryFunc>())
    return generate_binary_func(e.as<ast::BinaryFunc>(), function_name(*this, e));
  if (e.holds<ast::VarArgFunc>())
    return generate_vararg_func(e.as<ast::VarArgFunc>(), function_name(*this, e));
  if (e.holds<ast::AggFunc>())
    return generate_agg_func(e.as<ast::AggFunc>(), function_name(*this, e));
  // Only a kind that is no statement, no known operator and in none of the four families gets this
  // far.
  return generate_generic_call(e);
}

}  // namespace tessoran
