#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Idempotent and quiet when everything is already present.
#   bash scripts/setup.sh [TARGET...]   builds only these targets (default: the libraries, the
#                                       add-on, the tests and the tools they run; not the
#                                       benchmarks, whose target is `benchmarks`)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/deb_packages.sh
missing=$(missing_packages "${ADDON_PACKAGES[@]}" "${DEV_PACKAGES[@]}")
if [ -n "$missing" ]; then
  cmd="apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo=(sudo)
  else
    echo "setup: missing Debian packages. Run as root:" >&2
    echo "  apt-get update && $cmd" >&2
    exit 1
  fi
  # apt's own output is shown only when it fails.
  log=$(mktemp)
  echo "setup: installing $(wc -w <<<"$missing") Debian packages: $missing"
  if ! { "${sudo[@]}" apt-get update -q && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive $cmd -q; } \
       >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: installing the Debian packages failed (apt's output above)" >&2
    exit 1
  fi
  rm -f "$log"
fi

if [ ! -d node_modules/node-addon-api ] || [ ! -d node_modules/node-api-headers ] ||
   [ ! -d node_modules/@duckdb/node-api ] || [ ! -d node_modules/typescript ]; then
  echo "setup: installing npm dependencies"
  npm install --no-audit --no-fund --loglevel=error
fi

# The sanitizer and fuzz scripts only need the packages above; they build in their own directory.
[ -n "${SETUP_DEPS_ONLY:-}" ] && exit 0

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" ${1:+--target "$@"}
