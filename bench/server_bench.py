#!/usr/bin/env python3
"""Throughput and latency of temiros-server's result posts at 50 and 500 concurrent clients
(wrk, every request a new game), beside GET /health (the HTTP layer without storing), and the
server's memory.

    server_bench.py TEMIROS_SERVER [--seconds N] [--folder DIR]

The results folder is a fresh one under DIR (default: the system's temporary folder): what the
posts cost is mostly the two syncs each (the journal's intent, the line), so the numbers are
those of the disk under DIR.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

KEY = "bench-key-0c7e"
HERE = os.path.dirname(os.path.abspath(__file__))


def memory_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for row in f:
            if row.startswith(field + ":"):
                return int(row.split()[1])
    return 0


def wrk(port, script, clients, seconds, *args):
    threads = min(clients, 4)
    command = ["wrk", "-t%d" % threads, "-c%d" % clients, "-d%ds" % seconds, "--timeout", "30s",
               "-s", os.path.join(HERE, script), "http://127.0.0.1:%d%s" % (
                   port, "/results" if "post" in script else "/health")]
    if args:
        command += ["--", *args]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    match = re.search(r"RESULT (.*)", out)
    if not match:
        sys.exit("wrk gave no result:\n" + out)
    values = dict(kv.split("=") for kv in match.group(1).split())
    return {k: float(v) for k, v in values.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--folder", default=None)
    a = parser.parse_args()
    if not shutil.which("wrk"):
        sys.exit("bench: wrk is needed (apt-get install wrk)")

    top = tempfile.mkdtemp(prefix="server-bench-", dir=a.folder)
    web, results = os.path.join(top, "web"), os.path.join(top, "results")
    os.mkdir(web)
    os.mkdir(results)
    with open(os.path.join(web, "index.html"), "w") as f:
        f.write("<!doctype html>")
    log = open(os.path.join(top, "server.log"), "wb")
    server = subprocess.Popen([a.server, "--web", web, "--results", results, "--port", "0",
                               "--key", KEY, "--posts-per-minute", "1000000000"],
                              stderr=log, stdout=subprocess.DEVNULL)
    port = None
    for _ in range(500):
        text = open(os.path.join(top, "server.log"), errors="replace").read()
        m = re.search(r"port (\d+)", text)
        if m:
            port = int(m.group(1))
            break
        time.sleep(0.01)
    if port is None:
        server.kill()
        sys.exit("the server did not start")

    print("temiros-server, %d s per row, results folder on %s" % (
        a.seconds, subprocess.run(["df", "--output=fstype", results], capture_output=True,
                                  text=True).stdout.split()[-1]))
    print("%-18s %8s %10s %10s %10s %8s" % ("", "clients", "requests/s", "p50 ms", "p99 ms",
                                            "non-2xx"))
    rows = [("GET /health", "server_health.lua", 50), ("GET /health", "server_health.lua", 500),
            ("POST /results", "server_post.lua", 50), ("POST /results", "server_post.lua", 500)]
    stored = 0
    for n, (name, script, clients) in enumerate(rows):
        args = (str(n), KEY) if "post" in script else ()
        try:
            r = wrk(port, script, clients, a.seconds, *args)
        except (subprocess.CalledProcessError, SystemExit):
            server.kill()
            raise
        if "post" in script:
            stored += int(r["created"])
        print("%-18s %8d %10.0f %10.2f %10.2f %8d" % (
            name, clients, r["requests"] / r["seconds"], r["p50_us"] / 1000, r["p99_us"] / 1000,
            r["non2xx"] + r["errors"]))
    rss, peak = memory_kb(server.pid, "VmRSS"), memory_kb(server.pid, "VmHWM")
    server.terminate()
    server.wait(timeout=30)
    every = []
    for name in os.listdir(results):
        if name.endswith(".tr5"):
            with open(os.path.join(results, name), "rb") as f:
                every += f.read().split(b"\r\n")[:-1]
    lines, distinct = len(every), len(set(every))
    print("server memory: %d kB resident at the end, %d kB at most" % (rss, peak))
    # wrk ends each row with posts under way: stored, but their answers not counted.
    under_way = sum(clients for _, script, clients in rows if "post" in script)
    print("lines in the folder: %d, all different; posts answered 201: %d, and at most %d "
          "under way when a row ended" % (lines, stored, under_way))
    shutil.rmtree(top)
    if distinct != lines or not stored <= lines <= stored + under_way:
        sys.exit("bench: the folder does not hold the lines answered 201, each once")


if __name__ == "__main__":
    main()
