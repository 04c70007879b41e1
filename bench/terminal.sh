#!/usr/bin/env bash
# Measures the terminal machine (Release build into build-bench/): processor time while waiting
# for a key, as a fraction of one core, and the time from a key to the screen showing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v python3 > /dev/null || { echo "bench: python3 is needed (apt-get install python3)" >&2; exit 1; }
cmake -S "${root}" -B "${root}/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${root}/build-bench" -j"$(nproc)" --target terminal_probe > /dev/null
python3 "${root}/bench/terminal_bench.py" "${root}/build-bench/tests/terminal_probe" "$@"
