#include "planner/schema.h"

#include "field_index.h"

namespace planner {
namespace {

bool is_plain_name(std::string_view text) {
  for (unsigned char c : text) {
    if (!(c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
          (c >= 'A' && c <= 'Z'))) {
      return false;
    }
  }
  return !text.empty();
}

// Equal texts; names of one table often share their length and first letters, so the last letter
// is checked before the bytes are compared in full.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a.back() == b.back() && a == b));
}

}  // namespace

std::string TableReference::to_string() const {
  std::string out;
  if (catalog) out += *catalog + ".";
  if (schema) out += *schema + ".";
  return out + table;
}

bool TableReference::resolves_to(const TableReference& other) const {
  if (table != other.table) return false;
  if (schema && schema != other.schema) return false;
  if (catalog && catalog != other.catalog) return false;
  return true;
}

bool same_qualifier(const QualifierRef& a, const QualifierRef& b) {
  if (a == b) return true;
  return a && b && *a == *b;
}

std::string QualifiedField::qualified_name() const {
  return qualifier ? qualifier->to_string() + "." + field.name : field.name;
}

PlanSchema PlanSchema::of_table(QualifierRef qualifier, const Schema& schema) {
  std::vector<QualifiedField> fields;
  fields.reserve(schema.fields.size());
  for (const Field& f : schema.fields) fields.push_back({qualifier, f});
  return PlanSchema(std::move(fields));
}

PlanResult<std::optional<std::size_t>> PlanSchema::find(const TableReference* qualifier,
                                                        std::string_view name) const {
  return match_field(*this, qualifier, name, [&](auto&& visit) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (same_name(fields_[i].field.name, name) && visit(i)) return;
    }
  });
}

bool PlanSchema::has_qualifier(const TableReference& qualifier) const {
  for (const QualifiedField& f : fields_) {
    if (f.qualifier && qualifier.resolves_to(*f.qualifier)) return true;
  }
  return false;
}

PlanSchema PlanSchema::requalified(const QualifierRef& qualifier) const {
  std::vector<QualifiedField> fields = fields_;
  for (QualifiedField& f : fields) f.qualifier = qualifier;
  return PlanSchema(std::move(fields));
}

std::string PlanSchema::valid_fields_text() const {
  std::string out = "Valid fields are ";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out += ", ";
    out += fields_[i].qualified_name();
  }
  return out + ".";
}

PlanError field_not_found(const TableReference* qualifier, std::string_view name,
                          const PlanSchema& schema) {
  std::string ref =
      qualifier ? qualifier->to_string() + "." + std::string(name) : std::string(name);
  bool plain = is_plain_name(name);
  if (qualifier) {
    plain = plain && is_plain_name(qualifier->table) &&
            (!qualifier->schema || is_plain_name(*qualifier->schema)) &&
            (!qualifier->catalog || is_plain_name(*qualifier->catalog));
  }
  if (!plain) ref = "\"" + ref + "\"";
  if (schema.size() == 0) return PlanError::schema("No field named " + ref + ".");
  return PlanError::schema("No field named " + ref + ". " + schema.valid_fields_text());
}

}  // namespace planner
