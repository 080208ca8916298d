/*
 * Turns SQL expression nodes into forms that another dialect can write, and supplies the small
 * node builders those rewrites are made of. Operands are moved, not copied: a rewrite takes them
 * out of the node it receives and puts them into a new one, so the input is spent once a result
 * comes back. Rewrites that may not apply return an empty optional; they check names, argument
 * counts and literals before moving anything, so the caller still holds a usable node. Larger
 * rewrites go through the same builders, which add parentheses where operator precedence asks for
 * them. Nothing is kept between calls.
 */
#include "rewrites/common/shared_rewrites.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "ast/operator_binding.h"
#include "generator/text_case.h"
#include "tokens/unicode.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

std::vector<Expression> uppercase_unit_argument(std::vector<Expression> args) {
  // An empty list has no front element to look at, so it goes back as it came.
  if (args.empty()) return args;
  Expression& first = args.front();
  if (auto* id = first.try_get<Kind::Identifier>()) {
    id->name = gen::to_upper(id->name);
  } else if (auto* column = first.try_get<Kind::Column>(); column && !column->table) {
    // The name is moved into a local first, because assigning to `first` replaces the node that
    // owns `column`. A column with a table, such as `t.day`, fails the test above and stays a
    // column.
    ast::Identifier name = std::move(column->name);
    name.name = gen::to_upper(name.name);
    first = Expression::make<Kind::Identifier>(std::move(name));
  } else if (const std::string* text = string_literal_text(first);
             text && args.size() == 3 && !text->empty() &&
             std::all_of(text->begin(), text->end(), [](char c) {
               // Letters and underscores alone can spell a unit, so a text with digits, blanks or
               // dashes stays a text. The count of three matters too: DATE_ADD('month', 1, d) gets
               // MONTH, while a two-argument call with 'month' in front keeps its text.
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
             })) {
    // Trino's DATE_ADD('month', n, d): the unit as a text.
    first = make_identifier(gen::to_upper(*text));
  }
  return args;
}

// '[', '"' and ']' are ASCII, so scanning bytes finds exactly the characters a scan of code
// points would: no byte of a multi-byte UTF-8 sequence equals them.
std::string json_path_bracket_keys_to_dots(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  std::size_t i = 0;
  while (i < path.size()) {
    // Only `["` opens a quoted key. A numeric subscript like `[0]` fails this test at its bracket
    // and is copied byte by byte, as is a `[` that ends the path.
    if (path[i] != '[' || i + 1 >= path.size() || path[i + 1] != '"') {
      out += path[i++];
      continue;
    }
    i += 2;
    // The key runs to the first `"]` after it. If there is none, the rest of the path becomes the
    // key and the loop ends, so `$["a` gives `$."a"`.
    std::size_t close = path.find("\"]", i);
    std::string_view key = path.substr(i, close == std::string_view::npos ? path.npos : close - i);
    i = close == std::string_view::npos ? path.size() : close + 2;
    // No dot is added at the very start or after an existing one: `["a"]` gives `"a"`, and
    // `$.["a"]` gives `$."a"` with one dot.
    if (!out.empty() && out.back() != '.') out += '.';
    out += '"';
    out += key;
    out += '"';
  }
  return out;
}

namespace {

// In place: most operands are no arrow access and are left where they lie, not moved out and back.
void parenthesize_if_json_arrow(Expression& slot) {
  // The kind test has to come first, since the cast to the extraction record below is meant for
  // these two kinds. An extraction written as a function call needs no parentheses and is left
  // alone by the next test.
  if (!(slot.is(Kind::JsonExtract) || slot.is(Kind::JsonExtractScalar))) return;
  if (!slot.as<ast::JsonExtractFunc>().arrow_syntax) return;
  // `make_paren` takes its argument by value, so the old node has left `slot` before the new one
  // is assigned to it.
  slot = make_paren(std::move(slot));
}

}  // namespace

Expression parenthesize_json_arrow_operand(Expression node) {
  parenthesize_if_json_arrow(node);
  return node;
}

