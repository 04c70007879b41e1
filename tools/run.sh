#!/usr/bin/env bash
# Builds the program (Release, into build/) and starts it in this terminal.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"${root}/tools/install-deps.sh"
cmake -S "${root}" -B "${root}/build" -DCMAKE_BUILD_TYPE=Release -DTEMIROS_TESTS=OFF > /dev/null
cmake --build "${root}/build" -j"$(nproc)" --target temiros
exec "${root}/build/temiros" "$@"
