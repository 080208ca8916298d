// The pieces shared by the named function forms: the call being read, the node builders for
// the record families, and the form handlers that the name table points at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "ast/kind.h"
#include "parser/parser.h"
#include "tessoran/error.h"

namespace tessoran {

namespace ast {
struct DateTimeField;
}

// One call being read: the name as written and upper-cased, and what the name table says about it.
struct FunctionCall {
  std::string name;
  std::string_view upper;
  bool quoted = false;
  ast::Kind kind = ast::Kind::Function;  // the typed kind the form builds, where it builds one
  std::uint8_t variant = 0;              // a form-specific choice (argument shape, flag)
};

using FunctionForm = Result<ast::Expression> (*)(Parser&, const FunctionCall&);

namespace functions {

// A plain call named as written with these arguments.
ast::Expression plain_call(const FunctionCall& call, std::vector<ast::Expression> args);
// A plain call with a fixed name.
ast::Expression named_call(std::string name, std::vector<ast::Expression> args);
// Nodes of the UnaryFunc and BinaryFunc families with the kind chosen at run time.
ast::Expression unary(ast::Kind kind, ast::Expression arg,
                      std::optional<std::string> original_name = std::nullopt);
ast::Expression binary(ast::Kind kind, ast::Expression first, ast::Expression second,
                       std::optional<std::string> original_name = std::nullopt);
ast::Expression null_node();
ast::Expression var(std::string text);
bool is_true_literal(const ast::Expression& e);

// expression [, expression ...] up to (not including) the closing parenthesis; none at ")".
Result<std::vector<ast::Expression>> arguments_or_none(Parser& p);
// The date/time field of EXTRACT and LAST_DAY (one token, WEEK(modifier)).
Result<ast::DateTimeField> parse_datetime_unit(Parser& p);
// `IGNORE NULLS` -> true, `RESPECT NULLS` -> false, checked as token pairs and consumed.
std::optional<bool> match_null_treatment(Parser& p);

// ---- Forms ------------------------------------------------------------------------------------
// Aggregates and window functions.
Result<ast::Expression> count_form(Parser&, const FunctionCall&);
Result<ast::Expression> aggregate_form(Parser&, const FunctionCall&);
Result<ast::Expression> string_agg_form(Parser&, const FunctionCall&);
Result<ast::Expression> listagg_form(Parser&, const FunctionCall&);
Result<ast::Expression> group_concat_form(Parser&, const FunctionCall&);
Result<ast::Expression> count_if_form(Parser&, const FunctionCall&);
Result<ast::Expression> hll_form(Parser&, const FunctionCall&);
Result<ast::Expression> rank_form(Parser&, const FunctionCall&);
Result<ast::Expression> dense_rank_form(Parser&, const FunctionCall&);
Result<ast::Expression> row_number_form(Parser&, const FunctionCall&);
Result<ast::Expression> lead_lag_form(Parser&, const FunctionCall&);
Result<ast::Expression> nth_value_form(Parser&, const FunctionCall&);
Result<ast::Expression> first_last_value_form(Parser&, const FunctionCall&);
Result<ast::Expression> ntile_form(Parser&, const FunctionCall&);

// Shapes shared by many names.
Result<ast::Expression> unary_form(Parser&, const FunctionCall&);
Result<ast::Expression> day_of_week_form(Parser&, const FunctionCall&);
Result<ast::Expression> binary_form(Parser&, const FunctionCall&);
// ARRAY_PREPEND(array, element): the operands in that order, whichever order the dialect takes.
Result<ast::Expression> array_prepend_form(Parser&, const FunctionCall&);
// ELEMENT_AT(array or map, index or key); DuckDB's is its own call, a map's value in a list.
Result<ast::Expression> element_at_form(Parser&, const FunctionCall&);
Result<ast::Expression> array_contains_form(Parser&, const FunctionCall&);
Result<ast::Expression> flatten_form(Parser&, const FunctionCall&);
Result<ast::Expression> expression_list_call_form(Parser&, const FunctionCall&);
Result<ast::Expression> generic_form(Parser&, const FunctionCall&);

// Numbers, strings and dates.
Result<ast::Expression> atan_form(Parser&, const FunctionCall&);
Result<ast::Expression> log_form(Parser&, const FunctionCall&);
Result<ast::Expression> ceil_form(Parser&, const FunctionCall&);
Result<ast::Expression> floor_form(Parser&, const FunctionCall&);
Result<ast::Expression> pi_form(Parser&, const FunctionCall&);
Result<ast::Expression> rand_form(Parser&, const FunctionCall&);
Result<ast::Expression> random_form(Parser&, const FunctionCall&);
Result<ast::Expression> trim_form(Parser&, const FunctionCall&);
Result<ast::Expression> substring_form(Parser&, const FunctionCall&);
Result<ast::Expression> overlay_form(Parser&, const FunctionCall&);
Result<ast::Expression> position_form(Parser&, const FunctionCall&);
Result<ast::Expression> strpos_form(Parser&, const FunctionCall&);
Result<ast::Expression> regexp_like_form(Parser&, const FunctionCall&);
Result<ast::Expression> char_form(Parser&, const FunctionCall&);
Result<ast::Expression> length_form(Parser&, const FunctionCall&);
std::optional<std::string> byte_length_name(Parser&, const FunctionCall&);
Result<ast::Expression> initcap_form(Parser&, const FunctionCall&);
Result<ast::Expression> normalize_form(Parser&, const FunctionCall&);
Result<ast::Expression> translate_form(Parser&, const FunctionCall&);
Result<ast::Expression> to_timestamp_form(Parser&, const FunctionCall&);
Result<ast::Expression> extract_form(Parser&, const FunctionCall&);
Result<ast::Expression> date_part_form(Parser&, const FunctionCall&);
Result<ast::Expression> last_day_form(Parser&, const FunctionCall&);
Result<ast::Expression> month_arithmetic_form(Parser&, const FunctionCall&);
Result<ast::Expression> two_or_three_call_form(Parser&, const FunctionCall&);
Result<ast::Expression> match_against_form(Parser&, const FunctionCall&);
Result<ast::Expression> array_form(Parser&, const FunctionCall&);

// Collections and JSON.
Result<ast::Expression> json_extract_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_exists_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_unary_form(Parser&, const FunctionCall&);
Result<ast::Expression> map_list_form(Parser&, const FunctionCall&);
Result<ast::Expression> get_path_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_array_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_arrayagg_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_objectagg_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_object_form(Parser&, const FunctionCall&);
Result<ast::Expression> json_table_form(Parser&, const FunctionCall&);

// Conditionals, conversions and the rest.
Result<ast::Expression> nvl_form(Parser&, const FunctionCall&);
Result<ast::Expression> if_form(Parser&, const FunctionCall&);
Result<ast::Expression> nvl2_form(Parser&, const FunctionCall&);
Result<ast::Expression> ifnull_form(Parser&, const FunctionCall&);
Result<ast::Expression> try_cast_form(Parser&, const FunctionCall&);
Result<ast::Expression> to_number_form(Parser&, const FunctionCall&);
Result<ast::Expression> convert_form(Parser&, const FunctionCall&);
Result<ast::Expression> hash_form(Parser&, const FunctionCall&);
Result<ast::Expression> xmltable_form(Parser&, const FunctionCall&);
Result<ast::Expression> range_n_form(Parser&, const FunctionCall&);
Result<ast::Expression> case_n_form(Parser&, const FunctionCall&);
Result<ast::Expression> current_schemas_form(Parser&, const FunctionCall&);
Result<ast::Expression> transform_form(Parser&, const FunctionCall&);
Result<ast::Expression> xmlelement_form(Parser&, const FunctionCall&);
Result<ast::Expression> xmlattributes_form(Parser&, const FunctionCall&);
Result<ast::Expression> xmlcomment_form(Parser&, const FunctionCall&);
Result<ast::Expression> xmlparse_form(Parser&, const FunctionCall&);
Result<ast::Expression> xmlserialize_form(Parser&, const FunctionCall&);

}  // namespace functions
}  // namespace tessoran
