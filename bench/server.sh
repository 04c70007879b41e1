#!/usr/bin/env bash
# Measures temiros-server (Release build into build-bench/): result posts and GET /health at 50
# and 500 concurrent clients with wrk, and the server's memory.
#
#   bench/server.sh [--seconds N] [--folder DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v wrk > /dev/null || { echo "bench: wrk is needed (apt-get install wrk)" >&2; exit 1; }
cmake -S "${root}" -B "${root}/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${root}/build-bench" -j6 --target temiros-server > /dev/null
python3 "${root}/bench/server_bench.py" "${root}/build-bench/temiros-server" "$@"
