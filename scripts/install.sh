#!/usr/bin/env bash
# npm's install step: builds the add-on alone when the package is installed into another project
# (`npm install <tarball>` or `npm install <checkout>`), into build/quenlith_core.node, with the
# shared object it loads on first use beside it (build/quenlith_on_demand.so).
# In the checkout itself `npm install` builds nothing: `npm run build` (scripts/setup.sh) does,
# and runs `npm install` itself, so that the add-on is built once.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd -P)

if [ "$(cd "${INIT_CWD:-.}" 2>/dev/null && pwd -P)" = "$here" ]; then
  exit 0
fi

# A configured build (a checkout installed by its path) only brings the add-on up to date.
if [ -f build/build.ninja ]; then
  exec cmake --build build --target quenlith_core_node
fi

if command -v dpkg-query >/dev/null 2>&1; then
  source scripts/deb_packages.sh
  missing=$(missing_packages "${ADDON_PACKAGES[@]}")
  if [ -n "$missing" ]; then
    echo "quenlith-core: building the add-on needs these Debian packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends $missing" >&2
    echo "then run npm install again." >&2
    exit 1
  fi
fi
for tool in cmake ninja c++; do
  command -v "$tool" >/dev/null 2>&1 || { echo "quenlith-core: '$tool' not found; it is needed to build the add-on" >&2; exit 1; }
done

# The build directory is scratch: only the add-on and its shared object are kept.
scratch=build-install
trap 'rm -rf "$scratch"' EXIT
cmake -S . -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENLITH_TESTS=OFF \
  -DQUENLITH_BENCH=OFF >/dev/null
cmake --build "$scratch" --target quenlith_core_node
mkdir -p build
cp "$scratch/quenlith_core.node" "$scratch/quenlith_on_demand.so" build/
