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
private one).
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
    return settings


def pulse_environment(pulse_server):
    return {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": pulse_server,
            "PULSE_CLIENTCONFIG": "/dev/null"}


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


def ideal_update_bytes(before, after):
    """Bytes a minimal writer would send to turn one screen into the next: per run of changed
    cells in a row a cursor move, a colour change where the colours change, and the glyphs."""
    total = 0
    for row in range(25):
        b, a = before[row], after[row]
        column, last_colours = 0, None
        while column < 80:
            if b[column] == a[column]:
                column += 1
                continue
            total += len("\x1b[%d;%dH" % (row + 1, column + 1))
            while column < 80 and b[column] != a[column]:
                cell = a[column]
                colours = (cell.fg, cell.bg, cell.bold, cell.reverse)
                if colours != last_colours:
                    total += len("\x1b[38;5;145;48;5;16m")
                    last_colours = colours
                total += len(cell.data.encode())
                column += 1
    return total


def read_once(master, seconds):
    """One read of what the program wrote, waiting up to that long for it; b"" when nothing."""
    ready, _, _ = select.select([master], [], [], seconds)
    if not ready:
        return b""
    try:
        return os.read(master, 65536)
    except OSError:
        return b""


def snapshot(screen):
    return [[screen.buffer[row][column] for column in range(80)] for row in range(25)]


def measure_play_traffic(temiros, seconds):
    """Bytes per second written while keys move and drop pieces, against the ideal diff of the
    same screens."""
    t = Terminal([temiros], NO_AUDIO, tempfile.mkdtemp(prefix="temiros-bench-"))
    t.wait_for("Subject")
    t.send(b"S08\r")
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
    rng = random.Random(5)
    written, ideal = 0, 0
    shown = snapshot(t.screen)
    end = time.monotonic() + seconds
    next_key = time.monotonic()
    while time.monotonic() < end:
        if time.monotonic() >= next_key:
            t.send(rng.choice([b"q", b"e", b"w", b"a", b"d", b"0"]))
            next_key = time.monotonic() + rng.uniform(0.08, 0.25)
        # One read is one update: the program hands each presented screen to the terminal in
        # one write, and the ideal diff is taken over every screen it presented (reads that
        # caught several writes at once only make the ideal smaller).
        data = read_once(t.master, 0.002)
        if not data:
            continue
        t.feed(data)
        written += len(data)
        now = snapshot(t.screen)
        ideal += ideal_update_bytes(shown, now)
        shown = now
    t.stop()
    return written / seconds, ideal / seconds


def latency(binary, args, count):
    first, _ = tb.measure_latency_of([binary] + args, count)
    return statistics.median(first) * 1000, first


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--temiros", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--tones", required=True, help="the bench_tone_latency binary")
    parser.add_argument("--baselines", required=True, help="directory of the baseline programs")
    parser.add_argument("--seconds", type=float, default=10.0, help="window per state")
    parser.add_argument("--runs", type=int, default=1, help="games per audio setting (median)")
    parser.add_argument("--keys", type=int, default=300, help="keys sent for the latency")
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
    program_ms, _ = latency(options.probe, ["--bench"], options.keys)
    echo_ms, _ = latency(os.path.join(options.baselines, "echo"), [], options.keys)
    print("key to screen, median of %d keys: terminal machine %.3f ms, minimal ncurses echo "
          "%.3f ms (%.2fx)" % (options.keys, program_ms, echo_ms, program_ms / echo_ms))
    written, ideal = measure_play_traffic(options.temiros, options.seconds)
    print("bytes written in play: %.0f B/s, an ideal diff of the same screens %.0f B/s (%.2fx)"
          % (written, ideal, written / ideal if ideal else float("nan")))
    for line in tb.measure_pauses(options.probe):
        print("pauses, " + line)
    # The tone generator on each device: the disk driver at a sound card's pace (it sleeps
    # whole milliseconds between blocks, so its blocks are made 5 ms long; at 256 samples it
    # runs 6 % fast or, at 6 ms, 11 % slow), and the PulseAudio server.
    devices = [("disk", dict(os.environ, SDL_DISKAUDIODELAY="5"), ["--buffer", "240"])]
    if options.pulse_server:
        devices.append(("pulseaudio", dict(os.environ, **pulse_environment(options.pulse_server)),
                        []))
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
