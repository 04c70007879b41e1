#!/usr/bin/env bash
# The clock of a game at its own speed: in the first fifteen seconds of a game and in fifteen
# seconds after a board overflow, every second from the start value on appears on the clock,
# each within 50 ms of its whole second.
GAME_SPEED=1
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/clock_helpers.bash"
game_require

e2e_start 80 25
game_launch clock clock.pid
game_enter_requisites S21 2
e2e_wait_for "PressAnyKey" 60
e2e_type "k"
e2e_wait_for "COUNT_DOWN" 30

clock_trace 15
echo "first seconds: ${CLOCK_FACES[*]}"
e2e_check "the clock starts at 2:00 or 1:59" test "${CLOCK_FACES[0]}" = 2:00 -o "${CLOCK_FACES[0]}" = 1:59
e2e_check "at least fourteen seconds counted" test "${#CLOCK_FACES[@]}" -ge 14
e2e_check "every second shown once" clock_check_every_second 0
# 1:59 comes when the first piece has entered; from 1:58 on each second is on time.
start=0
[[ "${CLOCK_FACES[0]}" == 2:00 ]] && start=1
e2e_check "each second within 50 ms of its start" clock_check_on_time $((start + 1)) 50 1

clock_overflow
CLOCK_FACES=()
CLOCK_TIMES=()
clock_trace 15
echo "after the overflow: ${CLOCK_FACES[*]}"
e2e_check "at least fourteen seconds counted after the overflow" test "${#CLOCK_FACES[@]}" -ge 14
e2e_check "every second shown once after the overflow" clock_check_every_second 0
# The first value was up before the trace began; from the next one on each is on time.
e2e_check "each second within 50 ms of its start after the overflow" clock_check_on_time 1 50 1

kill -TERM "$(cat "${E2E_DIR}/clock.pid")"
game_check_given_back clock
e2e_finish
