#!/usr/bin/env bash
# The whole game at its own speed on a PulseAudio server: a private server with a null sink
# (Debian's pulseaudio, started and ended by the test), which the program finds and plays to
# through libpulse. What the sink played is recorded from its monitor: every 1000 Hz tone is a
# whole number of milliseconds to the sample as the server played it, across every corking and
# uncorking of the stream.
GAME_SPEED=1
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/clicks_helpers.bash"
source "$(dirname "$0")/../../bench/pulse_server.bash"
game_require
if ! command -v parecord > /dev/null; then
  echo "SKIP: parecord (pulseaudio-utils) is not installed"
  exit 0
fi

e2e_start 80 25
pulse_start
trap 'kill "${recorder:-}" 2> /dev/null || true; pulse_stop; e2e_cleanup' EXIT
if [[ -z "${PULSE_BENCH_SERVER}" ]]; then
  echo "SKIP: no private PulseAudio server"
  exit 0
fi
capture="${E2E_DIR}/audio.raw"
PULSE_CLIENTCONFIG=/dev/null parecord --server="${PULSE_BENCH_SERVER}" --device=bench.monitor \
  --raw --format=s16le --rate=48000 --channels=2 "${capture}" &
recorder=$!
GAME_PREFIX="PULSE_SERVER=${PULSE_BENCH_SERVER} PULSE_CLIENTCONFIG=/dev/null "
clicks_play_whole_game
sleep 1
kill -INT "${recorder}"
wait "${recorder}" 2> /dev/null || true
clicks_check_capture "${capture}" --channels 2
e2e_finish
