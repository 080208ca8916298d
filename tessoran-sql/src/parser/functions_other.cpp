// Collection, JSON, conditional, conversion, hashing and XML function forms.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "ast/clauses.h"
#include "ast/coldef.h"
#include "ast/dml.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/functions_common.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/query_table.h"
#include "parser/statements.h"
#include "parser/text_case.h"

namespace tessoran::functions {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Wraps a parsed type as an expression, for the places that hold nodes rather than a bare
// `DataType`: the RETURNING fields, XMLSERIALIZE's target and the type argument of CONVERT.
Expression data_type_node(ast::DataType type) {
  return Expression::make<Kind::DataType>(std::move(type));
}

// One operand below the comparison level, optionally FORMAT JSON; NULL when nothing is there.
Expression json_value(Parser& p, bool allow_format) {
  // A missing operand is not an error at this point. It becomes NULL, and whatever token stopped
  // the operand is left for the caller, whose later `expect(TT::RParen)` reports it if it does not
  // belong there.
  OptExpr value = p.parse_bitwise();
  Expression e = value ? value.take() : null_node();
  if (allow_format && p.match_text_seq({"FORMAT", "JSON"})) {
    e = Expression::make<Kind::JSONFormat>(ast::JSONFormat{.this_ = std::move(e)});
  }
  return e;
}

// The clause is kept as fixed text in a `Var`. An empty result means that neither clause was
// written, so callers can tell an unstated null handling from an explicit one.
OptExpr null_clause(Parser& p) {
  if (p.match_text_seq({"NULL", "ON", "NULL"})) return var("NULL ON NULL");
  if (p.match_text_seq({"ABSENT", "ON", "NULL"})) return var("ABSENT ON NULL");
  return {};
}

// Has three outcomes: an empty value without RETURNING, a type node with it, and an error when
// RETURNING is not followed by a readable type.
Result<OptExpr> returning_clause(Parser& p) {
  if (!p.match_token(TT::Returning)) return OptExpr{};
  TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
  return OptExpr(data_type_node(std::move(type)));
}

// STRICT gives a true literal and its absence gives an empty value; a false literal is not
// produced.
OptExpr strict_clause(Parser& p) {
  return p.match_text_seq({"STRICT"}) ? OptExpr(build::boolean(true)) : OptExpr{};
}

// One SQL/JSON behaviour followed by ON EMPTY or ON ERROR (and, where `words` allow it,
// ON NULL): a word of `words`, or DEFAULT value. The behaviour is stored as a Var of its word or
// as a DefaultColumnConstraint holding the value. Returns false, consuming nothing, when no
// behaviour starts here.
Result<bool> read_behaviour(Parser& p, ast::OnCondition& into,
                            std::span<const std::string_view> words, bool allow_default) {
  OptExpr behaviour;
  // Saved for the DEFAULT branch, which has to read a whole expression before it can see whether
  // ON follows.
  const std::size_t start = p.current;
  if (allow_default && p.match_token(TT::Default)) {
    TESSORAN_TRY(Expression value, p.parse_expression());
    behaviour = Expression::make<Kind::DefaultColumnConstraint>(
        ast::DefaultColumnConstraint{.this_ = std::move(value)});
  } else {
    for (std::string_view word : words) {
      // The lookahead for ON comes before anything is consumed, so a listed word that begins
      // something else stays unread. With NULL ON EMPTY, the word NULL is taken because the next
      // token is ON.
      if (p.check_text(word) && p.check_next(TT::On)) {
        behaviour = var(upper_text(p.advance().text));
        break;
      }
    }
  }
  if (!behaviour) return false;
  // Can fail only after DEFAULT value, since a listed word was accepted with ON already seen. The
  // rewind then gives back both DEFAULT and its value.
  if (!p.match_token(TT::On)) {
    p.current = start;
    return false;
  }
  // Once ON is consumed there is no way back: a word other than EMPTY or ERROR is a parse error,
  // not a false result. Reading the same condition twice keeps the later behaviour.
  if (p.match_text("EMPTY"))
    into.empty = behaviour.take();
  else if (p.match_text("ERROR"))
    into.error = behaviour.take();
  else
    return parse_error("Expected EMPTY or ERROR after ON");
  return true;
}

// JSON_VALUE's behaviours that the text form of `on_error` cannot hold: anything ON EMPTY, and
// DEFAULT value ON ERROR.
Result<bool> read_empty_behaviour(Parser& p, ast::OnCondition& into) {
  static constexpr std::string_view kWords[] = {"NULL", "ERROR"};
  const std::size_t start = p.current;
  // Reads into a local first, so that a behaviour given back below leaves `into` unchanged.
  ast::OnCondition read;
  TESSORAN_TRY(bool found, read_behaviour(p, read, kWords, true));
  if (!found) return false;
  // A listed word is stored as a `Var` and DEFAULT as a `DefaultColumnConstraint`, so this test
  // picks out the plain words. For NULL ON ERROR the position is restored and `json_extract_form`
  // then matches the same tokens through `kOnError`; NULL ON EMPTY passes on to the moves below.
  if (read.error && !read.error->is(Kind::DefaultColumnConstraint)) {
    p.current = start;  // NULL / ERROR ON ERROR stay in `on_error`
    return false;
  }
  // Moves only the field that was read, so an ON EMPTY behaviour from an earlier call survives
  // when this call brings an ON ERROR one.
  if (read.empty) into.empty = std::move(read.empty);
  if (read.error) into.error = std::move(read.error);
  return true;
}

// The first argument followed by function arguments, as a plain call; "," is consumed.
Result<Expression> call_with_rest(Parser& p, const FunctionCall& call, Expression first) {
  // Reading starts at the second argument, because the caller has taken the comma. `first` is then
  // put in front again to keep the source order.
  TESSORAN_TRY(auto rest, p.parse_function_args());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  std::vector<Expression> args;
  args.push_back(std::move(first));
  for (Expression& e : rest) args.push_back(std::move(e));
  return plain_call(call, std::move(args));
}

}  // namespace

