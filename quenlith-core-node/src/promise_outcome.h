#pragma once
// The worker-thread half of a Promise export, free of Node-API: run a task body on the shared
// runtime and hand exactly one outcome to the JavaScript side.
#include <expected>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

#include "quenlith/common/record_writer.h"

namespace quenlith::binding {

// A task's result record, carried to the JavaScript thread as it is and built into a JavaScript
// value there: a native record written by its own writer, or a record already in JSON form.
class ResultRecord {
 public:
  // Implicit, so a task body returns its JSON value as before.
  ResultRecord(nlohmann::json value);

  // `write(writer, record)` writes the record, as the validator's write_validation_result does.
  template <class Record, class Write>
  static ResultRecord of(Record record, Write write) {
    return ResultRecord(Native{}, [record = std::move(record), write](RecordWriter& writer) {
      write(writer, record);
    });
  }

  void write(RecordWriter& writer) const { write_(writer); }
  nlohmann::json json() const;
  friend bool operator==(const ResultRecord& a, const ResultRecord& b);

 private:
  struct Native {};
  ResultRecord(Native, std::function<void(RecordWriter&)> write) : write_(std::move(write)) {}
  std::function<void(RecordWriter&)> write_;
};

// A task's outcome: the result record, or an error text (rejected as GenericFailure).
using TaskOutcome = std::expected<ResultRecord, std::string>;
// The task body: runs the engine and writes its record. Its captured inputs are released before
// the outcome is posted.
using TaskBody = std::function<TaskOutcome()>;
// Delivers an outcome towards the JavaScript thread; called at most once per task.
using OutcomeSink = std::function<void(TaskOutcome)>;

// The rejection text for a fault that carries no constant message.
inline constexpr const char* kPanicMessage = "Panic in async function";

// Spawns `body` on the shared runtime. Its outcome goes to `post`; a fault escaping the body
// posts an error instead: the fault's constant text (see TaskFault) or kPanicMessage. A task
// cancelled at runtime shutdown posts nothing. Fails when the runtime is not running.
std::expected<void, std::string> run_promise_task(TaskBody body, OutcomeSink post);

}  // namespace quenlith::binding
