#include "planner/schema.h"

#include <functional>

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

PlanSchema::PlanSchema(std::vector<QualifiedField> fields) : own_(std::move(fields)) {
  point_at_own();
}

PlanSchema::PlanSchema(const PlanSchema& other) : own_(other.own_), sources_(other.sources_) {
  // Fields of the other's own list are found again in the copy of it.
  const std::less<const QualifiedField*> before;
  const QualifiedField* first = other.own_.data();
  const QualifiedField* last = first + other.own_.size();
  fields_.reserve(other.fields_.size());
  for (const QualifiedField* f : other.fields_) {
    fields_.push_back(!before(f, first) && before(f, last) ? own_.data() + (f - first) : f);
  }
}

PlanSchema& PlanSchema::operator=(const PlanSchema& other) {
  if (this != &other) *this = PlanSchema(other);
  return *this;
}

void PlanSchema::point_at_own() {
  fields_.reserve(fields_.size() + own_.size());
  for (const QualifiedField& f : own_) fields_.push_back(&f);
}

void PlanSchema::share_fields_of(const PlanSchemaRef& other) {
  fields_.insert(fields_.end(), other->fields_.begin(), other->fields_.end());
  // The other's sources are held here directly as well: releasing the other then never releases
  // the last reference to one of them.
  if (!other->own_.empty()) sources_.push_back(other);
  sources_.insert(sources_.end(), other->sources_.begin(), other->sources_.end());
}

PlanSchema PlanSchema::of_table(QualifierRef qualifier, const Schema& schema) {
  std::vector<QualifiedField> fields;
  fields.reserve(schema.fields.size());
  for (const Field& f : schema.fields) fields.push_back({qualifier, f});
  return PlanSchema(std::move(fields));
}

PlanSchema PlanSchema::joined(const PlanSchemaRef& left, const PlanSchemaRef& right) {
  PlanSchema out;
  out.fields_.reserve(left->size() + right->size());
  out.share_fields_of(left);
  out.share_fields_of(right);
  return out;
}

PlanSchema PlanSchema::extended(const PlanSchemaRef& input, std::vector<QualifiedField> more) {
  PlanSchema out;
  out.own_ = std::move(more);
  out.fields_.reserve(input->size() + out.own_.size());
  out.share_fields_of(input);
  out.point_at_own();
  return out;
}

PlanResult<std::optional<std::size_t>> PlanSchema::find(const TableReference* qualifier,
                                                        std::string_view name) const {
  return match_field(*this, qualifier, name, [&](auto&& visit) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (same_name(fields_[i]->field.name, name) && visit(i)) return;
    }
  });
}

bool PlanSchema::has_qualifier(const TableReference& qualifier) const {
  for (const QualifiedField* f : fields_) {
    if (f->qualifier && qualifier.resolves_to(*f->qualifier)) return true;
  }
  return false;
}

PlanSchema PlanSchema::requalified(const QualifierRef& qualifier) const {
  std::vector<QualifiedField> fields;
  fields.reserve(fields_.size());
  for (const QualifiedField* f : fields_) fields.push_back({qualifier, f->field});
  return PlanSchema(std::move(fields));
}

std::string PlanSchema::valid_fields_text() const {
  std::string out = "Valid fields are ";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out += ", ";
    out += fields_[i]->qualified_name();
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
