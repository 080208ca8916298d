#!/bin/sh
# Regenerates tessoran-sql/src/ucd/tables.cpp from this machine's ICU (libicu-dev): run it when
# the Unicode version of the installed ICU changes, and commit the result. The ucd tests compare
# the tables with the same ICU.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -o "$work/unicode_tables" "$root/scripts/unicode_tables.cpp" \
  $(pkg-config --cflags --libs icu-uc)
"$work/unicode_tables" > "$work/tables.cpp"
mv "$work/tables.cpp" "$root/tessoran-sql/src/ucd/tables.cpp"
