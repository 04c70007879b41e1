#!/usr/bin/env bash
# A game on a clock ten times faster keeps the proportions of a real one: its clock advances
# one second per 0.1 s of real time within 10 %, over a stretch that takes in the pauses of the
# drops and a whole overflow animation, and each second is shown once.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/clock_helpers.bash"
game_require

e2e_start 80 25
game_launch fast fast.pid
game_enter_requisites S22 2
e2e_wait_for "PressAnyKey" 60
e2e_type "k"
game_poll 60 0.02 game_turn_waits 1

clock_trace 1
echo "before: ${CLOCK_FACES[*]}"
e2e_check "every second shown once" clock_check_every_second 0
first_face="${CLOCK_FACES[1]}" first_ms="${CLOCK_TIMES[1]}"

clock_overflow
CLOCK_FACES=()
CLOCK_TIMES=()
clock_trace 1
echo "after the overflow: ${CLOCK_FACES[*]}"
last_face="${CLOCK_FACES[-1]}" last_ms="${CLOCK_TIMES[-1]}"
advanced=$(($(clock_seconds_left "${first_face}") - $(clock_seconds_left "${last_face}")))
expected=$(((last_ms - first_ms) * GAME_SPEED / 1000))
echo "from ${first_face} to ${last_face}: ${advanced} clock seconds in $((last_ms - first_ms)) ms"
e2e_check "the clock kept its pace across the overflow (within 10 %)" \
  test $((advanced * 100)) -ge $((expected * 90)) -a $((advanced * 100)) -le $((expected * 110))

kill -TERM "$(cat "${E2E_DIR}/fast.pid")"
game_check_given_back fast
e2e_finish
