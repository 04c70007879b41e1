#!/usr/bin/env bash
# Times the window mode's refusals to start and its stops from outside (Release build into
# build-bench/): see bench/window_stops_bench.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

cmake -S "${root}" -B "${root}/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${root}/build-bench" -j6 --target temiros > /dev/null
python3 "${root}/bench/window_stops_bench.py" "${root}/build-bench/temiros" "$@"
