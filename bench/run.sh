#!/usr/bin/env bash
# The benchmark: builds the program in Release (into build-bench/) and the baseline programs,
# then prints what the program costs while it waits (with and without an audio device) beside
# the baselines, its key-to-screen time in play beside a minimal ncurses echo program, the bytes it
# writes in play beside a plain ncurses program replaying the same screens, its pause accuracy and
# its tone onset. The audio rows are measured without an audio device, on SDL's disk driver and on
# a private PulseAudio server that the benchmark starts and ends (bench/pulse_server.bash), played
# to directly (libpulse) and through SDL's PulseAudio driver. It
# runs on Debian's own python3, which has python3-pyte.
#
#   bench/run.sh [--seconds WINDOW] [--runs GAMES] [--keys COUNT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build-bench"

"${root}/tools/install-test-deps.sh"
cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "${build}" -j8 --target temiros terminal_probe bench_tone_latency > /dev/null
mkdir -p "${build}/baselines"
for baseline in blocked tick_10ms tick_1s echo replay; do
  cc -O2 -o "${build}/baselines/${baseline}" "${root}/bench/baselines/${baseline}.c" \
    $(pkg-config --cflags --libs ncursesw)
done
source "${root}/bench/pulse_server.bash"
trap pulse_stop EXIT
pulse_start
/usr/bin/python3 "${root}/bench/waits_bench.py" --temiros "${build}/temiros" \
  --probe "${build}/tests/terminal_probe" --tones "${build}/bench_tone_latency" \
  --baselines "${build}/baselines" --pulse-server "${PULSE_BENCH_SERVER}" "$@"
