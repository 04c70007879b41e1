#!/usr/bin/env bash
# Measures the window machine against the terminal machine and against baselines (Release build
# into build-bench/): processor time and wake-ups of the real program idling at the requisites
# prompt and at PressAnyKey, every program at once (the window on a private Xvfb, the terminal in
# a private tmux), and the time from a key to the presented frame that shows it on SDL's
# windowless video drivers.
#   bench/window.sh [--compare OTHER_TEMIROS] [--idle SECONDS] [--rounds COUNT] [--keys COUNT]
# --compare measures another build of the program (an earlier one, say) beside this one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

for tool in python3 tmux Xvfb xdotool xwd cc; do
  command -v "${tool}" > /dev/null || { echo "bench: ${tool} is needed (tools/install-test-deps.sh)" >&2; exit 1; }
done
cmake -S "${root}" -B "${root}/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${root}/build-bench" -j8 --target temiros bench_window_latency > /dev/null
mkdir -p "${root}/build-bench/baselines"
cc -O2 -o "${root}/build-bench/baselines/x_blink" "${root}/bench/baselines/x_blink.c" \
  $(pkg-config --cflags --libs xcb)
python3 "${root}/bench/window_bench.py" "${root}/build-bench/temiros" \
  "${root}/build-bench/bench_window_latency" "${root}/tools/vga_screen.py" \
  "${root}/build-bench/baselines" "$@"
