# Helpers for the end-to-end tests that play the temiros program itself in tmux: starting it
# under faketime, typing the requisites, and reading the KOL box and the big clock digits.
#
# Source after tmux_helpers.bash. The clock runs ten times faster under faketime: libfaketime
# speeds up CLOCK_MONOTONIC (which the program's clock and pauses read) as long as
# FAKETIME_DONT_FAKE_MONOTONIC is 0, and it shortens the timeouts of pselect, which the program
# sleeps in, by the same factor. So a two-minute game lasts twelve seconds and every pause and
# animation keeps its proportion to the clock. GAME_SPEED=1 before game_launch runs the program
# at its own speed, without faketime.

GAME_SPEED=${GAME_SPEED:-10}

# A person answers a question a moment after it shows up; the program throws away keys that
# come with the question itself, as typed before it was seen.
game_react() { sleep 0.2; }

# game_require: skips the test without the program; faketime is required unless GAME_SPEED is 1.
game_require() {
  if [[ -z "${TEMIROS:-}" ]]; then
    echo "skipped: no temiros binary"
    exit 0
  fi
  if ((GAME_SPEED != 1)) && [[ -z "${FAKETIME_PROGRAM:-}" || ! -x "${FAKETIME_PROGRAM}" ]]; then
    echo "faketime is missing (Debian package faketime; tools/install-test-deps.sh installs it)" >&2
    exit 1
  fi
}

# game_launch NAME [PID_FILE]: clears the pane and starts the program there with the fast clock,
# from a script NAME.run that notes the terminal modes in NAME.before and NAME.after and the exit
# status in NAME.status (a command line that wraps could not be waited for). With PID_FILE the
# program's own process id is written there (faketime forks, so its id is not the program's).
# libfaketime is preloaded ahead of the sanitizer runtime of a test build, which the runtime's
# link-order check would refuse. Leaves the pane's text before the start in GAME_BEFORE.
# GAME_PREFIX, when set, goes before the command (prlimit ...); with GAME_STDERR set, the
# program's stderr goes to NAME.err.
game_launch() {
  local name="$1" pidFile="${2:-}" program="${TEMIROS}" errors=""
  if [[ -n "${pidFile}" ]]; then
    program="sh -c 'echo \$\$ > ${pidFile}; exec ${TEMIROS}'"
  fi
  local faketime="${FAKETIME_PROGRAM} -f '+0 x${GAME_SPEED}'"
  ((GAME_SPEED == 1)) && faketime=""
  if [[ -n "${GAME_STDERR:-}" ]]; then errors="2> ${name}.err"; fi
  cat > "${E2E_DIR}/${name}.run" << EOF
stty -g > ${name}.before
ASAN_OPTIONS=verify_asan_link_order=0 FAKETIME_DONT_FAKE_MONOTONIC=0 \\
  ${GAME_PREFIX:-}${faketime} ${program} ${errors}
echo \$? > ${name}.status
stty -g > ${name}.after
EOF
  e2e_type "cd ${E2E_DIR}; clear; echo ${name} before"
  e2e_keys Enter
  e2e_wait_for "${name} before" 10
  e2e_wait_prompt 10
  e2e_type "bash ${name}.run"
  e2e_wait_for "bash ${name}.run" 10
  GAME_BEFORE="$(e2e_trimmed)"
  e2e_keys Enter
  e2e_wait_flag alternate_on 1 30
}

# game_check_given_back NAME: the program has ended with status 0 and the terminal is as before.
game_check_given_back() {
  local name="$1"
  e2e_wait_file "${E2E_DIR}/${name}.status" 60
  e2e_wait_flag alternate_on 0 10
  e2e_wait_prompt 10
  e2e_check "exit status 0" test "$(cat "${E2E_DIR}/${name}.status")" = 0
  e2e_check "terminal modes unchanged (stty -g)" \
    cmp -s "${E2E_DIR}/${name}.before" "${E2E_DIR}/${name}.after"
  e2e_check "screen contents given back" test "$(e2e_trimmed)" = "${GAME_BEFORE}"$'\n$'
  e2e_check "cursor shown again" test "$(e2e_flag cursor_flag)" = 1
}

# The pane as the last game_snap saw it, one array entry per screen row.
GAME_ROWS=()
game_snap() { mapfile -t GAME_ROWS < <(e2e_capture); }
game_shows() {
  local IFS=$'\n'
  [[ "${GAME_ROWS[*]}" == *"$1"* ]]
}

# game_poll SECONDS INTERVAL CONDITION...: takes snapshots until CONDITION (a command that reads
# GAME_ROWS) succeeds; on timeout prints the pane and fails.
game_poll() {
  local limit="$1" interval="$2" start=${SECONDS}
  shift 2
  for (( ; ; )); do
    game_snap
    "$@" && return 0
    if ((SECONDS - start >= limit)); then
      echo "timed out waiting for: $*; the pane shows:" >&2
      printf '%s\n' "${GAME_ROWS[@]}" >&2
      return 1
    fi
    sleep "${interval}"
  done
}

