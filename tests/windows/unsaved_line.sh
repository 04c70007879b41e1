#!/usr/bin/env bash
# A line that cannot be saved on Windows: temiros.exe, run as a station runs it (see
# wine_helpers.bash), plays in a folder on a small file system that fills up during the game.
# When the window is closed after the first minute the line cannot be written (the disk is
# full): a message box comes up and the program waits until it is closed, the line is appended
# to temiros-unsaved.txt beside the results (a file that had its room before the disk filled),
# the program writes the reason and the line on its standard error too and ends with status 1,
# and the results file stays empty. (The box's text is not read back: Wine's boxes take no keys
# on a display without a window manager, so Ctrl+C cannot be tried here; the box is closed with
# its button.)
#   unsaved_line.sh WINEPREFIX WINE64 TEMIROS_EXE
# The small file system is a tmpfs mounted for the test: skipped where none can be mounted.
source "$(dirname "$0")/../e2e/tmux_helpers.bash"
source "$(dirname "$0")/../e2e/game_helpers.bash"
source "$(dirname "$0")/../e2e/window_helpers.bash"
source "$(dirname "$0")/wine_helpers.bash"
wine_setup "$@"

WINE_FOLDER="${E2E_DIR}/station"
mkdir "${WINE_FOLDER}"
if ((EUID != 0)) || ! mount -t tmpfs -o size=256k tmpfs "${WINE_FOLDER}" 2> /dev/null; then
  echo "no small file system can be mounted here: skipped"
  exit 77
fi
trap '"${WINESERVER}" -k 2> /dev/null || true; umount "${WINE_FOLDER}"; window_cleanup' EXIT
# A line kept earlier: the file's room on the file system is taken, and the next line fits in it.
earlier=$'0,S1_|_2->1;  3+00;   0=   0+  0_|_1;12,03,000_\r\n'
printf '%s' "${earlier}" > "${WINE_FOLDER}/temiros-unsaved.txt"

window_start_x 1600 900
wine_launch game
wine_type_subject S3
wine_answer_requisites
window_type "k"
game_poll 60 0.1 game_turn_waits 1
window_keys KP_0
# The disk fills up: nothing more goes to a file that has no room yet.
dd if=/dev/zero of="${WINE_FOLDER}/filler" bs=4096 2> /dev/null || true
e2e_check "the disk is full" bash -c '! printf x 2> /dev/null >> "$1"' _ "${WINE_FOLDER}/S3.tr5"
wine_wait_first_minute
game_window="${WINDOW_ID}"
python3 "${WINDOW_SCREEN}" close "${WINDOW_ID}"

# The message box: the window of that title that comes up once the game's window has gone.
for ((i = 0; i < 100; ++i)); do
  xdotool getwindowgeometry "${game_window}" > /dev/null 2>&1 || break
  sleep 0.3
done
window_find game
sleep 1
e2e_check "the program waits while the message box is up" test ! -e "${E2E_DIR}/game.status"
# Its OK button, at the middle of its bottom, clicked until the box has gone (the first click may
# only make it the active window).
for ((i = 0; i < 10; ++i)); do
  eval "$(xdotool getwindowgeometry --shell "${WINDOW_ID}" 2> /dev/null)" || break
  xdotool mousemove --window "${WINDOW_ID}" $((WIDTH / 2)) $((HEIGHT - 17)) click 1 2> /dev/null ||
    break
  sleep 1
done
e2e_wait_file "${E2E_DIR}/game.status" 30
WINDOW_GAME_PID=""
e2e_check "the program ends with status 1" test "$(cat "${E2E_DIR}/game.status")" = 1
e2e_check "the results file stays empty" test ! -s "${WINE_FOLDER}/S3.tr5"
kept="$(tail -c +$((${#earlier} + 1)) "${WINE_FOLDER}/temiros-unsaved.txt")"
e2e_check "the earlier line is kept" \
  cmp -s <(head -c ${#earlier} "${WINE_FOLDER}/temiros-unsaved.txt") <(printf '%s' "${earlier}")
e2e_check "the line is appended to temiros-unsaved.txt, with its CR LF" \
  grep -qE "$(game_line_format S3 2 1)" <<< "${kept}"
e2e_check "the reason on standard error" \
  grep -qF "the result line could not be saved: No space left on device" "${E2E_DIR}/game.out"
e2e_check "the line on standard error" grep -qE "$(game_line_format S3 2 1)" "${E2E_DIR}/game.out"
e2e_finish
