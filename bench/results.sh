#!/usr/bin/env bash
# Measures temiros-results (Release build into build-bench/) converting a generated results file
# of 100,000 lines to CSV, side by side with Python's csv module reading the same file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v python3 > /dev/null || { echo "bench: python3 is needed (apt-get install python3)" >&2; exit 1; }
cmake -S "${root}" -B "${root}/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${root}/build-bench" -j"$(nproc)" --target temiros-results > /dev/null
python3 "${root}/bench/results_bench.py" "${root}/build-bench/temiros-results" "$@"
