# Helpers for the end-to-end tests that watch the big clock of a game in play: a trace of the
# clock's times with the real time each was first seen, and a board made to overflow.
#
# Source after game_helpers.bash.

# clock_now_ms: the real time in milliseconds.
clock_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# clock_face: "m:ss" of the last snapshot.
clock_face() { echo "$(game_clock_minutes):$(game_clock_seconds)"; }

# clock_trace SECONDS: snapshots as fast as tmux answers for that many real seconds; each time
# the clock shows a new value, appends it to CLOCK_FACES and its real time (ms) to CLOCK_TIMES.
CLOCK_FACES=()
CLOCK_TIMES=()
clock_trace() {
  local end=$(($(clock_now_ms) + $1 * 1000)) face now
  for (( ; ; )); do
    now="$(clock_now_ms)"
    ((now < end)) || return 0
    game_snap
    face="$(clock_face)"
    [[ "${face}" =~ ^[0-9]:[0-9][0-9]$ ]] || continue
    if ((${#CLOCK_FACES[@]} == 0)) || [[ "${CLOCK_FACES[-1]}" != "${face}" ]]; then
      CLOCK_FACES+=("${face}")
      CLOCK_TIMES+=("${now}")
    fi
  done
}

# clock_seconds_left FACE: the seconds a "m:ss" face shows.
clock_seconds_left() { echo $((10#${1%%:*} * 60 + 10#${1##*:})); }

# clock_check_every_second FROM: the faces from index FROM on count down by one second each,
# none skipped, none twice.
clock_check_every_second() {
  local from="$1" i ok=1
  for ((i = from + 1; i < ${#CLOCK_FACES[@]}; ++i)); do
    if (($(clock_seconds_left "${CLOCK_FACES[i - 1]}") - $(clock_seconds_left "${CLOCK_FACES[i]}") != 1)); then
      echo "the clock went from ${CLOCK_FACES[i - 1]} to ${CLOCK_FACES[i]}" >&2
      ok=0
    fi
  done
  ((ok == 1))
}

# clock_check_on_time FROM TOLERANCE_MS SPEED: each face after the one at FROM is seen within
# TOLERANCE_MS of its whole second (a second lasting 1000 / SPEED ms), counted from FROM.
clock_check_on_time() {
  local from="$1" tolerance="$2" speed="$3" i expected late ok=1
  for ((i = from + 1; i < ${#CLOCK_FACES[@]}; ++i)); do
    expected=$((CLOCK_TIMES[from] + (i - from) * 1000 / speed))
    late=$((CLOCK_TIMES[i] - expected))
    if ((late > tolerance || late < -tolerance)); then
      echo "${CLOCK_FACES[i]} was seen ${late} ms off its second" >&2
      ok=0
    fi
  done
  ((ok == 1))
}

# clock_overflow: drops every piece into the middle column until the board overflows, then
# waits for the first turn after it.
clock_overflow() {
  local kol
  overflowing() { game_shows "DON'T WORRY"; }
  for ((;;)); do
    game_snap
    overflowing && break
    kol="$(game_kol)"
    if [[ "${kol}" =~ ^[0-9]+$ ]] && game_shows "─Enter─"; then
      e2e_keys 0
      game_poll 30 0.02 eval '[[ "$(game_kol)" != "'"${kol}"'" ]] || overflowing'
    fi
  done
  after_overflow() { ! overflowing && game_shows "─Enter─"; }
  game_poll 60 0.02 after_overflow
}
