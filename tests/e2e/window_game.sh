#!/usr/bin/env bash
# The program in a window of its own on a private X server: the requisites typed with xdotool,
# Russian letters included, a few pieces dropped with the numeric keypad, then the window closed
# after the first minute. The screenshots are read back as the screen's text and colours: every
# cell must be a glyph of the console fonts in two colours of the VGA palette, the window opens
# at twice 720 x 400 on a display of 1600 x 900, and closing it ends the game as a stop from
# outside does, with the results line of the minute played.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require
# Reading a screenshot takes a good part of a second, so the clock runs only four times faster.
GAME_SPEED=4

window_start_x 1600 900
window_launch game --window
e2e_check "the window opens at the largest whole scale that fits" \
  grep -q "Geometry: 1440x800" <<< "$(xdotool getwindowgeometry "${WINDOW_ID}")"

# The requisites dialog: its texts in yellow on light blue, the cursor in the yellow field.
window_wait_for "REQUISITS of ZURI" 60
window_wait_for "Subject" 30
e2e_check "\"Subject\" in yellow on light blue" test "$(window_cell 25 19)" = "S 14 9 -"
cursor_in_field() { [[ "$(window_cell 34 19)" == *" 9 14 cursor" ]]; }
game_poll 10 0.1 cursor_in_field
e2e_check "the underline cursor blinks in the field" cursor_in_field
window_type "Юлия"
window_wait_for "Subject  Юлия" 30
e2e_check "typed Russian letters show in light blue on yellow" test "$(window_cell 34 19)" = "Ю 9 14 -"
window_keys Return
window_answer_requisites 2

# Play: each piece dropped with the keypad's 0 lands in the middle column of the board, its
# three cells two characters wide in piece colours on the grey board.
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

window_wait_first_minute
python3 "${WINDOW_SCREEN}" close "${WINDOW_ID}"
e2e_wait_file "${E2E_DIR}/game.status" 60
e2e_check "closing the window ends the program with status 0" \
  test "$(cat "${E2E_DIR}/game.status")" = 0
WINDOW_GAME_PID=""
game_check_one_line "${E2E_DIR}/Юлия.tr5"
e2e_check "the line of a game left after minute 1" \
  grep -qE "$(game_line_format Юлия 2 1)" <<< "${GAME_LINE}"
e2e_finish