Expression parenthesize_json_arrow_operands(Expression node) {
  switch (node.kind()) {
    case Kind::Not: parenthesize_if_json_arrow(node.as<ast::UnaryOp>().this_); break;
    case Kind::In: parenthesize_if_json_arrow(node.get<Kind::In>().this_); break;
    default: {
      // Every kind other than NOT and IN is read as a two-operand record here, so callers must
      // pass operator nodes only.
      auto& op = node.as<ast::BinaryOp>();
      parenthesize_if_json_arrow(op.left);
      parenthesize_if_json_arrow(op.right);
    }
  }
  return node;
}

Expression make_call(std::string_view name, std::vector<Expression> args) {
  return Expression::make<Kind::Function>(ast::new_function(name, std::move(args)));
}

// The argument list is all that is carried over; the new call is built from scratch by
// `make_call`.
Expression rename_call(ast::Function call, std::string_view name) {
  return make_call(name, std::move(call.args));
}

Expression make_call(std::string_view name, Expression a) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  return make_call(name, std::move(args));
}

Expression make_call(std::string_view name, Expression a, Expression b) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  return make_call(name, std::move(args));
}

Expression if_as_call(ast::IfFunc f, std::string_view name) {
  std::vector<Expression> args;
  args.push_back(std::move(f.condition));
  args.push_back(std::move(f.true_value));
  args.push_back(f.false_value ? std::move(*f.false_value) : Expression::make<Kind::Null>({}));
  return make_call(name, std::move(args));
}

Expression concat_as_call(Expression node) {
  auto op = std::move(node).take<ast::BinaryOp>();
  // Reusing the left call keeps a chain flat: for `a || b || c` the left side is already CONCAT(a,
  // b), and c is appended to it. A CONCAT on the right is not opened, so `a || CONCAT(b, c)`
  // nests. A call with DISTINCT is not extended but becomes an argument of a new one.
  if (auto* left = op.left.try_get<Kind::Function>();
      left != nullptr && !left->distinct && upper_name_is(left->name, "CONCAT")) {
    left->args.push_back(std::move(op.right));
    return std::move(op.left);
  }
  return make_call("CONCAT", std::move(op.left), std::move(op.right));
}

Expression make_binary(Kind kind, Expression left, Expression right) {
  // The last argument tells the precedence check which side the operand is on. Sides matter for
  // operators that group to the left: `a - (b - c)` must keep its parentheses, while `(a - b) - c`
  // means the same without them.
  if (ast::needs_parentheses(kind, left.kind(), false)) left = make_paren(std::move(left));
  if (ast::needs_parentheses(kind, right.kind(), true)) right = make_paren(std::move(right));
  // The kind is known only at run time, but `make` wants it as a template argument. The node is
  // therefore created as a subtraction and retagged, which requires `kind` to be one that uses the
  // same two-operand record.
  Expression op = Expression::make<Kind::Sub>(
      ast::BinaryOp{.left = std::move(left), .right = std::move(right)});
  op.retag(kind);
  return op;
}

Expression make_cast(Expression inner, ast::DataType to) {
  return Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(inner), .to = std::move(to)});
}

ast::OptExpr convert_call_as_cast(ast::Function& call, std::string_view upper) {
  auto& a = call.args;
  // `upper` is compared as given, so it must already be in upper case. Both moves come after the
  // last check, which leaves `call` whole whenever the result is null.
  if (upper != "CONVERT" || a.size() < 2 || a.size() > 3 || !a[0].is(Kind::DataType))
    return std::nullopt;
  if (a.size() == 3) {
    const auto* style = a[2].try_get<Kind::Literal>();
    // The style is compared as text, so exactly `0` passes. CONVERT(INT, x, 0) becomes CAST(x AS
    // INT), while a style of 1 or a computed style leaves the call as it is.
    if (!style || style->kind != ast::LiteralKind::Number || style->text != "0")
      return std::nullopt;
  }
  return make_cast(std::move(a[1]), std::move(a[0].get<Kind::DataType>()));
}

