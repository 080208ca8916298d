// Typed calls in ClickHouse's own functions, with the meaning of the call as read (NULLs and
// month ends included). What has no such form is left to the shared refusal.
#include <cctype>
#include <utility>

#include "parser/try.h"
#include "rewrites/clickhouse/clickhouse_transform.h"
#include "rewrites/common/json_path_keys.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
using Out = Result<ast::OptExpr>;

std::unexpected<SqlError> refuse(std::string feature) {
  return std::unexpected(SqlError::unsupported(std::move(feature), "clickhouse"));
}

Expression is_null(Expression x, bool negated) {
  return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(x), .not_ = negated});
}

// JSON_EXTRACT: the JSON text at the path, NULL where there is none (JSONExtractRaw gives '').
Out json_extract(ast::JsonExtractFunc& f) {
  const std::string* path = string_literal_text(f.path);
  if (!path) return ast::OptExpr{};
  // An arrow's operand that is no `$` path is one key.
  std::optional<std::vector<Expression>> keys = json_path_key_arguments(*path, 1);
  if (!keys && f.arrow_syntax) keys.emplace().push_back(std::move(f.path));
  if (!keys) return ast::OptExpr{};
  std::vector<Expression> args;
  args.push_back(std::move(f.this_));
  for (Expression& key : *keys) args.push_back(std::move(key));
  return make_call("nullIf", make_call("JSONExtractRaw", std::move(args)), make_string(""));
}

// JSON_EXTRACT_SCALAR: the scalar's text at a `$` path, NULL where there is none (JSON_VALUE
// gives '').
Out json_extract_scalar(ast::JsonExtractFunc& f) {
  const std::string* path = string_literal_text(f.path);
  if (f.arrow_syntax || !path || !json_path_key_arguments(*path, 1)) return ast::OptExpr{};
  return make_call("nullIf", make_call("JSON_VALUE", std::move(f.this_), std::move(f.path)),
                   make_string(""));
}

// LOG(x) is decimal; ClickHouse's one-argument log is natural and it has no base argument.
Expression logarithm(ast::LogFunc& f) {
  if (!f.base) return make_call("log10", std::move(f.this_));
  if (std::optional<long long> base = whole_number_literal(*f.base); base == 2 || base == 10)
    return make_call(*base == 2 ? "log2" : "log10", std::move(f.this_));
  return make_paren(make_binary(Kind::Div, make_call("ln", std::move(f.this_)),
                                make_call("ln", std::move(*f.base))));
}

// ADD_MONTHS keeps a month's last day the last day; addMonths only clamps to the month's end.
Expression add_months(ast::BinaryFunc& f) {
  Expression shifted = make_call("addMonths", f.this_.clone(), f.expression.clone());
  Expression month_end = make_binary(Kind::Eq, make_call("toLastDayOfMonth", f.this_.clone()),
                                     make_call("toDate", f.this_.clone()));
  Expression last_day = make_call("toLastDayOfMonth", shifted.clone());
  return make_case(std::move(month_end), std::move(last_day), std::move(shifted));
}

// NORMALIZE's forms, each a ClickHouse function of its own.
Out normalize(ast::Normalize& f) {
  if (f.is_casefold) return refuse("NORMALIZE_AND_CASEFOLD");
  std::string form = "NFC";
  if (f.form) {
    const auto* column = f.form->try_get<Kind::Column>();
    const std::string* text = string_literal_text(*f.form);
    form = upper_name(column ? column->name.name : text ? *text : "");
  }
  if (form != "NFC" && form != "NFD" && form != "NFKC" && form != "NFKD")
    return refuse("NORMALIZE with this form");
  return make_call("normalizeUTF8" + form, std::move(f.this_));
}

// SHA2(x, bits) is a lower-case hex text; ClickHouse's digests are bytes.
Out sha2(ast::Function& f) {
  std::optional<long long> bits = f.args.size() == 1 ? 256 : whole_number_literal(f.args[1]);
  if (bits == 0) bits = 256;
  if (bits != 224 && bits != 256 && bits != 384 && bits != 512)
    return refuse("SHA2 of another length than 224, 256, 384 or 512");
  Expression digest = make_call("SHA" + std::to_string(*bits), std::move(f.args[0]));
  return make_call("lower", make_call("hex", std::move(digest)));
}

Expression characters_call(Expression& node, std::string_view name) {
  auto& f = node.as<ast::UnaryFunc>();
  return make_call(f.original_name ? std::string_view(*f.original_name) : name, std::move(f.this_));
}

}  // namespace

