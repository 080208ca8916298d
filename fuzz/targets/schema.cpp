// Schema texts: the first byte picks YAML or JSON. Whatever loads must survive being written and
// read again in both forms, and writing what was read back gives the same text.
#include <string>

#include "fuzz_target.h"
#include "quenlith/schema/loader.h"
#include "quenlith/schema/writer.h"

namespace {

using quenlith::SchemaDefinition;

std::string json_of(const SchemaDefinition& schema) {
  std::string out;
  quenlith::serialize_schema_definition_json(schema, out);
  return out;
}

void check_fixed_point(const SchemaDefinition& schema) {
  const std::string json = json_of(schema);
  auto from_json = quenlith::load_schema_json(json);
  if (!from_json)
    fuzz::fuzz_failure("written JSON does not load", json + "\n" + from_json.error().message());
  if (json_of(*from_json) != json) fuzz::fuzz_failure("JSON changes on a second trip", json);

  auto yaml = quenlith::serialize_schema_definition_yaml(schema);
  if (!yaml) return;
  auto from_yaml = quenlith::load_schema_yaml(*yaml);
  if (!from_yaml)
    fuzz::fuzz_failure("written YAML does not load", *yaml + "\n" + from_yaml.error().message());
  if (json_of(*from_yaml) != json)
    fuzz::fuzz_failure("YAML reads back different", *yaml + "\n" + json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::as_text(data + 1, size - 1);
  auto schema =
      data[0] % 2 == 0 ? quenlith::load_schema_yaml(text) : quenlith::load_schema_json(text);
  if (schema) check_fixed_point(*schema);
  return 0;
}
