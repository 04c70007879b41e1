#!/usr/bin/env python3
"""Converts a generated results file of 100,000 lines with temiros-results and reads the same
file with Python's csv module, both from the disk cache; prints the best of several runs of
each, side by side.

Usage: results_bench.py PATH_TO_TEMIROS_RESULTS [--lines N] [--runs N]
"""
import argparse
import csv
import os
import random
import resource
import subprocess
import sys
import tempfile
import time


def result_line(rng):
    """A line as the game writes it, with counters that keep the line's rules."""
    subject = rng.choice(['S07', 'a_|_b', 'K,12', 'Петр', 'x;y', 'P' + str(rng.randint(1, 999))])
    minutes_set = rng.randint(2, 9)
    time_over = rng.random() < 0.8
    reached = minutes_set + rng.randint(0, 1) if time_over else rng.randint(1, minutes_set - 1)
    during_play = minutes_set - 1 if time_over else reached
    records = [m for m in range(1, during_play + 1) if rng.random() < 0.9]
    if time_over:
        records.append(reached)
    log, drops, points = '', 0, 0
    for m in records:
        d, p = rng.randint(5, 20), rng.randint(0, 150)
        log += '_%d;%02d,%02d,%03d_' % (m, rng.randint(0, 16), d, p)
        drops, points = drops + d, points + p
    at_time_over = rng.randint(0, points) if time_over else 0
    last_blow = rng.randint(0, 40) if time_over else 0
    score = at_time_over + last_blow if time_over else rng.randint(0, points)
    return ('0,%s_|_%d->%d;%3d+%02d;%4d=%4d+%3d_|' % (subject, minutes_set, reached, drops,
                                                       rng.randint(0, 12), score, at_time_over,
                                                       last_blow)) + log + '\r\n'


def measure(f, child):
    """Wall time and processor time (user + system) of one call of f; the processor time is that
    of the child processes for a program, of this process otherwise."""
    who = resource.RUSAGE_CHILDREN if child else resource.RUSAGE_SELF
    before, start = resource.getrusage(who), time.perf_counter()
    f()
    wall, after = time.perf_counter() - start, resource.getrusage(who)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('tool')
    parser.add_argument('--lines', type=int, default=100_000)
    parser.add_argument('--runs', type=int, default=9)
    args = parser.parse_args()

    rng = random.Random(15)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, 'day.tr5')
        with open(source, 'w', encoding='utf-8', newline='') as f:
            f.writelines(result_line(rng) for _ in range(args.lines))
        table = os.path.join(tmp, 'day.csv')
        with open(source, 'rb') as f:
            f.read()  # into the disk cache

        def convert():
            with open(table, 'wb') as out:
                done = subprocess.run([args.tool, source], stdout=out, stderr=subprocess.PIPE,
                                      check=False)
            if done.returncode != 0:
                sys.exit('temiros-results failed: ' + done.stderr.decode()[:500])

        def python_csv():
            with open(source, encoding='utf-8', newline='') as f:
                for _ in csv.reader(f):
                    pass

        # The two alternate, so that a change of the machine's load meets both alike.
        tool_runs, python_runs = [], []
        for _ in range(args.runs):
            tool_runs.append(measure(convert, child=True))
            python_runs.append(measure(python_csv, child=False))
        converted, converted_cpu = min(w for w, _ in tool_runs), min(c for _, c in tool_runs)
        read, read_cpu = min(w for w, _ in python_runs), min(c for _, c in python_runs)
        with open(table, encoding='utf-8') as f:
            rows = sum(1 for _ in f) - 1
        size = os.path.getsize(source) / 1e6
        print(f'{args.lines} lines, {size:.1f} MB; best of {args.runs} runs each, taken in turn')
        print(f'  temiros-results, file to CSV ({rows} rows): {converted * 1000:7.1f} ms wall, '
              f'{converted_cpu * 1000:7.1f} ms processor ({args.lines / converted / 1e6:.2f} M '
              'lines/s)')
        print(f'  Python csv.reader, reading the file:       {read * 1000:7.1f} ms wall, '
              f'{read_cpu * 1000:7.1f} ms processor ({args.lines / read / 1e6:.2f} M lines/s)')
        print(f'  temiros-results takes {converted / read:.2f} of the wall time Python takes to '
              'read')
        if rows != args.lines:
            sys.exit(f'only {rows} of {args.lines} lines were converted')


if __name__ == '__main__':
    main()
