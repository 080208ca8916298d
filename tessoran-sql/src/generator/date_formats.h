// Translating a format-model text ("yyyy-mm-DD hh24:mi:ss") into the strftime and Spark
// pattern notations.
#pragma once

#include <string>
#include <string_view>

namespace tessoran {

std::string convert_format_model_to_strftime(std::string_view model);
std::string convert_format_model_to_spark_pattern(std::string_view model);

}  // namespace tessoran
