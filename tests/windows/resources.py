#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Each Windows program carries its resources, read back from the program with windres: the
icon at 16, 32, 48 and 256 pixels, version information with the product, the version, a
description, the copyright and the program's own file name, and a manifest that asks for
per-monitor DPI awareness, the common controls of today's Windows and names the supported
systems.
    resources.py WINDRES VERSION PROGRAM.exe..."""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

windres, version, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
failures = 0


def check(what, ok):
    global failures
    print(("ok: " if ok else "FAILED: ") + what, file=sys.stdout if ok else sys.stderr)
    failures += 0 if ok else 1


def manifest_of(rc):
    block = re.search(r"RT_MANIFEST \*/\nBEGIN\n(.*?)\nEND", rc, re.S)
    if not block:
        return None
    text = "".join(re.findall(r'^\s*"(.*)"\s*$', block.group(1), re.M))
    return text.replace('""', '"').replace("\\n", "\n")


for program in programs:
    name = os.path.basename(program)
    rc = subprocess.run([windres, "-i", program, "-O", "rc"], check=True, capture_output=True,
                        text=True, errors="replace").stdout
    sizes = re.findall(r'"\\(\d{3})\\(\d{3})\\000\\000", 1, 32,', rc)
    check(f"{name}: the icon at 16, 32, 48 and 256 pixels",
          sorted(int(w, 8) or 256 for w, _ in sizes) == [16, 32, 48, 256])
    values = dict(re.findall(r'VALUE "(\w+)", "([^"]*)"', rc))
    major, minor, patch = version.split(".")
    check(f"{name}: the file and product version",
          f"FILEVERSION {major}, {minor}, {patch}, 0" in rc and
          values.get("FileVersion") == version and values.get("ProductVersion") == version)
    check(f"{name}: the product, a description and the copyright",
          values.get("ProductName") == "TEMiROS5" and len(values.get("FileDescription", "")) > 10
          and "the TEMiROS5 developers" in values.get("LegalCopyright", ""))
    check(f"{name}: its own file name", values.get("OriginalFilename") == name)

    text = manifest_of(rc)
    check(f"{name}: a manifest", text is not None)
    if text is None:
        continue
    root = ET.fromstring(text)
    everything = list(root.iter())
    local = {e.tag.split("}")[1]: e for e in everything}
    check(f"{name}: per-monitor DPI awareness",
          local.get("dpiAwareness") is not None and local["dpiAwareness"].text == "PerMonitorV2")
    controls = [e for e in everything if e.tag.endswith("assemblyIdentity")
                and e.get("name") == "Microsoft.Windows.Common-Controls"]
    check(f"{name}: the common controls version 6",
          len(controls) == 1 and controls[0].get("version") == "6.0.0.0")
    systems = [e.get("Id") for e in everything if e.tag.endswith("supportedOS")]
    check(f"{name}: Windows 7 to 11 as supported systems",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in systems and len(systems) == 4)

sys.exit(1 if failures else 0)
