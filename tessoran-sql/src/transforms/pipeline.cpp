// The dialect transform pipeline: the target's statement passes, then the node transform.
#include "tessoran/transform.h"
#include "transforms/passes.h"
#include "transforms/walk.h"

namespace tessoran {
namespace {

using transforms::Pass;

Result<ast::Expression> preprocess(DialectType type, ast::Expression statement) {
  for (Pass pass : transforms::statement_passes(type)) {
    Result<ast::Expression> r = pass(std::move(statement));
    if (!r) return r;
    statement = std::move(*r);
  }
  return statement;
}

}  // namespace

Result<ast::Expression> dialect_transform(const Dialect& dialect, ast::Expression statement) {
  Result<ast::Expression> prepared = dialect.preprocess_hook
                                         ? (*dialect.preprocess_hook)(std::move(statement))
                                         : preprocess(dialect.dialect_type, std::move(statement));
  if (!prepared) return prepared;
  // A hook stands for all the built-in passes, those the walk makes as it enters queries too.
  const transforms::EnterQuery enter =
      dialect.preprocess_hook ? nullptr
                              : transforms::query_rewrite_on_entering(dialect.dialect_type);
  // A null node transform is the identity, and so is the walk with it: skip the walk, or walk
  // only to enter the queries.
  if (!dialect.transform && !enter) return prepared;
  static constexpr ast::KindSet kNoKinds{};
  // The node transforms rewrite and never fail, so the walk keeps no backups for lenient lists.
  // What a rule builds is shown to the target's rules in the same pass (a shared rule's call, a
  // cast's new type), so one pass writes what a second would.
  const DialectTransformFn node_transform = dialect.transform;
  const bool named_for_transform = node_transform && dialect.transform_kinds_of == node_transform;
  const bool* kinds = !node_transform       ? kNoKinds.data()
                      : named_for_transform ? dialect.transform_kinds
                                            : nullptr;
  const QueryEntryStep entry_step = named_for_transform ? dialect.query_entry_step : nullptr;
  transforms::Walker<const DialectTransformFn> walker(node_transform, /*step_can_fail=*/false,
                                                      /*offer_built_nodes=*/true, kinds, enter,
                                                      entry_step);
  return walker.walk(std::move(*prepared));
}

}  // namespace tessoran
