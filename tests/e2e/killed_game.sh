#!/usr/bin/env bash
# A game killed with SIGKILL after its first minute leaves no results line, but its record
# holds it up to its last drop: temiros-results --check names it unfinished, --recover appends
# the line a stop at that moment writes (once: a second --recover finds nothing to do), and
# --replay then proves it.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require
if [[ -z "${RESULTS:-}" ]]; then
  echo "skipped: no temiros-results binary"
  exit 0
fi

e2e_start 80 25
subject=S20
game_launch killed killed.pid
game_enter_requisites "${subject}" 2
e2e_wait_for "PressAnyKey" 60
e2e_type "k"
first_minute_turn() { game_turn_waits "${turn}" && [[ "$(game_clock_minutes)" == 1 ]]; }
for turn in 1 2; do
  game_poll 60 0.05 first_minute_turn
  e2e_keys 0
done
minute_passed() { [[ "$(game_clock_minutes)" == 0 ]]; }
game_poll 60 0.05 minute_passed
game_poll 60 0.05 game_turn_waits 3
e2e_keys 0
game_poll 60 0.05 game_turn_waits 4
kill -KILL "$(cat "${E2E_DIR}/killed.pid")"
e2e_wait_file "${E2E_DIR}/killed.status" 30
e2e_keys C-c
e2e_type "stty sane; clear"
e2e_keys Enter

results="${E2E_DIR}/${subject}.tr5"
e2e_check "the killed game wrote no line" test ! -s "${results}"
e2e_check "its record is there" test -s "${E2E_DIR}/${subject}.tr5rec"
status=0
"${RESULTS}" --check "${E2E_DIR}" > /dev/null 2> "${E2E_DIR}/check.err" || status=$?
e2e_check "--check: status 1" test "${status}" = 1
e2e_check "--check names the unfinished game" grep -q "unfinished" "${E2E_DIR}/check.err"

status=0
"${RESULTS}" --recover "${E2E_DIR}" > "${E2E_DIR}/recover.out" 2>&1 || status=$?
cat "${E2E_DIR}/recover.out"
e2e_check "--recover: status 0" test "${status}" = 0
game_check_one_line "${results}"
e2e_check "the recovered line: a game left after minute 1" \
  grep -qE "$(game_line_format "${subject}" 2 1)" <<< "${GAME_LINE}"
e2e_check "three drops in it, none of an end of time" \
  grep -qE "^0,${subject}_[|]_2->1;  3[+]00;[ 0-9]{4}=   0[+]  0_" <<< "${GAME_LINE}"
"${RESULTS}" --recover "${E2E_DIR}" > /dev/null 2>&1
e2e_check "a second --recover adds nothing" test "$(wc -l < "${results}")" = 1

status=0
"${RESULTS}" --replay "${E2E_DIR}" > "${E2E_DIR}/replay.out" 2>&1 || status=$?
cat "${E2E_DIR}/replay.out"
e2e_check "--replay proves the recovered line" test "${status}" = 0
e2e_check "--replay says so" grep -q "ok, the line is proved (recovered)" "${E2E_DIR}/replay.out"
e2e_finish
