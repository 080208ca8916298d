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
#include "planner/pool.h"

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

// Fields made together, in pooled blocks: a plan makes a list of fields per node.
using FieldVector = std::vector<QualifiedField, PoolAllocator<QualifiedField>>;

class PlanSchema;
using PlanSchemaRef = std::shared_ptr<const PlanSchema>;

struct FieldStore;
// The fields of plan schemas, in order, as pointers to fields that blocks of the store keep.
using FieldPointers = std::vector<const QualifiedField*, PoolAllocator<const QualifiedField*>>;

// The fields of a plan schema, in order: a read-only range of `const QualifiedField&`. It reads
// its store by position, so fields appended to the store meanwhile leave it valid.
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
    iterator(const FieldPointers* fields, std::size_t at) : fields_(fields), at_(at) {}
    reference operator*() const { return *(*fields_)[at_]; }
    pointer operator->() const { return (*fields_)[at_]; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) { return iterator(fields_, at_++); }
    bool operator==(const iterator&) const = default;

   private:
    const FieldPointers* fields_ = nullptr;
    std::size_t at_ = 0;
  };

  FieldList(const FieldPointers* fields, std::size_t size) : fields_(fields), size_(size) {}
  iterator begin() const { return iterator(fields_, 0); }
  iterator end() const { return iterator(fields_, size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const QualifiedField& operator[](std::size_t i) const { return *(*fields_)[i]; }
  const QualifiedField& back() const { return *(*fields_)[size_ - 1]; }

 private:
  const FieldPointers* fields_;
  std::size_t size_;
};

// The output of a plan node: ordered fields, each with its optional qualifier. A schema is a
// prefix of a store that schemas built on it (a join's, a node's that adds fields) extend in
// place while they are its longest: a chain of joins shares one list of fields and one name
// index instead of copying them at each join. Only a sealed schema (a table's) may be shared
// between threads: the others belong to the thread that plans them.
class PlanSchema {
 public:
  PlanSchema();
  explicit PlanSchema(FieldVector fields);
  // A copy shares the store; so does a move, which leaves the source as it was.
  PlanSchema(const PlanSchema&) = default;
  PlanSchema& operator=(const PlanSchema&) = default;
  // Every field of `schema`, qualified by `qualifier`; indexed and sealed, so that threads may
  // share it.
  static PlanSchema of_table(QualifierRef qualifier, const Schema& schema);
  // The fields of `left` then those of `right`, shared with them.
  static PlanSchema joined(const PlanSchemaRef& left, const PlanSchemaRef& right);
  // The fields of `input`, shared, then `more`.
  static PlanSchema extended(const PlanSchemaRef& input, FieldVector more);

  FieldList fields() const { return FieldList(fields_, size_); }
  std::size_t size() const { return size_; }
  const QualifiedField& at(std::size_t i) const { return *(*fields_)[i]; }

  // The index of the field a reference names. Nothing when no field matches; an ambiguity
  // error when an unqualified name matches fields of several qualifiers.
  PlanResult<std::optional<std::size_t>> find(const TableReference* qualifier,
                                              std::string_view name) const;
  // True when some field has the qualifier and the name of `field`.
  bool has_same(const QualifiedField& field) const;
  // True when some field carries a qualifier that `qualifier` names.
  bool has_qualifier(const TableReference& qualifier) const;
  // The fields renamed under a new qualifier (an alias).
  PlanSchema requalified(const QualifierRef& qualifier) const;
  // "Valid fields are a.x, a.y": the field list of the not-found message, in schema order.
  std::string valid_fields_text() const;

 private:
  PlanSchema(std::shared_ptr<FieldStore> store, std::size_t size);
  // A schema of `input`'s fields whose store `more` can be appended to; a new store has room for
  // `added` more fields.
  static PlanSchema continued(const PlanSchema& input, const FieldList& more, std::size_t added);
  // Calls `visit(i)` for the fields a reference may name, in schema order, until it returns true.
  template <class Visit>
  void each_candidate(const TableReference* qualifier, std::string_view name, Visit&& visit) const;

  std::shared_ptr<FieldStore> store_;
  const FieldPointers* fields_;  // the store's
  std::size_t size_ = 0;
};

// "No field named x.y. Valid fields are ...": the error of a reference that resolves nowhere.
// A reference with characters other than letters, digits and "_" is written in double quotes.
PlanError field_not_found(const TableReference* qualifier, std::string_view name,
                          const PlanSchema& schema);

}  // namespace planner
