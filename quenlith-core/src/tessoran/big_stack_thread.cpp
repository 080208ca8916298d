#include "quenlith/tessoran/big_stack_thread.h"

#include <new>
#include <string_view>

#include "general_parser/parse.h"
#include "tessoran/big_stack.h"

namespace quenlith {

std::expected<void, ThreadFailure> run_thread_with_stack(std::size_t stack_bytes, const char* name,
                                                         std::function<void()> body) {
  // The body's own exceptions are caught here, so an error from the runner below can only mean
  // the thread did not start. Running out of memory is the caller's failure too, not a fault of
  // the body: the runners throw it again on the calling thread.
  bool panicked = false;
  auto guarded = [&] {
    try {
      body();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      panicked = true;
    }
  };
  const std::string_view thread_name = name != nullptr ? name : "bridge";
  auto ran = stack_bytes <= kBridgeStackBytes
                 ? general_parser::run_on_big_stack(thread_name, guarded)
                 : tessoran::run_on_big_stack(thread_name, stack_bytes, guarded);
  if (!ran)
    return std::unexpected(ThreadFailure{ThreadFailure::Kind::spawn, std::move(ran.error())});
  if (panicked) return std::unexpected(ThreadFailure{ThreadFailure::Kind::panic, {}});
  return {};
}

}  // namespace quenlith
