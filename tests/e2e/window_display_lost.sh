#!/usr/bin/env bash
# The window's display lost after the first minute: the X server killed, the window's client
# killed (xdotool windowkill, as xkill does) and the window destroyed by another client (xdotool
# windowclose, without WM_DELETE_WINDOW). Each is a stop from outside: the game ends in order,
# the program exits with status 0, and the results line is the one SIGTERM gives at the same
# point of the same game. The subject drops no piece, so the line does not depend on the colours.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require

# play_into_second_minute NAME: a private X server and the program on it, the requisites typed
# (subject NAME, two minutes), the clock started and run past its first minute.
play_into_second_minute() {
  local name="$1"
  window_start_x 1024 768
  window_launch "${name}" --window
  window_wait_for "Subject" 60
  window_type "${name}"
  window_keys Return
  window_answer_requisites 2
  window_wait_first_minute
}

# lose NAME HOW: ends the game the way named and checks how the program ended.
lose() {
  local name="$1" how="$2"
  case "${how}" in
    TERM) kill -TERM "$(cat "${E2E_DIR}/${name}.pid")" ;;
    server) kill -TERM "${WINDOW_XVFB_PID}" ;;
    windowkill) xdotool windowkill "${WINDOW_ID}" ;;
    windowclose) xdotool windowclose "${WINDOW_ID}" ;;
  esac
  e2e_wait_file "${E2E_DIR}/${name}.status" 30
  WINDOW_GAME_PID=""
  e2e_check "${how}: the program ends with status 0" test "$(cat "${E2E_DIR}/${name}.status")" = 0
  e2e_check "${how}: it says nothing" test ! -s "${E2E_DIR}/${name}.out"
  if [[ "${how}" != server ]]; then kill "${WINDOW_XVFB_PID}" 2>/dev/null || true; fi
  wait "${WINDOW_XVFB_PID}" 2>/dev/null || true
  WINDOW_XVFB_PID=""
}

play_into_second_minute TERM
lose TERM TERM
game_check_one_line "${E2E_DIR}/TERM.tr5"
e2e_check "SIGTERM: the line of a game left after minute 1" \
  grep -qE "$(game_line_format TERM 2 1)" <<< "${GAME_LINE}"
reference="${GAME_LINE#0,TERM}"

declare -A subjects=([server]=xserver [windowkill]=wkill [windowclose]=wclose)
for how in server windowkill windowclose; do
  subject="${subjects[${how}]}"
  play_into_second_minute "${subject}"
  lose "${subject}" "${how}"
  game_check_one_line "${E2E_DIR}/${subject}.tr5"
  line="${GAME_LINE#0,"${subject}"}"
  e2e_check "${how}: the line SIGTERM gives (${reference%$'\r'})" test "${line}" = "${reference}"
done
e2e_finish
