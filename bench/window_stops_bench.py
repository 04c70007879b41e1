#!/usr/bin/env python3
"""Times how fast the window mode refuses to start and how fast it ends on a stop from outside.

Refusals: with no display (DISPLAY unset, naming no server, a Wayland socket that is not
there) and on a display smaller than the screen, from the start of the program to its exit.
Stops: at the requisites prompt on a private Xvfb, from the stop (SIGUSR1, the X server
killed, xdotool windowkill, xdotool windowclose) to the program's exit. Prints the median and
the largest time of each, in milliseconds.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time


def start_x(width, height, directory):
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=directory)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def environment(**changes):
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def time_refusal(program, env, directory):
    start = time.monotonic()
    done = subprocess.run([program, "--window"], env=env, cwd=directory,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
    took = time.monotonic() - start
    if done.returncode != 1:
        raise RuntimeError(f"expected status 1, got {done.returncode}: {done.stderr!r}")
    return took


def window_of(display, pid, limit=30.0):
    start = time.monotonic()
    while time.monotonic() - start < limit:
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^TEMiROS5$"],
                               env=dict(os.environ, DISPLAY=display), capture_output=True,
                               text=True)
        ids = found.stdout.split()
        if ids:
            time.sleep(0.5)  # the window settles and the game reaches its prompt
            return ids[-1]
        time.sleep(0.05)
    raise RuntimeError("no window came up")


def time_stop(program, how, directory):
    server, display = start_x(1024, 768, directory)
    try:
        game = subprocess.Popen([program, "--window"], env=environment(DISPLAY=display),
                                cwd=directory, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        window = window_of(display, game.pid)
        time.sleep(1.0)
        start = time.monotonic()
        if how == "SIGUSR1":
            game.send_signal(signal.SIGUSR1)
        elif how == "server":
            server.terminate()
        else:
            subprocess.run(["xdotool", how, window], env=dict(os.environ, DISPLAY=display),
                           check=True)
        status = game.wait(timeout=30)
        took = time.monotonic() - start
        if status != 0:
            raise RuntimeError(f"{how}: status {status}")
        return took
    finally:
        if server.poll() is None:
            server.terminate()
        server.wait()


def report(name, seconds):
    milliseconds = [s * 1000 for s in seconds]
    print(f"{name:<44} {statistics.median(milliseconds):8.1f} {max(milliseconds):8.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("temiros")
    parser.add_argument("--runs", type=int, default=10, help="runs of each refusal")
    parser.add_argument("--stops", type=int, default=3, help="runs of each stop")
    args = parser.parse_args()
    args.temiros = os.path.abspath(args.temiros)
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise SystemExit(f"bench: {tool} is needed (tools/install-deps.sh)")
    with tempfile.TemporaryDirectory() as directory:
        runtime = os.path.join(directory, "runtime")
        os.mkdir(runtime, 0o700)
        print(f"{'ms from start or stop to exit':<44} {'median':>8} {'max':>8}")
        refusals = [
            ("refused: DISPLAY unset", environment(DISPLAY=None, WAYLAND_DISPLAY=None,
                                                   XDG_RUNTIME_DIR=runtime)),
            ("refused: DISPLAY names no server", environment(DISPLAY=":97",
                                                             WAYLAND_DISPLAY=None,
                                                             XDG_RUNTIME_DIR=runtime)),
            ("refused: no Wayland socket", environment(DISPLAY=None,
                                                       WAYLAND_DISPLAY="wayland-none",
                                                       XDG_RUNTIME_DIR=runtime)),
        ]
        for name, env in refusals:
            report(name, [time_refusal(args.temiros, env, directory) for _ in range(args.runs)])
        server, display = start_x(640, 480, directory)
        try:
            env = environment(DISPLAY=display)
            report("refused: display of 640 x 480",
                   [time_refusal(args.temiros, env, directory) for _ in range(args.runs)])
        finally:
            server.terminate()
            server.wait()
        for how in ("SIGUSR1", "server", "windowkill", "windowclose"):
            report(f"stopped at the prompt: {how}",
                   [time_stop(args.temiros, how, directory) for _ in range(args.stops)])


if __name__ == "__main__":
    main()
