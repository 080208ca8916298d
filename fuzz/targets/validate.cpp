// Validation of any text against a small schema, the JSON form of its result, and for a text
// that validates, the explanation of its plan.
#include <nlohmann/json.hpp>

#include "fuzz_target.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"

namespace {

constexpr std::string_view kSchema = R"yaml(
tables:
  users:
    columns:
      - {name: id, type: integer, nullable: false}
      - {name: name, type: varchar}
      - {name: email, type: text}
      - {name: created_at, type: timestamp}
    primary_key: [id]
  orders:
    columns:
      - {name: id, type: integer, nullable: false}
      - {name: user_id, type: integer}
      - {name: amount, type: "decimal(10,2)"}
      - {name: status, type: varchar}
    primary_key: [id]
    foreign_keys:
      - {columns: [user_id], references: {table: users, columns: [id]}}
)yaml";

const quenlith::SchemaDefinition& schema() {
  static const quenlith::SchemaDefinition& loaded = *new quenlith::SchemaDefinition([] {
    auto s = quenlith::load_schema_yaml(kSchema);
    if (!s) fuzz::fuzz_failure("the target's schema does not load", s.error().message());
    return std::move(*s);
  }());
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quenlith::ValidationResult result =
      quenlith::validate_query(fuzz::as_text(data, size), schema());
  // Texts from ill-formed input keep its bytes; the binding only ever passes well-formed text.
  (void)quenlith::serialize_validation_result(result).dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (result.valid) {
    (void)quenlith::serialize_explain_response(
        quenlith::explain_query(fuzz::as_text(data, size), schema()))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
