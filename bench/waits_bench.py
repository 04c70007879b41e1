#!/usr/bin/env python3
"""What the program costs while it waits, how fast a key reaches the screen, and how exact its
pauses and tones are: the program and, side by side in the same run, baselines built by
bench/run.sh.

Each program runs on a pseudo-terminal of 80 x 25 owned by this script, which plays the
terminal. Wake-ups are the voluntary and involuntary context switches of all of a process's
threads (/proc/PID/task/*/status), processor time their run time (/proc/PID/task/*/schedstat),
both counted over a window in which the program waits in one state, including the threads that
started or ended within it (the threads are read every few milliseconds: SDL's audio thread
lives only while the device is open). The program runs without an audio device (SDL_AUDIODRIVER
names no driver), on SDL's disk driver (which plays into /dev/null at the pace of a device) and
on a PulseAudio server with a null sink (given with --pulse-server; bench/run.sh starts a
private one), played to directly and through SDL's audio.
"""
import argparse
import os
import random
import re
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import pyte
import pyte.graphics

import terminal_bench as tb

ESC = b"\x1b"


def thread_counters(pid):
    """{thread id: (processor seconds, context switches)} of the threads of pid now."""
    found = {}
    task_dir = "/proc/%d/task" % pid
    try:
        tids = os.listdir(task_dir)
    except (FileNotFoundError, ProcessLookupError):
        return found
    for tid in tids:
        try:
            with open("%s/%s/schedstat" % (task_dir, tid)) as f:
                cpu = int(f.read().split()[0]) / 1e9
            switches = 0
            with open("%s/%s/status" % (task_dir, tid)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            found[int(tid)] = (cpu, switches)
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return found


class Terminal:
    """A program on a pseudo-terminal, with an emulated screen of what it drew."""

    def __init__(self, argv, env=None, cwd=None):
        self.pid, self.master = tb_fork(argv, env, cwd)
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.output = b""
        self.written = 0

    def read_for(self, seconds):
        data = tb.read_for(self.master, seconds)
        self.feed(data)
        return data

    def feed(self, data):
        self.output += data
        self.written += len(data)
        self.stream.feed(data)

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, text, limit=30.0):
        """Waits for a text, then a moment more, as a person answers what has just shown up
        (the program throws away keys that come with the question itself)."""
        end = time.monotonic() + limit
        while text not in self.text():
            if time.monotonic() > end:
                sys.exit("the program did not show %r; the screen:\n%s" % (text, self.text()))
            self.read_for(0.05)
        self.read_for(0.2)

    def send(self, data):
        os.write(self.master, data)

    def measure(self, seconds):
        """Processor share and wake-ups per second over a window of waiting, over every thread
        that ran in it: those there at the start count from their counters then, those started
        within it from zero, and each up to its last reading (a thread that ended loses at most
        the few milliseconds after it)."""
        first = thread_counters(self.pid)
        last = dict(first)
        t0 = time.monotonic()
        end = t0 + seconds
        while time.monotonic() < end:
            self.read_for(min(0.005, max(0.0, end - time.monotonic())))
            last.update(thread_counters(self.pid))
        wall = time.monotonic() - t0
        cpu = sum(c - first.get(tid, (0.0, 0))[0] for tid, (c, _) in last.items())
        switches = sum(w - first.get(tid, (0.0, 0))[1] for tid, (_, w) in last.items())
        return cpu / wall, switches / wall

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        tb.read_for(self.master, 0.5)
        os.waitpid(self.pid, 0)
        os.close(self.master)


def tb_fork(argv, env, cwd):
    pid, master = os.forkpty()
    if pid == 0:
        import fcntl
        import struct
        import termios
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        if cwd:
            os.chdir(cwd)
        base = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
        base.update(env or {})
        os.execve(argv[0], argv, base)
    return pid, master


