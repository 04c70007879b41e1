#!/usr/bin/env bash
# The changes the display writes between full repaints leave the terminal showing what a full
# repaint shows: at the requisites prompt (cursor shown), while typing, at the start screen, in
# play after moves and drops, and in the Esc box, the pane with its colours and attributes
# (capture-pane -e) and the cursor are the same before and after a full repaint by ncurses
# (forced by SIGWINCH). Then the terminal is given back as it was.
# The clock at its own pace, so that it seldom ticks between the two captures.
GAME_SPEED=1
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
game_launch repaint repaint.pid
e2e_wait_file "${E2E_DIR}/repaint.pid" 10
pid="$(cat "${E2E_DIR}/repaint.pid")"

# The pane with colours and the cursor, once the program has been quiet for a moment.
picture() {
  sleep 0.4
  e2e_tmux capture-pane -p -e -t e2e
  if [[ "$(e2e_flag cursor_flag)" == 1 ]]; then
    e2e_flag "cursor at #{cursor_x},#{cursor_y}"
  fi
}

# same_after_repaint: the picture before and after a full repaint are the same; a change of the
# clock's seconds between the two is taken again, up to three times.
same_after_repaint() {
  local before after
  for _ in 1 2 3; do
    before="$(picture)"
    kill -WINCH "${pid}"
    after="$(picture)"
    [[ "${before}" == "${after}" ]] && return 0
  done
  diff <(echo "${before}") <(echo "${after}") | head -20 >&2
  return 1
}

e2e_wait_for "Subject" 60
e2e_check "requisites prompt, cursor shown" same_after_repaint
e2e_type "S14"
e2e_check "subject typed" same_after_repaint
e2e_keys Enter
e2e_wait_for "<== New File" 30
game_react
e2e_type "y"
e2e_wait_for "Time of Game" 30
game_react
e2e_type "2"
e2e_keys Enter
e2e_wait_for "Requisits OK ?" 30
game_react
e2e_type "y"
e2e_wait_for "PressAnyKey" 60
e2e_check "start screen" same_after_repaint
e2e_type "k"
e2e_wait_for "COUNT_DOWN" 30
e2e_wait_for "─Enter─" 30
e2e_check "first piece" same_after_repaint
for keys in "aaw" "0" "ddq" "0" "e0" "w0"; do
  for ((i = 0; i < ${#keys}; ++i)); do
    e2e_type "${keys:i:1}"
    sleep 0.15
  done
  e2e_check "after ${keys}" same_after_repaint
done
e2e_keys Escape
e2e_wait_for " Esc " 30
e2e_check "Esc box" same_after_repaint
e2e_keys Escape
game_check_given_back repaint
e2e_finish
