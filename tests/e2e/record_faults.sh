#!/usr/bin/env bash
# The record of a game meets the faults its results file meets, and the game never suffers
# them: a record replaced or deleted during the game goes on in the file that bears its name; a
# record that cannot be written is reported when the program ends, with the line (which is
# saved all the same), and the exit status is 1.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require
GAME_STDERR=1

e2e_start 80 25

# Deleted once its first part is written (at the requisites), replaced by an edited file later.
game_launch changed changed.pid
game_enter_requisites S30 2
e2e_wait_for "PressAnyKey" 60
e2e_check "changed: the record is begun with the requisites" \
  grep -q $'\tgame\tformat=TR5REC' "${E2E_DIR}/S30.tr5rec"
rm "${E2E_DIR}/S30.tr5rec"
game_stop_after_first_minute "${E2E_DIR}/changed.pid"
game_check_given_back changed
game_check_one_line "${E2E_DIR}/S30.tr5"
e2e_check "changed: the record goes on under its name" test -s "${E2E_DIR}/S30.tr5rec"
e2e_check "changed: and ends with the run" grep -q $'\tend$' "${E2E_DIR}/S30.tr5rec"
e2e_check "changed: it holds the line" grep -qF $'\tline\ttext=0,S30_|_2->1;' "${E2E_DIR}/S30.tr5rec"

# A record that cannot be written at all: a folder of its name.
mkdir "${E2E_DIR}/S31.tr5rec"
game_launch unwritable unwritable.pid
game_enter_requisites S31 2
game_stop_after_first_minute "${E2E_DIR}/unwritable.pid"
e2e_wait_file "${E2E_DIR}/unwritable.status" 60
e2e_wait_flag alternate_on 0 10
e2e_wait_prompt 10
e2e_check "unwritable: exit status 1" test "$(cat "${E2E_DIR}/unwritable.status")" = 1
e2e_check "unwritable: terminal modes unchanged (stty -g)" \
  cmp -s "${E2E_DIR}/unwritable.before" "${E2E_DIR}/unwritable.after"
game_check_one_line "${E2E_DIR}/S31.tr5"
e2e_check "unwritable: said on stderr" \
  grep -qF "the game's record S31.tr5rec could not be written" "${E2E_DIR}/unwritable.err"
e2e_check "unwritable: with the saved line" \
  grep -qE "$(game_line_format S31 2 1)" "${E2E_DIR}/unwritable.err"
e2e_finish
