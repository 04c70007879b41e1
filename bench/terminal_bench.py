#!/usr/bin/env python3
"""Measures the terminal machine: processor time while it waits for a key, and key-to-screen time.

The probe runs on a pseudo-terminal of 80 x 25 owned by this script, which plays the terminal:
it writes key bytes to the master side and reads what the program draws. The probe also times
runs of pauses of 1, 5 and 50 units, which should last one millisecond per unit. Waiting is measured
with the probe polling the keyboard and the clock as the game does, showing the clock; the
latency with the probe's --bench mode, where only keys change the screen, from the write of a
key to the first byte of the redrawn screen (and to the last byte of that update).
"""
import argparse
import fcntl
import os
import pty
import random
import re
import select
import statistics
import struct
import sys
import termios
import time


def start(probe, args):
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
        os.execve(probe, [probe] + args, env)
    return pid, master


def read_for(master, seconds):
    """Reads the program's output for that long; returns it."""
    data = b""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return data
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                data += os.read(master, 65536)
            except OSError:
                return data


def wait_for(master, text, limit=10.0):
    data = b""
    end = time.monotonic() + limit
    while text not in data:
        if time.monotonic() > end:
            sys.exit("the probe did not show %r" % text)
        data += read_for(master, 0.05)


def cpu_seconds(pid):
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0]) / 1e9


def stop(pid, master):
    os.write(master, b"\x1b")
    read_for(master, 0.3)
    os.waitpid(pid, 0)
    os.close(master)


def measure_waiting(probe, seconds):
    pid, master = start(probe, [])
    wait_for(master, "TERMINAL PROBE".encode())
    read_for(master, 0.5)
    cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
    read_for(master, seconds)
    cpu_after, wall_after = cpu_seconds(pid), time.monotonic()
    stop(pid, master)
    return (cpu_after - cpu_before) / (wall_after - wall_before)


def measure_latency(probe, count):
    return measure_latency_of([probe, "--bench"], count, b"TERMINAL PROBE")


def measure_latency_of(argv, count, ready=b""):
    """Key to first byte and to last byte of the screen update, for a program that redraws
    once per key."""
    pid, master = start(argv[0], argv[1:])
    if ready:
        wait_for(master, ready)
    read_for(master, 0.5)
    first, last = [], []
    for i in range(count):
        read_for(master, random.uniform(0.02, 0.05))  # keys at any phase of the program's waits
        sent = time.perf_counter()
        os.write(master, b"ab"[i % 2 : i % 2 + 1])
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            sys.exit("no screen update after a key")
        os.read(master, 65536)
        first.append(time.perf_counter() - sent)
        # The rest of the same update, if ncurses wrote it in more than one piece.
        while select.select([master], [], [], 0.002)[0]:
            os.read(master, 65536)
            last.append(time.perf_counter() - sent)
        if len(last) < len(first):
            last.append(first[-1])
    stop(pid, master)
    return first, last


def measure_pauses(probe):
    """The probe's own timing of runs of pauses, printed after it gives the terminal back."""
    pid, master = start(probe, ["--pauses"])
    output = b""
    while True:
        chunk = read_for(master, 10.0)
        if not chunk:
            break
        output += chunk
    os.waitpid(pid, 0)
    os.close(master)
    return re.findall(r"Delay\(\d+\)[^:\n]*: [0-9.]+ ms per unit", output.decode(errors="replace"))


def describe(samples):
    ms = sorted(s * 1000 for s in samples)
    p99 = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
    return "median %.3f ms, 99th percentile %.3f ms, max %.3f ms" % (
        statistics.median(ms), p99, ms[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("probe", help="the terminal_probe binary")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of waiting measured")
    parser.add_argument("--keys", type=int, default=200, help="keys sent for the latency")
    options = parser.parse_args()

    fraction = measure_waiting(options.probe, options.idle)
    print("waiting for a key: %.3f %% of one core over %.1f s" % (fraction * 100, options.idle))
    first, last = measure_latency(options.probe, options.keys)
    print("key to first byte of the screen update (%d keys): %s" % (len(first), describe(first)))
    print("key to last byte of the screen update:        %s" % describe(last))
    for line in measure_pauses(options.probe):
        print("pauses, " + line)
    print("targets: waiting under 1 %% of a core: %s; a key shown within 2 ms: %s" % (
        "met" if fraction < 0.01 else "NOT met",
        "met" if max(last) < 0.002 else
        ("met at the median" if statistics.median(last) < 0.002 else "NOT met")))


if __name__ == "__main__":
    main()
