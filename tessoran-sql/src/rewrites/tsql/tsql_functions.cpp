// T-SQL rewrites of plain calls (renames as a table, the calls that change shape below it) and
// the naming of the projections of derived tables and CTEs.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/tsql/tsql_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::LiteralKind;

namespace tsql_functions {
constexpr std::size_t N = kAnyCount;

// The argument counts decide as much as the name. COALESCE(a, b) becomes ISNULL(a, b), while
// COALESCE(a, b, c) fits no row and keeps its name, because ISNULL takes exactly two arguments.
constexpr CallRow kRenames[] = {
    {"LN", 1, 1, "LOG"},
    {"CHR", 1, 1, "CHAR"},
    {"REPEAT", 2, 2, "REPLICATE"},
    {"NVL", 2, 2, "ISNULL"},
    {"COALESCE", 2, 2, "ISNULL"},
    {"CEIL", 1, 1, "CEILING"},
    {"CEILING", 1, 1, "CEILING"},
    {"LENGTH", 1, 1, "LEN"},
    {"SPLIT", 0, N, "STRING_SPLIT"},
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"STRPOS", 2, N, "CHARINDEX"},
    {"POSITION", 2, N, "CHARINDEX"},
    {"INSERT", 0, N, "STUFF"},
    {"LISTAGG", 1, N, "STRING_AGG"},
    {"GROUP_CONCAT", 1, N, "STRING_AGG"},
    {"TO_DATE", 0, N, "CONVERT"},
    {"TO_TIMESTAMP", 0, N, "CONVERT"},
    {"EXTRACT", 0, N, "DATEPART"},
    {"STDDEV", 0, N, "STDEV"},
    {"STDDEV_SAMP", 0, N, "STDEV"},
    {"STDDEV_POP", 0, N, "STDEVP"},
    {"VARIANCE", 0, N, "VAR"},
    {"VAR_SAMP", 0, N, "VAR"},
    {"VAR_POP", 0, N, "VARP"},
    {"JSON_EXTRACT_SCALAR", 0, N, "JSON_VALUE"},
    {"UUID", 0, 0, "NEWID"},
    {"NOW", 0, N, "GETDATE", "-"},
    {"CURRENT_TIMESTAMP", 0, N, "GETDATE", "-"},
};

// GETDATE carries the time of day too; the cast drops it, leaving what CURRENT_DATE gives.
Expression getdate_as_date() {
  return make_cast(make_call("GETDATE", std::vector<Expression>{}), DataType(DataType::Date{}));
}

// The column name T-SQL would need for an unnamed projection.
std::string projection_name(const Expression& p) {
  if (const auto* literal = p.try_get<Kind::Literal>()) {
    switch (literal->kind) {
      case LiteralKind::HexString:
      case LiteralKind::HexNumber: return "0x" + literal->text;
      case LiteralKind::BitString: return "b" + literal->text;
      case LiteralKind::ByteString: return "b'" + literal->text + "'";
      case LiteralKind::NationalString: return "N'" + literal->text + "'";
      default: return literal->text;
    }
  }
  // T-SQL has no TRUE or FALSE literal, so the name follows the 1 or 0 that stands for the value.
  if (const auto* b = p.try_get<Kind::Boolean>()) return b->value ? "1" : "0";
  if (p.kind() == Kind::Null) return "NULL";
  if (const auto* id = p.try_get<Kind::Identifier>()) return id->name;
  // The table qualifier is left out: t.a is named a, as the column would be without an alias.
  if (const auto* column = p.try_get<Kind::Column>()) return column->name.name;
  if (const auto* call = p.try_get<Kind::Function>()) return call->name;
  if (const auto* agg = p.try_get<Kind::AggregateFunction>()) return agg->name;
  // Reached by an expression with no name of its own, such as a + b.
  return "_col_0";
}

}  // namespace tsql_functions

