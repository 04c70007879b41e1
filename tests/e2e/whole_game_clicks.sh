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
  touch "${stop}"
  timeout 5 bash -c ": > '${fifo}'" || true
  wait "${reader}" 2> /dev/null || true
}
trap stop_reader EXIT

# The file driver sleeps whole milliseconds between blocks: 5 ms for the 5.33 ms of a 256-sample
# block would run the stream 6 % ahead of the clock, which no sound card does, and a long tone
# (the 599 ms chime) would outrun the latency. 6 ms keeps it a little behind, as a slow card.
GAME_PREFIX="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${fifo} SDL_DISKAUDIODELAY=6 "
game_launch clicks
game_enter_requisites S23 2
e2e_wait_for "PressAnyKey" 60
e2e_type "k"
last_blow() { game_shows "  LAST  BLOW  " && game_shows "─Enter─"; }
game_poll 200 0.05 last_blow
closing="___________END_of_DIROD_JOB______________________THANKS_!___________________"
final_screen() { game_shows "${closing}"; }
until game_poll 2 0.05 final_screen 2> /dev/null; do e2e_keys 0; done
sleep 1
e2e_type "Q"
game_check_given_back clicks
stop_reader

# Tones of the capture (16-bit mono samples at 48 kHz), split at 16 silent samples; a tone's
# frequency from its sign changes.
report="$(python3 - "${capture}" << 'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
runs, start, zeros = [], None, 16
for i, s in enumerate(samples):
    if s == 0:
        zeros += 1
        continue
    if zeros >= 16 or start is None:
        if start is not None:
            runs.append((start, end))
        start = i
    end, zeros = i + 1, 0
if start is not None:
    runs.append((start, end))
clicks = bad = 0
for first, end in runs:
    changes = sum(1 for i in range(first + 1, end) if (samples[i] > 0) != (samples[i - 1] > 0))
    hz = changes * 48000 / 2 / (end - first)
    if 700 < hz < 1300 or (end - first <= 60 and changes <= 2):
        clicks += 1
        if (end - first) % 48 != 0:
            bad += 1
            print("a 1000 Hz tone of %d samples at sample %d" % (end - first, first))
print("tones %d, 1000 Hz tones %d, not whole milliseconds %d" % (len(runs), clicks, bad))
PY
)"
echo "${report}"
e2e_check "the capture holds the clicks of the game" \
  grep -qE '1000 Hz tones ([2-9][0-9]|[0-9]{3,}),' <<< "${report}"
e2e_check "every 1000 Hz tone lasts whole milliseconds to the sample" \
  grep -q 'not whole milliseconds 0$' <<< "${report}"
e2e_finish
