#!/usr/bin/env bash
# In the window every signal from outside that would end the program is a stop, as in the
# terminal: at the requisites prompt it ends the program at once with status 0 and nothing
# written; after the first minute SIGQUIT ends the game as SIGTERM does, with the line of the
# minute played.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require

window_start_x 1024 768
for signal in QUIT INT HUP USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMAX; do
  window_launch "${signal}" --window
  window_wait_for "Subject" 60
  window_type "${signal:0:6}"
  window_wait_for "Subject  ${signal:0:6}" 30
  kill -s "${signal}" "$(cat "${E2E_DIR}/${signal}.pid")"
  e2e_wait_file "${E2E_DIR}/${signal}.status" 30
  WINDOW_GAME_PID=""
  e2e_check "SIG${signal} at the prompt: status 0, nothing said, nothing written" \
    test "$(cat "${E2E_DIR}/${signal}.status")" = 0 -a ! -s "${E2E_DIR}/${signal}.out" \
    -a ! -s "${E2E_DIR}/${signal:0:6}.tr5"
done

# SIGPIPE and SIGXFSZ say that a write of the program's own failed, which the write itself then
# reports: sent from outside they change nothing.
window_launch ignored --window
window_wait_for "Subject" 60
for signal in PIPE XFSZ; do
  kill -s "${signal}" "$(cat "${E2E_DIR}/ignored.pid")"
  window_type "${signal}"
  e2e_check "SIG${signal}: the program goes on" window_wait_for "Subject  ${signal}" 30
  window_keys BackSpace BackSpace BackSpace BackSpace
done
kill -TERM "$(cat "${E2E_DIR}/ignored.pid")"
e2e_wait_file "${E2E_DIR}/ignored.status" 30
e2e_check "SIGTERM after them: status 0" test "$(cat "${E2E_DIR}/ignored.status")" = 0

window_launch game --window
window_wait_for "Subject" 60
window_type "S12QUIT"
window_keys Return
window_answer_requisites 2
window_wait_first_minute
kill -QUIT "$(cat "${E2E_DIR}/game.pid")"
e2e_wait_file "${E2E_DIR}/game.status" 30
WINDOW_GAME_PID=""
e2e_check "SIGQUIT after minute 1: status 0" test "$(cat "${E2E_DIR}/game.status")" = 0
game_check_one_line "${E2E_DIR}/S12QUIT.tr5"
e2e_check "SIGQUIT after minute 1: the line of the minute played" \
  grep -qE "$(game_line_format S12QUIT 2 1)" <<< "${GAME_LINE}"
e2e_finish
