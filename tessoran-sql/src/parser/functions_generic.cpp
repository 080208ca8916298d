// Named functions kept as generic calls or generic aggregates under the name as written.
#include <string>
#include <utility>
#include <vector>

#include "ast/func1.h"
#include "ast/names.h"
#include "parser/functions_common.h"
#include "parser/functions_generic.h"
#include "parser/query_internal.h"

namespace tessoran::functions {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

using G = GenericForm;

// clang-format off
constexpr std::pair<std::string_view, GenericForm> kGenericNames[] = {
    {"GREATEST_IGNORE_NULLS", G::L}, {"LEAST_IGNORE_NULLS", G::L},
    {"DATE_FROM_PARTS", G::L}, {"DATEFROMPARTS", G::L}, {"TIME_FROM_PARTS", G::L},
    {"TIMEFROMPARTS", G::L}, {"TIMESTAMP_FROM_PARTS", G::L}, {"TIMESTAMPFROMPARTS", G::L},
    {"TIMESTAMP_NTZ_FROM_PARTS", G::L}, {"TIMESTAMPNTZFROMPARTS", G::L},
    {"TIMESTAMP_LTZ_FROM_PARTS", G::L}, {"TIMESTAMPLTZFROMPARTS", G::L},
    {"TIMESTAMP_TZ_FROM_PARTS", G::L}, {"TIMESTAMPTZFROMPARTS", G::L}, {"TIME_SLICE", G::L},
    {"CONVERT_TIMEZONE", G::L},
    {"TO_DATE", G::L}, {"TO_TIME", G::L}, {"TO_TIMESTAMP", G::L}, {"TO_TIMESTAMP_TZ", G::L},
    {"TO_TIMESTAMP_NTZ", G::L}, {"TO_TIMESTAMP_LTZ", G::L}, {"TO_CHAR", G::L},
    {"TO_VARCHAR", G::L}, {"TO_BOOLEAN", G::L}, {"TO_VARIANT", G::L}, {"TO_GEOGRAPHY", G::L},
    {"TO_GEOMETRY", G::L},
    {"TRY_TO_DATE", G::L}, {"TRY_TO_TIME", G::L}, {"TRY_TO_TIMESTAMP", G::L},
    {"TRY_TO_DOUBLE", G::L}, {"TRY_TO_BOOLEAN", G::L}, {"TRY_TO_BINARY", G::L},
    {"TRY_TO_DECFLOAT", G::L}, {"TRY_TO_GEOGRAPHY", G::L}, {"TRY_TO_GEOMETRY", G::L},
    {"TRY_PARSE_JSON", G::L}, {"TRY_BASE64_DECODE_BINARY", G::L},
    {"TRY_BASE64_DECODE_STRING", G::L}, {"TRY_HEX_DECODE_BINARY", G::L},
    {"TRY_HEX_DECODE_STRING", G::L},
    {"WEEKISO", G::L}, {"YEAROFWEEK", G::L}, {"YEAROFWEEKISO", G::L}, {"DAYNAME", G::L},
    {"PREVIOUS_DAY", G::L},
    {"HEX_ENCODE", G::L}, {"HEX_DECODE_STRING", G::L}, {"HEX_DECODE_BINARY", G::L},
    {"BASE64_ENCODE", G::L}, {"BASE64_DECODE_STRING", G::L}, {"BASE64_DECODE_BINARY", G::L},
    {"DECOMPRESS_STRING", G::L}, {"DECOMPRESS_BINARY", G::L},
    {"STRTOK", G::L}, {"SPLIT_PART", G::L}, {"SOUNDEX", G::L}, {"SOUNDEX_P123", G::L},
    {"RTRIMMED_LENGTH", G::L}, {"BIT_LENGTH", G::L}, {"UNICODE", G::L}, {"EDITDISTANCE", G::L},
    {"JAROWINKLER_SIMILARITY", G::L}, {"RANDSTR", G::L},
    {"LIKE", G::L}, {"REGEXP_REPLACE", G::L}, {"REGEXP_SUBSTR", G::L},
    {"REGEXP_SUBSTR_ALL", G::L}, {"REGEXP_INSTR", G::L}, {"REGEXP_COUNT", G::L},
    {"SQUARE", G::L}, {"WIDTH_BUCKET", G::L}, {"NORMAL", G::L}, {"UNIFORM", G::L}, {"ZIPF", G::L},
    {"BITAND", G::L}, {"BITXOR", G::L}, {"BITNOT", G::L}, {"BITSHIFTLEFT", G::L},
    {"BITSHIFTRIGHT", G::L}, {"GETBIT", G::L}, {"SETBIT", G::L},
    {"EQUAL_NULL", G::L}, {"IS_NULL_VALUE", G::L}, {"NULLIFZERO", G::L}, {"ZEROIFNULL", G::L},
    {"MAP_CAT", G::L}, {"MAP_DELETE", G::L}, {"MAP_INSERT", G::L}, {"XMLGET", G::L},
    {"PARSE_URL", G::L}, {"PARSE_IP", G::L}, {"IDENTIFIER", G::L},
    {"VECTOR_COSINE_SIMILARITY", G::L}, {"VECTOR_INNER_PRODUCT", G::L},
    {"VECTOR_L1_DISTANCE", G::L}, {"VECTOR_L2_DISTANCE", G::L},
    {"GROUPING", G::L0}, {"GROUPING_ID", G::L0}, {"UUID_STRING", G::L0},
    {"CURRENT_ACCOUNT", G::N}, {"CURRENT_ACCOUNT_NAME", G::N}, {"CURRENT_AVAILABLE_ROLES", G::N},
    {"CURRENT_CLIENT", G::N}, {"CURRENT_DATABASE", G::N}, {"CURRENT_IP_ADDRESS", G::N},
    {"CURRENT_ORGANIZATION_NAME", G::N}, {"CURRENT_ORGANIZATION_USER", G::N},
    {"CURRENT_REGION", G::N}, {"CURRENT_ROLE", G::N}, {"CURRENT_ROLE_TYPE", G::N},
    {"CURRENT_SECONDARY_ROLES", G::N}, {"CURRENT_SESSION", G::N}, {"CURRENT_STATEMENT", G::N},
    {"CURRENT_TRANSACTION", G::N}, {"CURRENT_VERSION", G::N}, {"CURRENT_WAREHOUSE", G::N},
    {"DATEADD", G::T}, {"TIMEADD", G::T}, {"TIMESTAMPADD", G::T}, {"TIMESTAMPDIFF", G::T},
    {"SEARCH", G::A}, {"SEARCH_IP", G::A}, {"STAR", G::A},
    {"STRUCT", G::S},
    {"OBJECT_CONSTRUCT", G::F0}, {"OBJECT_CONSTRUCT_KEEP_NULL", G::F0}, {"OBJECT_INSERT", G::F0},
    {"OBJECT_DELETE", G::F0}, {"OBJECT_PICK", G::F0}, {"ARRAY_CONSTRUCT", G::F0},
    {"ARRAY_CONSTRUCT_COMPACT", G::F0}, {"ARRAY_FLATTEN", G::F0}, {"ARRAY_SLICE", G::F0},
    {"CHECK_JSON", G::F0}, {"JSON_EXTRACT_PATH_TEXT", G::F0},
    {"MD5_HEX", G::F}, {"MD5_BINARY", G::F}, {"SHA1_BINARY", G::F}, {"SHA2_BINARY", G::F},
    {"MINHASH", G::F}, {"FARM_FINGERPRINT", G::F},
    {"BOOLAND", G::G}, {"BOOLOR", G::G}, {"BOOLXOR", G::G}, {"BOOLAND_AGG", G::AD},
    {"BOOLOR_AGG", G::AD}, {"BOOLXOR_AGG", G::AD}, {"AI_AGG", G::G}, {"AI_CLASSIFY", G::G},
    {"AI_SUMMARIZE_AGG", G::G}, {"BITMAP_BUCKET_NUMBER", G::G}, {"BITMAP_COUNT", G::G},
    {"BITMAP_CONSTRUCT_AGG", G::G}, {"BITMAP_OR_AGG", G::G},
    {"APPROX_TOP_K", G::AG}, {"APPROX_TOP_K_ACCUMULATE", G::AG}, {"APPROX_TOP_K_COMBINE", G::AG},
    {"APPROX_TOP_K_ESTIMATE", G::AG}, {"APPROX_PERCENTILE_ACCUMULATE", G::AG},
    {"APPROX_PERCENTILE_COMBINE", G::AG}, {"APPROX_PERCENTILE_ESTIMATE", G::AG},
    {"OBJECT_AGG", G::AG}, {"CORR", G::AG}, {"COVAR_POP", G::AG}, {"COVAR_SAMP", G::AG},
    {"REGR_COUNT", G::AG}, {"REGR_INTERCEPT", G::AG}, {"REGR_R2", G::AG}, {"REGR_SLOPE", G::AG},
    {"PERCENTILE", G::AD},
    {"KURTOSIS", G::A1}, {"SKEW", G::A1},
};
// clang-format on

Expression aggregate(const FunctionCall& call, std::vector<Expression> args, bool distinct,
                     OptExpr filter) {
  // The name is copied, since the call is const, and keeps the spelling of the query: corr(a, b)
  // yields a node named "corr". Arguments and filter are moved into the node.
  return Expression::make<Kind::AggregateFunction>(
      ast::AggregateFunction{.name = call.name,
                             .args = std::move(args),
                             .distinct = distinct,
                             .filter = std::move(filter)});
}

// Tests the upper-cased name, so ai_agg and AI_AGG give the same answer. AI_AGG passes;
// BITMAP_COUNT does not.
bool ends_with_agg(std::string_view upper) { return upper.size() > 3 && upper.ends_with("_AGG"); }

}  // namespace

