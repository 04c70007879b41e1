#!/usr/bin/env bash
# What is typed into the requisites dialog is what is stored, and nothing answers a question
# before it is shown: the glyphs of control codes are no keys, a name is stored as it shows, and
# keys sent in one burst do not run on into the questions that follow.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
game_launch burst burst.pid
e2e_wait_for "Subject" 60
game_react

# The pictures of Enter, Backspace, Esc and Delete are typed: none acts, none is taken.
e2e_type "A≥²B♪◘←⌂"
e2e_check "glyphs: the name shows as typed, without the pictures of control codes" \
  e2e_wait_for "Subject  A≥²B  " 10
sleep 0.5
e2e_check "glyphs: no picture ended the entry" test -z "$(e2e_capture | grep -F "New File")"
e2e_keys Enter
e2e_wait_for "<== New File" 30
game_react
e2e_type "y"
e2e_wait_for "Time of Game" 30
e2e_check "glyphs: the file is named as the name shows" test -e "${E2E_DIR}/A≥²B.tr5"
game_react

# The time and a confirmation in one burst: the confirmation is thrown away when its question
# comes up.
e2e_type $'5\ry'
e2e_wait_for "Requisits OK ?" 30
sleep 1
e2e_check "burst: the requisites still wait for their confirmation" \
  test -z "$(e2e_capture | grep -F "PressAnyKey")"
e2e_check "burst: the confirmation is still asked" e2e_wait_for "Requisits OK ?" 1
e2e_keys Escape
no_time_row() { ! game_shows "Time of Game"; }
game_poll 30 0.05 no_time_row

# A subject of ten characters, a time and a confirmation in one burst: the ninth character ends
# the subject, the rest is thrown away at the question about the new file.
e2e_type $'ABCDEFGHIJ5\ry'
e2e_wait_for "<== New File" 30
sleep 1
e2e_check "burst: the subject ends at its ninth character" e2e_wait_for "Subject  ABCDEFGHI" 1
e2e_check "burst: the new file still waits for its answer" \
  test -z "$(e2e_capture | grep -F "Time of Game")"
kill -TERM "$(cat "${E2E_DIR}/burst.pid")"
game_check_given_back burst
e2e_check "only the file of the accepted name exists" \
  test "$(cd "${E2E_DIR}" && ls -- *.tr5)" = "A≥²B.tr5"
e2e_finish
