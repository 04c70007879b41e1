#!/usr/bin/env bash
# The window mode on the whole display: the screen centred on black at the largest whole scale,
# and SIGTERM at the requisites prompt, which ends the program at once with status 0 and no line
# in the results file.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/window_helpers.bash"
window_require

window_start_x 1600 1000
window_launch stop --fullscreen
fills_display() { grep -q "Geometry: 1600x1000" <<< "$(xdotool getwindowgeometry "${WINDOW_ID}")"; }
game_poll 10 0.2 fills_display
e2e_check "the window fills the display" fills_display
window_wait_for "Subject" 60
window_type "S1"
window_wait_for "Subject  S1" 30
# Twice 720 x 400, centred: black from the edges to the screen's first pixels.
e2e_check "black around the screen, centred" \
  python3 - "${E2E_DIR}/window.xwd" "${WINDOW_SCREEN}" << 'EOF_PY'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("vga_screen", sys.argv[2])
vga = importlib.util.module_from_spec(spec)
spec.loader.exec_module(vga)
image = vga.read_xwd(sys.argv[1])
assert vga.placement(image, False) == (80, 100, 1440, 800)
for y in (0, 99, 900, 999):
    assert set(image.row(y)) == {0}, "row %d is not black" % y
for x in (0, 79, 1520, 1599):
    assert {image.row(y, [x])[0] for y in range(100, 900)} == {0}, "column %d is not black" % x
# The screen's first row is black; its second, the curtain, is not.
assert any(p != 0 for p in image.row(140, range(80, 1520)))
EOF_PY
kill -TERM "$(cat "${E2E_DIR}/stop.pid")"
e2e_wait_file "${E2E_DIR}/stop.status" 20
e2e_check "SIGTERM ends the program with status 0" test "$(cat "${E2E_DIR}/stop.status")" = 0
WINDOW_GAME_PID=""
e2e_check "a game stopped before its clock ran leaves no line" test ! -s "${E2E_DIR}/S1.tr5"
e2e_finish