def audio_settings(pulse_server):
    """The audio settings the program is measured in: {name: environment}."""
    settings = {
        "no audio device": {"SDL_AUDIODRIVER": "none"},
        "SDL's disk driver": {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"},
    }
    if pulse_server:
        settings["PulseAudio (null sink)"] = pulse_environment(pulse_server)
        settings["PulseAudio through SDL"] = dict(pulse_environment(pulse_server),
                                                  SDL_AUDIODRIVER="pulseaudio")
    return settings


def pulse_environment(pulse_server):
    """The program finds the server by itself and plays to it through libpulse; SDL's audio
    plays to it when SDL_AUDIODRIVER names SDL's driver."""
    return {"PULSE_SERVER": pulse_server, "PULSE_CLIENTCONFIG": "/dev/null"}


NO_AUDIO = {"SDL_AUDIODRIVER": "none"}
STATES = ["requisites prompt", "PressAnyKey (a beep every second)", "hovering piece, clock counting"]


def measure_program(temiros, audio_env, seconds):
    """One game: each waiting state measured for `seconds`; returns {state: (cpu, wakeups)}."""
    t = Terminal([temiros], audio_env, tempfile.mkdtemp(prefix="temiros-bench-"))
    found = {}
    t.wait_for("Subject")
    t.read_for(2.5)  # the opening's last sound has been silent for two seconds
    found[STATES[0]] = t.measure(seconds)
    t.send(b"S07\r")
    t.wait_for("New File")
    t.send(b"y")
    t.wait_for("Time of Game")
    t.send(b"9\r")
    t.wait_for("OK ?")
    t.send(b"y")
    t.wait_for("PressAnyKey")
    t.read_for(1.5)
    found[STATES[1]] = t.measure(seconds)
    t.send(b"k")
    t.wait_for("COUNT_DOWN")
    t.wait_for("Enter")
    t.read_for(2.5)
    found[STATES[2]] = t.measure(seconds)
    t.stop()
    return found


def measure_baseline(binary, seconds):
    t = Terminal([binary])
    t.read_for(1.0)
    result = t.measure(seconds)
    t.send(ESC)
    t.read_for(0.3)
    t.stop()
    return result


# Terminal colour numbers of the colours the emulator reports: names for 30..37 / 40..47 (and
# 90..97, which the emulator reports by the same names), hexadecimal for 38;5;N / 48;5;N.
COLOUR_NUMBERS = {name: number for number, name in enumerate(
    ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"])}
COLOUR_NUMBERS["default"] = -1
for number, rgb in enumerate(pyte.graphics.FG_BG_256):
    if number >= 16 or rgb not in COLOUR_NUMBERS:  # the fixed colours 16..255 win over equal ones
        COLOUR_NUMBERS[rgb] = number


def screen_record(screen):
    """One screen as bench/baselines/replay.c reads it: the cursor, then 25 rows of cells."""
    cursor = screen.cursor
    lines = ["screen %d %d %d" % (0 if cursor.hidden else 1, cursor.y, cursor.x)]
    for row in range(25):
        cells = []
        for column in range(80):
            cell = screen.buffer[row][column]
            flags = (1 if cell.bold else 0) | (2 if cell.reverse else 0)
            cells.append("%x,%d,%d,%d" % (ord(cell.data or " "), COLOUR_NUMBERS[cell.fg],
                                          COLOUR_NUMBERS[cell.bg], flags))
        lines.append(" ".join(cells))
    return "\n".join(lines) + "\n"


def read_burst(master, seconds):
    """What the program wrote in one go: one read, waiting up to that long for it, and whatever
    else is waiting already, so that a screen is taken at the end of the output that made it;
    b"" when nothing came."""
    data = b""
    wait = seconds
    while select.select([master], [], [], wait)[0]:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        wait = 0
    return data


def replay_bytes(replay, records):
    """Bytes a plain ncurses program writes to show the same screens one after the other: the
    first screen is drawn before counting, every later one is counted."""
    with tempfile.NamedTemporaryFile("w", prefix="temiros-screens-", delete=False) as f:
        f.writelines(records)
    try:
        t = Terminal([replay, f.name])
        t.read_for(0.5)
        t.send(b" ")
        before = t.written
        while t.read_for(0.5):
            pass
        written = t.written - before
        # The replay must have shown what the program showed.
        shown = screen_record(t.screen)
        t.send(ESC)
        t.read_for(0.3)
        t.stop()
    finally:
        os.unlink(f.name)
    if shown.split("\n", 1)[1] != records[-1].split("\n", 1)[1]:
        sys.exit("the replay's last screen differs from the program's")
    return written


def start_play(temiros, subject):
    """A nine-minute game without an audio device, its first piece hovering."""
    t = Terminal([temiros], NO_AUDIO, tempfile.mkdtemp(prefix="temiros-bench-"))
    t.wait_for("Subject")
    t.send(subject.encode() + b"\r")
    t.wait_for("New File")
    t.send(b"y")
    t.wait_for("Time of Game")
    t.send(b"9\r")
    t.wait_for("OK ?")
    t.send(b"y")
    t.wait_for("PressAnyKey")
    t.send(b"k")
    t.wait_for("COUNT_DOWN")
    t.read_for(1.0)
    return t


def measure_play_traffic(temiros, replay, seconds):
    """Bytes per second written while keys move and drop pieces, and the bytes a plain ncurses
    program writes to present the same screens, each taken at the end of an output burst."""
    t = start_play(temiros, "S08")
    rng = random.Random(5)
    output = []
    records = [screen_record(t.screen)]
    end = time.monotonic() + seconds
    next_key = time.monotonic()
    while time.monotonic() < end:
        if time.monotonic() >= next_key:
            t.send(rng.choice([b"q", b"e", b"w", b"a", b"d", b"0"]))
            next_key = time.monotonic() + rng.uniform(0.08, 0.25)
        data = read_burst(t.master, 0.002)
        if not data:
            continue
        t.feed(data)
        output.append(data)
        records.append(screen_record(t.screen))
    t.stop()
    output = b"".join(output)
    return (len(output) / seconds, replay_bytes(replay, records) / seconds, len(records) - 1,
            kept_attributes_bytes(output) / seconds)


# What ncurses sends on xterm-256color to give the terminal back its default colours and
# attributes (orig_pair, then exit_attribute_mode), and to set a 256-colour foreground or
# background.
RESET = b"\x1b[39;49m\x1b(B\x1b[m"
COLOUR = re.compile(rb"\x1b\[([34])8;5;(\d+)m")


def kept_attributes_bytes(output):
    """The length output would have if the terminal kept its colours between updates: without
    ncurses's resets at the end of each update and without the colour sequences that then set
    a colour already in effect (ncurses sends foreground and background at every change of
    pair, and both again after each reset)."""
    kept = output.replace(RESET, b"")
    in_effect, repeated = {}, 0
    for match in COLOUR.finditer(kept):
        which, colour = match.groups()
        if in_effect.get(which) == colour:
            repeated += len(match.group(0))
        in_effect[which] = colour
    return len(kept) - repeated


# Where the pieces stand on the screen: the board above its column labels' row; the clock, the
# labels and the panels lie outside.
BOARD_ROWS, BOARD_COLUMNS = range(7, 21), range(21, 35)


def board(screen):
    return [[(c.data, c.fg, c.bg) for c in (screen.buffer[row][column] for column in BOARD_COLUMNS)]
            for row in BOARD_ROWS]


def read_quiet(t, quiet):
    """Reads until the program has written nothing for `quiet` seconds."""
    while t.read_for(quiet):
        pass


def measure_game_latency(temiros, count):
    """The hovering piece moved left and right by turns: from the write of the key to the first
    byte of the first update that changes the board (the move begins) and to the first byte of
    the update after which the board shows the piece in its new place (the move is shown)."""
    t = start_play(temiros, "S09")
    read_quiet(t, 0.1)
    begun, shown = [], []
    for i in range(count):
        t.read_for(random.uniform(0.0, 0.03))  # keys at any phase of the program's waits
        read_quiet(t, 0.03)
        before = board(t.screen)
        sent = time.perf_counter()
        t.send(b"ad"[i % 2 : i % 2 + 1])
        # Every burst of the update with the time its first byte arrived.
        bursts = []
        while True:
            data = read_burst(t.master, 0.1)
            if not data:
                break
            arrived = time.perf_counter()
            t.feed(data)
            bursts.append((arrived - sent, board(t.screen)))
        after = board(t.screen)
        if after == before:
            sys.exit("the game did not move its piece after a key")
        begun.append(next(a for a, b in bursts if b != before))
        shown.append(next(a for a, b in bursts if b == after))
    t.stop()
    return begun, shown


def percentiles(samples):
    """(median, 95th percentile) in ms."""
    ms = sorted(x * 1000 for x in samples)
    return statistics.median(ms), ms[min(len(ms) - 1, int(len(ms) * 0.95))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--temiros", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--tones", required=True, help="the bench_tone_latency binary")
    parser.add_argument("--baselines", required=True, help="directory of the baseline programs")
    parser.add_argument("--seconds", type=float, default=10.0, help="window per state")
    parser.add_argument("--runs", type=int, default=1, help="games per audio setting (median)")
    parser.add_argument("--keys", type=int, default=200, help="keys sent for the latency")
    parser.add_argument("--pulse-server", default="",
                        help="a PulseAudio server's address for the PulseAudio rows")
    options = parser.parse_args()
    for name in ("temiros", "probe", "tones", "baselines"):
        setattr(options, name, os.path.abspath(getattr(options, name)))

    print("Waiting (%.0f s windows, median of %d): processor time as %% of one core, "
          "wake-ups per second" % (options.seconds, options.runs))
    audio = audio_settings(options.pulse_server)
    results = {}
    for name, env in audio.items():
        runs = [measure_program(options.temiros, env, options.seconds)
                for _ in range(options.runs)]
        results[name] = {s: (statistics.median(r[s][0] for r in runs),
                             statistics.median(r[s][1] for r in runs)) for s in STATES}
    print("| state | " + " | ".join(audio) + " |")
    print("|---" * (len(audio) + 1) + "|")
    for s in STATES:
        cells = ["%.3f %%, %.1f /s" % (results[a][s][0] * 100, results[a][s][1]) for a in audio]
        print("| %s | %s |" % (s, " | ".join(cells)))
    for name, label in [("blocked", "baseline: blocked in getch()"),
                        ("tick_10ms", "baseline: waking every 10 ms"),
                        ("tick_1s", "baseline: waking once a second")]:
        cpu, wakes = measure_baseline(os.path.join(options.baselines, name), options.seconds)
        print("| %s | %.3f %%, %.1f /s |%s" % (label, cpu * 100, wakes, " |" * (len(audio) - 1)))

    print()
    begun, shown = measure_game_latency(options.temiros, options.keys)
    echo, _ = tb.measure_latency_of([os.path.join(options.baselines, "echo")], options.keys)
    print("key to screen, %d keys each, median and 95th percentile:" % options.keys)
    print("| | median | p95 |")
    print("|---|---|---|")
    for label, samples in [("game: a move key to the first byte of the move", begun),
                           ("game: a move key to the first byte of the screen showing the "
                            "piece moved", shown),
                           ("baseline: minimal ncurses echo, a key to its first byte", echo)]:
        print("| %s | %.3f ms | %.3f ms |" % ((label,) + percentiles(samples)))
    written, replayed, screens, kept = measure_play_traffic(
        options.temiros, os.path.join(options.baselines, "replay"), options.seconds)
    print("bytes written in play: %.0f B/s, a plain ncurses replay of the same %d screens "
          "%.0f B/s (%.2fx); the program's output would be %.0f B/s if the terminal kept its "
          "colours between updates" % (written, screens, replayed, written / replayed, kept))
    for line in tb.measure_pauses(options.probe):
        print("pauses, " + line)
    # The tone generator on each device: the disk driver at a sound card's pace (it sleeps
    # whole milliseconds between blocks, so its blocks are made 5 ms long; at 256 samples it
    # runs 6 % fast or, at 6 ms, 11 % slow), and the PulseAudio server.
    devices = [("disk", dict(os.environ, SDL_DISKAUDIODELAY="5"), ["--buffer", "240"])]
    if options.pulse_server:
        pulse = dict(os.environ, **pulse_environment(options.pulse_server))
        devices.append(("libpulse", pulse, []))
        devices.append(("pulseaudio", pulse, []))
    for driver, env, extra in devices:
        tones = subprocess.run([options.tones, "--driver", driver, "--clicks", "1000",
                                "--buzzes", "3", "--beeps", "10"] + extra,
                               capture_output=True, text=True, env=env)
        for line in tones.stdout.splitlines():
            if line.startswith(("onset", "driver", "tone lengths", "not exact", "click", "beeps",
                                "FAIL")):
                print("tones on %s, %s" % (driver, line))


if __name__ == "__main__":
    main()
