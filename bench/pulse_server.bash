# A private PulseAudio server for the benchmark, sourced by bench/run.sh: Debian's pulseaudio
# with one null sink, its own runtime directory and socket, no configuration of the user's,
# ended when the benchmark ends.
#
# The null sink is loaded with rewinds off: with them, a stream that connects while the sink is
# idle waits for the sink's next idle tick (up to two seconds) before its first block plays,
# which no sound card's sink does.

# pulse_start: starts the server; sets PULSE_BENCH_SERVER to its address ("unix:PATH"), or
# leaves it empty (and says why) when pulseaudio is missing or does not start.
pulse_start() {
  PULSE_BENCH_SERVER=""
  if ! command -v pulseaudio > /dev/null; then
    echo "bench: pulseaudio is not installed; no PulseAudio rows" >&2
    return 0
  fi
  PULSE_BENCH_DIR="$(mktemp -d "${TMPDIR:-/tmp}/temiros-pulse.XXXXXX")"
  chmod 700 "${PULSE_BENCH_DIR}"
  mkdir -p "${PULSE_BENCH_DIR}/home"
  local socket="${PULSE_BENCH_DIR}/native"
  XDG_RUNTIME_DIR="${PULSE_BENCH_DIR}" HOME="${PULSE_BENCH_DIR}/home" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=file:"${PULSE_BENCH_DIR}/log" \
    -L "module-null-sink sink_name=bench rate=48000 norewinds=1" \
    -L "module-native-protocol-unix socket=${socket} auth-anonymous=1" \
    > /dev/null 2>&1 < /dev/null &
  PULSE_BENCH_PID=$!
  local waited=0
  until [[ -S "${socket}" ]]; do
    if ((waited >= 100)) || ! kill -0 "${PULSE_BENCH_PID}" 2> /dev/null; then
      echo "bench: the private PulseAudio server did not start; no PulseAudio rows" >&2
      pulse_stop
      return 0
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
  PULSE_BENCH_SERVER="unix:${socket}"
}

# pulse_stop: ends the server started by pulse_start and removes its directory.
pulse_stop() {
  if [[ -n "${PULSE_BENCH_PID:-}" ]]; then
    kill "${PULSE_BENCH_PID}" 2> /dev/null || true
    wait "${PULSE_BENCH_PID}" 2> /dev/null || true
    PULSE_BENCH_PID=""
  fi
  if [[ -n "${PULSE_BENCH_DIR:-}" ]]; then
    rm -rf "${PULSE_BENCH_DIR}"
    PULSE_BENCH_DIR=""
  fi
}
