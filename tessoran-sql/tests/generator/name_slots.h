// Statement forms with `{n}` marking each place a name stands, shared by the name tests.
#pragma once

#include <string>
#include <string_view>

namespace tessoran {

// `form` with every `{n}` replaced by `name`.
inline std::string fill_name_slots(std::string_view form, std::string_view name) {
  std::string sql;
  for (std::size_t at = 0;;) {
    const std::size_t slot = form.find("{n}", at);
    sql.append(form.substr(at, slot - at));
    if (slot == std::string_view::npos) return sql;
    sql.append(name);
    at = slot + 3;
  }
}

}  // namespace tessoran
