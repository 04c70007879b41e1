#!/usr/bin/env bash
# Builds everything with the sanitizers (into build-test/) and runs every test: the unit tests
# and the end-to-end tests, which play the real binaries in tmux.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"${root}/tools/install-deps.sh"
cmake -S "${root}" -B "${root}/build-test" -DCMAKE_BUILD_TYPE=Debug -DTEMIROS_SANITIZE=ON -DTEMIROS_WERROR=ON > /dev/null
cmake --build "${root}/build-test" -j"$(nproc)"
ctest --test-dir "${root}/build-test" --output-on-failure -j"$(nproc)"
