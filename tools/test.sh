#!/usr/bin/env bash
# Builds and runs every test, the way CI does:
#   1. the C++ files as clang-format writes them, and every include pointing down the layers;
#   2. the sanitizer build (Debug, AddressSanitizer + UndefinedBehaviorSanitizer, into
#      build-test/): every unit test and the end-to-end tests, which play the real binaries;
#   3. a GCC Release build (build-release/) and a Clang build (build-clang/): the unit tests;
#   4. the Windows build (build-windows/, cross-compiled with MinGW-w64): the unit tests under
#      Wine, the same whole games as the Linux build with the same result lines, and temiros.exe
#      itself under Wine in a window on a private X server (tests/windows/);
#   5. the web build (build-web/, Emscripten): the same whole games under node with the same
#      result lines as the Linux build, the page played in headless Chromium (tests/web/), and
#      the page played through temiros-server (tests/server/e2e/web_page.py).
# Warnings are errors in all five. `tools/test.sh --quick` runs steps 1 and 2 only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"${root}/tools/install-deps.sh"
"${root}/tools/check-format.sh"
"${root}/tools/check-layers.sh"

# build DIR [CMAKE ARGUMENTS...]: configures and builds one configuration.
build() {
  local dir="$1"
  shift
  cmake -S "${root}" -B "${root}/${dir}" -DTEMIROS_WERROR=ON "$@" > /dev/null
  cmake --build "${root}/${dir}" -j"${jobs}"
}

echo "== Sanitizer build: all tests"
build build-test -DCMAKE_BUILD_TYPE=Debug -DTEMIROS_SANITIZE=ON
ctest --test-dir "${root}/build-test" --output-on-failure -j"${jobs}"

if [[ "${1:-}" == --quick ]]; then
  exit 0
fi

echo "== GCC Release build: unit tests"
build build-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
ctest --test-dir "${root}/build-release" --output-on-failure -j"${jobs}" -LE e2e

echo "== Clang build: unit tests"
build build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "${root}/build-clang" --output-on-failure -j"${jobs}" -LE e2e

echo "== Windows build: unit tests under Wine, the same games as on Linux"
"${root}/tools/build-windows.sh" \
  -DTEMIROS_LINUX_PLAYED_GAMES="${root}/build-release/tests/played_games"
if [[ -x /usr/lib/wine/wine64 ]]; then
  ctest --test-dir "${root}/build-windows" --output-on-failure -j"${jobs}"
else
  echo "Wine is not installed: the Windows tests were built, not run"
fi

echo "== Web build: the same games as on Linux under node, the page in headless Chromium"
"${root}/tools/build-web.sh" \
  -DTEMIROS_LINUX_PLAYED_GAMES="${root}/build-release/tests/played_games"
ctest --test-dir "${root}/build-web" --output-on-failure
# The page just built, played through temiros-server (the sanitizer build's, which skipped this
# test before the page was there).
ctest --test-dir "${root}/build-test" --output-on-failure -R '^server\.web_page$' \
  --no-tests=error
