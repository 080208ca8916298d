#pragma once
// Names and schemas: table references, fields, table schemas, and the qualified output schema
// of a plan node with the column lookup that binding uses.
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/data_type.h"
#include "planner/error.h"

namespace planner {

// A table name of one to three parts, normalised (unquoted parts lower-cased).
struct TableReference {
  std::optional<std::string> catalog;
  std::optional<std::string> schema;
  std::string table;

  static TableReference bare(std::string table) {
    return {std::nullopt, std::nullopt, std::move(table)};
  }
  // The parts joined by ".".
  std::string to_string() const;
  // True when this reference names `other` (a qualifier written with fewer parts matches the
  // trailing parts of a longer one).
  bool resolves_to(const TableReference& other) const;
  bool operator==(const TableReference&) const = default;
};

// A field's qualifier. One reference is shared by every field of a scan or alias, and by the
// columns bound to them, rather than copying its parts into each.
using QualifierRef = std::shared_ptr<const TableReference>;
// True when both are unqualified or both name the same parts.
bool same_qualifier(const QualifierRef& a, const QualifierRef& b);

struct Field {
  std::string name;
  DataType data_type;
  bool nullable = true;
};

// The columns of a table, in declaration order.
struct Schema {
  std::vector<Field> fields;
};
using SchemaRef = std::shared_ptr<const Schema>;

struct QualifiedField {
  QualifierRef qualifier;
  Field field;
  // "qualifier.name", or the bare name.
  std::string qualified_name() const;
};

class PlanSchema;
using PlanSchemaRef = std::shared_ptr<const PlanSchema>;

// The fields of a plan schema, in order: a read-only range of `const QualifiedField&`.
class FieldList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = QualifiedField;
    using difference_type = std::ptrdiff_t;
    using pointer = const QualifiedField*;
    using reference = const QualifiedField&;

    iterator() = default;
    explicit iterator(const QualifiedField* const* at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return *at_; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) { return iterator(at_++); }
    bool operator==(const iterator&) const = default;

   private:
    const QualifiedField* const* at_ = nullptr;
  };

  FieldList(const QualifiedField* const* begin, std::size_t size) : begin_(begin), size_(size) {}
  iterator begin() const { return iterator(begin_); }
  iterator end() const { return iterator(begin_ + size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const QualifiedField& operator[](std::size_t i) const { return *begin_[i]; }
  const QualifiedField& back() const { return *begin_[size_ - 1]; }

 private:
  const QualifiedField* const* begin_;
  std::size_t size_;
};

// The output of a plan node: ordered fields, each with its optional qualifier. A schema that
// passes on the fields of others (a join's) shares them instead of copying each field.
class PlanSchema {
 public:
  PlanSchema() = default;
  explicit PlanSchema(std::vector<QualifiedField> fields);
  PlanSchema(const PlanSchema& other);
  PlanSchema(PlanSchema&&) noexcept = default;
  PlanSchema& operator=(const PlanSchema& other);
  PlanSchema& operator=(PlanSchema&&) noexcept = default;
  // Every field of `schema`, qualified by `qualifier`.
  static PlanSchema of_table(QualifierRef qualifier, const Schema& schema);
  // The fields of `left` then those of `right`, shared with them.
  static PlanSchema joined(const PlanSchemaRef& left, const PlanSchemaRef& right);
  // The fields of `input`, shared, then `more`.
  static PlanSchema extended(const PlanSchemaRef& input, std::vector<QualifiedField> more);

  FieldList fields() const { return FieldList(fields_.data(), fields_.size()); }
  std::size_t size() const { return fields_.size(); }
  const QualifiedField& at(std::size_t i) const { return *fields_[i]; }

  // The index of the field a reference names. Nothing when no field matches; an ambiguity
  // error when an unqualified name matches fields of several qualifiers.
  PlanResult<std::optional<std::size_t>> find(const TableReference* qualifier,
                                              std::string_view name) const;
  // True when some field carries a qualifier that `qualifier` names.
  bool has_qualifier(const TableReference& qualifier) const;
  // The fields renamed under a new qualifier (an alias).
  PlanSchema requalified(const QualifierRef& qualifier) const;
  // "Valid fields are a.x, a.y": the field list of the not-found message, in schema order.
  std::string valid_fields_text() const;

 private:
  // Appends the fields of `other`, keeping alive the schemas that hold them.
  void share_fields_of(const PlanSchemaRef& other);
  void point_at_own();

  // The fields this schema made itself.
  std::vector<QualifiedField> own_;
  // Every field in order: in `own_` or in one of `sources_`.
  std::vector<const QualifiedField*> fields_;
  // The schemas whose own fields this one shows. Never a schema that only shares, so releasing a
  // schema does not recurse through a chain of joins.
  std::vector<PlanSchemaRef> sources_;
};

// "No field named x.y. Valid fields are ...": the error of a reference that resolves nowhere.
// A reference with characters other than letters, digits and "_" is written in double quotes.
PlanError field_not_found(const TableReference* qualifier, std::string_view name,
                          const PlanSchema& schema);

}  // namespace planner
