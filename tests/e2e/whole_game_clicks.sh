#!/usr/bin/env bash
# A whole game at its own speed, played through SDL's file driver: every 1000 Hz tone the
# program sounds (the clicks of typed text, of relit column labels, of the count-up) is a whole
# number of milliseconds to the sample, however late the game thread woke from its pauses. The
# driver writes into a pipe, read into one capture over every opening of the device (it is
# closed after two seconds of silence and opened again for the next tone). At its own speed,
# because on a faster clock the device's fixed latency shrinks with it, below what a loaded
# machine's scheduling can keep.
GAME_SPEED=1
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
source "$(dirname "$0")/clicks_helpers.bash"
game_require

e2e_start 80 25
fifo="${E2E_DIR}/audio.fifo"
capture="${E2E_DIR}/audio.raw"
stop="${E2E_DIR}/audio.stop"
mkfifo "${fifo}"
: > "${capture}"
(while [[ ! -e "${stop}" ]]; do cat "${fifo}" >> "${capture}"; done) &
reader=$!
# stop_reader: the reader's cat waits for the next opening of the pipe; one empty opening ends it.
stop_reader() {
  [[ -e "${stop}" ]] && return
  touch "${stop}"
  timeout 5 bash -c ": > '${fifo}'" || true
  wait "${reader}" 2> /dev/null || true
}
trap 'stop_reader; e2e_cleanup' EXIT

# The file driver sleeps whole milliseconds between blocks: 5 ms for the 5.33 ms of a 256-sample
# block would run the stream 6 % ahead of the clock, which no sound card does, and a long tone
# (the 599 ms chime) would outrun the latency. 6 ms keeps it a little behind, as a slow card.
GAME_PREFIX="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${fifo} SDL_DISKAUDIODELAY=6 "
clicks_play_whole_game
stop_reader
clicks_check_capture "${capture}"
e2e_finish
