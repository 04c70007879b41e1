#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a request to enlarge it and holds the keys back; once it
# is big enough the screen appears in the top-left corner, black around it.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

e2e_start 60 20
e2e_type "cd ${E2E_DIR}; ${PROBE}; echo \$? > status"
e2e_keys Enter
e2e_check "asks for 80 x 25" e2e_wait_for "Please enlarge the terminal to 80 x 25." 10
e2e_check "tells the present size" e2e_wait_for "It is 60 x 20 now." 5
e2e_check "shows nothing of the screen" bash -c "! tmux -L ${E2E_SOCKET} capture-pane -p -t e2e | grep -q PROBE"
e2e_type "a"

e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_check "draws the screen once big enough" e2e_wait_for "TERMINAL PROBE" 10
e2e_check "the key typed meanwhile arrives" e2e_wait_for "Last key: 1E61" 5

e2e_tmux resize-window -t e2e -x 100 -y 30
e2e_wait_flag window_width 100 5
e2e_check "top-left on a larger terminal" e2e_wait_for "$(printf '%s' '╔' ; printf '═%.0s' {1..31})" 5
e2e_check "nothing right of column 80" \
  bash -c "test -z \"\$(tmux -L ${E2E_SOCKET} capture-pane -p -t e2e | sed -E 's/^.{0,80}//' | tr -d ' \n')\""
e2e_check "nothing below row 25" \
  bash -c "test -z \"\$(tmux -L ${E2E_SOCKET} capture-pane -p -t e2e | sed -n '26,30p' | tr -d ' ')\""

e2e_tmux resize-window -t e2e -x 70 -y 30
e2e_check "asks again when it shrinks" e2e_wait_for "It is 70 x 30 now." 5
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_check "and comes back" e2e_wait_for "TERMINAL PROBE" 5
e2e_keys Escape
e2e_wait_file "${E2E_DIR}/status" 10
e2e_check "exit status 0" test "$(cat "${E2E_DIR}/status")" = 0
e2e_finish
