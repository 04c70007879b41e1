#!/usr/bin/env bash
# The window refuses to start where it cannot be seen whole: with no display to open (DISPLAY
# unset, naming no server, a Wayland socket that is not there) and on a display smaller than the
# screen (720 x 400, or 720 x 540 with --aspect). Each time it says why on one line of stderr and
# exits with status 1 at once. A display of exactly the screen's size is enough, and a driver
# that shows nothing runs only when the caller names it in SDL_VIDEODRIVER.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require

# A session's own runtime folder, without a Wayland socket in it.
export XDG_RUNTIME_DIR="${E2E_DIR}/runtime"
mkdir -m 700 "${XDG_RUNTIME_DIR}"
unset WAYLAND_DISPLAY

# refused NAME MESSAGE ENV... -- ARGS...: the program, run with that environment and those
# arguments, ends with status 1 and MESSAGE as the one line on stderr. A program that runs on
# instead is ended by timeout (status 124).
refused() {
  local name="$1" message="$2" environment=()
  shift 2
  while [[ "$1" != -- ]]; do
    environment+=("$1")
    shift
  done
  shift
  local status=0
  (cd "${E2E_DIR}" && ASAN_OPTIONS=detect_leaks=0 timeout 10 env "${environment[@]}" \
    "${TEMIROS}" "$@" > "${name}.out" 2> "${name}.err") || status=$?
  e2e_check "${name}: status 1" test "${status}" = 1
  e2e_check "${name}: one line on stderr" test "$(wc -l < "${E2E_DIR}/${name}.err")" = 1
  e2e_check "${name}: it says \"${message}\"" grep -qF "temiros: ${message}" "${E2E_DIR}/${name}.err"
  e2e_check "${name}: nothing on stdout" test ! -s "${E2E_DIR}/${name}.out"
}

# A display number no server listens on.
free_display=99
while [[ -e "/tmp/.X11-unix/X${free_display}" || -e "/tmp/.X${free_display}-lock" ]]; do
  free_display=$((free_display + 1))
done

needs="the window needs a display, and none could be opened"
refused no-display "${needs} (DISPLAY is not set, WAYLAND_DISPLAY is not set)" \
  -u DISPLAY -u SDL_VIDEODRIVER -- --window
refused no-server "${needs} (DISPLAY=:${free_display}, WAYLAND_DISPLAY is not set)" \
  -u SDL_VIDEODRIVER DISPLAY=":${free_display}" -- --fullscreen
refused no-wayland "${needs} (DISPLAY is not set, WAYLAND_DISPLAY=wayland-none)" \
  -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=wayland-none -- --window

# The caller may ask for a driver that shows nothing: the game then runs, until stopped.
(cd "${E2E_DIR}" && ASAN_OPTIONS=detect_leaks=0 env -u DISPLAY SDL_VIDEODRIVER=offscreen \
  sh -c 'echo $$ > offscreen.pid; exec "$0" --window' "${TEMIROS}" > offscreen.out 2>&1
  echo $? > offscreen.status) &
WINDOW_GAME_PID=$!
e2e_wait_file "${E2E_DIR}/offscreen.pid" 10
sleep 1
e2e_check "SDL_VIDEODRIVER=offscreen from the caller: the game runs" \
  kill -0 "$(cat "${E2E_DIR}/offscreen.pid")"
kill -TERM "$(cat "${E2E_DIR}/offscreen.pid")"
e2e_wait_file "${E2E_DIR}/offscreen.status" 10
WINDOW_GAME_PID=""
e2e_check "SDL_VIDEODRIVER=offscreen: stopped with status 0" \
  test "$(cat "${E2E_DIR}/offscreen.status")" = 0

# Displays too small and just large enough, in a window and stretched to 4:3.
while read -r width height option verdict; do
  window_start_x "${width}" "${height}"
  name="${width}x${height}${option}"
  if [[ "${verdict}" == refused ]]; then
    wanted="720 x 400"
    [[ "${option}" == --aspect ]] && wanted="720 x 540 with --aspect"
    refused "${name}" "the display is ${width} x ${height} pixels, smaller than the screen's ${wanted}" \
      -u SDL_VIDEODRIVER -- "${option}"
  else
    window_launch "${name}" "${option}"
    e2e_check "${name}: the window fills the display at scale 1" \
      grep -q "Geometry: ${width}x${height}" <<< "$(xdotool getwindowgeometry "${WINDOW_ID}")"
    kill -TERM "$(cat "${E2E_DIR}/${name}.pid")"
    e2e_wait_file "${E2E_DIR}/${name}.status" 10
    WINDOW_GAME_PID=""
  fi
  kill "${WINDOW_XVFB_PID}"
  wait "${WINDOW_XVFB_PID}" 2>/dev/null || true
  WINDOW_XVFB_PID=""
done << 'EOF_SIZES'
640 480 --window refused
719 900 --window refused
1024 399 --fullscreen refused
720 400 --window shown
720 539 --aspect refused
720 540 --aspect shown
EOF_SIZES
e2e_finish
