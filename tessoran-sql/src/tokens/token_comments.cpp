/*
 * Stores comments in a heap list that exists only once there is something to hold: building or
 * assigning from an empty list leaves the pointer null, and each copy owns a separate list.
 */
#include "tessoran/token.h"

namespace tessoran {

TokenComments::TokenComments(List list) {
  if (!list.empty()) list_ = std::make_unique<List>(std::move(list));
}

TokenComments::TokenComments(const TokenComments& other) {
  if (!other.empty()) list_ = std::make_unique<List>(*other.list_);
}

TokenComments& TokenComments::operator=(const TokenComments& other) {
  // The copy is complete before the target changes, so a failed allocation leaves the old comments
  // in place.
  if (this != &other) *this = TokenComments(other);
  return *this;
}

TokenComments& TokenComments::operator=(List list) {
  if (list.empty()) {
    list_.reset();
  } else if (list_ == nullptr) {
    list_ = std::make_unique<List>(std::move(list));
  } else {
    *list_ = std::move(list);
  }
  return *this;
}

void TokenComments::push_back(std::string comment) {
  if (list_ == nullptr) list_ = std::make_unique<List>();
  list_->push_back(std::move(comment));
}

}  // namespace tessoran
