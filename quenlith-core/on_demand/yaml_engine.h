#pragma once
// The YAML entries of the on-demand library, over yaml-cpp.
#include "common/on_demand.h"

namespace quenlith::on_demand {

void add_yaml_engine(Library& library);

}  // namespace quenlith::on_demand
