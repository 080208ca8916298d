// A call written argument by argument: NAME(a, b, ...), where absent optional arguments are
// skipped together with their separator, unit texts are keywords and format texts are string
// literals.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ast/optional.h"
#include "generator/generator.h"

namespace tessoran::gen {

// Appends the arguments of one call, skipping absent ones together with their separator.
class CallWriter {
 public:
  CallWriter(Generator& g, std::string_view name) : g_(g) {
    g_.write_function_name(name);
    g_.write('(');
  }

  CallWriter& arg(const ast::Expression& e) {
    if (separate()) status_ = g_.generate_expression(e);
    return *this;
  }
  CallWriter& arg(const ast::OptExpr& e) { return e ? arg(*e) : *this; }
  CallWriter& pairs(std::span<const std::pair<ast::Expression, ast::Expression>> list) {
    for (const auto& [first, second] : list) arg(first).arg(second);
    return *this;
  }
  CallWriter& args(std::span<const ast::Expression> list) {
    for (const ast::Expression& e : list) arg(e);
    return *this;
  }
  CallWriter& unit(const std::string& unit) {
    if (separate()) g_.write_keyword(unit);
    return *this;
  }
  CallWriter& unit(const ast::Optional<std::string>& unit) {
    return unit ? this->unit(*unit) : *this;
  }
  CallWriter& format(const std::string& format) {
    if (separate()) g_.write_string_literal(format);
    return *this;
  }
  CallWriter& number(ast::Optional<std::int64_t> n) {
    if (n && separate()) g_.write(std::to_string(*n));
    return *this;
  }
  CallWriter& format(const ast::Optional<std::string>& format) {
    return format ? this->format(*format) : *this;
  }

  Status finish() {
    if (status_) g_.write(')');
    return status_;
  }

 private:
  // Writes the separator before every argument but the first; false once a write failed.
  bool separate() {
    if (!status_) return false;
    if (!first_) g_.write(", ");
    first_ = false;
    return true;
  }

  Generator& g_;
  Status status_;
  bool first_ = true;
};

}  // namespace tessoran::gen
