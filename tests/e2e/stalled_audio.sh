#!/usr/bin/env bash
# An audio device that stalls: SDL's file driver writes into a pipe that nobody reads, so that
# opening the device hangs in open(). The game still runs through the requisites (every typed
# character clicks), PressAnyKey (a beep every second) and its first minute, and SIGTERM ends it
# in order at once: the line of the minute played is saved, the status is 0 and the terminal is
# given back.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
fifo="${E2E_DIR}/audio.fifo"
mkfifo "${fifo}"
GAME_PREFIX="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${fifo} "
subject="S31"
game_launch stalled stalled.pid
game_enter_requisites "${subject}" 2
game_stop_after_first_minute "${E2E_DIR}/stalled.pid"
stopped="$(date +%s%N)"
e2e_wait_file "${E2E_DIR}/stalled.status" 30
ended="$(date +%s%N)"
took_ms=$(((ended - stopped) / 1000000))
echo "from SIGTERM to the exit status: ${took_ms} ms"
game_check_given_back stalled
# Far above the time it takes (a few hundred milliseconds at most with the device held); a
# program whose end waited for the device would take minutes, or never end.
e2e_check "the stop ended the program within 3 s" test "${took_ms}" -lt 3000

game_check_one_line "${E2E_DIR}/${subject}.tr5"
e2e_check "the line of a game left after minute 1" \
  grep -qE "$(game_line_format "${subject}" 2 1)" <<< "${GAME_LINE}"
e2e_finish