Out clickhouse_typed_call(Expression& node) {
  switch (node.kind()) {
    case Kind::Log: return logarithm(node.get<Kind::Log>());
    case Kind::JsonExtract: return json_extract(node.get<Kind::JsonExtract>());
    case Kind::JsonExtractScalar: return json_extract_scalar(node.get<Kind::JsonExtractScalar>());
    case Kind::AddMonths: return add_months(node.as<ast::BinaryFunc>());
    case Kind::Normalize: return normalize(node.get<Kind::Normalize>());
    case Kind::LastDay: {
      auto& f = node.get<Kind::LastDay>();
      if (f.unit && !f.unit->is<ast::DateTimeField::Month>())
        return refuse("LAST_DAY of another unit than MONTH");
      return make_call("toLastDayOfMonth", std::move(f.this_));
    }
    // Sunday 1 to Saturday 7, from ClickHouse's Monday 1 to Sunday 7.
    case Kind::DayOfWeek:
      return make_paren(make_binary(
          Kind::Add,
          make_binary(Kind::Mod,
                      make_call("toDayOfWeek", std::move(node.as<ast::UnaryFunc>().this_)),
                      make_number("7")),
          make_number("1")));
    // EXTRACT's weekday counts from Sunday 0.
    case Kind::Extract: {
      auto& f = node.get<Kind::Extract>();
      if (!f.field.is<ast::DateTimeField::DayOfWeek>()) return ast::OptExpr{};
      return make_paren(
          make_binary(Kind::Mod, make_call("toDayOfWeek", std::move(f.this_)), make_number("7")));
    }
    // Characters, as INITCAP and LENGTH read them; a call that counts bytes as it was read.
    case Kind::Initcap: return characters_call(node, "initcapUTF8");
    case Kind::Length: return characters_call(node, "lengthUTF8");
    // EXPLODE_OUTER gives one NULL row for an empty array, where arrayJoin gives none.
    case Kind::ExplodeOuter: {
      Expression array = std::move(node.as<ast::UnaryFunc>().this_);
      std::vector<Expression> null_only;
      null_only.push_back(Expression::make<Kind::Null>({}));
      Expression one_null = Expression::make<Kind::ArrayFunc>(
          ast::ArrayConstructor{.expressions = std::move(null_only), .bracket_notation = true});
      Expression empty = make_call("empty", array.clone());
      return make_call("arrayJoin",
                       make_case(std::move(empty), std::move(one_null), std::move(array)));
    }
    case Kind::Contains: {
      auto& f = node.as<ast::BinaryFunc>();
      return make_binary(Kind::Gt,
                         make_call("position", std::move(f.this_), std::move(f.expression)),
                         make_number("0"));
    }
    case Kind::Nvl2: {
      auto& f = node.get<Kind::Nvl2>();
      TESSORAN_TRY(Expression present,
                   clickhouse_transform_expr(is_null(std::move(f.this_), true)));
      return make_case(std::move(present), std::move(f.true_value), std::move(f.false_value));
    }
    // Characters, as OVERLAY counts them.
    case Kind::Overlay: {
      auto& f = node.get<Kind::Overlay>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.replacement));
      args.push_back(std::move(f.from));
      if (f.length) args.push_back(std::move(*f.length));
      return make_call("overlayUTF8", std::move(args));
    }
    case Kind::ArrayCompact: {
      ast::Identifier element = ast::Identifier::new_("x");
      Expression column = Expression::make<Kind::Column>(ast::Column{.name = element});
      Expression kept = Expression::make<Kind::Lambda>(ast::LambdaExpr{
          .parameters = {std::move(element)}, .body = is_null(std::move(column), true)});
      return make_call("arrayFilter", std::move(kept), std::move(node.as<ast::UnaryFunc>().this_));
    }
    case Kind::CharFunc:
      if (node.get<Kind::CharFunc>().charset) return refuse("CHAR with a character set");
      return ast::OptExpr{};
    // Seconds since 1970 as a timestamp, fractions of a second kept.
    case Kind::UnixToTime: {
      auto& f = node.get<Kind::UnixToTime>();
      if ((f.scale && *f.scale != 0) || f.zone || f.hours || f.minutes || f.format || f.target_type)
        return ast::OptExpr{};
      return make_call("toDateTime64", std::move(f.this_), make_number("6"));
    }
    default: return ast::OptExpr{};
  }
}

Out clickhouse_sha2(std::string_view, ast::Function& call) { return sha2(call); }

// DATEDIFF(end, start) of two arguments counts the days between the dates.
Out clickhouse_day_difference(std::string_view, ast::Function& call) {
  std::vector<Expression> args;
  args.push_back(make_string("day"));
  args.push_back(std::move(call.args[1]));
  args.push_back(std::move(call.args[0]));
  return make_call("dateDiff", std::move(args));
}

}  // namespace tessoran::rewrites
