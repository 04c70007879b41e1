#!/usr/bin/env python3
"""The tones of a capture of the game's sound (16-bit samples at 48 kHz; with --channels N, N
interleaved channels of which the first is read), split at 16 silent samples: how many there
are, how many are 1000 Hz tones (a tone's frequency from its sign changes; the chime's three notes
without a gap between them count as one), the lengths of those longer than 2 ms, and every
1000 Hz tone whose length is not a whole number of milliseconds."""
import argparse
import struct

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("capture")
parser.add_argument("--channels", type=int, default=1)
options = parser.parse_args()
data = open(options.capture, "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])[::options.channels]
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
longer = []
for first, end in runs:
    changes = sum(1 for i in range(first + 1, end) if (samples[i] > 0) != (samples[i - 1] > 0))
    hz = changes * 48000 / 2 / (end - first)
    if 700 < hz < 1300 or (end - first <= 60 and changes <= 2):
        clicks += 1
        if end - first > 96:
            longer.append(end - first)
        if (end - first) % 48 != 0:
            bad += 1
            print("a 1000 Hz tone of %d samples at sample %d" % (end - first, first))
print("longer than 2 ms:%s" % "".join(" %d" % n for n in longer))
print("tones %d, 1000 Hz tones %d, not whole milliseconds %d" % (len(runs), clicks, bad))