Expression tsql_json_path(Expression path) {
  const std::string* text = string_literal_text(path);
  // `text` points into `path`, so the path is moved only in the branch that does not read the
  // text. A computed path cannot be changed here and is passed on as it is.
  return text ? make_string(json_path_with_root(*text)) : std::move(path);
}

// The unit passed in is a default that an interval with a simple unit overrides: with Day and
// INTERVAL '3' MONTH the result is DATEADD(MONTH, 3, date). A plain amount such as 5 keeps the
// default.
Expression tsql_dateadd(ast::IntervalUnit unit, Expression amount, Expression date) {
  if (auto* interval = amount.try_get<Kind::Interval>(); interval && interval->this_) {
    if (auto* simple =
            interval->unit ? interval->unit->if_<ast::IntervalUnitSpec::Simple>() : nullptr) {
      unit = simple->unit;
      // The value is moved out first because `interval` points into `amount`, which is overwritten
      // below.
      Expression value = std::move(*interval->this_);
      // INTERVAL '1' MONTH holds its amount as text; DATEADD takes the number.
      if (const std::string* text = string_literal_text(value);
          text && !text->empty() && text->find_first_not_of("0123456789") == std::string::npos)
        value = make_number(*text);
      amount = std::move(value);
    }
  }
  std::vector<Expression> args;
  // DATEADD takes its unit as a bare keyword, not as a string, so it is built as an identifier.
  args.push_back(make_identifier(std::string(interval_unit_name(unit))));
  args.push_back(std::move(amount));
  args.push_back(std::move(date));
  return make_call("DATEADD", std::move(args));
}

// For {"a": 1} and the path $.a, JSON_QUERY gives NULL and ISNULL falls back to JSON_VALUE, which
// gives 1. For an object or array JSON_QUERY already answers.
Expression tsql_json_query_or_value(Expression value, Expression path) {
  // Both operands are needed twice, so the clones have to be made before the originals are moved
  // into the second call.
  Expression query = make_call("JSON_QUERY", value.clone(), path.clone());
  return make_call("ISNULL", std::move(query),
                   make_call("JSON_VALUE", std::move(value), std::move(path)));
}

