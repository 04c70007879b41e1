#!/usr/bin/env bash
# SIGTERM, SIGQUIT or SIGUSR1 once the clock has passed the first minute: the program ends the
# game as a confirmed Esc would, writes the results line of the minute played, exits with
# status 0 and gives the terminal back as it was.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
for signal in TERM QUIT USR1; do
  subject="S12${signal}"
  game_launch "${signal}" "${signal}.pid"
  game_enter_requisites "${subject}" 2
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
  kill "-${signal}" "$(cat "${E2E_DIR}/${signal}.pid")"
  game_check_given_back "${signal}"

  game_check_one_line "${E2E_DIR}/${subject}.tr5"
  e2e_check "${signal}: the line of a game left after minute 1 (fields 5 and 7 are 2 and 1)" \
    grep -qE "$(game_line_format "${subject}" 2 1)" <<< "${GAME_LINE}"
  e2e_check "${signal}: fields 15 and 17 are 0 (no end of time, no last blow)" \
    grep -qE '^[^;]*;[^;]*;[ 0-9]{4,}=   0[+]  0_' <<< "${GAME_LINE}"
done
e2e_finish