// The span looks into a constant array with static storage, so callers may keep it and the names
// in it.
std::span<const std::pair<std::string_view, GenericForm>> generic_names() { return kGenericNames; }

// Works in two steps around the closing parenthesis: the shape first decides how the arguments are
// read, then whether a FILTER clause may follow and which node is built. call.kind is not read, so
// CORR and REGR_SXX both become aggregates although their table rows carry different kinds.
Result<Expression> generic_form(Parser& p, const FunctionCall& call) {
  // Valid only for a variant made from a GenericForm, as V does in the dispatch table.
  auto form = static_cast<GenericForm>(call.variant);
  std::vector<Expression> args;
  bool distinct = false;
  switch (form) {
    // These four read the same plain list and part ways only after the closing parenthesis.
    case G::L:
    case G::F:
    case G::G:
    case G::AG: {
      TESSORAN_TRY(args, p.parse_expression_list());
      break;
    }
    // The argument list may be empty here, so UUID_STRING() is accepted.
    case G::L0:
    case G::F0: {
      TESSORAN_TRY(args, arguments_or_none(p));
      break;
    }
    // Reads nothing, so an argument, as in CURRENT_ROLE(x), fails at the closing parenthesis
    // below.
    case G::N: break;
    case G::T: {
      // At least two arguments are required: a single one fails at the comma. DATEADD(day, 1, d)
      // reads day and 1 here, and the loop below adds d, giving three.
      TESSORAN_TRY(Expression first, p.parse_expression());
      args.push_back(std::move(first));
      TESSORAN_TRY_VOID(p.expect(TT::Comma));
      TESSORAN_TRY(Expression second, p.parse_expression());
      args.push_back(std::move(second));
      // Further arguments stay in the plain call (four-argument DATEADD and the like).
      while (p.match_token(TT::Comma)) {
        TESSORAN_TRY(Expression more, p.parse_expression());
        args.push_back(std::move(more));
      }
      break;
    }
    case G::A: {
      TESSORAN_TRY(args, p.parse_function_args());
      break;
    }
    case G::S: {
      // STRUCT() skips the list parser and keeps args empty.
      if (!p.check(TT::RParen)) {
        TESSORAN_TRY(args, p.parse_aliased_arguments());
      }
      break;
    }
    case G::AD: {
      // The quantifier has to be taken before the list, as it is no part of the first expression.
      if (p.match_token(TT::Distinct)) {
        distinct = true;
      } else {
        // ALL is optional and leaves no trace in the node: PERCENTILE(ALL x) and PERCENTILE(x)
        // both keep distinct false.
        p.match_token(TT::All);
      }
      TESSORAN_TRY(args, p.parse_expression_list());
      break;
    }
    case G::A1: {
      // Exactly one expression: in SKEW(a, b) the comma is left over and the check for the closing
      // parenthesis fails.
      TESSORAN_TRY(Expression only, p.parse_expression());
      args.push_back(std::move(only));
      break;
    }
  }
  // Shared by all shapes, so no case above may consume the closing parenthesis itself.
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // These shapes return before FILTER is looked for, so a clause after the call is left unread
  // here. That is the only difference between L and F, and between L0 and F0.
  switch (form) {
    case G::L:
    case G::L0:
    case G::N:
    case G::T:
    case G::A:
    case G::S: return plain_call(call, std::move(args));
    default: break;
  }
  // Absence of the clause is no error and gives an empty filter; a malformed one ends the call
  // with its error.
  TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
  // A filter makes any remaining shape an aggregate, since the plain call built here has no place
  // for it. MD5_HEX(x) stays plain, but MD5_HEX(x) FILTER (WHERE y) becomes an aggregate. Without
  // a filter, AG, AD and A1 always qualify, and G does by name: BITMAP_OR_AGG yes, BITMAP_COUNT
  // no.
  bool as_aggregate = filter.has_value() || form == G::AG || form == G::AD || form == G::A1 ||
                      (form == G::G && ends_with_agg(call.upper));
  if (!as_aggregate) return plain_call(call, std::move(args));
  // distinct can be true only for the AD shape; the others pass their initial false.
  return aggregate(call, std::move(args), distinct, std::move(filter));
}

}  // namespace tessoran::functions
