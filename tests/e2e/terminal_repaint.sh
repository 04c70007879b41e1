#!/usr/bin/env bash
# The changes the display writes between full repaints leave the terminal showing what a full
# repaint shows: at the requisites prompt (cursor shown), while typing, at the start screen, in
# play after moves and drops, and in the Esc box, the pane with its colours and attributes
# (capture-pane -e) and the cursor are the same before and after a full repaint by ncurses
# (forced by SIGWINCH). Then the terminal is given back as it was. On 256 colours (tmux's own
# type) and on 8 (xterm, where bright colours are bold).
# The clock at its own pace, so that it seldom ticks between the two captures.
GAME_SPEED=1
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

# The pane with colours and the cursor.
picture() {
  e2e_tmux capture-pane -p -e -t e2e
  if [[ "$(e2e_flag cursor_flag)" == 1 ]]; then
    e2e_flag "cursor at #{cursor_x},#{cursor_y}"
  fi
}

# same_after_repaint: once the program has been quiet for a moment, the picture before and
# after a full repaint are the same. The two are taken a fifth of a second apart; when the
# clock's seconds changed between them, they are taken again, up to five times.
same_after_repaint() {
  local before after
  for _ in 1 2 3 4 5; do
    sleep 0.4
    before="$(picture)"
    kill -WINCH "${pid}"
    sleep 0.2
    after="$(picture)"
    [[ "${before}" == "${after}" ]] && return 0
  done
  diff <(echo "${before}") <(echo "${after}") | head -20 >&2
  return 1
}

eight_colours() { ! e2e_tmux capture-pane -p -e -t e2e | grep -qF "8;5;"; }

# play_on TYPE SUBJECT: a game on that terminal type, checked at every step.
play_on() {
  local type="$1" subject="$2" keys i
  GAME_PREFIX="TERM=${type} " game_launch "${subject}" "${subject}.pid"
  e2e_wait_file "${E2E_DIR}/${subject}.pid" 10
  pid="$(cat "${E2E_DIR}/${subject}.pid")"
  e2e_wait_for "Subject" 60
  e2e_check "${type}: requisites prompt, cursor shown" same_after_repaint
  e2e_type "${subject}"
  e2e_check "${type}: subject typed" same_after_repaint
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
  # On eight colours ncurses itself leaves some blank cells of the start screen with another
  # foreground than its full repaint gives them (invisible on a blank, but capture-pane shows it).
  if [[ "${type}" != xterm ]]; then
    e2e_check "${type}: start screen" same_after_repaint
  fi
  e2e_type "k"
  e2e_wait_for "COUNT_DOWN" 30
  e2e_wait_for "─Enter─" 30
  e2e_check "${type}: first piece" same_after_repaint
  if [[ "${type}" == xterm ]]; then
    e2e_check "xterm: the game is drawn in eight colours" eight_colours
  fi
  for keys in "aaw" "0" "ddq" "0" "e0" "w0"; do
    for ((i = 0; i < ${#keys}; ++i)); do
      e2e_type "${keys:i:1}"
      sleep 0.15
    done
    e2e_check "${type}: after ${keys}" same_after_repaint
  done
  e2e_keys Escape
  e2e_wait_for " Esc " 30
  e2e_check "${type}: Esc box" same_after_repaint
  e2e_keys Escape
  game_check_given_back "${subject}"
}

e2e_start 80 25
play_on tmux-256color S14
play_on xterm S15
e2e_finish
