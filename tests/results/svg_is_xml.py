#!/usr/bin/env python3
"""Parses the pictures of temiros-results with a real XML parser: well-formed SVG, the subject
in its title whatever it holds, one bar per minute record in each panel, the totals in the
caption.

Usage: svg_is_xml.py PATH_TO_TEMIROS_RESULTS
"""
import glob
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TOOL = os.path.abspath(sys.argv[1])
SVG = '{http://www.w3.org/2000/svg}'
POINTS_COLOUR = '#2f62a8'
DROPS_COLOUR = '#e0912b'

LINES = [
    # subject, the rest of the line, minute records, caption
    ('S07', '_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,070__2;07,13,081__3;03,14,070_', 3,
     'Final score 236 = score at time over 221 + last blow 15'),
    ('<&>"\'x', '_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_', 1,
     'Final score 60 (left early: no score at time over, no last blow)'),
    ('Петр', '_|_2->1;  0+00;   0=   0+  0_|', 0,
     'Final score 0 (left early: no score at time over, no last blow)'),
    ('late', '_|_2->6;  5+00;  12=   9+  3_|_1;16,05,009__6;16,00,000_', 2,
     'Final score 12 = score at time over 9 + last blow 3'),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as tmp:
    os.chdir(tmp)
    with open('day.tr5', 'wb') as f:
        for subject, rest, _, _ in LINES:
            f.write(b'0,' + subject.encode('utf-8') + rest.encode('ascii') + b'\r\n')
    done = subprocess.run([TOOL, '--plot', 'pictures', 'day.tr5'], capture_output=True,
                          check=False)
    check(done.returncode == 0, f'exit status {done.returncode}: {done.stderr!r}')
    pictures = sorted(glob.glob('pictures/*.svg'))
    check(len(pictures) == len(LINES), f'pictures: {pictures}')
    for number, (subject, _, records, caption) in enumerate(LINES, start=1):
        found = [p for p in pictures if p.endswith(f'_line{number}.svg')]
        check(len(found) == 1, f'line {number}: {found}')
        if not found:
            continue
        try:
            root = ET.parse(found[0]).getroot()
        except ET.ParseError as e:
            check(False, f'{found[0]}: not XML: {e}')
            continue
        check(root.tag == SVG + 'svg', f'{found[0]}: root {root.tag}')
        title = root.find(SVG + 'title')
        check(title is not None and title.text.startswith(subject + ': '),
              f'{found[0]}: title {title.text if title is not None else None!r}')
        texts = [t.text for t in root.iter(SVG + 'text')]
        check(caption in texts, f'{found[0]}: no caption {caption!r} in {texts}')
        fills = [r.get('fill') for r in root.iter(SVG + 'rect')]
        check(fills.count(POINTS_COLOUR) == records, f'{found[0]}: points bars {fills}')
        check(fills.count(DROPS_COLOUR) == records, f'{found[0]}: drops bars {fills}')

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