Expression make_string(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal::string(std::move(text)));
}

std::string byte_string_hex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // The byte has to be unsigned: a negative char would shift to a negative index. Each byte gives
  // two digits, high half first, so 31 gives 1 (31 >> 4) and F (31 & 15).
  for (const unsigned char c : unicode::bytes_of_chars(text)) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

Expression make_number(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal::number(std::move(text)));
}

Expression make_paren(Expression inner) {
  return Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(inner)});
}

Expression make_identifier(std::string name) {
  return Expression::make<Kind::Identifier>(ast::Identifier{.name = std::move(name)});
}

std::unexpected<SqlError> unsupported(std::string_view feature, DialectType write) {
  return std::unexpected(
      SqlError::unsupported(std::string(feature), std::string(dialect_name(write))));
}

Expression make_boolean(bool value) {
  return Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = value});
}

Expression make_case(Expression condition, Expression then, ast::OptExpr otherwise) {
  // Without `otherwise` the ELSE stays unset, and SQL then yields NULL for rows that fail the
  // condition.
  ast::Case c{.else_ = std::move(otherwise)};
  c.whens.emplace_back(std::move(condition), std::move(then));
  return Expression::make<Kind::Case>(std::move(c));
}

// The pointer leads into `node` itself, so it is good only while that node is neither changed nor
// moved. An empty node gives null before its kind is asked for.
const std::string* string_literal_text(const Expression& node) {
  const auto* literal = node.empty() ? nullptr : node.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::String ? &literal->text : nullptr;
}

std::optional<long long> whole_number_literal(const Expression& node) {
  const auto* literal = node.try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::Number) return std::nullopt;
  long long value = 0;
  const char* end = literal->text.data() + literal->text.size();
  auto [at, error] = std::from_chars(literal->text.data(), end, value);
  // The whole text must be consumed: for `1e3` the parse stops after the 1, which is not the end,
  // so there is no value. A number too large for `long long` reports an error and gives none
  // either.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

ast::OptExpr boolean_aggregate_as_min_max(ast::AggregateFunction& agg) {
  if (agg.args.size() != 1) return std::nullopt;
  const std::string name = upper_name(agg.name);
  const bool all = name == "BOOL_AND" || name == "LOGICAL_AND";
  // The checks end here and the moves begin below, so a null result leaves `agg` untouched.
  if (!all && name != "BOOL_OR" && name != "LOGICAL_OR") return std::nullopt;
  // With false as 0 and true as 1, "all true" is the minimum and "any true" the maximum: over 1,
  // 1, 0 the minimum is 0 and the maximum 1. The node is made as MIN and retagged for the OR
  // names, as both use the same aggregate record.
  Expression out = Expression::make<Kind::Min>(ast::AggFunc{
      .this_ = std::move(agg.args[0]), .distinct = agg.distinct, .filter = std::move(agg.filter)});
  if (!all) out.retag(Kind::Max);
  return out;
}

namespace {

// The rows a filter drops as NULL values of the aggregate's argument.
void keep_filtered_rows(Expression& value, ast::OptExpr& filter) {
  // `*` cannot stand as a CASE result, so the number 1 takes its place; it is not NULL, so each
  // kept row still counts. The caller must have checked that `filter` is set, since it is
  // dereferenced below.
  Expression kept = value.is(Kind::Star) ? make_number("1") : std::move(value);
  // The missing ELSE does the filtering: SUM(x) with the filter x > 0 over 5 and -2 sums 5 and
  // NULL, giving 5. An ELSE 0 would make dropped rows count in COUNT, MIN and AVG.
  ast::Case only_kept;
  only_kept.whens.emplace_back(std::move(*filter), std::move(kept));
  value = Expression::make<Kind::Case>(std::move(only_kept));
  // This is what takes the FILTER clause off the aggregate; its condition now lives in the CASE.
  filter.reset();
}

}  // namespace

