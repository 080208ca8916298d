/*
 * Holds the columns of plan nodes and resolves names to their positions. A schema is the first
 * `size_` fields of a store that it may share with schemas built on it, so a chain of joins need
 * not copy its columns at every step. `joined` and `extended` both ask `continued` for a store to
 * append to, and it copies the field pointers when the input's own store cannot be used. `find`
 * and `has_same` get their candidates from `each_candidate`, which scans narrow schemas and
 * indexes wide ones.
 */
#include "planner/schema.h"

#include <algorithm>

#include "field_index.h"

namespace planner {
namespace {

// Tells whether a name can be printed without quotes. Bytes from 0x80 up are accepted, so UTF-8
// letters pass; the loop variable must be unsigned for that comparison to work. An empty name is
// not plain.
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
  // The test for empty texts must come before `back()`, which needs at least one character.
  return a.size() == b.size() && (a.empty() || (a.back() == b.back() && a == b));
}

}  // namespace

std::string TableReference::to_string() const {
  std::string out;
  if (catalog) out += *catalog + ".";
  if (schema) out += *schema + ".";
  return out + table;
}

// Parts left out of this reference match anything, while parts given must be equal. The relation
// has a direction: `t` resolves to `s.t`, but `s.t` does not resolve to a bare `t`.
bool TableReference::resolves_to(const TableReference& other) const {
  if (table != other.table) return false;
  if (schema && schema != other.schema) return false;
  if (catalog && catalog != other.catalog) return false;
  return true;
}

// The pointer comparison settles shared qualifiers cheaply and makes two missing ones equal. One
// missing qualifier never equals a present one.
bool same_qualifier(const QualifierRef& a, const QualifierRef& b) {
  if (a == b) return true;
  return a && b && *a == *b;
}

std::string QualifiedField::qualified_name() const {
  return qualifier ? qualifier->to_string() + "." + field.name : field.name;
}

// Fields shared by the schemas built on one another: each schema reads a prefix of `fields`.
struct FieldStore {
  // Fields are only added at the end, because other schemas rely on the positions of those already
  // here.
  FieldPointers fields;
  // Never changed again: a table's scan schema is kept and read by every thread that plans.
  bool sealed = false;
  // The fields pointed at, kept alive. Blocks hold no schema, so releasing a store never recurses.
  using Block = std::shared_ptr<const FieldVector>;
  // A store that takes over field pointers must take over their blocks as well, or the pointers
  // could outlive the fields.
  std::vector<Block, PoolAllocator<Block>> blocks;
  FieldIndex index;
};

namespace {

// Schemas without a store point here, so `fields_` can be read without a null check.
const FieldPointers kNoFields;

}  // namespace

PlanSchema::PlanSchema() : fields_(&kNoFields) {}

// `fields_` is set from the member `store_`, since the parameter has been moved from by then. This
// needs `store_` to be initialized first.
PlanSchema::PlanSchema(std::shared_ptr<FieldStore> store, std::size_t size)
    : store_(std::move(store)), fields_(&store_->fields), size_(size) {}

PlanSchema::PlanSchema(FieldVector fields) : PlanSchema(make_pooled<FieldStore>(), 0) {
  // The fields move into their final block before their addresses are taken.
  auto block = make_pooled<const FieldVector>(std::move(fields));
  store_->fields.reserve(block->size());
  for (const QualifiedField& f : *block) store_->fields.push_back(&f);
  store_->blocks.push_back(std::move(block));
  size_ = store_->fields.size();
}

// Finds a store in which `input` can be followed by further fields. If the result is as long as
// `input`, the caller has to append; if it is longer, `more` was already there and nothing may be
// added.
PlanSchema PlanSchema::continued(const PlanSchema& input, const FieldList& more,
                                 std::size_t added) {
  const std::size_t n = input.size_;
  if (input.store_) {
    const FieldPointers& fields = input.store_->fields;
    // Appending in place is allowed only if `input` reaches the end of its store. Otherwise the
    // new fields would land behind those of another schema.
    if (fields.size() == n && !input.store_->sealed) return PlanSchema(input.store_, n);
    // The same fields joined again (a join's condition is bound against them first).
    if (!more.empty() && fields.size() - n >= more.size() &&
        std::equal(more.begin(), more.end(), fields.begin() + n,
                   [](const QualifiedField& f, const QualifiedField* g) { return &f == g; })) {
      // Fields are matched by address, not by value. If `input` sees 2 of 5 fields and `more` is
      // exactly the fields at 2 and 3, the result is a view of 4.
      return PlanSchema(input.store_, n + more.size());
    }
  }
  PlanSchema out(make_pooled<FieldStore>(), n);
  if (input.store_) {
    out.store_->fields.reserve(n + added);
    out.store_->fields.assign(input.store_->fields.begin(), input.store_->fields.begin() + n);
    // All blocks are taken over, even if some serve only fields past the first `n`.
    out.store_->blocks = input.store_->blocks;
  }
  return out;
}

