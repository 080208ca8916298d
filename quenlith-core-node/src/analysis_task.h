#pragma once
// The worker side of an analysis export: run the engine, then write its result as JSON. The
// engine releases the call's inputs inside `run`, before the outcome is posted; a result that
// cannot be written rejects with "serialization error: {}".
#include <exception>
#include <new>
#include <string>

#include "promise_outcome.h"

namespace quenlith::binding {

template <typename Run, typename Write>
TaskOutcome run_and_serialise(Run&& run, Write&& write) {
  auto result = run();
  try {
    return write(result);
  } catch (const std::bad_alloc&) {
    throw;  // rejected by the task's fault guard as out of memory
  } catch (const std::exception& failure) {
    return std::unexpected(std::string("serialization error: ") + failure.what());
  }
}

}  // namespace quenlith::binding