# game_kol: the number in the KOL box of the last snapshot (empty if the box is not on screen).
game_kol() {
  local top="╔══ KOL ══╗" row prefix line
  for ((row = 0; row + 1 < ${#GAME_ROWS[@]}; ++row)); do
    line="${GAME_ROWS[row]}"
    [[ "${line}" == *"${top}"* ]] || continue
    prefix="${line%%"${top}"*}"
    line="${GAME_ROWS[row + 1]:${#prefix}:${#top}}"
    line="${line//║/}"
    echo "${line// /}"
    return 0
  done
}

# The big digits as the clock and the start screen draw them: seven rows of four cells, each
# two characters wide and written as 0 (paper), 1 (ink, paper), 2 (ink, ink) or 3 (paper, ink).
GAME_GLYPHS=(
  0220200220022002200220020220 0020020220020002000200020002 3220000200020220200020000222
  3220000200020220000200022220 2002200220020220000200020002 0221200020000220000200022220
  0221200020000220200220020220 2220000200020020020020002000 0220200220020220200220020220
  0220200220020220000200023220
)

# game_big_digit COLUMN ROW: the digit whose glyph starts at that screen cell of the last
# snapshot, or "?". Ink is drawn as a full block or a medium shade, paper as blanks or a light
# shade, depending on the clock's style.
game_big_digit() {
  local column="$1" row="$2" codes="" r k pair digit
  for ((r = 0; r < 7; ++r)); do
    for ((k = 0; k < 4; ++k)); do
      pair="${GAME_ROWS[row + r]:column + 2 * k:2}"
      pair="${pair//[█▒]/#}"
      pair="${pair//[ ░]/.}"
      case "${pair}" in
        ..) codes+=0 ;;
        "#.") codes+=1 ;;
        "##") codes+=2 ;;
        ".#") codes+=3 ;;
        *) codes+=x ;;
      esac
    done
  done
  for digit in "${!GAME_GLYPHS[@]}"; do
    if [[ "${GAME_GLYPHS[digit]}" == "${codes}" ]]; then
      echo "${digit}"
      return 0
    fi
  done
  echo "?"
}

# The minutes digit of the clock (and of the announced time on the start screen), and its two
# seconds digits.
game_clock_minutes() { game_big_digit 41 8; }
game_clock_seconds() { echo "$(game_big_digit 53 8)$(game_big_digit 63 8)"; }

# game_enter_requisites SUBJECT MINUTES: types the subject, accepts the new file, types the time
# of game and confirms the requisites.
game_enter_requisites() {
  local subject="$1" minutes="$2"
  e2e_wait_for "Subject" 60
  game_react
  e2e_type "${subject}"
  e2e_keys Enter
  e2e_wait_for "<== New File" 30
  game_react
  e2e_type "y"
  e2e_wait_for "Time of Game" 30
  game_react
  e2e_type "${minutes}"
  e2e_keys Enter
  e2e_wait_for "Requisits OK ?" 30
  game_react
  e2e_type "y"
}

# game_enter_requisites_known SUBJECT MINUTES: as game_enter_requisites for a subject whose
# file exists ("OK", no question about a new file).
game_enter_requisites_known() {
  local subject="$1" minutes="$2"
  e2e_wait_for "Subject" 60
  game_react
  e2e_type "${subject}"
  e2e_keys Enter
  e2e_wait_for "Time of Game" 30
  game_react
  e2e_type "${minutes}"
  e2e_keys Enter
  e2e_wait_for "Requisits OK ?" 30
  game_react
  e2e_type "y"
}

# game_stop_after_first_minute PID_FILE: starts the timed game and, once its clock has passed
# the first minute, stops the program with SIGTERM (its line is then written).
game_stop_after_first_minute() {
  local pidFile="$1"
  e2e_wait_for "PressAnyKey" 60
  e2e_type "k"
  game_poll 60 0.05 game_first_minute_passed
  kill -TERM "$(cat "${pidFile}")"
}
game_first_minute_passed() { game_shows "COUNT_DOWN" && [[ "$(game_clock_minutes)" == 0 ]]; }

# A turn waits for the subject's keys: its number is in the KOL box and the LAST box says that
# Enter may still use the reserve (both are drawn before the key loop starts).
game_turn_waits() { [[ "$(game_kol)" == "$1" ]] && game_shows "─Enter─"; }
# The time of game is over: its message is up, the clock frame has lost its COUNT_DOWN title,
# the final score is shown, or the last blow is announced.
game_time_over() {
  local IFS=$'\n' untitled='┌─{30,}┐'
  game_shows " TIME IS OVER " || game_shows "  LAST  BLOW  " || game_shows "S C O R E" ||
    [[ "${GAME_ROWS[*]}" =~ ${untitled} ]]
}

# The result line: "%d,%s_|_" with the sequence field and the subject, then the totals
# "%d->%d;%3d+%02d;%4d=%4d+%3d_|", the minute records "_%d;%02d,%02d,%03d_" and CR LF.
GAME_RECORD='_[0-9]+;[0-9]{2,},[0-9]{2,},[0-9]{3,}_'
# game_line_format SUBJECT MINUTES REACHED: a regular expression of the whole line, with the
# time of game and the minutes reached (either may be a pattern).
game_line_format() {
  local d3='(  [0-9]| [0-9]{2}|[0-9]{3,})' d4='(   [0-9]|  [0-9]{2}| [0-9]{3}|[0-9]{4,})'
  echo "^0,$1_[|]_$2->$3;${d3}[+][0-9]{2,};${d4}=${d4}[+]${d3}_[|](${GAME_RECORD})*"$'\r$'
}

# game_check_one_line FILE: the file holds exactly one line, ending in CR LF; it is left in
# GAME_LINE (with its CR).
game_check_one_line() {
  local file="$1"
  e2e_check "the results file holds one line" test "$(wc -l < "${file}")" = 1
  e2e_check "the line ends in CR LF" \
    test "$(tail -c 2 "${file}" | od -An -tx1 | tr -d ' ')" = 0d0a
  GAME_LINE="$(head -n 1 "${file}")"
  echo "results line: ${GAME_LINE%$'\r'}"
}
