# Helpers for the tests that run temiros.exe as a Windows station runs it: under Wine, in a window
# on a private X server, started without arguments (as a double click starts it) in the folder
# its results go to. Source after tmux_helpers.bash, game_helpers.bash and window_helpers.bash;
# the screen is read from screenshots as in the window mode's tests.
#
# The clock runs at its own speed: Wine's clock does not follow faketime.

# wine_setup WINEPREFIX WINE64 TEMIROS_EXE: checks the tools and makes the Wine prefix when it is
# missing. Each test has a prefix of its own, as the end of a session ends whatever runs in it.
wine_setup() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  WINE64="$2"
  TEMIROS="$3"
  WINESERVER="$(dirname "${WINE64}")/wineserver"
  local tool
  for tool in Xvfb xdotool xwd python3; do
    if ! command -v "${tool}" > /dev/null; then
      echo "${tool} is missing (tools/install-test-deps.sh installs it)" >&2
      exit 1
    fi
  done
  if [[ ! -f "${WINEPREFIX}/system.reg" ]]; then
    "${WINE64}" wineboot --init > /dev/null 2>&1
  fi
  "${WINESERVER}" -w
  # Whatever still runs in the prefix goes with the test.
  trap '"${WINESERVER}" -k 2> /dev/null || true; window_cleanup' EXIT
}

# wine_launch NAME ARGS...: starts temiros.exe in WINE_FOLDER (E2E_DIR unless set), its output
# in E2E_DIR/NAME.out and its exit status in E2E_DIR/NAME.status, and waits for its window.
wine_launch() {
  local name="$1"
  shift
  (
    cd "${WINE_FOLDER:-${E2E_DIR}}"
    status=0
    "${WINE64}" "${TEMIROS}" "$@" > "${E2E_DIR}/${name}.out" 2>&1 || status=$?
    echo "${status}" > "${E2E_DIR}/${name}.status"
  ) &
  WINDOW_GAME_PID=$!
  window_find "${name}"
}

# wine_type_subject SUBJECT: at the requisites dialog, until the subject shows in its field.
wine_type_subject() {
  window_wait_for "Subject" 60
  window_type "$1"
  window_wait_for "Subject  $1" 30
}

# wine_answer_requisites: a new subject and a game of two minutes, up to the start screen.
wine_answer_requisites() {
  window_keys Return
  window_wait_for "<== New File" 30
  window_type "y"
  window_wait_for "Time of Game" 30
  window_type "2"
  window_keys Return
  window_wait_for "Requisits OK ?" 30
  window_type "y"
  window_wait_for "PressAnyKey" 60
}

# wine_wait_first_minute: until the clock shows that the first minute has passed. The minutes
# digit of the second minute is drawn in white blocks on black, which a screenshot cannot tell
# from blanks; the seconds digits, in shades, show the minute passing as they wrap.
wine_wait_first_minute() {
  WINE_LAST_SECONDS=""
  game_poll 90 0.5 wine_minute_passed
}
wine_minute_passed() {
  local seconds
  seconds="$(game_clock_seconds)"
  [[ "${seconds}" =~ ^[0-9]{2}$ ]] || return 1
  if [[ "$(game_clock_minutes)" == 1 ]]; then
    WINE_LAST_SECONDS="${seconds}"
    return 1
  fi
  [[ -n "${WINE_LAST_SECONDS}" ]] && ((10#${seconds} > 10#${WINE_LAST_SECONDS}))
}
