#!/usr/bin/env bash
# Measures temiros-results (Release build into build-bench/) converting a generated results file
# of 100,000 lines to CSV, side by side with a Python program that writes the same CSV and with
# pandas.read_csv of that CSV (medians with min and max), then the resident sets on a file of
# about 1 GB. It runs on Debian's own python3, which has python3-pandas.
#
#   bench/results.sh [--lines N] [--runs N] [--big-mb MB]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"${root}/tools/install-deps.sh"
cmake -S "${root}" -B "${root}/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${root}/build-bench" -j"$(nproc)" --target temiros-results > /dev/null
/usr/bin/python3 "${root}/bench/results_bench.py" "${root}/build-bench/temiros-results" "$@"
