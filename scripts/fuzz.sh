#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/, each for the given time, over the seed corpus kept in
# fuzz/corpus/<target>/. Inputs that fail are saved in fuzz/findings/; replay one with
# `<build dir>/fuzz/fuzz_<target> fuzz/findings/<file>`. A failure also prints its seed, its run
# number N and the input as a C string, so a log alone shows it: over the same corpus,
# `fuzz_<target> -seed=S -runs=N fuzz/corpus/<target>` makes the same inputs again on any machine
# (a run bounded by time alone reaches a different number of inputs on each).
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]    (default: 60 seconds each, all five targets)
# Targets run side by side, one per core (FUZZ_JOBS=N runs at most N at once).
# FUZZ_SEED=N makes the mutations repeatable (CI sets it); by default each run draws a new seed.
# FUZZ_RUNS=N stops each target after N inputs (the time stays a bound): with a fixed seed the
# same inputs on every machine, so such a run passes or fails alike everywhere.
# The targets are built with the sanitizers (build-sanitize/). FUZZ_BUILD_DIR=build builds them
# in the normal build instead: no sanitizer, but only the targets themselves to compile once the
# libraries are built (CI does this).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(parse roundtrip schema scanner validate)

BUILD_DIR=${FUZZ_BUILD_DIR:-${SANITIZE_BUILD_DIR:-build-sanitize}}
if [ "$BUILD_DIR" = "${SANITIZE_BUILD_DIR:-build-sanitize}" ]; then
  bash scripts/sanitize.sh --configure
  source scripts/sanitizer_env.sh
else
  SETUP_DEPS_ONLY=1 bash scripts/setup.sh
  cmake -S . -B "$BUILD_DIR" -G Ninja -DQUENLITH_FUZZ=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --target "${targets[@]/#/fuzz_}"
mkdir -p fuzz/findings
# Each target runs on one core: as many run at once as there are cores (FUZZ_JOBS), each with its
# own log, printed in order once all have stopped.
parallel=${FUZZ_JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_target() {
  "$BUILD_DIR/fuzz/fuzz_$1" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" \
    ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -artifact_prefix=fuzz/findings/ "fuzz/corpus/$1" \
    >"$logs/$1.log" 2>&1 || touch "$logs/$1.failed"
}
for target in "${targets[@]}"; do
  echo "fuzz: $target for ${seconds}s"
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  run_target "$target" &
done
wait
failed=()
for target in "${targets[@]}"; do
  cat "$logs/$target.log"
  [ ! -e "$logs/$target.failed" ] || failed+=("$target")
done
if ((${#failed[@]})); then
  echo "fuzz: failures in ${failed[*]} (inputs in fuzz/findings/)" >&2
  exit 1
fi
