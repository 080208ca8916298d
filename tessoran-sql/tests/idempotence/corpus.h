// The SQL the repository holds, as inputs of the idempotence matrix: the TPC-H and TPC-DS
// queries, the DDL fixtures of each dialect family and the inputs of the round-trip and
// transpile tables.
#pragma once

#include <string>
#include <vector>

#include "tessoran/dialect_type.h"

namespace tessoran::idempotence {

struct Input {
  std::string origin;  // file, and line for a table row
  std::string sql;
  DialectType read;
};

std::vector<Input> repository_inputs();

}  // namespace tessoran::idempotence
