#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer in its own build
# directory, then runs every C++ test and the JavaScript tests against the sanitizer add-on, with
# the sanitizer runtime preloaded into node.
#   bash scripts/sanitize.sh                 build and test everything
#   bash scripts/sanitize.sh [--js] SUITE... only these C++ suites (ctest names such as
#                                            tessoran_parser); --js adds the add-on's JavaScript
#                                            tests
#   bash scripts/sanitize.sh --build         build only
#   bash scripts/sanitize.sh --configure     configure only, with the fuzz targets (scripts/fuzz.sh
#                                            builds them)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
# Parallel jobs for the build and the test runs (a shared machine passes fewer).
JOBS=${SANITIZE_JOBS:-$(nproc)}
mode=${1:-}
js=
if [ "$mode" = "--js" ]; then
  js=1
  shift
fi

SETUP_DEPS_ONLY=1 bash scripts/setup.sh
# -Og and batched libraries (QUENLITH_UNITY: the code a module's files share is instrumented once
# per batch; batches of 128 kB of source, about 16 files, where 16 files a batch cost a quarter
# less than 8) keep the build and the runs quick; line tables give readable reports; any undefined
# behaviour fails the run instead of printing a warning. The null and alignment checks are left
# out: they triple the instrumented code, AddressSanitizer reports a null dereference itself, and
# x86 reads unaligned data. The fuzz targets are configured only for scripts/fuzz.sh: the test
# runs do not need them. Configured on every run, so a change of these options reaches an
# existing build directory.
fuzz=OFF
[ "$mode" = "--configure" ] && fuzz=ON
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-Og -g1" \
  -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=undefined" -DQUENLITH_SANITIZE=address,undefined \
  -DQUENLITH_NO_SANITIZE=alignment,null -DQUENLITH_UNITY=ON -DQUENLITH_UNITY_BUDGET=256 \
  -DQUENLITH_FUZZ=$fuzz \
  -DQUENLITH_BENCH=OFF >/dev/null
[ "$mode" = "--configure" ] && exit 0
if [ "$mode" = "--build" ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS"
  exit 0
fi

source scripts/sanitizer_env.sh
# Each stage prints its wall and CPU time: the CI budget in .ci/run is set from these figures.
TIMEFORMAT="sanitize: %R s wall, %U s user + %S s system"

# The add-on's JavaScript tests load the sanitizer add-on (index.js). node itself is not
# instrumented: the runtime goes first into the process, and what node keeps allocated at exit is
# not a leak of ours. Inputs whose cost is only their size (a 50 MB text) are scaled down; the
# exits with calls still running are repeated (QUENLITH_EXIT_RUNS), where freed memory is caught.
run_js_tests() {
  local js_tests=(quenlith-core-node/test/*.test.js)
  ((${#js_tests[@]})) || return 0
  time QUENLITH_BUILD_DIR="$BUILD_DIR" LD_PRELOAD="$(gcc -print-file-name=libasan.so)" \
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" QUENLITH_TEST_SIZE_SCALE=0.1 QUENLITH_EXIT_RUNS=4 \
    node --test --test-concurrency="$JOBS" "${js_tests[@]}"
}
shopt -s nullglob

suites=("$@")
if ((${#suites[@]})); then
  targets=("${suites[@]/%/_tests}")
  [ -n "$js" ] && targets+=(quenlith_core_node)
  time cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"
  time ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" \
    -R "^($(IFS='|'; echo "${suites[*]}"))\$"
  [ -z "$js" ] || run_js_tests
  exit 0
fi
time cmake --build "$BUILD_DIR" -j "$JOBS"
time ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
run_js_tests
# The engine tests run the sanitizer build's transpile tool, which carries its own runtime: no
# preload, which the database servers they start would inherit (PostgreSQL hangs under it).
engine_tests=(tests/engines/*.test.js)
if ((${#engine_tests[@]})); then
  time BUILD_DIR="$BUILD_DIR" node --test --test-concurrency="$JOBS" "${engine_tests[@]}"
fi
