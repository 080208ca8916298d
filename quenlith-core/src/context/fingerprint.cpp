#include <openssl/evp.h>

#include <nlohmann/json.hpp>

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

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(canonical.data(), canonical.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace quenlith
