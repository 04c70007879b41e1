#!/usr/bin/env bash
# Every signal from outside that would end the program (SIGTERM, SIGHUP, SIGQUIT, SIGINT,
# SIGUSR1 ... and the real-time signals) ends the run in order and gives the terminal back as it
# was; SIGPIPE and SIGXFSZ change nothing; SIGTSTP gives the terminal back while stopped and the
# program takes it again when continued.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

e2e_start 80 25
e2e_type "cd ${E2E_DIR}"
e2e_keys Enter

# start_probe NAME: types the command line, notes the pane, starts the probe in the foreground.
start_probe() {
  local name="$1"
  e2e_type "clear"
  e2e_keys Enter
  e2e_wait_prompt 10
  e2e_type "echo ${name} before; stty -g > ${name}.before"
  e2e_keys Enter
  e2e_wait_for "${name} before" 10
  e2e_wait_prompt 10
  e2e_type "sh -c 'echo \$\$ > ${name}.pid; exec ${PROBE}'; echo \$? > ${name}.status; stty -g > ${name}.after"
  e2e_wait_for "${name}.after" 10
  before="$(e2e_trimmed)"
  e2e_keys Enter
  e2e_wait_for "TERMINAL PROBE" 10
  e2e_wait_file "${E2E_DIR}/${name}.pid" 10
  pid="$(cat "${E2E_DIR}/${name}.pid")"
}

# check_given_back NAME: the probe has ended and the terminal is as it was.
check_given_back() {
  local name="$1"
  e2e_wait_file "${E2E_DIR}/${name}.status" 10
  e2e_wait_flag alternate_on 0 5
  e2e_wait_prompt 5
  e2e_check "${name}: exit status 0" test "$(cat "${E2E_DIR}/${name}.status")" = 0
  e2e_check "${name}: terminal modes unchanged" \
    cmp -s "${E2E_DIR}/${name}.before" "${E2E_DIR}/${name}.after"
  e2e_check "${name}: screen contents given back" test "$(e2e_trimmed)" = "${before}"$'\n$'
  e2e_check "${name}: cursor shown again" test "$(e2e_flag cursor_flag)" = 1
}

for signal in TERM HUP QUIT INT USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT \
  RTMIN RTMIN+1 RTMAX-1 RTMAX; do
  start_probe "${signal}"
  kill -s "${signal}" "${pid}"
  check_given_back "${signal}"
done

# The signals of a failed write: ignored, so the write that raised them fails and says so. After
# each, a key typed still shows its word (p is 1970, x is 2D78).
start_probe ignored
declare -A typed=([PIPE]=p [XFSZ]=x) word=([PIPE]=1970 [XFSZ]=2D78)
for signal in PIPE XFSZ; do
  kill -s "${signal}" "${pid}"
  e2e_type "${typed[${signal}]}"
  e2e_check "${signal}: the probe goes on reading keys" \
    e2e_wait_for "Last key: ${word[${signal}]}" 5
done
e2e_keys Escape
check_given_back ignored

# Stopped from outside: the terminal is the shell's while stopped, the probe's again after fg.
start_probe TSTP
kill -TSTP "${pid}"
e2e_check "TSTP: stopped with the terminal given back" e2e_wait_for "Stopped" 10
e2e_check "TSTP: alternate screen left" e2e_wait_flag alternate_on 0 5
e2e_type "fg"
e2e_keys Enter
e2e_check "TSTP: screen drawn again after fg" e2e_wait_for "Glyphs:" 10
e2e_check "TSTP: alternate screen again" test "$(e2e_flag alternate_on)" = 1
e2e_check "TSTP: keypad numeric again" test "$(e2e_flag keypad_flag)" = 0
e2e_type "x"
e2e_check "TSTP: keys read again" e2e_wait_for "Last key: 2D78" 5
e2e_keys Escape
e2e_wait_file "${E2E_DIR}/TSTP.status" 10
e2e_wait_flag alternate_on 0 5
e2e_check "TSTP: terminal modes unchanged at the end" \
  cmp -s "${E2E_DIR}/TSTP.before" "${E2E_DIR}/TSTP.after"
e2e_finish
