#!/usr/bin/env bash
# Keys typed ahead in the window do not answer a question before it is shown: a burst that runs
# on past the subject or past the time of game is thrown away when the next question comes up,
# as on the terminal, though the keys are still on their way through the X server then.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require
GAME_SPEED=1

window_start_x 1600 900
window_launch game --window
window_wait_for "Subject" 60

# A subject, Enter and a key at once: the key does not answer "<== New File".
xdotool type --delay 0 $'ta1\rx'
window_wait_for "<== New File" 30
sleep 1
game_snap
e2e_check "a key typed with the subject does not answer the new file's question" \
  test -z "$(printf '%s\n' "${GAME_ROWS[@]}" | grep -F "Time of Game")"
window_type "y"
window_wait_for "Time of Game" 30

# The time, Enter and a key at once: the key does not confirm the requisites.
xdotool type --delay 0 $'3\ry'
window_wait_for "Requisits OK ?" 30
sleep 1
window_dump
e2e_check "a key typed with the time does not confirm the requisites" \
  test -z "$(python3 "${WINDOW_SCREEN}" text "${E2E_DIR}/window.xwd" | grep -F "PressAnyKey")"
window_type "y"
window_wait_for "PressAnyKey" 60

kill -TERM "$(cat "${E2E_DIR}/game.pid")"
e2e_wait_file "${E2E_DIR}/game.status" 30
WINDOW_GAME_PID=""
e2e_finish
