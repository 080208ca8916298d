#!/usr/bin/env bash
# Builds and runs every benchmark under bench/ (never part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
for exe in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe"
done
for script in bench/*.bench.js; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  node "$script"
done