void filter_as_case(Expression& node) {
  // Aggregates sharing the plain record are handled together here. The branches below cover kinds
  // with records of their own, and a node matching none of them is left unchanged.
  if (auto* agg = node.try_as<ast::AggFunc>(); agg && agg->filter) {
    keep_filtered_rows(agg->this_, agg->filter);
  } else if (auto* count = node.try_get<Kind::Count>(); count && count->filter) {
    // COUNT(*) and a COUNT without an argument have no value to wrap, so they count the number 1.
    Expression counted = count->star || !count->this_ ? make_number("1") : std::move(*count->this_);
    keep_filtered_rows(counted, count->filter);
    count->this_ = std::move(counted);
    // The star has to go, because the count now has a real argument: CASE WHEN c THEN 1 END.
    count->star = false;
  } else if (auto* call = node.try_get<Kind::AggregateFunction>();
             call && call->filter && call->args.size() == 1) {
    // One argument is required because wrapping just one of several would change what the
    // aggregate is given.
    keep_filtered_rows(call->args[0], call->filter);
  } else if (auto* s = node.try_get<Kind::StringAgg>(); s && s->filter) {
    // For the string aggregates the value alone is wrapped; NULL values are skipped when joining,
    // and separator and ordering stay as they were.
    keep_filtered_rows(s->this_, s->filter);
  } else if (auto* l = node.try_get<Kind::ListAgg>(); l && l->filter) {
    keep_filtered_rows(l->this_, l->filter);
  } else if (auto* g = node.try_get<Kind::GroupConcat>(); g && g->filter) {
    keep_filtered_rows(g->this_, g->filter);
  }
}

Expression make_count_if_sum(Expression condition, bool distinct, ast::OptExpr filter) {
  ast::Case c;
  c.whens.emplace_back(std::move(condition), make_number("1"));
  // The ELSE 0 catches false and NULL conditions alike: true, false, NULL add up as 1 + 0 + 0 = 1.
  c.else_ = make_number("0");
  return Expression::make<Kind::Sum>(
      ast::AggFunc{.this_ = Expression::make<Kind::Case>(std::move(c)),
                   .distinct = distinct,
                   .filter = std::move(filter)});
}

std::string_view interval_unit_name(ast::IntervalUnit unit) {
  // The unit's numeric value is the index, so this order must match the enumerators of
  // `ast::IntervalUnit`. A unit added there needs its name at the same position here.
  static constexpr std::string_view kNames[] = {"YEAR",        "QUARTER",    "MONTH",  "WEEK",
                                                "DAY",         "HOUR",       "MINUTE", "SECOND",
                                                "MILLISECOND", "MICROSECOND"};
  return kNames[static_cast<std::size_t>(unit)];
}

std::string upper_name(std::string_view name) { return gen::to_upper(name); }

bool upper_name_is(std::string_view name, std::string_view upper) {
  // Outside ASCII a letter can map to ASCII ones (dotless i to I, sharp s to SS).
  if (!unicode::is_ascii(name)) return upper_name(name) == upper;
  // The sizes are compared first so that `std::equal` cannot read past the end of `upper`. Only
  // `name` is folded (c, 99, minus 32 is C, 67), so a lower-case letter in `upper` can never
  // match.
  return name.size() == upper.size() &&
         std::equal(name.begin(), name.end(), upper.begin(), [](char n, char u) {
           return (n >= 'a' && n <= 'z' ? static_cast<char>(n - 32) : n) == u;
         });
}

std::string_view find_rename(std::span<const Rename> table, std::string_view upper) {
  // A binary search, which relies on the table being in ascending order of `from`; a row out of
  // place may not be found.
  auto it =
      std::lower_bound(table.begin(), table.end(), upper,
                       [](const Rename& row, std::string_view key) { return row.from < key; });
  // The search stops at the first row not below the key, which may be a different name, hence the
  // comparison. The result is a view of the table's own text.
  return it != table.end() && it->from == upper ? it->to : std::string_view{};
}

std::string json_path_with_root(std::string_view text) {
  if (!text.empty() && text.front() == '$') return std::string(text);
  // A subscript follows the root directly, while a key needs the dot: `a.b` gives `$.a.b`.
  std::string path = text.starts_with('[') ? "$" : "$.";
  path += text;
  return path;
}

