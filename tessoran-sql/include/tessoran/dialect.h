#pragma once
// The dialect registry: for each dialect, the tokenizer settings, the generator settings and the
// slot of its node transform.
#include <memory>

#include "tessoran/dialect_type.h"
#include "tessoran/error.h"
#include "tessoran/generator_config.h"
#include "tessoran/tokenizer.h"

namespace tessoran {

namespace ast {
struct Expression;
}

// A dialect's node transform: reshapes one node read from another dialect before it is written
// in this one. Stateless; a null pointer leaves every node unchanged.
using DialectTransformFn = Result<ast::Expression> (*)(ast::Expression);

// A part of a node transform's step on a query (a SELECT or a set operation) that the dialect walk
// makes as it enters the query, before anything below it is walked, while the query's nodes are
// about to be read anyway. It returns whether it made that part; the step asks the walk
// (`transforms::entry_step_made`) and leaves out what was made.
using QueryEntryStep = bool (*)(ast::Expression& query);

// Per-expression generator settings, used instead of `generator_config` when present.
using GeneratorConfigHook = GeneratorConfig (*)(const ast::Expression&);

// Whole-statement transform that replaces the built-in per-dialect passes when present.
class PreprocessHook {
 public:
  virtual ~PreprocessHook() = default;
  virtual Result<ast::Expression> operator()(ast::Expression statement) const = 0;
};

struct Dialect {
  TokenizerConfig tokenizer_config;
  GeneratorConfig generator_config;
  // The node transform. The registry leaves it null (the identity): the dialects' rewrites sit
  // above the registry, so the entry points that transform install it from
  // `rewrites::node_transform` (see the architecture notes).
  DialectTransformFn transform = nullptr;
  // The kinds of node `transform` may change, indexed by kind, where its rules name them: the walk
  // hands it no node of another kind. Null: any kind. With `query_entry_step` (null: none), read
  // only while `transform` is the function they were named for, so a copy given another
  // transform need not reset them.
  const bool* transform_kinds = nullptr;
  QueryEntryStep query_entry_step = nullptr;
  DialectTransformFn transform_kinds_of = nullptr;
  GeneratorConfigHook generator_config_hook = nullptr;
  // Set by no builder of the library; a caller may attach one to a copy.
  std::shared_ptr<const PreprocessHook> preprocess_hook;
  DialectType dialect_type = DialectType::Generic;

  // The registry: each dialect's settings, built once per process on first use and read-only
  // afterwards. Copy the result to attach a custom transform for one call.
  static const Dialect& get(DialectType type);

  Result<TokenList> tokenize(std::string_view sql) const {
    return Tokenizer(tokenizer_config).tokenize(sql);
  }
};

}  // namespace tessoran