// Reads a value, an optional path and then option clauses, starting inside the parentheses and
// consuming the closing one. The result is one of three nodes: a plain call when there is a third
// argument, a `JSONValue` when a behaviour has to be kept as a node, and otherwise a `JsonExtract`
// carrying the kind of the function called.
Result<Expression> json_extract_form(Parser& p, const FunctionCall& call) {
  ast::JsonExtractFunc json;
  TESSORAN_TRY(json.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(json.path, p.parse_expression());
  } else {
    // A missing path is stored as '$', so `json.path` is set on every route. The default cannot
    // end up in the plain call below, since that branch needs a comma and this one runs only when
    // there is none.
    json.path = Expression::string_literal("$");
  }
  // A comma after the path means a longer argument list than value and path, so the two already
  // read are moved to the front of an ordinary call. f(a, b, c) gives the arguments a, b, c, and
  // no option clauses are read for it.
  if (p.check(TT::Comma)) {
    std::vector<Expression> args;
    args.push_back(std::move(json.this_));
    args.push_back(std::move(json.path));
    while (p.match_token(TT::Comma)) {
      TESSORAN_TRY(Expression e, p.parse_expression());
      args.push_back(std::move(e));
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return plain_call(call, std::move(args));
  }
  using Words = std::vector<std::string_view>;
  // Held through a reference to a heap object that is created on first use and not destroyed, so
  // no destructor runs at program exit. Each entry is one complete spelling of the clause.
  static const auto& kWrappers =
      *new std::vector<Words>{{"WITH", "UNCONDITIONAL", "ARRAY", "WRAPPER"},
                              {"WITH", "CONDITIONAL", "ARRAY", "WRAPPER"},
                              {"WITH", "UNCONDITIONAL", "WRAPPER"},
                              {"WITH", "CONDITIONAL", "WRAPPER"},
                              {"WITH", "ARRAY", "WRAPPER"},
                              {"WITH", "WRAPPER"},
                              {"WITHOUT", "CONDITIONAL", "ARRAY", "WRAPPER"},
                              {"WITHOUT", "CONDITIONAL", "WRAPPER"},
                              {"WITHOUT", "ARRAY", "WRAPPER"},
                              {"WITHOUT", "WRAPPER"}};
  // The behaviours that fit in `on_error` as text. JSON_VALUE's other behaviours are taken earlier
  // by `read_empty_behaviour`.
  static const auto& kOnError = *new std::vector<Words>{
      {"NULL", "ON", "ERROR"}, {"ERROR", "ON", "ERROR"}, {"EMPTY", "ON", "ERROR"}};
  // Builds the stored text from the table's words, not from the source tokens, so the result has
  // fixed case and single spaces: {"WITH", "ARRAY", "WRAPPER"} gives "WITH ARRAY WRAPPER".
  auto joined = [](const Words& words) {
    std::string text;
    for (std::string_view w : words) {
      if (!text.empty()) text += ' ';
      text += w;
    }
    return text;
  };
  ast::OnCondition behaviours;
  // Each pass takes one clause and starts over, so the clauses may come in any order and a
  // repeated one replaces the earlier value. A pass that recognises nothing leaves the loop, and
  // the check for ")" then rejects the leftover token.
  while (!p.at_end() && !p.check(TT::RParen)) {
    // Only JSON_VALUE gets node behaviours. For the other kinds `behaviours` stays empty, so they
    // always end as a `JsonExtract` or a plain call, and ON EMPTY or DEFAULT is not accepted.
    if (call.kind == Kind::JsonValue) {
      TESSORAN_TRY(bool read, read_empty_behaviour(p, behaviours));
      if (read) continue;
    }
    bool matched = false;
    for (const Words& words : kWrappers) {
      if (match_word_run(p, words)) {
        json.wrapper_option = joined(words);
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (p.match_text_seq({"KEEP", "QUOTES"})) {
      json.quotes_option = "KEEP QUOTES";
      continue;
    }
    // Has to be tried before the plain OMIT QUOTES below. The shorter match would succeed on the
    // same words and leave ON SCALAR STRING behind, which no clause accepts.
    if (p.match_text_seq({"OMIT", "QUOTES", "ON", "SCALAR", "STRING"})) {
      json.quotes_option = "OMIT QUOTES";
      json.on_scalar_string = true;
      continue;
    }
    if (p.match_text_seq({"OMIT", "QUOTES"})) {
      json.quotes_option = "OMIT QUOTES";
      continue;
    }
    for (const Words& words : kOnError) {
      if (match_word_run(p, words)) {
        json.on_error = joined(words);
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (p.match_token(TT::Returning)) {
      TESSORAN_TRY(json.returning, p.parse_column_data_type());
      continue;
    }
    break;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (behaviours.empty || behaviours.error) {
    // An ON EMPTY or DEFAULT behaviour needs the record that keeps behaviours as nodes.
    if (json.wrapper_option || json.quotes_option) {
      return parse_error(
          "JSON_VALUE cannot combine ON EMPTY or DEFAULT with wrapper or quotes clauses");
    }
    // Carries a behaviour held as text over into the node form by keeping its first word. In NULL
    // ON EMPTY ERROR ON ERROR, the first behaviour is already in `behaviours.empty` and the second
    // is the text "ERROR ON ERROR", which becomes the `Var` ERROR.
    if (json.on_error) behaviours.error = var(json.on_error->substr(0, json.on_error->find(' ')));
    ast::JSONValue value{.this_ = std::move(json.this_), .path = std::move(json.path)};
    // `JSONValue` holds its return type as a node while `JsonExtractFunc` holds a bare type, hence
    // the wrapping.
    if (json.returning) value.returning = data_type_node(std::move(*json.returning));
    value.on_condition = Expression::make<Kind::OnCondition>(std::move(behaviours));
    return Expression::make<Kind::JSONValue>(std::move(value));
  }
  Expression e = Expression::make<Kind::JsonExtract>(std::move(json));
  // The functions sharing this form also share the `JsonExtractFunc` record. The node is made
  // under one kind and then given the kind of the call.
  e.retag(call.kind);
  return e;
}

// Reads a value, an optional path and any run of behaviours. Unlike JSON_VALUE, it accepts TRUE,
// FALSE and UNKNOWN as behaviours and does not accept DEFAULT.
Result<Expression> json_exists_form(Parser& p, const FunctionCall&) {
  static constexpr std::string_view kWords[] = {"TRUE", "FALSE", "UNKNOWN", "ERROR"};
  ast::JSONExists exists;
  TESSORAN_TRY(exists.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression path, p.parse_expression());
    exists.path = std::move(path);
  }
  ast::OnCondition behaviours;
  // Ends because a true result has consumed tokens and a false one stops the loop. ON EMPTY and ON
  // ERROR can therefore come in either order.
  for (;;) {
    TESSORAN_TRY(bool read, read_behaviour(p, behaviours, kWords, false));
    if (!read) break;
  }
  // The condition node is made only when a behaviour was read, so an empty `on_condition` means
  // that none was written.
  if (behaviours.empty || behaviours.error) {
    exists.on_condition = Expression::make<Kind::OnCondition>(std::move(behaviours));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::JSONExists>(std::move(exists));
}

// One argument gives the unary node of the called kind. A comma shows that there are more, and the
// call is then kept as a plain one with all its arguments.
Result<Expression> json_unary_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(Expression first, p.parse_expression());
  if (p.match_token(TT::Comma)) return call_with_rest(p, call, std::move(first));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return unary(call.kind, std::move(first));
}

// Decides between a query, an aggregate and an ordinary call by what stands inside the
// parentheses. The checks for SELECT and DISTINCT come before the general argument reader, and
// ORDER BY can only be seen after it. FILTER is looked for only on the two aggregate routes.
Result<Expression> map_list_form(Parser& p, const FunctionCall& call) {
  // Materialize lets a bare query be the whole argument. It becomes the operand of `ToMap`, or the
  // single element of `List` for the other kind.
  if (p.is_dialect(DialectType::Materialize) && p.check(TT::Select)) {
    TESSORAN_TRY(Expression query, parse_select(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    if (call.kind == Kind::ToMap)
      return Expression::make<Kind::ToMap>(ast::ToMap{.this_ = std::move(query)});
    std::vector<Expression> items;
    items.push_back(std::move(query));
    return Expression::make<Kind::List>(ast::List{.expressions = std::move(items)});
  }
  // list(DISTINCT x [ORDER BY y]): the aggregate of the distinct values.
  if (call.kind == Kind::List && p.match_token(TT::Distinct)) {
    ast::AggFunc agg{.distinct = true};
    TESSORAN_TRY(agg.this_, p.parse_expression());
    if (p.check(TT::Order) && p.check_next(TT::By)) {
      // Steps over ORDER and BY, both of which the condition has just checked.
      p.current += 2;
      TESSORAN_TRY(agg.order_by, parse_ordered_list(p));
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    // FILTER stands after the closing parenthesis, so it can be read only once that is consumed.
    TESSORAN_TRY(agg.filter, p.parse_filter_clause());
    return Expression::make<Kind::ArrayAgg>(std::move(agg));
  }
  std::vector<Expression> args;
  if (!p.check(TT::RParen)) {
    TESSORAN_TRY(args, p.parse_function_args());
  }
  if (call.kind == Kind::List && p.check(TT::Order) && p.check_next(TT::By)) {
    // list(x ORDER BY y): the aggregate, with its ordering inside the call.
    p.current += 2;
    TESSORAN_TRY(std::vector<ast::Ordered> order_by, parse_ordered_list(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
    // The ordering is kept on a generic aggregate under the name as written, whereas the DISTINCT
    // route above produces `ArrayAgg`.
    return Expression::make<Kind::AggregateFunction>(
        ast::AggregateFunction{.name = call.name,
                               .args = std::move(args),
                               .filter = std::move(filter),
                               .order_by = std::move(order_by)});
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // Trino's and DuckDB's MAP(keys, values) build the map from two arrays; elsewhere MAP(k, v) is
  // one entry.
  const bool from_arrays = p.is_dialect(DialectType::Trino) || p.is_dialect(DialectType::Presto) ||
                           p.is_dialect(DialectType::Athena) || p.is_dialect(DialectType::Dune) ||
                           p.is_dialect(DialectType::DuckDb);
  // Only exactly two arguments are taken as key and value arrays. In DuckDB MAP([1, 2], ['a',
  // 'b']) becomes `MapFromArrays`, while in a dialect not listed above the same call stays plain.
  if (call.kind == Kind::ToMap && from_arrays && args.size() == 2)
    return binary(Kind::MapFromArrays, std::move(args[0]), std::move(args[1]));
  return plain_call(call, std::move(args));
}

// A FILTER after the call is what makes it an aggregate; without one the call stays plain. The
// argument list may be empty.
Result<Expression> get_path_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, arguments_or_none(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
  if (!filter) return plain_call(call, std::move(args));
  return Expression::make<Kind::AggregateFunction>(ast::AggregateFunction{
      .name = call.name, .args = std::move(args), .filter = std::move(filter)});
}

// Elements come first and then the clauses in a fixed order: null handling, RETURNING, STRICT. A
// clause out of that order is left unread and fails at the check for ")".
Result<Expression> json_array_form(Parser& p, const FunctionCall&) {
  ast::JSONArray array;
  if (!p.check(TT::RParen)) {
    do {
      // FORMAT JSON is accepted on each element separately, so it wraps only the element it
      // follows.
      array.expressions.push_back(json_value(p, true));
    } while (p.match_token(TT::Comma));
  }
  array.null_handling = null_clause(p);
  TESSORAN_TRY(array.return_type, returning_clause(p));
  array.strict = strict_clause(p);
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::JSONArray>(std::move(array));
}

// Takes a single element, then an optional ordering inside the parentheses, then the same three
// closing clauses in the same order as `json_array_form`.
Result<Expression> json_arrayagg_form(Parser& p, const FunctionCall&) {
  ast::JSONArrayAgg agg{.this_ = json_value(p, true)};
  if (p.match_token(TT::Order)) {
    p.match_token(TT::By);
    ast::OrderBy order;
    do {
      TESSORAN_TRY(auto item, parse_ordered_item(p));
      // An absent item ends the list without an error, and the ordering node below is made only if
      // at least one item was read.
      if (!item) break;
      order.expressions.push_back(std::move(*item));
    } while (p.match_token(TT::Comma));
    if (!order.expressions.empty()) agg.order = Expression::make<Kind::OrderBy>(std::move(order));
  }
  agg.null_handling = null_clause(p);
  TESSORAN_TRY(agg.return_type, returning_clause(p));
  agg.strict = strict_clause(p);
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::JSONArrayAgg>(std::move(agg));
}

// Reads exactly one key and value, with the word KEY optional. The three ways of separating them
// all lead to the same `JSONKeyValue`, so KEY 'a' VALUE 1, 'a' : 1 and 'a', 1 give equal nodes.
Result<Expression> json_objectagg_form(Parser& p, const FunctionCall&) {
  p.match_token(TT::Key);
  TESSORAN_TRY(OptExpr key, parse_value_with_postfix(p));
  // KEY k VALUE v, k : v, or the two-argument call JSON_OBJECTAGG(k, v).
  if (!p.match_token(TT::Colon) && !p.match_token(TT::Comma)) p.match_identifier("VALUE");
  // Runs whichever separator was found, and also when there was none; a missing value becomes
  // NULL.
  Expression value = json_value(p, true);
  ast::JSONObjectAgg agg;
  agg.expressions.push_back(Expression::make<Kind::JSONKeyValue>(
      ast::JSONKeyValue{.this_ = key ? key.take() : null_node(), .expression = std::move(value)}));
  agg.null_handling = null_clause(p);
  // `unique_keys` has three states: true for WITH UNIQUE, false for WITHOUT UNIQUE, and empty when
  // neither is written. The word KEYS may be left out.
  if (p.match_text_seq({"WITH", "UNIQUE"})) {
    agg.unique_keys = build::boolean(true);
    p.match_identifier("KEYS");
  } else if (p.match_text_seq({"WITHOUT", "UNIQUE"})) {
    agg.unique_keys = build::boolean(false);
    p.match_identifier("KEYS");
  }
  TESSORAN_TRY(agg.return_type, returning_clause(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::JSONObjectAgg>(std::move(agg));
}

// Reads either a lone star or a list of pairs, then null handling, unique keys and RETURNING in
// that order.
Result<Expression> json_object_form(Parser& p, const FunctionCall&) {
  ast::JsonObjectFunc object;
  // The star counts only when ")" follows directly, and only the star is consumed here. The clause
  // checks further down then find nothing, and the common check takes the parenthesis.
  if (p.check_pair(TT::Star, TT::RParen)) {
    p.advance();
    object.star = true;
  } else if (!p.check(TT::RParen)) {
    do {
      // Remembered because IS separates key from value only after the word KEY, as in KEY 'a' IS
      // 1. Without KEY, an IS is not taken as the separator.
      bool key_keyword = p.match_token(TT::Key);
      // A string literal is taken alone as the key. Only when there is none does the wider reader
      // run, which allows other key expressions.
      OptExpr key = p.parse_string_literal();
      if (!key) {
        TESSORAN_TRY(key, parse_value_with_postfix(p));
      }
      Expression value;
      if (p.match_token(TT::Colon) || p.match_identifier("VALUE") ||
          (key_keyword && p.match_token(TT::Is))) {
        value = json_value(p, true);
      } else if (p.match_token(TT::Comma)) {
        // The comma serves two purposes here. In JSON_OBJECT('a', 1, 'b', 2) this one splits 'a'
        // from 1, and the loop condition takes the next, before 'b'. FORMAT JSON is not accepted
        // on a value given this way.
        value = json_value(p, false);
      } else {
        // A key with no separator after it is paired with NULL, so each entry of `pairs` has both
        // halves.
        value = null_node();
      }
      object.pairs.emplace_back(key ? key.take() : null_node(), std::move(value));
    } while (p.match_token(TT::Comma));
  }
  if (p.match_token(TT::Null)) {
    p.match_token(TT::On);
    p.match_token(TT::Null);
    object.null_handling = ast::JsonNullHandling::NullOnNull;
  } else if (p.match_identifier("ABSENT")) {
    p.match_token(TT::On);
    p.match_token(TT::Null);
    object.null_handling = ast::JsonNullHandling::AbsentOnNull;
  }
  if (p.match_token(TT::With)) {
    object.with_unique_keys = true;
    if (p.match_token(TT::Unique)) p.match_identifier("KEYS");
  }
  // FORMAT JSON and ENCODING are looked for only after RETURNING and its type; neither is accepted
  // on its own.
  if (p.match_token(TT::Returning)) {
    TESSORAN_TRY(object.returning_type, p.parse_column_data_type());
    if (p.match_token(TT::Format)) {
      object.format_json = true;
      // JSON may arrive as its own token or as an identifier, so both are tried.
      if (!p.match_token(TT::Json)) p.match_identifier("JSON");
    }
    if (p.match_identifier("ENCODING")) {
      TESSORAN_TRY(object.encoding, p.expect_identifier_or_keyword());
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::JsonObject>(std::move(object));
}

Result<Expression> json_table_form(Parser& p, const FunctionCall&) { return parse_json_table(p); }

// The number of arguments picks the node: NVL(a, b) becomes `Nvl`, a single argument stays a plain
// call under its own name, and NVL(a, b, c) becomes a call of COALESCE.
Result<Expression> nvl_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (args.size() == 2) return binary(Kind::Nvl, std::move(args[0]), std::move(args[1]), "NVL");
  if (args.size() == 1) return plain_call(call, std::move(args));
  return named_call("COALESCE", std::move(args));
}

// Fewer than two arguments cannot fill a condition and a true value, so such a call stays plain.
// With two, `false_value` is left unset instead of being filled with NULL. `original_name` keeps
// the upper-case name of the call.
Result<Expression> if_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (args.size() < 2) return plain_call(call, std::move(args));
  ast::IfFunc f{.condition = std::move(args[0]),
                .true_value = std::move(args[1]),
                .original_name = std::string(call.upper)};
  if (args.size() >= 3) f.false_value = std::move(args[2]);
  return Expression::make<Kind::IfFunc>(std::move(f));
}

// All three operands are required for the `Nvl2` node, unlike `if_form`, where the last may be
// absent. A shorter call stays plain.
Result<Expression> nvl2_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (args.size() < 3) return plain_call(call, std::move(args));
  return Expression::make<Kind::Nvl2>(ast::Nvl2Func{.this_ = std::move(args[0]),
                                                    .true_value = std::move(args[1]),
                                                    .false_value = std::move(args[2])});
}

// Two or more arguments become a `Coalesce` node. The recorded name is what still tells it apart
// from a written COALESCE.
Result<Expression> ifnull_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (args.size() < 2) return plain_call(call, std::move(args));
  return Expression::make<Kind::Coalesce>(
      ast::VarArgFunc{.expressions = std::move(args), .original_name = "IFNULL"});
}

// Uses the same `Cast` record as an ordinary cast; only the node kind marks the TRY variant. AS
// and a type are required.
Result<Expression> try_cast_form(Parser& p, const FunctionCall&) {
  ast::Cast cast;
  TESSORAN_TRY(cast.this_, p.parse_expression());
  TESSORAN_TRY_VOID(p.expect(TT::As));
  TESSORAN_TRY(cast.to, p.parse_column_data_type());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::TryCast>(std::move(cast));
}

Result<Expression> to_number_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // Operands are assigned by position, so TO_NUMBER(x, f, 10, 2) sets format f, precision 10 and
  // scale 2. The first is taken without a size check and relies on the expression list holding at
  // least one.
  ast::ToNumber number{.this_ = std::move(args[0])};
  if (args.size() > 1) number.format = std::move(args[1]);
  if (args.size() > 2) number.precision = std::move(args[2]);
  if (args.size() > 3) number.scale = std::move(args[3]);
  // The call's `variant` selects the safe form; for other values `safe` stays unset instead of
  // being false.
  if (call.variant == 1) number.safe = build::boolean(true);
  return Expression::make<Kind::ToNumber>(std::move(number));
}

// Tries the readings from the most specific to the most general: type first, value USING charset,
// value then type, and finally an ordinary argument list. A reading that does not fit restores the
// position, so the next one sees the same tokens.
Result<Expression> convert_form(Parser& p, const FunctionCall& call) {
  std::string name = call.upper == "TRY_CONVERT" ? "TRY_CONVERT" : "CONVERT";
  // CONVERT(type, value [, style]): T-SQL's, and Redshift's without the style.
  if (p.is_dialect_any({DialectType::TSql, DialectType::Fabric, DialectType::Redshift})) {
    std::size_t start = p.current;
    // The spelling has to be noted before the type is parsed, because NCHAR and NVARCHAR may come
    // back as `Char` or `VarChar`, which would lose the national form.
    std::string first_word = p.at_end() ? std::string() : upper_text(p.peek().text);
    // Not wrapped in a TRY, since failure here only means that the first argument is not a type.
    auto type = p.parse_column_data_type();
    if (type && p.match_token(TT::Comma)) {
      ast::DataType target = std::move(*type);
      if (first_word == "NCHAR" || first_word == "NVARCHAR") {
        ast::OptU32 length;
        if (auto* c = target.if_<ast::DataType::Char>()) length = c->length;
        if (auto* v = target.if_<ast::DataType::VarChar>()) length = v->length;
        if (target.is<ast::DataType::Char>() || target.is<ast::DataType::VarChar>()) {
          // Restores the written type under its own name. NVARCHAR(30) arrives with length 30 and
          // becomes the custom type "NVARCHAR(30)"; without a length it is just "NVARCHAR".
          std::string custom = length ? fmt::format("{}({})", first_word, *length) : first_word;
          target = ast::DataType{ast::DataType::Custom{.name = std::move(custom)}};
        }
      }
      std::vector<Expression> args;
      // The type goes in as the first argument, which keeps the written order of type, value and
      // optional style.
      args.push_back(data_type_node(std::move(target)));
      TESSORAN_TRY(Expression value, p.parse_expression());
      args.push_back(std::move(value));
      if (p.match_token(TT::Comma)) {
        TESSORAN_TRY(Expression style, p.parse_expression());
        args.push_back(std::move(style));
      }
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      return named_call(std::move(name), std::move(args));
    }
    // No type followed by a comma was found, so the tokens tried are given back and the first
    // argument is read as a value.
    p.current = start;
  }
  TESSORAN_TRY(Expression value, p.parse_expression());
  if (p.match_token(TT::Using)) {
    // CONVERT(x USING utf8) is stored as a cast whose target is a character set, and the function
    // name is not kept.
    TESSORAN_TRY(std::string charset, p.expect_identifier());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return Expression::make<Kind::Cast>(
        ast::Cast{.this_ = std::move(value),
                  .to = ast::DataType{ast::DataType::CharacterSet{.name = std::move(charset)}}});
  }
  // The MySQL family's CONVERT(value, type) is a cast (CONVERT(a, CHAR) names no column CHAR).
  if (p.check(TT::Comma) &&
      p.is_dialect_any({DialectType::MySql, DialectType::SingleStore, DialectType::TiDb,
                        DialectType::Doris, DialectType::StarRocks})) {
    // Marks the comma itself, not the token after it, so that after a rewind the general loop
    // below still finds its separator.
    const std::size_t comma = p.current;
    p.advance();
    // The type counts only if ")" follows at once; that match also consumes the parenthesis.
    // Anything else after it sends the parser back to the comma.
    if (auto type = p.parse_column_data_type(); type && p.match_token(TT::RParen))
      return Expression::make<Kind::Cast>(
          ast::Cast{.this_ = std::move(value), .to = p.cast_target(std::move(*type))});
    p.current = comma;
  }
  std::vector<Expression> args;
  args.push_back(std::move(value));
  while (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    args.push_back(std::move(e));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return named_call(std::move(name), std::move(args));
}

// Becomes an aggregate if a FILTER follows or if the name is already registered with the aggregate
// kind. Otherwise the call stays plain.
Result<Expression> hash_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(auto args, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
  if (!filter && call.kind != Kind::AggregateFunction) return plain_call(call, std::move(args));
  return Expression::make<Kind::AggregateFunction>(ast::AggregateFunction{
      .name = call.name, .args = std::move(args), .filter = std::move(filter)});
}

Result<Expression> xmltable_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY(OptExpr table, parse_xmltable(p));
  // An empty result is turned into an error here, because by this point the call has no other
  // reading to fall back on.
  if (!table) return parse_error("Failed to parse XMLTABLE");
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return table.take();
}

namespace {

// The partitions for rows outside every range of RANGE_N or every condition of CASE_N, after
// its comma: NO word [OR UNKNOWN] [, UNKNOWN] | UNKNOWN, where word is RANGE or CASE.
Result<std::string> parse_outside_partitions(Parser& p, TokenType word,
                                             std::string_view word_text) {
  // Used both in the result and in the error messages; for RANGE it is "NO RANGE".
  const std::string no_word = "NO " + std::string(word_text);
  std::string text;
  if (p.match_token(TT::No)) {
    TESSORAN_TRY_VOID(p.expect(word));
    text = no_word;
    if (p.match_token(TT::Or)) {
      if (!p.match_text("UNKNOWN")) return parse_error("Expected UNKNOWN after " + no_word + " OR");
      // OR UNKNOWN completes the clause, so a comma after it is not read here and fails at the
      // caller's check for ")".
      return text + " OR UNKNOWN";
    }
    if (!p.match_token(TT::Comma)) return text;
    // After this comma UNKNOWN is mandatory. NO RANGE, UNKNOWN builds "NO RANGE, " and then the
    // full text, while a bare UNKNOWN reaches the last line with `text` still empty.
    text += ", ";
  }
  if (!p.match_text("UNKNOWN"))
    return parse_error("Expected " + no_word + " or UNKNOWN in " + std::string(word_text) + "_N");
  return text + "UNKNOWN";
}

// Only looks ahead and consumes nothing. Both callers ask it after at least one ordinary item, so
// a first item that begins with UNKNOWN is still read as an expression.
bool at_outside_partitions(const Parser& p) { return p.check(TT::No) || p.check_text("UNKNOWN"); }

}  // namespace

// Reads the tested value, the range items after BETWEEN, an optional EACH and the optional
// partitions for rows outside. RANGE_N(d BETWEEN 1, 10 EACH 5, UNKNOWN) gives the items 1 and 10,
// `each` 5 and `no_range` "UNKNOWN".
Result<Expression> range_n_form(Parser& p, const FunctionCall&) {
  ast::RangeN range;
  // Read below the comparison level so that BETWEEN is left for the check that follows; a full
  // expression could take it as an operator of its own.
  TESSORAN_TRY(range.this_, p.parse_bitwise_or());
  TESSORAN_TRY_VOID(p.expect(TT::Between));
  // True once the comma before the outside partitions has been consumed, which is the position
  // `parse_outside_partitions` expects.
  bool outside = false;
  if (!p.check(TT::RParen) && !p.check(TT::Each)) {
    do {
      if (p.check(TT::RParen) || p.check(TT::Each)) break;
      if (!range.expressions.empty() && at_outside_partitions(p)) {
        outside = true;
        break;
      }
      TESSORAN_TRY(Expression e, p.parse_expression());
      range.expressions.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
  }
  // Skipped when the item loop already stopped at the outside partitions, because EACH has to come
  // before them.
  if (!outside && p.match_token(TT::Each)) {
    TESSORAN_TRY(range.each, p.parse_expression());
    // After EACH a comma can introduce nothing but the outside partitions, so they become
    // mandatory once it is seen.
    outside = p.match_token(TT::Comma);
  }
  if (outside) {
    TESSORAN_TRY(range.no_range, parse_outside_partitions(p, TT::Range, "RANGE"));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::RangeN>(std::move(range));
}

// CASE_N(condition, ... [, NO CASE [OR UNKNOWN] | UNKNOWN | NO CASE, UNKNOWN]): the partition
// of the first condition that holds; the words for rows matching none end the arguments as a
// `Var`.
Result<Expression> case_n_form(Parser& p, const FunctionCall& call) {
  std::vector<Expression> args;
  do {
    // The first argument is always read as a condition. In CASE_N(a < 1, NO CASE, UNKNOWN) the
    // helper takes the inner comma too, so the result has two arguments: the condition and the
    // `Var` "NO CASE, UNKNOWN".
    if (!args.empty() && at_outside_partitions(p)) {
      TESSORAN_TRY(std::string outside, parse_outside_partitions(p, TT::Case, "CASE"));
      args.push_back(Expression::make<Kind::Var>(ast::Var{.this_ = std::move(outside)}));
      break;
    }
    TESSORAN_TRY(Expression condition, p.parse_expression());
    args.push_back(std::move(condition));
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return plain_call(call, std::move(args));
}

// The argument is optional, and `this_` stays unset for empty parentheses.
Result<Expression> current_schemas_form(Parser& p, const FunctionCall&) {
  ast::CurrentSchemas schemas;
  if (!p.check(TT::RParen)) {
    TESSORAN_TRY(schemas.this_, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::CurrentSchemas>(std::move(schemas));
}

// The name stands for both an ordinary function and a script transform, and only USING after the
// closing parenthesis settles which. The clauses are read in a fixed order: row format,
// RECORDWRITER, USING with the script, AS with a schema, a second row format and RECORDREADER.
Result<Expression> transform_form(Parser& p, const FunctionCall& call) {
  std::vector<Expression> args;
  if (!p.check(TT::RParen)) {
    // Read as lambda arguments, so the ordinary function can be given a lambda; the script form
    // later uses the same list as its inputs.
    TESSORAN_TRY(args, p.parse_lambda());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  ast::QueryTransform transform;
  if (p.match_token(TT::Row)) {
    TESSORAN_TRY(transform.row_format_before, parse_optional_row_format(p));
  }
  if (p.match_text_seq({"RECORDWRITER"})) {
    TESSORAN_TRY(transform.record_writer, p.parse_expression());
  }
  // The deciding point: without USING the arguments become a plain call, and with it they move
  // into the transform.
  if (!p.match_token(TT::Using)) return plain_call(call, std::move(args));
  transform.expressions = std::move(args);
  TESSORAN_TRY(transform.command_script, p.parse_expression());
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(transform.schema, parse_schema(p, ast::OptExpr()));
  }
  // The same row format clause as before USING, stored separately because this one describes the
  // other side of the script.
  if (p.match_token(TT::Row)) {
    TESSORAN_TRY(transform.row_format_after, parse_optional_row_format(p));
  }
  if (p.match_text_seq({"RECORDREADER"})) {
    TESSORAN_TRY(transform.record_reader, p.parse_expression());
  }
  return Expression::make<Kind::QueryTransform>(std::move(transform));
}

Result<Expression> xmlelement_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(OptExpr element, p.parse_xml_element_args());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // Empty arguments are not an error: the call is then kept under its own name with no arguments.
  if (element) return element.take();
  return plain_call(call, {});
}

// Each item is an expression with an optional AS name, and a named one is wrapped in an `Alias`.
// The list may be empty, and the call is always stored under the upper-case name.
Result<Expression> xmlattributes_form(Parser& p, const FunctionCall&) {
  std::vector<Expression> items;
  if (!p.check(TT::RParen)) {
    do {
      TESSORAN_TRY(Expression item, p.parse_expression());
      if (p.match_token(TT::As)) {
        // Keywords are allowed as attribute names after AS.
        TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
        item = Expression::make<Kind::Alias>(
            ast::Alias{.this_ = std::move(item), .alias = std::move(name)});
      }
      items.push_back(std::move(item));
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return named_call("XMLATTRIBUTES", std::move(items));
}

// DOCUMENT or CONTENT at the start of XMLPARSE and XMLSERIALIZE: true for DOCUMENT.
Result<bool> xml_document_or_content(Parser& p, std::string_view function) {
  // One of the two words is required, so a missing one is an error and not a false result.
  if (p.match_identifier("DOCUMENT")) return true;
  if (p.match_identifier("CONTENT")) return false;
  return parse_error(fmt::format("Expected DOCUMENT or CONTENT in {}", function));
}

Result<Expression> xmlparse_form(Parser& p, const FunctionCall&) {
  ast::XMLParse parse;
  // The word stands before the value and has to be consumed first, or it would be read as the
  // start of the expression.
  TESSORAN_TRY(parse.document, xml_document_or_content(p, "XMLPARSE"));
  TESSORAN_TRY(parse.this_, p.parse_expression());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::XMLParse>(std::move(parse));
}

// Reads DOCUMENT or CONTENT, the value, an optional AS type and an optional indent clause, in that
// order. Without AS, `to` stays unset.
Result<Expression> xmlserialize_form(Parser& p, const FunctionCall&) {
  ast::XMLSerialize serialize;
  TESSORAN_TRY(serialize.document, xml_document_or_content(p, "XMLSERIALIZE"));
  TESSORAN_TRY(serialize.this_, p.parse_expression());
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
    serialize.to = data_type_node(std::move(type));
  }
  // INDENT and NO INDENT set the field explicitly; when neither is written it keeps its initial
  // value.
  if (p.match_identifier("INDENT")) {
    serialize.indent = true;
  } else if (p.match_text_seq({"NO", "INDENT"})) {
    serialize.indent = false;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::XMLSerialize>(std::move(serialize));
}

// Accepts empty parentheses, and stores the call under the fixed upper-case name whatever case the
// source used.
Result<Expression> xmlcomment_form(Parser& p, const FunctionCall&) {
  TESSORAN_TRY(auto args, arguments_or_none(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return named_call("XMLCOMMENT", std::move(args));
}

}  // namespace tessoran::functions