namespace {

// Whether the target writes the null replacement `upper` (an upper-cased name) as it stands;
// names that are no null replacement count as kept.
bool target_keeps(std::string_view upper, NullReplacementNames target) {
  if (upper == "NVL") return target.nvl;
  if (upper == "IFNULL") return target.ifnull;
  if (upper == "ISNULL") return target.isnull;
  // Answering true makes the callers return null, which is how calls of unrelated functions pass
  // through unchanged.
  return true;
}

Expression coalesce_node(std::vector<Expression> items) {
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(items)});
}

}  // namespace

Expression as_text(Expression value) {
  if (string_literal_text(value)) return value;
  if (const auto* cast = value.try_get<Kind::Cast>()) {
    using T = ast::DataType;
    // A cast to another type does not count as text and is wrapped again: CAST(x AS INT) becomes
    // CAST(CAST(x AS INT) AS TEXT).
    if (cast->to.is<T::Text>() || cast->to.is<T::VarChar>() || cast->to.is<T::Char>()) return value;
  }
  return make_cast(std::move(value), ast::DataType::Text{});
}

Expression group_concat_as_string_agg(ast::GroupConcatFunc concat, bool text_only) {
  // With DISTINCT the ordering must use the aggregated expression itself: no cast there.
  if (concat.distinct && concat.order_by && !concat.order_by->empty()) text_only = false;
  // The cast is applied before the node is built, to the value alone; ordering and filter are
  // moved across unchanged.
  return Expression::make<Kind::StringAgg>(ast::StringAggFunc{
      .this_ = text_only ? as_text(std::move(concat.this_)) : std::move(concat.this_),
      .separator = concat.separator ? std::move(*concat.separator) : make_string(","),
      .order_by = std::move(concat.order_by),
      .distinct = concat.distinct,
      .filter = std::move(concat.filter)});
}

ast::OptExpr null_replacement_as_coalesce(Expression& node, NullReplacementNames target) {
  switch (node.kind()) {
    case Kind::Nvl:
    case Kind::IfNull: {
      auto& f = node.as<ast::BinaryFunc>();
      // The name the node was written with outranks its kind, so an Nvl node that records ISNULL
      // is judged by whether the target has ISNULL. The name is a copy, so it does not depend on
      // the node that is moved from below.
      const std::string name = f.original_name      ? upper_name(*f.original_name)
                               : node.is(Kind::Nvl) ? "NVL"
                                                    : "IFNULL";
      if (target_keeps(name, target)) return std::nullopt;
      auto taken = std::move(node).take<ast::BinaryFunc>();
      std::vector<Expression> items;
      items.push_back(std::move(taken.this_));
      items.push_back(std::move(taken.expression));
      return coalesce_node(std::move(items));
    }
    case Kind::Coalesce: {
      auto& f = node.as<ast::VarArgFunc>();
      if (!f.original_name || target_keeps(upper_name(*f.original_name), target))
        return std::nullopt;
      // The node is already a COALESCE; dropping the recorded name is the whole change, and its
      // arguments stay in place however many there are.
      f.original_name.reset();
      return std::move(node);
    }
    case Kind::Function:
      return null_replacement_call_as_coalesce(node.get<Kind::Function>(), target);
    default: return std::nullopt;
  }
}

ast::OptExpr null_replacement_call_as_coalesce(ast::Function& call, NullReplacementNames target) {
  const std::string name = upper_name(call.name);
  const std::size_t n = call.args.size();
  // ISNULL with one argument is a null test in some dialects, not a replacement, so it must not
  // match. NVL may have more than two: NVL(a, b, c) becomes COALESCE(a, b, c).
  const bool arity = name == "NVL" ? n >= 2 : n == 2;
  if (!arity || target_keeps(name, target)) return std::nullopt;
  return coalesce_node(std::move(call.args));
}

