# Helpers for the end-to-end tests of the window mode: a private X server (Xvfb), the program
# in a window on it, keys typed with xdotool, and the screen read back from screenshots.
#
# Source after tmux_helpers.bash and game_helpers.bash: the screenshots are read into GAME_ROWS
# as the screen's text, so the game helpers that read the pane read the window alike. Reading a
# screenshot checks every pixel of the screen against the console fonts and the VGA palette
# (tools/vga_screen.py): a cell that is no glyph in two palette colours fails the read.

WINDOW_SCREEN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/vga_screen.py"
WINDOW_XVFB_PID=""
WINDOW_GAME_PID=""
WINDOW_ID=""

window_cleanup() {
  if [[ -n "${WINDOW_GAME_PID}" ]]; then kill "${WINDOW_GAME_PID}" 2>/dev/null || true; fi
  if [[ -n "${WINDOW_XVFB_PID}" ]]; then kill "${WINDOW_XVFB_PID}" 2>/dev/null || true; fi
  e2e_cleanup
}
trap window_cleanup EXIT

# window_require: the tools must be there (tools/install-test-deps.sh brings them); only an X server
# that cannot start skips the test.
window_require() {
  game_require
  local tool
  for tool in Xvfb xdotool xwd python3; do
    if ! command -v "${tool}" > /dev/null; then
      echo "${tool} is missing (tools/install-test-deps.sh installs it)" >&2
      exit 1
    fi
  done
}

# window_start_x WIDTH HEIGHT: a private Xvfb of that size, 24-bit colour; DISPLAY is set to it.
window_start_x() {
  local width="$1" height="$2" number="${E2E_DIR}/display" start=${SECONDS}
  # A server started before in the same test left its number there.
  rm -f "${number}"
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
    3> "${number}" > "${E2E_DIR}/xvfb.log" 2>&1 &
  WINDOW_XVFB_PID=$!
  while [[ ! -s "${number}" ]]; do
    if ! kill -0 "${WINDOW_XVFB_PID}" 2>/dev/null || ((SECONDS - start >= 10)); then
      echo "skipped: Xvfb cannot start here:"
      cat "${E2E_DIR}/xvfb.log"
      exit 0
    fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n 1 "${number}")"
}

# window_launch NAME ARGS...: starts the program on the fast clock in E2E_DIR with those
# arguments; its process id goes to NAME.pid (faketime forks, so its own id is not the
# program's) and its exit status to NAME.status. The graphics libraries keep what they
# allocate until the process ends, which the leak checker of a test build would report.
window_launch() {
  local name="$1"
  shift
  (
    cd "${E2E_DIR}"
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 FAKETIME_DONT_FAKE_MONOTONIC=0 \
      "${FAKETIME_PROGRAM}" -f "+0 x${GAME_SPEED}" \
      sh -c 'echo $$ > "$0.pid"; exec "$@"' "${name}" "${TEMIROS}" "$@" \
      > "${name}.out" 2>&1
    echo $? > "${name}.status"
  ) &
  WINDOW_GAME_PID=$!
  window_find "${name}"
}

# window_find NAME: waits for the program's window to come up (what it said, in NAME.out, is
# shown if it does not), leaves its id in WINDOW_ID and puts the pointer over it.
window_find() {
  local name="$1"
  # SDL may open and drop a first window while it starts: the window is the one still there a
  # moment after it was found.
  local start=${SECONDS} found=""
  for (( ; ; )); do
    WINDOW_ID="$(xdotool search --onlyvisible --name '^TEMiROS5$' 2>/dev/null | tail -n 1)" || true
    if [[ -n "${WINDOW_ID}" && "${WINDOW_ID}" == "${found}" ]] &&
      xdotool getwindowgeometry "${WINDOW_ID}" > /dev/null 2>&1; then
      break
    fi
    found="${WINDOW_ID}"
    if ((SECONDS - start >= 30)); then
      echo "no window came up; the program said:" >&2
      cat "${E2E_DIR}/${name}.out" >&2
      return 1
    fi
    sleep 0.3
  done
  # Without a window manager the keys go to the window under the pointer.
  xdotool mousemove --window "${WINDOW_ID}" 100 100
}

# window_dump: a screenshot of the window (an X window dump) in E2E_DIR/window.xwd.
window_dump() { xwd -id "${WINDOW_ID}" -silent > "${E2E_DIR}/window.xwd"; }

# The screen's text, read from a fresh screenshot, as the game helpers' snapshot.
game_snap() {
  window_dump
  if ! python3 "${WINDOW_SCREEN}" text "${E2E_DIR}/window.xwd" > "${E2E_DIR}/window.txt" \
    2> "${E2E_DIR}/window.err"; then
    GAME_ROWS=("the screenshot has cells that are no glyph: $(cat "${E2E_DIR}/window.err")")
    return 0
  fi
  mapfile -t GAME_ROWS < "${E2E_DIR}/window.txt"
}

# window_wait_for TEXT SECONDS: until the window shows TEXT.
window_wait_for() {
  local text="$1"
  shows_text() { game_shows "${text}"; }
  game_poll "$2" 0.1 shows_text
}

# window_wait_first_minute: until the clock of a game of two minutes or more has passed its
# first minute. The minutes digit of the second minute is drawn in white blocks on black, which
# a screenshot cannot tell from blanks; the seconds digits, in shades, show the minute passing
# as they wrap.
window_wait_first_minute() {
  WINDOW_LAST_SECONDS=""
  game_poll 60 0.2 window_minute_passed
}
window_minute_passed() {
  local seconds
  seconds="$(game_clock_seconds)"
  [[ "${seconds}" =~ ^[0-9]{2}$ ]] || return 1
  if [[ "$(game_clock_minutes)" == 1 ]]; then
    WINDOW_LAST_SECONDS="${seconds}"
    return 1
  fi
  [[ -n "${WINDOW_LAST_SECONDS}" ]] && ((10#${seconds} > 10#${WINDOW_LAST_SECONDS}))
}

# window_answer_requisites MINUTES: once "<== New File" shows, goes on past it, gives the time of
# game and confirms it, then starts the clock at "  PressAnyKey  ".
window_answer_requisites() {
  window_wait_for "<== New File" 30
  window_type "y"
  window_wait_for "Time of Game" 30
  window_type "$1"
  window_keys Return
  window_wait_for "Requisits OK ?" 30
  window_type "y"
  window_wait_for "PressAnyKey" 60
  window_type "k"
}

# window_cell COLUMN ROW [COLUMN ROW ...]: "character foreground background cursor" of each cell
# of the last dump, one line each.
window_cell() {
  local places=()
  while (($# >= 2)); do
    places+=("$1,$2")
    shift 2
  done
  python3 "${WINDOW_SCREEN}" cells "${E2E_DIR}/window.xwd" "${places[@]}"
}

# window_type TEXT / window_keys KEY...: typing into the window.
window_type() { xdotool type --delay 30 "$1"; }
window_keys() { xdotool key --delay 30 "$@"; }
