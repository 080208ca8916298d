// The injection scanner and its JSON result over any text.
#include <nlohmann/json.hpp>

#include "fuzz_target.h"
#include "quenlith/safety/scan.h"
#include "quenlith/safety/threat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quenlith::SafetyConfig& config =
      *new quenlith::SafetyConfig(quenlith::default_safety_config());
  const std::string_view sql = fuzz::as_text(data, size);
  nlohmann::json out;
  to_json(out, quenlith::scan_query_safety(sql, config));
  (void)quenlith::is_query_safe(sql);
  // Texts from ill-formed input keep its bytes; the binding only ever passes well-formed text.
  (void)out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
