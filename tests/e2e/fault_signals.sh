#!/usr/bin/env bash
# A signal of a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) ends the program by its default
# action, so the exit status tells the fault, but the terminal is given back first: its modes as
# before, the alternate screen left, the cursor shown, the keypad as it was.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

e2e_start 80 25
e2e_type "cd ${E2E_DIR}"
e2e_keys Enter

# run_and_fault NAME PROGRAM SIGNAL READY: starts PROGRAM, waits until the pane shows READY,
# sends SIGNAL and checks what it leaves behind.
run_and_fault() {
  local name="$1" program="$2" signal="$3" ready="$4"
  e2e_type "clear; stty -g > ${name}.before; sh -c 'echo \$\$ > ${name}.pid; exec ${program}'; echo \$? > ${name}.status; stty -g > ${name}.after"
  e2e_keys Enter
  e2e_wait_for "${ready}" 20
  e2e_wait_file "${E2E_DIR}/${name}.pid" 10
  kill "-${signal}" "$(cat "${E2E_DIR}/${name}.pid")"
  e2e_wait_file "${E2E_DIR}/${name}.after" 10
  e2e_wait_flag alternate_on 0 5
  e2e_check "${name}: ended by SIG${signal} (exit status 128 + its number)" \
    test "$(cat "${E2E_DIR}/${name}.status")" = $((128 + $(kill -l "${signal}")))
  e2e_check "${name}: terminal modes unchanged (stty -g)" \
    cmp -s "${E2E_DIR}/${name}.before" "${E2E_DIR}/${name}.after"
  e2e_check "${name}: cursor shown again" test "$(e2e_flag cursor_flag)" = 1
  e2e_check "${name}: keypad as before" test "$(e2e_flag keypad_flag)" = 0
  e2e_wait_prompt 5
}

for signal in SEGV BUS FPE ILL ABRT TRAP SYS; do
  run_and_fault "${signal}" "${PROBE}" "${signal}" "TERMINAL PROBE"
done
if [[ -n "${TEMIROS:-}" ]]; then
  run_and_fault "game" "${TEMIROS}" SEGV "REQUISITS"
fi
e2e_finish
