// Columns of forms a target lacks, in the target's own form: unsigned integers widened where no
// UNSIGNED exists, auto-increment as the rowid key where that is its only form, serial and
// identity columns as AUTO_INCREMENT keys, enumerations as checked text, MySQL's collations by
// the target's names. The settings of the target decide which apply.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "generator/ddl_table_writer.h"
#include "generator/text_case.h"

namespace tessoran {

namespace {

using CT = ast::ConstraintType;
using T = ast::DataType;

// The integer type a serial type name stands for, or null for any other type.
std::optional<T> serial_integer(const T& type) {
  const auto* custom = type.if_<T::Custom>();
  if (custom == nullptr) return std::nullopt;
  const std::string name = gen::to_upper(custom->name);
  if (name == "SMALLSERIAL") return T{T::SmallInt{}};
  if (name == "SERIAL") return T{T::Int{}};
  if (name == "BIGSERIAL") return T{T::BigInt{}};
  return std::nullopt;
}

void erase_order(ast::ColumnDef& c, CT clause) { std::erase(c.constraint_order, clause); }

// An auto-increment clause placed among the written clauses: first, as the column's own
// AUTO_INCREMENT word would stand.
void add_auto_increment(ast::ColumnDef& c) {
  c.auto_increment = true;
  if (!c.constraint_order.empty() &&
      std::ranges::find(c.constraint_order, CT::AutoIncrement) == c.constraint_order.end())
    c.constraint_order.insert(c.constraint_order.begin(), CT::AutoIncrement);
}

// An enumeration as VARCHAR of its longest value, its values kept by CHECK (column IN (...)).
void enum_as_checked_text(ast::ColumnDef& c, const T::Enum& e) {
  std::uint32_t longest = 1;
  std::vector<ast::Expression> values;
  for (const std::string& value : e.values) {
    const auto characters = std::ranges::count_if(value, [](char b) { return (b & 0xC0) != 0x80; });
    longest = std::max(longest, static_cast<std::uint32_t>(characters));
    values.push_back(ast::Expression::string_literal(value));
  }
  c.data_type = T{T::VarChar{.length = longest}};
  ast::Expression column = ast::Expression::make<ast::Kind::Column>(ast::Column{.name = c.name});
  c.constraints.emplace_back(ast::ColumnConstraint::Check{ast::Expression::make<ast::Kind::In>(
      ast::In{.this_ = std::move(column), .expressions = std::move(values)})});
  if (!c.constraint_order.empty()) c.constraint_order.push_back(CT::Check);
}

// How a MySQL collation compares, from its name: `utf8mb4_bin` by code point, `latin1_general_cs`
// by case, `utf8mb4_unicode_ci` blind to case; null for a name of no MySQL character set.
enum class Comparison { Binary, CaseBlind, Other };
std::optional<Comparison> mysql_comparison(std::string_view collation) {
  static constexpr std::string_view kCharacterSets[] = {
      "utf8mb4", "utf8mb3", "utf8",   "latin1", "latin2", "ascii", "ucs2", "utf16", "utf16le",
      "utf32",   "cp1250",  "cp1251", "cp1256", "cp1257", "gbk",   "big5", "sjis",  "euckr"};
  const std::string name = gen::to_lower(collation);
  if (name == "binary") return Comparison::Binary;
  const std::size_t underscore = name.find('_');
  if (underscore == std::string::npos ||
      std::ranges::find(kCharacterSets, std::string_view(name).substr(0, underscore)) ==
          std::end(kCharacterSets))
    return std::nullopt;
  if (name.ends_with("_bin") || name.ends_with("_cs")) return Comparison::Binary;
  if (name.ends_with("_ci")) return Comparison::CaseBlind;
  return Comparison::Other;
}

}  // namespace

Status TableWriter::collation(const ast::Identifier& name) {
  const auto& names = g_.config.mysql_collations;
  const std::optional<Comparison> comparison = names ? mysql_comparison(name.name) : std::nullopt;
  std::string_view own;
  if (comparison == Comparison::Binary) own = names->binary;
  if (comparison == Comparison::CaseBlind) own = names->case_blind;
  if (comparison && own.empty()) return g_.refuse("COLLATE " + name.name);
  ast::Identifier written = name;
  // Quoted: PostgreSQL's "C" would fold to a collation c, which does not exist.
  if (comparison) written = ast::Identifier{.name = std::string(own), .quoted = true};
  return keyword_then_name("COLLATE", written);
}

std::optional<T> TableWriter::wider_signed(const ast::ColumnDef& c) {
  if (c.data_type.is<T::TinyInt>()) return T{T::SmallInt{}};
  if (c.data_type.is<T::SmallInt>()) return T{T::Int{}};
  if (c.data_type.is<T::Int>()) return T{T::BigInt{}};
  // An identity column takes an integer type only: its values stay below the signed bound.
  if (c.data_type.is<T::BigInt>() && !c.auto_increment) return T{T::Decimal{.precision = 20}};
  return std::nullopt;
}

void TableWriter::note_keys(const ast::CreateTable& c) {
  using TC = ast::TableConstraint;
  g_.inline_primary_key_columns.clear();
  key_columns_.clear();
  for (const TC& constraint : c.constraints) {
    const std::vector<ast::Identifier>* columns = nullptr;
    if (const auto* pk = constraint.if_<TC::PrimaryKey>()) {
      columns = &pk->columns;
      if (g_.config.rowid_auto_increment && !pk->name && columns->size() == 1)
        g_.inline_primary_key_columns.insert(gen::to_lower(columns->front().name));
    }
    if (const auto* unique = constraint.if_<TC::Unique>()) columns = &unique->columns;
    if (const auto* index = constraint.if_<TC::Index>()) columns = &index->columns;
    if (columns != nullptr && !columns->empty())
      key_columns_.push_back(gen::to_lower(columns->front().name));
  }
}

bool TableWriter::skipped_key(const ast::TableConstraint& c) const {
  const auto* pk = c.if_<ast::TableConstraint::PrimaryKey>();
  return pk != nullptr && !pk->name && pk->columns.size() == 1 &&
         g_.inline_primary_key_columns.contains(gen::to_lower(pk->columns.front().name));
}

std::optional<ast::ColumnDef> TableWriter::target_form(const ast::ColumnDef& c) const {
  if (const auto* e = c.data_type.if_<T::Enum>(); e != nullptr && !g_.config.column_enums) {
    ast::ColumnDef form = c;
    enum_as_checked_text(form, *e);
    return target_form(form).value_or(std::move(form));
  }
  const std::string name = gen::to_lower(c.name.name);
  if (g_.config.rowid_auto_increment && c.auto_increment) {
    ast::ColumnDef form = c;
    if (c.primary_key || g_.inline_primary_key_columns.contains(name)) {
      // The rowid is a 64-bit signed integer: INTEGER holds every value of the integer types.
      form.data_type = T{T::Int{.integer_spelling = true}};
      form.unsigned_ = form.zerofill = false;
    } else {
      // Only the rowid key numbers itself; another column has no auto-increment form.
      form.auto_increment = false;
      erase_order(form, CT::AutoIncrement);
    }
    return form;
  }
  if (!g_.config.auto_increment_serials) return std::nullopt;
  const std::optional<T> serial = serial_integer(c.data_type);
  const auto identity = std::ranges::find_if(c.constraints, [](const ast::ColumnConstraint& k) {
    return k.is<ast::ColumnConstraint::GeneratedAsIdentity>();
  });
  const bool keyed =
      c.primary_key || c.unique || std::ranges::find(key_columns_, name) != key_columns_.end();
  if (!serial && identity == c.constraints.end() && (!c.auto_increment || keyed))
    return std::nullopt;
  ast::ColumnDef form = c;
  if (serial) form.data_type = *serial;
  if (identity != c.constraints.end()) {
    // AUTO_INCREMENT has no start or step of its own: those of the identity are left out.
    form.constraints.erase(form.constraints.begin() + (identity - c.constraints.begin()));
    erase_order(form, CT::GeneratedAsIdentity);
  }
  add_auto_increment(form);
  // An auto-increment column must lead a key: one that leads none becomes UNIQUE.
  if (!keyed) {
    form.unique = true;
    if (!form.constraint_order.empty()) form.constraint_order.push_back(CT::Unique);
  }
  return form;
}

}  // namespace tessoran