PlanSchema PlanSchema::of_table(QualifierRef qualifier, const Schema& schema) {
  FieldVector fields;
  fields.reserve(schema.fields.size());
  for (const Field& f : schema.fields) fields.push_back({qualifier, f});
  PlanSchema out(std::move(fields));
  // The index is filled before the store is sealed, so later lookups find it complete and do not
  // extend it.
  out.store_->index.extend(out.store_->fields);
  out.store_->sealed = true;
  return out;
}

PlanSchema PlanSchema::joined(const PlanSchemaRef& left, const PlanSchemaRef& right) {
  PlanSchema out = continued(*left, right->fields(), right->size_);
  // A different size means the right fields were already in place. An empty right side has to
  // leave here too, as it may have no store to take blocks from.
  if (out.size_ != left->size_ || right->size_ == 0) return out;
  FieldStore& store = *out.store_;
  // By position: `right` may read the very store it is appended to.
  for (std::size_t i = 0; i < right->size_; ++i) store.fields.push_back((*right->fields_)[i]);
  // Within one store the blocks are already held, and inserting a vector's own range into itself
  // is not allowed.
  if (right->store_ != out.store_) {
    store.blocks.insert(store.blocks.end(), right->store_->blocks.begin(),
                        right->store_->blocks.end());
  }
  out.size_ = store.fields.size();
  return out;
}

PlanSchema PlanSchema::extended(const PlanSchemaRef& input, FieldVector more) {
  // The new fields are created below, so they cannot be in the store yet; the empty list skips
  // that search.
  PlanSchema out = continued(*input, FieldList(&kNoFields, 0), more.size());
  FieldStore& store = *out.store_;
  auto block = make_pooled<const FieldVector>(std::move(more));
  for (const QualifiedField& f : *block) store.fields.push_back(&f);
  store.blocks.push_back(std::move(block));
  out.size_ = store.fields.size();
  return out;
}

// Calls `visit` with positions of fields called `name` until it returns true. The scan ignores the
// qualifier, so visitors must check it themselves.
template <class Visit>
void PlanSchema::each_candidate(const TableReference* qualifier, std::string_view name,
                                Visit&& visit) const {
  // Indexing costs about two scans of the fields: narrow schemas are scanned instead.
  constexpr std::size_t kIndexedWidth = 12;
  if (size_ >= kIndexedWidth) {
    FieldIndex& index = store_->index;
    // The store may have grown since it was last indexed. It may also hold fields beyond this
    // schema, which is why `size_` is passed on as well.
    if (index.indexed() < size_) index.extend(store_->fields);
    index.each(store_->fields, qualifier ? &qualifier->table : nullptr, name, size_, visit);
    return;
  }
  for (std::size_t i = 0; i < size_; ++i) {
    if (same_name(at(i).field.name, name) && visit(i)) return;
  }
}

// A name that is not found gives an empty optional; only ambiguity is an error. With fields `t.a,
// u.a`, looking up `u.a` gives 1, while a bare `a` fails.
PlanResult<std::optional<std::size_t>> PlanSchema::find(const TableReference* qualifier,
                                                        std::string_view name) const {
  std::optional<std::size_t> found;
  bool ambiguous = false;
  each_candidate(qualifier, name, [&](std::size_t i) {
    const QualifiedField& f = at(i);
    if (qualifier) {
      if (!f.qualifier || !qualifier->resolves_to(*f.qualifier)) return false;
      found = i;
      return true;
    }
    // Repeated names under the same qualifier are not ambiguous: the first one visited is kept.
    if (found && !same_qualifier(at(*found).qualifier, f.qualifier)) {
      ambiguous = true;
      return true;
    }
    if (!found) found = i;
    return false;
  });
  if (ambiguous) {
    return fail(PlanError::schema("Ambiguous reference to unqualified field " + std::string(name)));
  }
  return found;
}

// Qualifiers must be equal here, not merely resolve: `t.a` is not the same as `s.t.a`.
bool PlanSchema::has_same(const QualifiedField& field) const {
  bool found = false;
  each_candidate(field.qualifier.get(), field.field.name, [&](std::size_t i) {
    found = same_qualifier(at(i).qualifier, field.qualifier);
    return found;
  });
  return found;
}

bool PlanSchema::has_qualifier(const TableReference& qualifier) const {
  for (const QualifiedField& f : fields()) {
    if (f.qualifier && qualifier.resolves_to(*f.qualifier)) return true;
  }
  return false;
}

// Copies the fields, since the stored ones may be shared with other schemas.
PlanSchema PlanSchema::requalified(const QualifierRef& qualifier) const {
  FieldVector fields;
  fields.reserve(size_);
  for (const QualifiedField& f : this->fields()) fields.push_back({qualifier, f.field});
  return PlanSchema(std::move(fields));
}

std::string PlanSchema::valid_fields_text() const {
  std::string out = "Valid fields are ";
  for (std::size_t i = 0; i < size_; ++i) {
    if (i > 0) out += ", ";
    out += at(i).qualified_name();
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
  // The quotes go around the whole reference: qualifier `t` with name `a b` is shown as `"t.a b"`.
  if (!plain) ref = "\"" + ref + "\"";
  // With no fields to offer, the list of valid ones is left out.
  if (schema.size() == 0) return PlanError::schema("No field named " + ref + ".");
  return PlanError::schema("No field named " + ref + ". " + schema.valid_fields_text());
}

}  // namespace planner
