#!/usr/bin/env bash
# An error that ends the program still gives the terminal back first, then it is reported.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

e2e_start 80 25
e2e_type "cd ${E2E_DIR}; clear; echo before the failure"
e2e_keys Enter
e2e_wait_for "before the failure" 10
e2e_wait_prompt 10
e2e_type "stty -g > before.stty; ${PROBE} --fail 2> err; echo \$? > status; stty -g > after.stty"
e2e_wait_for "after.stty" 10
before="$(e2e_trimmed)"
e2e_keys Enter
e2e_wait_for "TERMINAL PROBE" 10
e2e_type "k"
e2e_wait_file "${E2E_DIR}/status" 10
e2e_wait_flag alternate_on 0 5
e2e_wait_prompt 5
e2e_check "exit status 1" test "$(cat "${E2E_DIR}/status")" = 1
e2e_check "the error on stderr" grep -q "terminal_probe: failing on purpose" "${E2E_DIR}/err"
e2e_check "terminal modes unchanged" cmp -s "${E2E_DIR}/before.stty" "${E2E_DIR}/after.stty"
e2e_check "screen contents given back" test "$(e2e_trimmed)" = "${before}"$'\n$'
e2e_check "cursor shown again" test "$(e2e_flag cursor_flag)" = 1
e2e_finish
