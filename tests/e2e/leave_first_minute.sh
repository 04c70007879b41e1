#!/usr/bin/env bash
# Esc and Esc again in the first minute of the game: the program ends at once, without a final
# screen; the new results file was created when it was accepted and stays empty; the terminal is
# given back as it was.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
game_launch leave
game_enter_requisites S11 2
e2e_wait_for "PressAnyKey" 60
e2e_type "k"

first_minute_turn() { game_turn_waits 1 && [[ "$(game_clock_minutes)" == 1 ]]; }
game_poll 60 0.05 first_minute_turn
e2e_check "the new results file exists before the game ends" test -f "${E2E_DIR}/S11.tr5"
e2e_keys Escape
e2e_check "Esc asks for confirmation" e2e_wait_for " Esc " 30
game_snap
e2e_check "still in the first minute" test "$(game_clock_minutes)" = 1
e2e_keys Escape

# Ends without waiting for a key on a final screen.
final_screen_seen=0
ended() {
  game_shows "END_of_DIROD_JOB" && final_screen_seen=1
  [[ -s "${E2E_DIR}/leave.status" ]]
}
e2e_check "the program ends by itself" game_poll 30 0.05 ended
e2e_check "no final screen" test "${final_screen_seen}" = 0
game_check_given_back leave
e2e_check "the results file is there and empty" \
  test -f "${E2E_DIR}/S11.tr5" -a ! -s "${E2E_DIR}/S11.tr5"
e2e_finish
