#!/usr/bin/env bash
# The results file as a hostile environment leaves it. A symbolic link of the subject's name is
# refused like a file that cannot be opened and nothing goes through it; a file replaced during
# the game (as an editor saves it) gets the line under its name, the old file none.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25

# A link to a file elsewhere.
mkdir "${E2E_DIR}/elsewhere"
printf 'earlier\r\n' > "${E2E_DIR}/elsewhere/S07.tr5"
ln -s elsewhere/S07.tr5 "${E2E_DIR}/S07.tr5"
game_launch link link.pid
e2e_wait_for "Subject" 60
game_react
e2e_type "S07"
e2e_keys Enter
e2e_check "link: not taken for an existing file" e2e_wait_for "<== New File" 30
game_react
e2e_type "y"
e2e_check "link: refused" e2e_wait_for "<== Can't open" 30
game_react
e2e_type "k"
cant_open_gone() { ! game_shows "Can't open"; }
e2e_check "link: the subject is asked again" game_poll 30 0.05 cant_open_gone
kill -TERM "$(cat "${E2E_DIR}/link.pid")"
game_check_given_back link
e2e_check "link: the file it points to is untouched" \
  test "$(cat "${E2E_DIR}/elsewhere/S07.tr5")" = $'earlier\r'
e2e_check "link: still a link" test -L "${E2E_DIR}/S07.tr5"
e2e_check "link: no other results file made" \
  test "$(cd "${E2E_DIR}" && find . -name '*.tr5' | sort | tr '\n' ' ')" = "./S07.tr5 ./elsewhere/S07.tr5 "

# The file replaced under its name while the game runs.
game_launch replaced replaced.pid
game_enter_requisites S08 2

e2e_wait_for "PressAnyKey" 60
(cd "${E2E_DIR}" && mv S08.tr5 S08.old && printf 'edited\r\n' > S08.tmp && mv S08.tmp S08.tr5)
game_stop_after_first_minute "${E2E_DIR}/replaced.pid"
game_check_given_back replaced
e2e_check "replaced: the edited file keeps its text" \
  test "$(head -n 1 "${E2E_DIR}/S08.tr5")" = $'edited\r'
e2e_check "replaced: and has the line after it" \
  grep -qE "$(game_line_format S08 2 1)" <<< "$(tail -n +2 "${E2E_DIR}/S08.tr5")"
e2e_check "replaced: the old file got nothing" test ! -s "${E2E_DIR}/S08.old"
e2e_finish
