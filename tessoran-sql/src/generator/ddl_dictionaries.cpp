// The clauses of a ClickHouse dictionary (CREATE DICTIONARY, read as a CREATE TABLE with the
// DICTIONARY kind): SOURCE(KIND(key value ...)), LAYOUT(KIND()), LIFETIME(MIN a MAX b) and
// RANGE(MIN first MAX last). Settings pairs are separated by blanks, as the engine writes them.
#include <string_view>
#include <vector>

#include "ast/props.h"
#include "ast/query.h"
#include "generator/ddl_writer.h"
#include "generator/name_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

class DictionaryWriter : DdlWriter {
 public:
  DictionaryWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status property(const ast::DictProperty& p) {
    const std::string_view word = clause_word(p.this_);
    g_.write_keyword(word);
    g_.write("(" + p.kind);
    if (p.settings) {
      const auto* pairs = p.settings->try_get<Kind::Tuple>();
      if (pairs == nullptr) return unsupported();
      g_.write('(');
      // A source with several settings puts one per line in pretty output.
      TESSORAN_GEN_TRY(parenthesized_items(pairs->expressions));
      g_.write(')');
    } else if (ascii_upper_equals(word, "LAYOUT")) {
      g_.write("()");
    }
    g_.write(')');
    return {};
  }

  Status range(const ast::DictRange& r) {
    const auto* word = r.this_.try_get<Kind::Var>();
    if (word == nullptr) return unsupported();
    g_.write_keyword(word->this_);
    g_.write('(');
    if (r.min) {
      g_.write_keyword("MIN");
      TESSORAN_GEN_TRY(value(*r.min));
    }
    if (r.max) {
      if (r.min) g_.write_space();
      g_.write_keyword("MAX");
      TESSORAN_GEN_TRY(value(*r.max));
    }
    g_.write(')');
    return {};
  }

 private:
  static std::string_view clause_word(const Expression& e) {
    if (const auto* var = e.try_get<Kind::Var>()) return var->this_;
    if (const auto* identifier = e.try_get<Kind::Identifier>()) return identifier->name;
    return "DICTIONARY";
  }
  static bool ascii_upper_equals(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != upper[i]) return false;
    }
    return true;
  }
  // key value pairs joined by blanks, or one per line in pretty output; the closing parenthesis
  // comes back to the clause's indent.
  Status parenthesized_items(const std::vector<Expression>& items) {
    const bool one_per_line = g_.pretty() && !items.empty();
    if (one_per_line) ++g_.indent_level;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (one_per_line) {
        new_line();
      } else if (i > 0) {
        g_.write_space();
      }
      TESSORAN_GEN_TRY(pair(items[i]));
    }
    if (one_per_line) {
      --g_.indent_level;
      new_line();
    }
    return {};
  }
  // A setting's key (HOST, TABLE, ...) is a word of the source's own syntax, which a reserved
  // word may spell; only what would not read back as one word is quoted.
  Status key(const Expression& key) {
    const auto* word = key.try_get<Kind::Identifier>();
    if (word == nullptr || word->quoted || !gen::reads_back_as_name(g_.config, word->name))
      return g_.generate_expression(key);
    g_.write(word->name);
    return {};
  }
  Status pair(const Expression& item) {
    const auto* tuple = item.try_get<Kind::Tuple>();
    if (tuple == nullptr) return g_.generate_expression(item);
    if (tuple->expressions.empty()) return {};
    if (tuple->expressions.size() > 2) return unsupported();
    TESSORAN_GEN_TRY(key(tuple->expressions[0]));
    if (tuple->expressions.size() < 2) return {};
    return value(tuple->expressions[1]);
  }
};

}  // namespace

Status generate_dictionary_clause(Generator& g, const Expression& clause,
                                  const Expression& statement) {
  DictionaryWriter writer(g, statement);
  if (const auto* property = clause.try_get<Kind::DictProperty>())
    return writer.property(*property);
  return writer.range(clause.get<Kind::DictRange>());
}

}  // namespace tessoran
