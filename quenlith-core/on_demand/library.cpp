// The on-demand library's entry point (common/on_demand.h).
#include "regex_engine.h"
#include "yaml_engine.h"

namespace quenlith::on_demand {
namespace {

// Value-initialised first, so an entry that neither engine sets is null, not garbage.
Library make_library() {
  Library library{};
  add_regex_engine(library);
  add_yaml_engine(library);
  return library;
}

}  // namespace
}  // namespace quenlith::on_demand

extern "C" __attribute__((visibility("default"))) const quenlith::on_demand::Library*
quenlith_on_demand_library() {
  // Built once, on the first call; later calls return the same address.
  static const quenlith::on_demand::Library library = quenlith::on_demand::make_library();
  return &library;
}
