#!/usr/bin/env python3
"""Idle processor time of the window machine next to the terminal machine, and key-to-pixels time.

The real program runs twice, once in a private tmux (the terminal machine) and once in a window
on a private Xvfb (the window machine). Each is brought to the requisites prompt, where it waits
for the subject's name with the cursor blinking, and then to the start screen's PressAnyKey,
where it polls the keyboard and the clock and blinks the title every second; at each place the
processor time it takes over a stretch of waiting is measured, as a fraction of one core. The
window's frames are presented only when something changes (the cursor's blink among them), so
its idle cost should stay within twice the terminal's. Key-to-pixels time is measured inside the
window machine on SDL's offscreen and dummy video drivers by bench_window_latency.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def cpu_seconds(pid):
    """Processor time of all the process's threads, to the nanosecond."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            total += int(f.read().split()[0])
    return total / 1e9


def measure(pid, seconds):
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.monotonic() - start)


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
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                      "1600x900x24", "-nolisten", "tcp"], pass_fds=[write],
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        number = os.read(read, 64).decode().strip()
        os.close(read)
        if not number:
            sys.exit("bench: Xvfb cannot start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.game = subprocess.Popen([program, "--window"], cwd=directory, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.game.pid
        self.window = ""
        wait_until(self.find_window, "the window")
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


def idle_costs(machine, seconds):
    """(at the requisites prompt, at PressAnyKey) as fractions of one core."""
    wait_until(lambda: machine.shows("Subject"), "the requisites prompt", 60)
    time.sleep(1.0)
    at_prompt = measure(machine.pid, seconds)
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
    time.sleep(1.0)
    at_start = measure(machine.pid, seconds)
    return at_prompt, at_start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("temiros")
    parser.add_argument("latency_bench")
    parser.add_argument("screen_tool")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of waiting measured")
    parser.add_argument("--keys", type=int, default=200, help="keys sent for the latency")
    options = parser.parse_args()

    results = {}
    for name in ("terminal", "window"):
        with tempfile.TemporaryDirectory() as directory:
            machine = (Terminal(options.temiros, directory) if name == "terminal" else
                       Window(options.temiros, directory, options.screen_tool))
            try:
                results[name] = idle_costs(machine, options.idle)
            finally:
                machine.close()
    for i, place in enumerate(("at the requisites prompt", "at PressAnyKey")):
        terminal, window = results["terminal"][i], results["window"][i]
        if window <= 2 * terminal:
            verdict = "within 2x"
        elif terminal > 0:
            verdict = "NOT within 2x: window %.1fx the terminal" % (window / terminal)
        else:
            verdict = "NOT within 2x: the terminal takes nothing, its emulator blinks the cursor"
        print("idle %-25s terminal %.3f %%, window %.3f %% of one core over %.0f s (%s)" % (
            place + ":", terminal * 100, window * 100, options.idle, verdict))
    for driver in ("offscreen", "dummy"):
        out = subprocess.run([options.latency_bench, driver, str(options.keys)],
                             capture_output=True, text=True)
        print((out.stdout or out.stderr).strip())


if __name__ == "__main__":
    main()
