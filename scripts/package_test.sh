#!/usr/bin/env bash
# Installs this checkout as a user would: `npm pack`, then `npm install` of the tarball in a fresh
# project, which builds the add-on; then loads it there and calls each main export
# (tests/package/smoke.js). The project sits at a fixed place under the build directory, so that
# the compiler cache serves the install's build from the second run on.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
dir="${BUILD_DIR:-build}/package-test"
rm -rf "$dir"
mkdir -p "$dir/app"
dir=$(cd "$dir" && pwd -P)
tarball=$(npm pack --silent --pack-destination "$dir" | tail -n 1)
cd "$dir/app"
echo '{ "name": "package-test", "version": "1.0.0", "private": true }' >package.json
npm install --no-audit --no-fund --loglevel=error "$dir/$tarball"
cp "$root/tests/package/smoke.js" .
node smoke.js
