#!/usr/bin/env bash
# A terminal that cannot show the game is refused before anything is sent to it: without cursor
# addressing (dumb) or without colours (vt100, xterm-mono) the program says in one line on
# stderr what the terminal lacks, exits with status 1 and leaves the terminal untouched.
# Terminals with eight colours or more are used as ever.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

e2e_start 80 25
e2e_type "cd ${E2E_DIR}"
e2e_keys Enter

# refused NAME TERM PROGRAM LACKS: the program is refused on that terminal type.
refused() {
  local name="$1" type="$2" program="$3" lacks="$4"
  e2e_type "clear; echo ${name} before; stty -g > ${name}.before; TERM=${type} ${program} 2> ${name}.err; echo \$? > ${name}.status; stty -g > ${name}.after"
  e2e_keys Enter
  e2e_wait_file "${E2E_DIR}/${name}.after" 10
  e2e_wait_prompt 5
  e2e_check "${name}: exit status 1" test "$(cat "${E2E_DIR}/${name}.status")" = 1
  e2e_check "${name}: one line on stderr" test "$(wc -l < "${E2E_DIR}/${name}.err")" = 1
  e2e_check "${name}: it says what the terminal lacks" \
    grep -q "TERM=${type}): it has ${lacks}; the game needs 8 or more colours and cursor addressing" \
    "${E2E_DIR}/${name}.err"
  e2e_check "${name}: terminal modes untouched" \
    cmp -s "${E2E_DIR}/${name}.before" "${E2E_DIR}/${name}.after"
  e2e_check "${name}: nothing drawn after the line before it" \
    test "$(e2e_trimmed | sed -n '/^'"${name}"' before$/,$p')" = "${name} before"$'\n$'
  e2e_check "${name}: no alternate screen" test "$(e2e_flag alternate_on)" = 0
}

refused dumb dumb "${PROBE}" "no cursor addressing and no colours"
refused vt100 vt100 "${PROBE}" "no colours"
refused mono xterm-mono "${PROBE}" "no colours"
if [[ -n "${TEMIROS:-}" ]]; then
  refused game-dumb dumb "${TEMIROS}" "no cursor addressing and no colours"
  refused game-vt100 vt100 "${TEMIROS}" "no colours"
fi

# Eight colours are enough.
for type in xterm linux; do
  e2e_type "clear; TERM=${type} ${PROBE} 2> ${type}.err; echo \$? > ${type}.status"
  e2e_keys Enter
  e2e_check "${type}: the probe runs" e2e_wait_for "TERMINAL PROBE" 10
  e2e_keys Escape
  e2e_wait_file "${E2E_DIR}/${type}.status" 10
  e2e_check "${type}: exit status 0" test "$(cat "${E2E_DIR}/${type}.status")" = 0
  # Without an alternate screen (linux) the probe's last screen stays under the prompt.
  e2e_type "clear"
  e2e_keys Enter
  e2e_wait_prompt 5
done
e2e_finish
