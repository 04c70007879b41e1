#!/usr/bin/env bash
# Writes that fail at the end of the game reach the unsaved path whatever the cause: the program
# lives on, gives the terminal back, prints the whole line on stderr and exits with status 1.
# The causes here are real: a FIFO whose reader has left (SIGPIPE) and a file size limit
# (SIGXFSZ, set with prlimit) that lets only part of the line out; that part is cut back.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require
GAME_STDERR=1

e2e_start 80 25

# check_unsaved NAME SUBJECT REASON: the run ended with the line on stderr, for that reason.
check_unsaved() {
  local name="$1" subject="$2" reason="$3" err="${E2E_DIR}/$1.err"
  e2e_wait_file "${E2E_DIR}/${name}.status" 60
  e2e_wait_flag alternate_on 0 10
  e2e_wait_prompt 10
  e2e_check "${name}: exit status 1" test "$(cat "${E2E_DIR}/${name}.status")" = 1
  e2e_check "${name}: terminal modes unchanged (stty -g)" \
    cmp -s "${E2E_DIR}/${name}.before" "${E2E_DIR}/${name}.after"
  e2e_check "${name}: the reason on stderr" \
    grep -qF "the result line could not be saved: ${reason}" "${err}"
  e2e_check "${name}: the whole line on stderr" \
    grep -qE "$(game_line_format "${subject}" 2 1)" "${err}"
}

# A FIFO with a reader when the dialog opens it; the reader leaves during the game.
mkfifo "${E2E_DIR}/S09.tr5"
sleep 300 <> "${E2E_DIR}/S09.tr5" &
reader=$!
game_launch fifo fifo.pid
game_enter_requisites_known S09 2
e2e_wait_for "PressAnyKey" 60
kill "${reader}"
wait "${reader}" 2> /dev/null || true
game_stop_after_first_minute "${E2E_DIR}/fifo.pid"
check_unsaved fifo S09 "Broken pipe"

# A file size limit a few bytes beyond the earlier line, put on the running program. Its stderr
# stays the terminal, which no file size limit applies to.
earlier=$'0,S10_|_2->1;  9+01;  20=   0+  0_|_1;16,09,020_\r\n'
printf '%s' "${earlier}" > "${E2E_DIR}/S10.tr5"
GAME_STDERR=""
game_launch limit limit.pid
game_enter_requisites_known S10 2
e2e_wait_for "PressAnyKey" 60
prlimit --pid "$(cat "${E2E_DIR}/limit.pid")" --fsize=$((${#earlier} + 10))
game_stop_after_first_minute "${E2E_DIR}/limit.pid"
e2e_wait_file "${E2E_DIR}/limit.status" 60
# The pane as stderr, its lines ended as the program ends the line.
e2e_trimmed | sed 's/$/\r/' > "${E2E_DIR}/limit.err"
check_unsaved limit S10 "File too large"
e2e_check "limit: no part of the line left in the file" \
  test "$(cat "${E2E_DIR}/S10.tr5")" = "${earlier%$'\n'}"
e2e_finish
