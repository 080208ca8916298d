#pragma once
// The regular expression entries of the on-demand library, over RE2.
#include "common/on_demand.h"

namespace quenlith::on_demand {

void add_regex_engine(Library& library);

}  // namespace quenlith::on_demand