namespace tsql_functions {

using Out = Result<ast::OptExpr>;

Out current_date(std::string_view, ast::Function&) { return getdate_as_date(); }
Out random_call(std::string_view, ast::Function&) { return Expression::make<Kind::Rand>({}); }
Out current_user(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentUser>({});
}
// DATEDIFF(end, start) counts days; T-SQL names the unit first and subtracts the other way.
Out datediff_days(std::string_view, ast::Function& c) {
  return day_difference_unit_first(std::move(c.args[0]), std::move(c.args[1]));
}
// Serves calls that already have T-SQL's argument order, so nothing but the unit argument is
// touched and the name is passed through.
Out unit_first(std::string_view name, ast::Function& c) {
  return make_call(name, uppercase_unit_argument(std::move(c.args)));
}
// DATE_SUB(day, 3, d) becomes DATEADD(DAY, -3, d). The row admits exactly three arguments, so the
// indexing stays in range.
Out date_sub(std::string_view, ast::Function& c) {
  auto& a = c.args;
  // Without a unit in front this is some other form of the call. Nothing has been moved yet, so it
  // can still be left as it is.
  if (unit_text(a[0]).empty()) return std::nullopt;
  a[1] = negated_amount(std::move(a[1]));
  return make_call("DATEADD", uppercase_unit_argument(std::move(a)));
}
// With two arguments the date comes first: DATE_ADD(d, 5) becomes DATEADD(DAY, 5, d), and an
// interval as the second argument brings its own unit. Other counts are taken to name the unit
// first.
Out date_add(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (a.size() != 2) return make_call("DATEADD", uppercase_unit_argument(std::move(a)));
  return tsql_dateadd(ast::IntervalUnit::Day, std::move(a[1]), std::move(a[0]));
}
Out datetrunc(std::string_view, ast::Function& c) {
  std::vector<Expression> args = uppercase_unit_argument(std::move(c.args));
  // A date written as text gets an explicit type here; a column or other expression keeps its own.
  // The size check comes first because the row admits calls with fewer arguments.
  if (args.size() >= 2 && string_literal_text(args[1]))
    args[1] = make_cast(std::move(args[1]), DataType(DataType::Custom{"DATETIME2"}));
  return make_call("DATETRUNC", std::move(args));
}
// A formatting call whose format the date-format rules did not write in FORMAT's .NET notation
// (a computed format, a number format, a field .NET lacks): FORMAT would read it otherwise.
Out unwritten_format(std::string_view name, ast::Function&) {
  return unsupported(std::string(name) + " with this format", DialectType::TSql);
}
// T-SQL's JSON functions read plain text, so the call falls away and its argument remains.
Out parse_json(std::string_view, ast::Function& c) { return std::move(c.args[0]); }
// JSON_EXTRACT yields objects and arrays too, which JSON_VALUE alone gives as NULL.
Out json_extract(std::string_view, ast::Function& c) {
  return tsql_json_query_or_value(std::move(c.args[0]), std::move(c.args[1]));
}
// Serves the JSON_EXTRACT calls that do not have exactly two arguments, as the two-argument row
// stands before this one.
Out json_value(std::string_view, ast::Function& c) {
  return rename_call(std::move(c), "JSON_VALUE");
}
Out get_path(std::string_view, ast::Function& c) {
  // The path gets its root first, since T-SQL's JSON functions expect one that starts at $.
  return tsql_json_query_or_value(std::move(c.args[0]), tsql_json_path(std::move(c.args[1])));
}

// MD5, SHA1 and SHA2 give the digest as lower-case hex text; HASHBYTES gives its bytes, which
// CONVERT's style 2 writes as upper-case hex without the 0x.
Expression hex_digest(std::string_view algorithm, std::uint32_t hex_digits, Expression value) {
  // MD5 builds LOWER(CONVERT(VARCHAR(32), HASHBYTES('MD5', x), 2)). `hex_digits` must be two for
  // each byte of the digest, or CONVERT would cut the text short: 16 bytes need 32, and the 64
  // bytes of SHA2_512 need 128.
  std::vector<Expression> args;
  args.push_back(
      Expression::make<Kind::DataType>(DataType(DataType::VarChar{.length = hex_digits})));
  args.push_back(make_call("HASHBYTES", make_string(std::string(algorithm)), std::move(value)));
  args.push_back(make_number("2"));
  return Expression::make<Kind::Lower>(
      ast::UnaryFunc{.this_ = make_call("CONVERT", std::move(args))});
}
Out md5(std::string_view, ast::Function& c) { return hex_digest("MD5", 32, std::move(c.args[0])); }
Out sha1(std::string_view, ast::Function& c) {
  return hex_digest("SHA1", 40, std::move(c.args[0]));
}
// SHA2(x [, bits]): 0 means 256; HASHBYTES has no other length than 256 and 512.
Out sha2(std::string_view, ast::Function& c) {
  // A length that is not a whole-number literal leaves `bits` empty. An empty value equals neither
  // 0, 256 nor 512, so it is refused below just as 224 is.
  std::optional<long long> bits = c.args.size() == 1 ? 256 : whole_number_literal(c.args[1]);
  if (bits == 0) bits = 256;
  if (bits != 256 && bits != 512)
    return std::unexpected(SqlError::unsupported("SHA2 of another length than 256 or 512", "tsql"));
  return bits == 256 ? hex_digest("SHA2_256", 64, std::move(c.args[0]))
                     : hex_digest("SHA2_512", 128, std::move(c.args[0]));
}
constexpr CallRow kDigests[] = {
    {"MD5", 1, 1, {}, {}, md5},
    {"SHA1", 1, 1, {}, {}, sha1},
    {"SHA", 1, 1, {}, {}, sha1},
    {"SHA2", 1, 2, {}, {}, sha2},
};

// The calls that change shape.
constexpr CallRow kCalls[] = {
    {"CURRENT_DATE", 0, N, {}, {}, current_date}, {"RANDOM", 0, N, {}, {}, random_call},
    {"SUSER_NAME", 0, N, {}, {}, current_user},   {"SUSER_SNAME", 0, N, {}, {}, current_user},
    {"SYSTEM_USER", 0, N, {}, {}, current_user},  {"DATEDIFF", 2, 2, {}, {}, datediff_days},
    {"DATEADD", 0, N, {}, {}, unit_first},        {"DATEDIFF", 0, N, {}, {}, unit_first},
    {"DATE_SUB", 3, 3, {}, {}, date_sub},         {"DATE_ADD", 0, N, {}, {}, date_add},
    {"DATETRUNC", 0, N, {}, {}, datetrunc},       {"DATE_TRUNC", 0, N, {}, {}, datetrunc},
    {"PARSE_JSON", 1, 1, {}, {}, parse_json},     {"JSON_EXTRACT", 2, 2, {}, {}, json_extract},
    {"JSON_EXTRACT", 0, N, {}, {}, json_value},   {"GET_PATH", 2, 2, {}, {}, get_path},
    {"TO_CHAR", 0, N, {}, {}, unwritten_format},  {"DATE_FORMAT", 0, N, {}, {}, unwritten_format},
    {"STRFTIME", 0, N, {}, {}, unwritten_format}, {"TIME_TO_STR", 0, N, {}, {}, unwritten_format},
};

}  // namespace tsql_functions

