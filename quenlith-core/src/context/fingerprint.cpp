#include <nlohmann/json.hpp>

#include "quenlith/common/sha256.h"
#include "quenlith/context/prompt_context.h"
#include "quenlith/schema/writer.h"

namespace quenlith {

std::string compute_schema_fingerprint(const SchemaDefinition& schema) {
  std::string text;
  serialize_schema_definition_json(schema, text);
  // nlohmann's objects are std::map: reading the text back orders every object's keys.
  const nlohmann::json value = nlohmann::json::parse(text);
  const std::string canonical =
      value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return sha256_hex(canonical);
}

}  // namespace quenlith
