#!/usr/bin/env python3
"""What the window machine costs while it waits, next to the terminal machine and to baselines.

Every program is started at once and measured over the same stretches of time, so that each
figure meets the same load on the machine: the real program in a private tmux (the terminal
machine) and in a window on a private Xvfb (the window machine; with --compare, a second
build of it beside, on an Xvfb of its own), and two baselines at the requisites prompt, each on
its own Xvfb: an XCB client that sends the blinking cursor's two scan lines at every turn of its
phase (the least any X client pays for that blink) and a process that only wakes at those turns.
The programs are brought to the requisites prompt, where they wait for the subject's name with
the cursor blinking, and then to the start screen's PressAnyKey, where they beep and blink the
title every second. Processor time and wake-ups (voluntary and involuntary context switches)
are summed over a process's threads from /proc/PID/task/*/schedstat and status, in rounds of
--idle seconds, and the median of the rounds is given with their minimum and maximum. Each is
given for the whole process and for its own threads alone, without SDL's audio driver threads
(named SDLAudio... and SDLHotplug...), which run apart from the machine's own work.
Key-to-pixels time is measured inside the window machine on SDL's offscreen and dummy video
drivers by bench_window_latency.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The threads SDL's audio drivers start: what they cost is the audio's, not the machine's.
AUDIO_THREADS = ("SDLAudio", "SDLHotplug")


def thread_counters(pid):
    """{thread id: (processor ns, context switches, name)} of the threads of pid now."""
    found = {}
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except FileNotFoundError:
        return found
    for tid in tids:
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            with open(base + "schedstat") as f:
                cpu = int(f.read().split()[0])
            with open(base + "comm") as f:
                name = f.read().strip()
            switches = 0
            with open(base + "status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            found[tid] = (cpu, switches, name)
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return found


def measure_together(pids, seconds, rounds):
    """{name: [(cpu share, wake-ups/s, own cpu share, own wake-ups/s) per round]} for
    {name: pid}, all counted over the same rounds; a thread started within a round counts from
    zero."""
    found = {name: [] for name in pids}
    for _ in range(rounds):
        first = {name: thread_counters(pid) for name, pid in pids.items()}
        start = time.monotonic()
        time.sleep(seconds)
        last = {name: thread_counters(pid) for name, pid in pids.items()}
        wall = time.monotonic() - start
        for name in pids:
            total = [0, 0, 0, 0]
            for tid, (cpu, switches, thread) in last[name].items():
                cpu0, switches0, _ = first[name].get(tid, (0, 0, thread))
                own = not thread.startswith(AUDIO_THREADS)
                for i, value in enumerate((cpu - cpu0, switches - switches0)):
                    total[i] += value
                    if own:
                        total[i + 2] += value
            found[name].append((total[0] / 1e9 / wall, total[1] / wall, total[2] / 1e9 / wall,
                                total[3] / wall))
    return found


def start_xvfb():
    """A private Xvfb (1600 x 900, 24-bit); returns (process, environment naming it)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x900x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 64).decode().strip()
    os.close(read)
    if not number:
        sys.exit("bench: Xvfb cannot start")
    return xvfb, dict(os.environ, DISPLAY=":" + number)


def wait_until(condition, what, limit=30.0):
    end = time.monotonic() + limit
    while not condition():
        if time.monotonic() > end:
            sys.exit("bench: timed out waiting for %s" % what)
        time.sleep(0.1)


class Terminal:
    def __init__(self, program, directory):
        self.socket = "temiros-bench-%d" % os.getpid()
        self.tmux(["-f", "/dev/null", "new-session", "-d", "-s", "bench", "-x", "80", "-y", "25",
                   "cd %s && exec env TERM=tmux-256color LC_ALL=C.UTF-8 %s" % (directory, program)])
        self.pid = int(self.tmux(["display-message", "-p", "-t", "bench", "#{pane_pid}"]))

    def tmux(self, args):
        return subprocess.run(["tmux", "-L", self.socket] + args, check=True,
                              capture_output=True, text=True).stdout

    def shows(self, text):
        return text in self.tmux(["capture-pane", "-p", "-t", "bench"])

    def type(self, text):
        self.tmux(["send-keys", "-t", "bench", "-l", text])

    def enter(self):
        self.tmux(["send-keys", "-t", "bench", "Enter"])

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