namespace {

bool is_positive_whole_number(const Expression& e) {
  const auto* literal = e.try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::Number || literal->text.empty()) return false;
  // Working on the text avoids any overflow for long numbers. `7` and `007` pass; `0`, `00`, `-3`
  // and `1.5` do not.
  return std::ranges::all_of(literal->text, [](char c) { return c >= '0' && c <= '9'; }) &&
         literal->text.find_first_not_of('0') != std::string::npos;
}

}  // namespace

Expression make_position_from(Expression substring, Expression string, Expression start) {
  // A start known to be at least 1 is used as written. Anything else, a column or `0` for example,
  // is bounded so that SUBSTRING and the offset below work from the same start.
  if (!is_positive_whole_number(start)) {
    std::vector<Expression> bounds;
    bounds.push_back(std::move(start));
    bounds.push_back(make_number("1"));
    start = Expression::make<Kind::Greatest>(ast::VarArgFunc{.expressions = std::move(bounds)});
  }
  // `start` is cloned here because the offset uses it again. The search itself also appears twice
  // in the result, once in the condition and once in the offset.
  Expression found = Expression::make<Kind::StrPosition>(
      ast::StrPosition{.this_ = make_call("SUBSTRING", std::move(string), start.clone()),
                       .substr = std::move(substring)});
  // Maps a position in the substring back to the full string: searching 'b' in 'abcb' from 3 looks
  // in 'cb', finds 2, and 2 + 3 - 1 gives 4.
  Expression offset = make_binary(
      Kind::Sub, make_binary(Kind::Add, found.clone(), std::move(start)), make_number("1"));
  ast::Case c;
  Expression found_at_all = make_binary(Kind::Gt, std::move(found), make_number("0"));
  c.whens.emplace_back(std::move(found_at_all), std::move(offset));
  // Without this branch a failed search would yield 0 + start - 1, which is 2 for a start of 3,
  // instead of 0.
  c.else_ = make_number("0");
  return Expression::make<Kind::Case>(std::move(c));
}

namespace {

bool is_number_one(const Expression& e) {
  const auto* literal = e.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::Number && literal->text == "1";
}

}  // namespace

ast::OptExpr str_position_with_start(Expression& node) {
  auto* f = node.try_get<Kind::StrPosition>();
  if (!f || !f->substr || !f->position || (f->occurrence && !is_number_one(*f->occurrence)))
    return std::nullopt;
  // From the first character: the plain search.
  if (is_number_one(*f->position)) {
    // A null result can still come with a changed node: a start of 1 adds nothing, so start and
    // occurrence are removed in place and the caller goes on with the plain search.
    f->position.reset();
    f->occurrence.reset();
    return std::nullopt;
  }
  return make_position_from(std::move(*f->substr), std::move(f->this_), std::move(*f->position));
}

ast::OptExpr position_call_with_start(std::string_view upper, ast::Function& call) {
  auto& a = call.args;
  const bool first_occurrence = a.size() == 4 && upper == "INSTR" && is_number_one(a[3]);
  if (a.size() != 3 && !first_occurrence) return std::nullopt;
  // The two functions order their arguments differently: INSTR has the string first, LOCATE the
  // substring. The swap here brings both into the order that `make_position_from` expects.
  if (upper == "INSTR")
    return make_position_from(std::move(a[1]), std::move(a[0]), std::move(a[2]));
  if (upper == "LOCATE")
    return make_position_from(std::move(a[0]), std::move(a[1]), std::move(a[2]));
  return std::nullopt;
}

ast::OptExpr json_objectagg_as_call(Expression& node, std::string_view name) {
  auto* agg = node.try_get<Kind::JSONObjectAgg>();
  if (!agg || agg->expressions.size() != 1 || agg->null_handling || agg->unique_keys ||
      agg->return_type || agg->encoding)
    return std::nullopt;
  // The pair is looked at before anything is moved, so an entry of another kind returns null with
  // the aggregate intact.
  auto* pair = agg->expressions.front().try_get<Kind::JSONKeyValue>();
  if (!pair) return std::nullopt;
  return make_call(name, std::move(pair->this_), std::move(pair->expression));
}

