#!/usr/bin/env bash
# Keys typed ahead in the window do not answer a question before it is shown: a burst that runs
# on past the subject or past the time of game is thrown away when the next question comes up,
# as on the terminal. Each question is then answered with Esc, which starts the dialog over: a
# question the burst had answered would have let the dialog move on instead.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require
GAME_SPEED=1

window_start_x 1600 900
window_launch game --window
window_wait_for "Subject" 60

no_time_row() { ! game_shows "Time of Game"; }
subject_empty() { game_shows "Subject      " && ! game_shows "New File"; }

# burst KEYS: types KEYS while the program is held, so that every key of the burst has reached
# the display before the program reads the first one. xdotool types key by key, and on a busy
# machine the program could otherwise show the next question, and flush, between two of them:
# a key that comes after the question is rightly taken.
burst() {
  local pid
  pid="$(cat "${E2E_DIR}/game.pid")"
  kill -STOP "${pid}"
  xdotool type --delay 0 "$1"
  kill -CONT "${pid}"
}

# A subject, Enter and a key at once: the key does not answer "<== New File".
burst $'ta1\rx'
window_wait_for "<== New File" 30
sleep 1
game_snap
e2e_check "a key typed with the subject leaves the new file's question open" no_time_row
window_keys Escape
e2e_check "Esc there asks for the subject again" game_poll 30 0.1 subject_empty

# The time, Enter and a key at once: the key does not confirm the requisites.
window_type "ta2"
window_keys Return
window_wait_for "<== New File" 30
window_type "y"
window_wait_for "Time of Game" 30
burst $'3\ry'
window_wait_for "Requisits OK ?" 30
sleep 1
window_keys Escape
e2e_check "a key typed with the time leaves the requisites unconfirmed: Esc starts over" \
  game_poll 30 0.1 subject_empty

kill -TERM "$(cat "${E2E_DIR}/game.pid")"
e2e_wait_file "${E2E_DIR}/game.status" 30
WINDOW_GAME_PID=""
e2e_finish
