#!/usr/bin/env bash
# The window's display lost before the game has a line to save: the X server killed at the
# requisites prompt, the window's client killed and the window destroyed from outside in the
# first minute of the clock. Each ends the program at once with status 0, as SIGTERM then does,
# and the results file stays empty.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require

# start_game NAME: the program on a private X server, at the requisites prompt.
start_game() {
  window_start_x 1024 768
  window_launch "$1" --window
  window_wait_for "Subject" 60
}

# ended_empty NAME HOW: the program has ended with status 0, silent, and wrote nothing.
ended_empty() {
  local name="$1" how="$2"
  e2e_wait_file "${E2E_DIR}/${name}.status" 30
  WINDOW_GAME_PID=""
  e2e_check "${how}: the program ends with status 0" test "$(cat "${E2E_DIR}/${name}.status")" = 0
  e2e_check "${how}: it says nothing" test ! -s "${E2E_DIR}/${name}.out"
  e2e_check "${how}: no line is written" test ! -s "${E2E_DIR}/${name}.tr5"
  kill "${WINDOW_XVFB_PID}" 2>/dev/null || true
  wait "${WINDOW_XVFB_PID}" 2>/dev/null || true
  WINDOW_XVFB_PID=""
}

start_game xserver
window_type "xserver"
window_wait_for "Subject  xserver" 30
kill -TERM "${WINDOW_XVFB_PID}"
ended_empty xserver "the X server killed at the requisites prompt"

declare -A subjects=([windowkill]=wkill [windowclose]=wclose)
for how in windowkill windowclose; do
  subject="${subjects[${how}]}"
  start_game "${subject}"
  window_type "${subject}"
  window_keys Return
  window_answer_requisites 2
  window_wait_for "COUNT_DOWN" 30
  xdotool "${how}" "${WINDOW_ID}"
  ended_empty "${subject}" "xdotool ${how} in the first minute"
done
e2e_finish
