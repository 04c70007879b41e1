#!/usr/bin/env bash
# temiros.exe as a Windows station runs it (see wine_helpers.bash), with the fonts that lie
# beside it: the window at its scale, the requisites typed (the subject CON, a name Windows keeps
# for a device, so the file is CON_.tr5), the dialog's pixels read back against the console fonts
# and the VGA palette, pieces dropped with the keypad, and the window closed after the first
# minute: the line of the minute played is in the file, with the subject as typed.
#   window_game.sh WINEPREFIX WINE64 TEMIROS_EXE
source "$(dirname "$0")/../e2e/tmux_helpers.bash"
source "$(dirname "$0")/../e2e/game_helpers.bash"
source "$(dirname "$0")/../e2e/window_helpers.bash"
source "$(dirname "$0")/wine_helpers.bash"
wine_setup "$@"

window_start_x 1600 900
wine_launch game
e2e_check "the window opens at the largest whole scale that fits" \
  grep -q "Geometry: 1440x800" <<< "$(xdotool getwindowgeometry "${WINDOW_ID}")"

# The requisites dialog: its texts in yellow on light blue, the cursor in the yellow field.
window_wait_for "REQUISITS of ZURI" 60
window_wait_for "Subject" 30
e2e_check "\"Subject\" in yellow on light blue" test "$(window_cell 25 19)" = "S 14 9 -"
cursor_in_field() { [[ "$(window_cell 34 19)" == *" 9 14 cursor" ]]; }
game_poll 10 0.1 cursor_in_field
e2e_check "the underline cursor blinks in the field" cursor_in_field
wine_type_subject CON
e2e_check "the typed subject shows in light blue on yellow" test "$(window_cell 34 19)" = "C 9 14 -"
wine_answer_requisites
window_type "k"

# Play: each piece dropped with the keypad's 0 lands in the middle column of the board.
for turn in 1 2 3; do
  game_poll 60 0.1 game_turn_waits "${turn}"
  window_keys KP_0
done
game_poll 60 0.1 game_turn_waits 4
mapfile -t cells < <(window_cell 27 19 28 19 27 20 28 20 27 21 28 21 23 21)
piece_cells_ok() {
  local i
  for i in 0 2 4; do
    [[ "${cells[i]}" == "  - "* && "${cells[i]}" == "${cells[i + 1]}" &&
      "${cells[i]}" != "  - 7 -" ]] || return 1
  done
}
e2e_check "the dropped pieces stand in colour in the middle column" piece_cells_ok
e2e_check "the board around them is light grey" test "${cells[6]}" = "  - 7 -"

wine_wait_first_minute
python3 "${WINDOW_SCREEN}" close "${WINDOW_ID}"
e2e_wait_file "${E2E_DIR}/game.status" 60
e2e_check "closing the window ends the program with status 0" \
  test "$(cat "${E2E_DIR}/game.status")" = 0
WINDOW_GAME_PID=""
e2e_check "the file takes the name Windows allows" test -f "${E2E_DIR}/CON_.tr5"
game_check_one_line "${E2E_DIR}/CON_.tr5"
e2e_check "the line of a game left after minute 1, with the subject as typed" \
  grep -qE "$(game_line_format CON 2 1)" <<< "${GAME_LINE}"
e2e_finish
