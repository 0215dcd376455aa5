#!/usr/bin/env bash
# Sets up a Debian 12 machine for korvane, builds it, and then runs the program or every test.
#   scripts/dev.sh run    build and start the program on its default database
#   scripts/dev.sh test   build and run every test (windows under Xvfb), then build build-asan/
#                         and run the tests of the code that keeps the books there under the sanitizers
#   scripts/dev.sh sanitize  build build-asan/ and run every test there under the sanitizers
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
mode=${1:-run}

packages=(
  cmake g++ make pkg-config gettext lld
  libfox-1.6-dev libsqlite3-dev sqlite3 libicu-dev libxml2-dev libxml2-utils
  libcurl4-openssl-dev libssl-dev openssl libcairo2-dev zlib1g-dev libminizip-dev libcups2-dev libx11-dev libxtst-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  ca-certificates xvfb xauth x11-apps python3-dbfread poppler-utils libreoffice-calc-nogui cpio
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

# build_tree FOLDER [CMAKE OPTIONS...]
build_tree() {
  local tree=$1
  shift
  cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$tree" --parallel "$jobs"
}

# run_suite FOLDER [CTEST OPTIONS...]
run_suite() {
  local tree=$1
  shift
  (cd "$tree" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 --parallel "$jobs" "$@")
}

# A tree where AddressSanitizer and UBSan stop a test at the first memory
# fault, undefined behaviour or leak (without the benchmarks).
build_sanitizer_tree() {
  build_tree "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCHMARKS=OFF
}

install_missing

case "$mode" in
  run)
    build_tree "$build"
    exec "$build/bin/korvane"
    ;;
  test)
    build_tree "$build"
    run_suite "$build"
    # The code where a memory fault loses data (toolkit, core, entities,
    # invoice and the plug-ins' tests that open no display) once more under
    # the sanitizers.
    build_sanitizer_tree
    run_suite "$here/build-asan" -L sanitizer
    ;;
  sanitize)
    build_sanitizer_tree
    run_suite "$here/build-asan"
    ;;
  *)
    echo "usage: $0 run|test|sanitize" >&2
    exit 2
    ;;
esac
