#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Idempotent and quiet when everything is already present.
#   bash scripts/setup.sh [TARGET...]   builds only these targets (default: the libraries, the
#                                       add-on, the tests and the tools they run; not the
#                                       benchmarks, whose target is `benchmarks`)
set -euo pipefail
cd "$(dirname "$0")/.."

DEB_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libyaml-cpp-dev nlohmann-json3-dev libre2-dev libicu-dev libfmt-dev
  libgtest-dev libbenchmark-dev libsqlite3-dev
  postgresql sqlite3 mariadb-server mariadb-client
  libpg-query-dev  # benchmark peer only (bench_parse_peer), never linked into the add-on
)

missing=()
for pkg in "${DEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $cmd -qq
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo "setup: installing ${missing[*]}"
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive $cmd -qq
  else
    echo "setup: missing Debian packages. Run as root:" >&2
    echo "  apt-get update && $cmd" >&2
    exit 1
  fi
fi

if [ ! -d node_modules/node-addon-api ] || [ ! -d node_modules/node-api-headers ] ||
   [ ! -d node_modules/@duckdb/node-api ]; then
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
