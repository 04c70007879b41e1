#!/usr/bin/env bash
# SIGTERM once the clock has passed the first minute: the program ends the game as a confirmed
# Esc would, writes the results line of the minute played, exits with status 0 and gives the
# terminal back as it was.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
game_launch stop stop.pid
game_enter_requisites S12 2
e2e_wait_for "PressAnyKey" 60
e2e_type "k"

# A few drops early in the first minute, then the subject waits with the piece hovering.
first_minute_turn() { game_turn_waits "${turn}" && [[ "$(game_clock_minutes)" == 1 ]]; }
for turn in 1 2 3; do
  game_poll 60 0.05 first_minute_turn
  e2e_keys 0
done
game_poll 60 0.05 game_turn_waits 4
minute_passed() { [[ "$(game_clock_minutes)" == 0 ]]; }
game_poll 60 0.05 minute_passed
kill -TERM "$(cat "${E2E_DIR}/stop.pid")"
game_check_given_back stop

game_check_one_line "${E2E_DIR}/S12.tr5"
e2e_check "the line of a game left after minute 1 (fields 5 and 7 are 2 and 1)" \
  grep -qE "$(game_line_format S12 2 1)" <<< "${GAME_LINE}"
e2e_check "fields 15 and 17 are 0 (no end of time, no last blow)" \
  grep -qE '^[^;]*;[^;]*;[ 0-9]{4,}=   0[+]  0_' <<< "${GAME_LINE}"
e2e_finish
