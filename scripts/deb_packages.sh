# The Debian packages of the build, sourced by setup.sh and install.sh.
# ADDON_PACKAGES build the add-on alone (what `npm install` of the package needs); DEV_PACKAGES add
# the tests, the engines they run on, the benchmarks and the compiler cache.
ADDON_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libyaml-cpp-dev nlohmann-json3-dev libre2-dev libfmt-dev
)
DEV_PACKAGES=(
  ccache libgtest-dev libbenchmark-dev libsqlite3-dev
  libicu-dev  # the character data's tests compare it with ICU (scripts/unicode_tables.sh)
  postgresql sqlite3 mariadb-server mariadb-client
  libpg-query-dev  # benchmark peer only (bench_parse_peer), never linked into the add-on
)

# Prints those of the named packages that are not installed, on one line.
missing_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  echo "${missing[*]}"
}
