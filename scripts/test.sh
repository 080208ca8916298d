#!/usr/bin/env bash
# Runs every C++ test (ctest) and every JavaScript test (node --test).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
shopt -s nullglob
# tests/engines runs transpiled SQL on DuckDB, PostgreSQL, SQLite and MariaDB (installed by setup.sh);
# tests/types compiles the documented examples against index.d.ts.
js_tests=(quenlith-core-node/test/*.test.js tests/engines/*.test.js tests/types/*.test.js)
# One file per core: node's default leaves a core idle, and on two cores runs the files one by one.
if ((${#js_tests[@]})); then
  node --test --test-concurrency="$(nproc)" "${js_tests[@]}"
fi
