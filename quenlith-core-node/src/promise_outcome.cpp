#include "promise_outcome.h"

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

#include "quenlith/common/json_record_writer.h"
#include "task_runtime.h"

namespace quenlith::binding {

ResultRecord::ResultRecord(nlohmann::json value)
    : write_([value = std::move(value)](RecordWriter& writer) { write_json(writer, value); }) {}

nlohmann::json ResultRecord::json() const {
  return record_json([&](RecordWriter& writer) { write(writer); });
}

bool operator==(const ResultRecord& a, const ResultRecord& b) { return a.json() == b.json(); }

namespace {

// Whoever posts first wins: the body, or the fault guard after a fault that escaped it. A post
// that fails (no memory for the message) leaves the place to the fault guard.
class OnceSink {
 public:
  explicit OnceSink(OutcomeSink sink) : sink_(std::move(sink)) {}
  void post(TaskOutcome outcome) {
    if (posted_.exchange(true)) return;
    try {
      sink_(std::move(outcome));
    } catch (...) {
      posted_ = false;
      throw;
    }
  }

 private:
  OutcomeSink sink_;
  std::atomic<bool> posted_{false};
};

}  // namespace

std::expected<void, std::string> run_promise_task(TaskBody body, OutcomeSink post) {
  auto sink = std::make_shared<OnceSink>(std::move(post));
  auto handle = spawn_on_task_runtime([body = std::move(body), sink]() mutable {
    TaskOutcome outcome = body();
    body = nullptr;  // the task's inputs end here, before the outcome leaves
    sink->post(std::move(outcome));
  });
  if (!handle) return std::unexpected(handle.error());
  handle->then([sink](const TaskExit& exit) {
    if (exit.end != TaskEnd::faulted) return;
    sink->post(std::unexpected(exit.fault_message.value_or(kPanicMessage)));
  });
  return {};
}

}  // namespace quenlith::binding
