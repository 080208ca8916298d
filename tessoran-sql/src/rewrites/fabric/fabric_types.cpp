// Fabric data types: the built-in types it lacks by their nearest equivalent, custom type names
// (T-SQL's own among them) read as base name and parameters and mapped by a table.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "ast/list_transforms.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/fabric/fabric_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace fabric_types {

// Fractional-second digits Fabric keeps: the given precision below 6, else 6.
std::uint32_t capped(ast::OptU32 precision) { return precision && *precision < 6 ? *precision : 6; }

// The base name alone when `a` is absent, in which case `b` is dropped too: DECIMAL with 10 and 2
// gives "DECIMAL(10, 2)", with 10 alone "DECIMAL(10)".
std::string with_args(std::string_view base, ast::OptU32 a, ast::OptU32 b = std::nullopt) {
  std::string out(base);
  if (!a) return out;
  out += '(';
  out += std::to_string(*a);
  if (b) {
    out += ", ";
    out += std::to_string(*b);
  }
  out += ')';
  return out;
}

Expression custom(std::string name) {
  return Expression::make<Kind::DataType>(DataType(DataType::Custom{std::move(name)}));
}

// A decimal number from 0 to 4294967295, one leading "+" allowed; anything else is absent.
std::optional<std::uint32_t> parameter(std::string_view piece) {
  // `std::from_chars` accepts no leading plus, so it is taken off first.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Both checks are needed: `ec` reports text without leading digits and values over 32 bits,
  // while `end` catches trailing characters, as in "6x".
  if (ec != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

struct CustomName {
  std::string base;
  std::optional<std::uint32_t> p1;
  std::optional<std::uint32_t> p2;
};

// Expects an upper-cased name. Without a "(" or a ")" after it, both parameters stay absent; text
// after the ")" is ignored. "DATETIME2(3)" gives base "DATETIME2" and `p1` 3. The base is not
// trimmed, so a space before the "(" stays in it.
CustomName split_custom(std::string upper) {
  CustomName out;
  const std::size_t open = upper.find('(');
  out.base = upper.substr(0, open);
  if (open == std::string::npos) return out;
  const std::size_t close = upper.find(')', open + 1);
  if (close == std::string::npos) return out;
  // The pieces are views into `upper`, which outlives them here; calling `substr` on the string
  // itself would leave them pointing into a destroyed temporary.
  const std::vector<std::string_view> pieces =
      ast::collect_trimmed_split(std::string_view(upper).substr(open + 1, close - open - 1), U',');
  out.p1 = parameter(pieces[0]);
  if (pieces.size() >= 2) out.p2 = parameter(pieces[1]);
  return out;
}

// Absent means that the table has no entry and the caller keeps the name as written.
std::optional<std::string> custom_type_name(const std::string& name) {
  const CustomName c = split_custom(upper_name(name));
  const std::string& b = c.base;
  if (b == "DATETIME" || b == "SMALLDATETIME" || b == "TIMESTAMP") return "DATETIME2(6)";
  // A missing or unreadable precision counts as 6, so DATETIME2 and DATETIME2(7) both become
  // DATETIME2(6), while DATETIME2(3) keeps its 3.
  if (b == "DATETIME2" || b == "TIMESTAMPTZ" || b == "TIMESTAMPNTZ")
    return with_args("DATETIME2", capped(c.p1));
  if (b == "TIME") return with_args("TIME", capped(c.p1));
  if (b == "DATETIMEOFFSET") return with_args("DATETIMEOFFSET", capped(c.p1));
  if (b == "NUMERIC") return with_args("DECIMAL", c.p1, c.p1 ? c.p2 : std::nullopt);
  if (b == "MONEY" || b == "SMALLMONEY") return "DECIMAL";
  if (b == "NVARCHAR") return with_args("VARCHAR", c.p1);
  if (b == "NCHAR") return with_args("CHAR", c.p1);
  if (b == "XML") return "VARCHAR";
  if (b == "IMAGE") return "VARBINARY";
  if (b == "TINYINT" || b == "UTINYINT") return "SMALLINT";
  if (b == "VARIANT") return "SQL_VARIANT";
  return std::nullopt;
}

}  // namespace fabric_types

// Replacements are custom names that this function maps to themselves, so a type may pass through
// it more than once: a Timestamp of precision 9 becomes DATETIME2(6), which stays DATETIME2(6).
Result<Expression> fabric_rewrite_data_type(DataType type) {
  if (type.is<DataType::TinyInt>()) return fabric_types::custom("SMALLINT");
  if (type.is<DataType::Int>()) return fabric_types::custom("INT");
  if (const auto* d = type.if_<DataType::Decimal>())
    return fabric_types::custom(
        fabric_types::with_args("DECIMAL", d->precision, d->precision ? d->scale : std::nullopt));
  if (const auto* t = type.if_<DataType::Time>())
    return fabric_types::custom(
        fabric_types::with_args("TIME", fabric_types::capped(t->precision)));
  if (const auto* ts = type.if_<DataType::Timestamp>())
    return fabric_types::custom(
        fabric_types::with_args("DATETIME2", fabric_types::capped(ts->precision)));
  if (type.is<DataType::Json>() || type.is<DataType::JsonB>())
    return fabric_types::custom("VARCHAR");
  if (type.is<DataType::Uuid>()) return fabric_types::custom("UNIQUEIDENTIFIER");
  if (const auto* c = type.if_<DataType::Custom>()) {
    // The lookup only reads the name, so `type` is still whole for the return below when nothing
    // matches.
    if (std::optional<std::string> name = fabric_types::custom_type_name(c->name))
      return fabric_types::custom(std::move(*name));
  }
  return Expression::make<Kind::DataType>(std::move(type));
}

}  // namespace tessoran::rewrites
