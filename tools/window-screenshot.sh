#!/usr/bin/env bash
# Takes the screenshot of the window mode shown in the README (docs/window-mode.png): builds the
# program (Release, into build/), plays it in a window on a private X server (Xvfb) at the
# window's first scale, 720 x 400, types the requisites, drops a few pieces and takes the picture
# while the next piece waits. Needs what tools/install-test-deps.sh installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-${root}/docs/window-mode.png}"
screen_tool="${root}/tools/vga_screen.py"

"${root}/tools/install-test-deps.sh"
cmake -S "${root}" -B "${root}/build" -DCMAKE_BUILD_TYPE=Release -DTEMIROS_TESTS=OFF > /dev/null
cmake --build "${root}/build" -j8 --target temiros > /dev/null

work="$(mktemp -d)"
xvfb=""
game=""
finish() {
  # The program winds down on SIGTERM; the X server goes only once it has.
  if [[ -n "${game}" ]]; then
    kill "${game}" 2> /dev/null || true
    wait "${game}" 2> /dev/null || true
  fi
  if [[ -n "${xvfb}" ]]; then kill "${xvfb}" 2> /dev/null || true; fi
  rm -rf "${work}"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "${work}/display" 2> /dev/null &
xvfb=$!
for ((i = 0; i < 100; ++i)); do
  [[ -s "${work}/display" ]] && break
  sleep 0.1
done
[[ -s "${work}/display" ]] || { echo "window-screenshot: Xvfb cannot start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "${work}/display")"

(cd "${work}" && exec "${root}/build/temiros" --window) &
game=$!
window=""
# SDL may open and drop a first window while it starts: take the one that stays.
for ((i = 0; i < 100; ++i)); do
  found="$(xdotool search --onlyvisible --name '^TEMiROS5$' 2> /dev/null | tail -n 1)" || true
  [[ -n "${found}" && "${found}" == "${window}" ]] && break
  window="${found}"
  sleep 0.3
done
[[ -n "${window}" ]] || { echo "window-screenshot: no window came up" >&2; exit 1; }
xdotool mousemove --window "${window}" 100 100

# wait_for TEXT: until the window shows TEXT (read back from a screenshot).
wait_for() {
  for ((i = 0; i < 120; ++i)); do
    xwd -id "${window}" -silent > "${work}/window.xwd"
    text="$(python3 "${screen_tool}" text "${work}/window.xwd" 2> /dev/null)" || true
    [[ "${text}" == *"$1"* ]] && return 0
    sleep 0.25
  done
  echo "window-screenshot: the window never showed '$1'; it shows:" >&2
  echo "${text}" >&2
  exit 1
}

wait_for "Subject"
xdotool type --delay 40 "Ivanov"
xdotool key Return
wait_for "<== New File"
xdotool type y
wait_for "Time of Game"
xdotool type 2
xdotool key Return
wait_for "Requisits OK ?"
xdotool type y
wait_for "PressAnyKey"
xdotool type k
# Each turn shows its number in the KOL box; a move or two before the drop spreads the pieces
# over the board. Keys typed while a move is drawn are dropped by the game, so they come slowly.
turn=1
for moves in "" "KP_4" "KP_6 KP_6" "KP_8 KP_4 KP_4" "KP_6 KP_6 KP_6"; do
  wait_for "║    ${turn}    ║"
  sleep 1
  for key in ${moves} KP_0; do
    xdotool key "${key}"
    sleep 0.8
  done
  turn=$((turn + 1))
done
wait_for "║    ${turn}    ║"
sleep 1
xwd -id "${window}" -silent > "${work}/window.xwd"
mkdir -p "$(dirname "${out}")"
python3 "${screen_tool}" png "${work}/window.xwd" "${out}"
echo "window-screenshot: ${out}"