class Window:
    def __init__(self, program, directory, screen_tool):
        self.directory, self.screen_tool = directory, screen_tool
        self.xvfb, self.env = start_xvfb()
        self.game = subprocess.Popen([program, "--window"], cwd=directory, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.game.pid
        self.window = ""
        try:
            wait_until(self.find_window, "the window")
        except BaseException:
            self.close()  # the bench ends: nothing it started is left running
            raise
        self.x(["xdotool", "mousemove", "--window", self.window, "100", "100"])

    def x(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True).stdout

    def find_window(self):
        """SDL may open and drop a first window while it starts: the window is the one still
        there a moment after it was found."""
        found = self.x(["xdotool", "search", "--onlyvisible", "--name", "^TEMiROS5$"]).split()
        last, self.window = self.window, found[-1] if found else ""
        time.sleep(0.3)
        return bool(self.window) and self.window == last

    def shows(self, text):
        dump = os.path.join(self.directory, "window.xwd")
        with open(dump, "wb") as f:
            subprocess.run(["xwd", "-id", self.window, "-silent"], env=self.env, stdout=f)
        return text in subprocess.run([sys.executable, self.screen_tool, "text", dump],
                                      capture_output=True, text=True).stdout

    def type(self, text):
        self.x(["xdotool", "type", "--delay", "30", text])

    def enter(self):
        self.x(["xdotool", "key", "Return"])

    def close(self):
        self.game.terminate()
        self.game.wait()
        self.xvfb.terminate()
        self.xvfb.wait()


class Baseline:
    """A baseline program on a private Xvfb of its own."""

    def __init__(self, argv):
        self.xvfb, env = start_xvfb()
        self.process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def close(self):
        for process in (self.process, self.xvfb):
            process.terminate()
            process.wait()


def to_prompt(machine):
    wait_until(lambda: machine.shows("Subject"), "the requisites prompt", 60)


def to_press_any_key(machine):
    machine.type("bench")
    machine.enter()
    wait_until(lambda: machine.shows("<== New File"), "the new file question")
    machine.type("y")
    wait_until(lambda: machine.shows("Time of Game"), "the time of game")
    machine.type("2")
    machine.enter()
    wait_until(lambda: machine.shows("Requisits OK ?"), "the confirmation")
    machine.type("y")
    wait_until(lambda: machine.shows("PressAnyKey"), "PressAnyKey", 60)


def spread(values, unit):
    """The median of the rounds, with their minimum and maximum."""
    return "%.3f%s (%.3f-%.3f)" % (statistics.median(values), unit, min(values), max(values))


def print_table(title, found):
    print(title)
    print("| | whole process: processor | wake-ups | without SDL's audio threads: processor "
          "| wake-ups |")
    print("|---|---|---|---|---|")
    for name, rounds in found.items():
        columns = [spread([r[i] * 100 for r in rounds], " %") if i in (0, 2) else
                   "%.1f /s" % statistics.median(r[i] for r in rounds) for i in range(4)]
        print("| %s | %s |" % (name, " | ".join(columns)))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("temiros")
    parser.add_argument("latency_bench")
    parser.add_argument("screen_tool")
    parser.add_argument("baselines", help="folder of the built baselines (x_blink)")
    parser.add_argument("--compare", metavar="TEMIROS",
                        help="another build of the program, measured beside this one")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of waiting a round")
    parser.add_argument("--rounds", type=int, default=6, help="rounds measured at each place")
    parser.add_argument("--keys", type=int, default=200, help="keys sent for the latency")
    options = parser.parse_args()

    names = {"window": options.temiros}
    if options.compare:
        names["window, the build compared"] = options.compare
    machines = {}
    baselines = {}
    folders = []
    try:
        folder = tempfile.TemporaryDirectory()
        folders.append(folder)
        machines["terminal"] = Terminal(options.temiros, folder.name)
        for name, program in names.items():
            folder = tempfile.TemporaryDirectory()
            folders.append(folder)
            machines[name] = Window(program, folder.name, options.screen_tool)
        x_blink = os.path.join(options.baselines, "x_blink")
        baselines["XCB client blinking the cursor"] = Baseline([x_blink])
        baselines["process waking at the cursor's turns"] = Baseline([x_blink, "wake"])
        for machine in machines.values():
            to_prompt(machine)
        time.sleep(1.0)
        pids = {name: m.pid for name, m in list(machines.items()) + list(baselines.items())}
        at_prompt = measure_together(pids, options.idle, options.rounds)
        for machine in machines.values():
            to_press_any_key(machine)
        time.sleep(1.0)
        at_start = measure_together({name: m.pid for name, m in machines.items()}, options.idle,
                                    options.rounds)
    finally:
        for process in list(machines.values()) + list(baselines.values()):
            process.close()
        for folder in folders:
            folder.cleanup()

    heading = "median of %d rounds of %.0f s, all at once; min-max" % (options.rounds,
                                                                        options.idle)
    print_table("At the requisites prompt (%s):" % heading, at_prompt)
    print_table("At PressAnyKey (%s):" % heading, at_start)
    own = at_prompt["window"]
    cpu = statistics.median(r[2] for r in own) * 100
    wakes = statistics.median(r[3] for r in own)
    print("goal at the requisites prompt, the window's own threads at most 0.05 %% and 10 "
          "wake-ups/s: %.3f %%, %.1f /s (%s)\n" % (
              cpu, wakes, "met" if cpu <= 0.05 and wakes <= 10 else "not met"))
    for driver in ("offscreen", "dummy"):
        out = subprocess.run([options.latency_bench, driver, str(options.keys)],
                             capture_output=True, text=True)
        print((out.stdout or out.stderr).strip())


if __name__ == "__main__":
    main()
