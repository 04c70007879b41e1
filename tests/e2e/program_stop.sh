#!/usr/bin/env bash
# The program itself: stopped from outside (SIGTERM, SIGHUP, SIGQUIT) before a game, it winds
# down, exits with status 0, writes no results and gives the terminal back as it was.
source "$(dirname "$0")/tmux_helpers.bash"
if [[ -z "${TEMIROS:-}" ]]; then
  echo "skipped: no temiros binary"
  exit 0
fi

e2e_start 80 25
e2e_type "cd ${E2E_DIR}"
e2e_keys Enter
for signal in TERM HUP QUIT; do
  e2e_type "clear; echo ${signal} before"
  e2e_keys Enter
  e2e_wait_for "${signal} before" 10
  e2e_wait_prompt 10
  e2e_type "stty -g > ${signal}.before; sh -c 'echo \$\$ > ${signal}.pid; exec ${TEMIROS}'; echo \$? > ${signal}.status; stty -g > ${signal}.after"
  e2e_wait_for "${signal}.after" 10
  before="$(e2e_trimmed)"
  e2e_keys Enter
  e2e_wait_flag alternate_on 1 10
  e2e_wait_file "${E2E_DIR}/${signal}.pid" 10
  # Something of the opening screen is drawn before the stop comes.
  start=${SECONDS}
  while [[ -z "$(e2e_capture | tr -d ' \n')" ]] && ((SECONDS - start < 10)); do sleep 0.05; done
  kill "-${signal}" "$(cat "${E2E_DIR}/${signal}.pid")"
  e2e_wait_file "${E2E_DIR}/${signal}.status" 20
  e2e_wait_flag alternate_on 0 5
  e2e_wait_prompt 5
  e2e_check "${signal}: exit status 0" test "$(cat "${E2E_DIR}/${signal}.status")" = 0
  e2e_check "${signal}: terminal modes unchanged" \
    cmp -s "${E2E_DIR}/${signal}.before" "${E2E_DIR}/${signal}.after"
  e2e_check "${signal}: screen contents given back" test "$(e2e_trimmed)" = "${before}"$'\n$'
done
e2e_check "no results file written" test -z "$(find "${E2E_DIR}" -name '*.tr5')"
e2e_finish