// Where one name has several rows, the narrower stands first: DATEDIFF with two arguments must
// meet the day count before the row that admits any number. A call that no rule answers is wrapped
// again under its own name.
Result<Expression> tsql_rewrite_function(ast::Function call) {
  static const CallTable& table =
      *new CallTable({tsql_functions::kRenames, tsql_functions::kCalls, tsql_functions::kDigests});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

// T-SQL wants a name for every column of a derived table or CTE. A star stands for many columns
// and can take no alias, and a projection that has an alias keeps it.
std::vector<Expression> tsql_collect_rewritten_args(std::vector<Expression> projections) {
  for (Expression& p : projections) {
    const Kind kind = p.kind();
    if (kind == Kind::Star || kind == Kind::Alias || kind == Kind::Aliases) continue;
    // The name is read before the projection is moved into its alias. It is quoted because names
    // such as 1 or 0xFF are not valid as bare identifiers: 1 becomes 1 AS [1].
    ast::Identifier alias{.name = tsql_functions::projection_name(p), .quoted = true};
    p = Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(p), .alias = std::move(alias)});
  }
  return projections;
}

// The first branch of a set operation names the columns of the whole, so only that one is changed.
// There the projections get names only if the SELECT has no FROM.
Expression alias_select_projections(Expression query) {
  // Set operations nest to the left, so the first branch is found by a loop, not recursion.
  Expression* node = &query;
  // `node` walks down inside `query`, so the change is made in place and the whole query is
  // returned, not the branch. For (SELECT 1 UNION SELECT 2) EXCEPT SELECT 3 it passes the EXCEPT,
  // the parentheses if kept as a node, and the UNION, and stops at SELECT 1.
  for (;;) {
    switch (node->kind()) {
      case Kind::Select: {
        auto& select = node->get<Kind::Select>();
        if (!select.from)
          select.expressions = tsql_collect_rewritten_args(std::move(select.expressions));
        return query;
      }
      case Kind::Union: node = &node->get<Kind::Union>().left; break;
      case Kind::Intersect: node = &node->get<Kind::Intersect>().left; break;
      case Kind::Except: node = &node->get<Kind::Except>().left; break;
      case Kind::Subquery: node = &node->get<Kind::Subquery>().this_; break;
      default: return query;
    }
  }
}

}  // namespace tessoran::rewrites
