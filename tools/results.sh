#!/usr/bin/env bash
# Builds temiros-results (Release, into build/) and runs it with the given arguments. Only the
# program's own output goes to standard output, so it can be redirected into a table.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"${root}/tools/install-deps.sh" >&2
if ! log="$(cmake -S "${root}" -B "${root}/build" -DCMAKE_BUILD_TYPE=Release -DTEMIROS_TESTS=OFF 2>&1 &&
  cmake --build "${root}/build" -j"$(nproc)" --target temiros-results 2>&1)"; then
  echo "${log}" >&2
  exit 2
fi
exec "${root}/build/temiros-results" "$@"
