#!/usr/bin/python3
"""Measures the web station (bench/web.sh builds it): the page's size, the time from loading the
page to its first frame, and the time from a key to the frame that shows it, in headless
Chromium, beside a minimal canvas echo page measured the same way.

    web_bench.py PAGE_DIR ECHO_PAGE [--loads N] [--keys N]

A key's time runs from its event (event.timeStamp) to the first animation frame after the canvas
was drawn for it: for the game, the key goes through the program's wait (Asyncify), the key
buffer, the dialog's field and the rasteriser; for the echo page it is drawn in the handler.
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

import vga_screen  # noqa: E402


def serve(folder, work):
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "tests", "web",
                                                            "results_server.py"),
                               folder, os.path.join(work, "posts.jsonl")],
                              stdout=subprocess.PIPE, text=True)
    return server, int(server.stdout.readline())


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + profile, "--window-size=1440,900"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    return driver


def sizes(page_dir):
    rows = []
    total_raw = total_gzip = 0
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gzip += packed
        rows.append((name, len(data), packed))
    rows.append(("the whole page", total_raw, total_gzip))
    return rows


def first_frames(driver, url, loads):
    times = []
    for _ in range(loads):
        driver.get("about:blank")
        driver.get(url)
        deadline = time.monotonic() + 30
        first = 0
        while not first and time.monotonic() < deadline:
            first = driver.execute_script(
                "return window.temirosPage ? window.temirosPage.firstFrameAt : 0;")
            time.sleep(0.01)
        times.append(first)
    return times


def key(driver, code, key_name, text):
    down = {"type": "keyDown", "code": code, "key": key_name}
    if text:
        down.update({"text": text, "unmodifiedText": text})
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "code": code,
                                                      "key": key_name})


def screen_text(driver, table):
    import base64
    data = base64.b64decode(driver.execute_script("""
        const d = document.getElementById('screen').getContext('2d')
            .getImageData(0, 0, 720, 400).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) {
          s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        }
        return btoa(s);"""))
    frame = [[data[(y * 720 + x) * 4] << 16 | data[(y * 720 + x) * 4 + 1] << 8 |
              data[(y * 720 + x) * 4 + 2] for x in range(720)] for y in range(400)]
    return "".join((vga_screen.decode_cell(frame, table, c, 19) or "?")[0] for c in range(80))


def key_times(driver, count):
    """Types a letter and Backspace in turn, each alone, and returns the key-to-frame times."""
    driver.execute_script("window.temirosPage.keyToFrame = [];")
    for i in range(count):
        if i % 2 == 0:
            key(driver, "KeyA", "a", "a")
        else:
            key(driver, "Backspace", "Backspace", "\b")
        time.sleep(0.15)
    return driver.execute_script("return window.temirosPage.keyToFrame;")


def summary(values):
    values = sorted(values)
    if not values:
        return "no samples"
    p90 = values[min(len(values) - 1, int(round(0.9 * (len(values) - 1))))]
    return "median %6.1f ms  p90 %6.1f ms  max %6.1f ms  (%d)" % (
        statistics.median(values), p90, values[-1], len(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("echo")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--keys", type=int, default=30)
    args = parser.parse_args()

    print("Page size (bytes)                 raw      gzip -9")
    for name, raw, packed in sizes(args.page):
        print("  %-26s %9d %9d" % (name, raw, packed))

    work = tempfile.mkdtemp(prefix="web-bench.")
    echo_dir = os.path.join(work, "echo")
    os.makedirs(echo_dir)
    shutil.copy(args.echo, os.path.join(echo_dir, "index.html"))
    game_server, game_port = serve(args.page, work)
    echo_server, echo_port = serve(echo_dir, work)
    driver = browser(os.path.join(work, "profile"))
    try:
        game_url = "http://127.0.0.1:%d/" % game_port
        echo_url = "http://127.0.0.1:%d/" % echo_port
        print("Load to first frame (from navigation, cache off)")
        print("  the game      " + summary(first_frames(driver, game_url, args.loads)))
        print("  canvas echo   " + summary(first_frames(driver, echo_url, args.loads)))

        # The game waits in the requisites dialog's subject field: each key echoes there.
        driver.get(game_url)
        while driver.execute_script("return document.getElementById('start').disabled;"):
            time.sleep(0.05)
        key(driver, "Enter", "Enter", "\r")
        table = vga_screen.screen_glyphs()
        deadline = time.monotonic() + 60
        while "Subject" not in screen_text(driver, table) and time.monotonic() < deadline:
            time.sleep(0.2)
        time.sleep(0.5)
        print("Key to canvas (key event to the animation frame after the drawing)")
        print("  the game      " + summary(key_times(driver, args.keys)))
        driver.get(echo_url)
        time.sleep(0.5)
        print("  canvas echo   " + summary(key_times(driver, args.keys)))
    finally:
        driver.execute_script("window.onbeforeunload = null;")
        driver.quit()
        for server in (game_server, echo_server):
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
