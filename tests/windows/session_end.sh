#!/usr/bin/env bash
# The end of the Windows session (logging off, shutting down; wineboot --end-session under Wine)
# is a stop from outside: temiros.exe, run as a station runs it (see wine_helpers.bash), holds
# the session's end up, ends the game in order and writes the line of the minute played, and
# ends with status 0. Without the hold, the session would end the program with the line unsaved.
# The game plays on the whole display (--fullscreen).
#   session_end.sh WINEPREFIX WINE64 TEMIROS_EXE
source "$(dirname "$0")/../e2e/tmux_helpers.bash"
source "$(dirname "$0")/../e2e/game_helpers.bash"
source "$(dirname "$0")/../e2e/window_helpers.bash"
source "$(dirname "$0")/wine_helpers.bash"
wine_setup "$@"

window_start_x 1600 900
wine_launch session --fullscreen
fills_display() { grep -q "Geometry: 1600x900" <<< "$(xdotool getwindowgeometry "${WINDOW_ID}")"; }
game_poll 10 0.2 fills_display
e2e_check "--fullscreen: the window fills the display" fills_display
wine_type_subject S2
wine_answer_requisites
window_type "k"
game_poll 60 0.1 game_turn_waits 1
window_keys KP_0
wine_wait_first_minute
"${WINE64}" wineboot --end-session > "${E2E_DIR}/wineboot.out" 2>&1 || true
e2e_wait_file "${E2E_DIR}/session.status" 60
e2e_check "the end of the session ends the program with status 0" \
  test "$(cat "${E2E_DIR}/session.status")" = 0
WINDOW_GAME_PID=""
game_check_one_line "${E2E_DIR}/S2.tr5"
e2e_check "the line of a game ended by the session after minute 1" \
  grep -qE "$(game_line_format S2 2 1)" <<< "${GAME_LINE}"
e2e_finish