Expression day_difference_unit_first(Expression end, Expression start) {
  std::vector<Expression> args;
  args.push_back(make_identifier("DAY"));
  // The parameters arrive end first, and the order is turned round here; passing them straight
  // through would flip the sign of the result.
  args.push_back(std::move(start));
  args.push_back(std::move(end));
  return make_call("DATEDIFF", std::move(args));
}

Expression if_as_case(ast::IfFunc f) {
  ast::Case c;
  c.whens.emplace_back(std::move(f.condition), std::move(f.true_value));
  // A missing else stays unset, since a CASE without ELSE yields NULL just as the IF does.
  c.else_ = std::move(f.false_value);
  return Expression::make<Kind::Case>(std::move(c));
}

Expression string_agg_as_group_concat(ast::StringAggFunc agg) {
  return Expression::make<Kind::GroupConcat>(
      ast::GroupConcatFunc{.this_ = std::move(agg.this_),
                           .separator = std::move(agg.separator),
                           .order_by = std::move(agg.order_by),
                           .distinct = agg.distinct,
                           .filter = std::move(agg.filter)});
}

Result<Expression> listagg_as_group_concat(ast::ListAggFunc f, std::string_view target) {
  // The refusal comes first: dropping the clause silently would change what happens when the
  // joined text grows too long.
  if (f.on_overflow)
    return std::unexpected(SqlError::unsupported("LISTAGG ON OVERFLOW", std::string(target)));
  return Expression::make<Kind::GroupConcat>(
      ast::GroupConcatFunc{.this_ = std::move(f.this_),
                           .separator = f.separator ? std::move(*f.separator) : make_string(""),
                           .order_by = std::move(f.order_by),
                           .distinct = f.distinct,
                           .filter = std::move(f.filter)});
}

namespace {

template <class R>
Expression listagg_of(Expression node) {
  // The kind is read before `take` empties the node. It decides the default separator below, which
  // GROUP_CONCAT needs and STRING_AGG does not get.
  const bool comma_default = node.kind() == Kind::GroupConcat;
  auto g = std::move(node).take<R>();
  if (!g.separator && comma_default) g.separator = make_string(",");
  return Expression::make<Kind::ListAgg>(ast::ListAggFunc{.this_ = std::move(g.this_),
                                                          .separator = std::move(g.separator),
                                                          .order_by = std::move(g.order_by),
                                                          .distinct = g.distinct,
                                                          .filter = std::move(g.filter)});
}

}  // namespace

Expression string_aggregation_as_listagg(Expression node) {
  // Whatever is not a GroupConcat is taken as a StringAgg record, so callers must pass one of
  // these two kinds.
  return node.kind() == Kind::GroupConcat ? listagg_of<ast::GroupConcatFunc>(std::move(node))
                                          : listagg_of<ast::StringAggFunc>(std::move(node));
}

Expression trim_as_call(Expression node) {
  auto& trim = node.get<Kind::Trim>();
  const std::string_view name = trim.position == ast::TrimPosition::Leading    ? "LTRIM"
                                : trim.position == ast::TrimPosition::Trailing ? "RTRIM"
                                                                               : "TRIM";
  // The text goes first and the characters second, the reverse of their order in TRIM(c FROM s).
  if (!trim.characters) return make_call(name, std::move(trim.this_));
  return make_call(name, std::move(trim.this_), std::move(*trim.characters));
}

Result<Expression> trim_of_blanks(Expression node, std::string_view dialect) {
  const auto& trim = node.get<Kind::Trim>();
  // This has to be ruled out before `trim_as_call`, which would pass the characters on as a second
  // argument that these targets do not accept.
  if (trim.characters)
    return std::unexpected(SqlError::unsupported("TRIM of given characters", std::string(dialect)));
  // A trim of both ends already has the right form, so the node is returned without being rebuilt.
  if (trim.position == ast::TrimPosition::Both) return node;
  return trim_as_call(std::move(node));
}

}  // namespace tessoran::rewrites
