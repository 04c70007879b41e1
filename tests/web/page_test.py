#!/usr/bin/python3
"""Plays the web station in headless Chromium, driven through chromedriver (python3-selenium):

    page_test.py PAGE_DIR

The page is served from a loopback port by results_server.py, which keeps what is posted to
/results. The canvas is read back as the screen's text and colours (tools/vga_screen.py: every
cell must be a glyph of the console fonts in colours of the VGA palette). The game starts in
full screen, the requisites are typed, Russian letters with the keys of a Russian layout, full
screen is left, a few pieces are dropped, and the rest of the two-minute game passes in
Chromium's virtual time (the DevTools protocol's Emulation.setVirtualTimePolicy, with budgets
after each step), which also runs the page's Asyncify sleeps. The server is down when the line is first posted: the page must say that the
results are kept, offer them as a file and as text, keep them in its storage, and send them when
the server is back, once. A line left from an earlier visit is sent when the page is opened again.

Exit status 77 when Chromium, chromedriver or selenium is not there.
"""
import base64
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    print("python3-selenium is not installed")
    sys.exit(77)

import vga_screen  # noqa: E402

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
STUDY_KEY = "k3y-of-the-study"
SUBJECT = "Юля1"
# The result line: the sequence field and the subject, the totals, the minute records, CR LF.
LINE = re.compile(r"^0,%s_\|_2->2; *[0-9]+\+[0-9]{2,}; *[0-9]+= *[0-9]+\+ *[0-9]+_\|"
                  r"(_[0-9]+;[0-9]{2,},[0-9]{2,},[0-9]{3,}_)+\r\n$" % SUBJECT)

failures = 0


def check(what, ok, detail=""):
    global failures
    print(("ok    " if ok else "FAIL  ") + what + ("" if ok or not detail else ": " + detail))
    if not ok:
        failures += 1


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.table = vga_screen.screen_glyphs()

    def js(self, script, *args, async_script=False):
        if async_script:
            return self.driver.execute_async_script(script, *args)
        return self.driver.execute_script(script, *args)

    def frame(self):
        """The canvas as 400 rows of 720 pixels 0xRRGGBB."""
        data = base64.b64decode(self.js("""
            const d = document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 720, 400).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000) {
              s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            }
            return btoa(s);"""))
        rows = []
        for y in range(400):
            row = data[y * 2880:(y + 1) * 2880]
            rows.append([row[i] << 16 | row[i + 1] << 8 | row[i + 2] for i in range(0, 2880, 4)])
        return rows

    def cells(self):
        frame = self.frame()
        return [[vga_screen.decode_cell(frame, self.table, c, r) for c in range(80)]
                for r in range(25)]

    def text(self, cells=None):
        cells = cells or self.cells()
        return "\n".join("".join("?" if c is None else c[0] for c in row) for row in cells)

    def now(self):
        return self.js("return performance.now();")

    def advance(self, ms):
        """Lets ms of virtual time pass (as fast as the page can run them)."""
        start = self.now()
        self.driver.execute_cdp_cmd("Emulation.setVirtualTimePolicy", {
            "policy": "pauseIfNetworkFetchesPending", "budget": ms})
        deadline = time.monotonic() + 60
        while self.now() < start + ms - 1 and time.monotonic() < deadline:
            time.sleep(0.05)

    def wait_for(self, text, virtual_ms=30000, step=500):
        """Advances virtual time in steps until the screen shows text; the last screen text."""
        shown = ""
        for _ in range(max(1, virtual_ms // step)):
            shown = self.text()
            if text in shown:
                # The program shows a question before it takes the keys typed until then away:
                # an answer comes a moment after the question, as a subject's would.
                self.advance(50)
                return shown
            self.advance(step)
        return self.text()

    def key(self, code, key, text=None, vk=0):
        """A key pressed and released, as a keyboard sends it."""
        down = {"type": "keyDown", "code": code, "key": key, "windowsVirtualKeyCode": vk}
        if text is not None:
            down.update({"type": "keyDown", "text": text, "unmodifiedText": text})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                                    {"type": "keyUp", "code": code, "key": key,
                                     "windowsVirtualKeyCode": vk})

    def enter(self):
        self.key("Enter", "Enter", "\r", 13)

    def typed(self, code, character):
        self.key(code, character, character, ord(character.upper()) if character.isascii() else 0)


def start_server(folder, posts, down_flag):
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "results_server.py"), folder,
                               posts, "--down-while", down_flag],
                              stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline())
    return server, port


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + profile, "--window-size=1440,900"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def posts_of(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not (os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)):
        print("chromium or chromium-driver is not installed")
        return 77
    work = tempfile.mkdtemp(prefix="web-page-test.")
    posts = os.path.join(work, "posts.jsonl")
    down = os.path.join(work, "server-down")
    open(down, "w").close()
    server, port = start_server(sys.argv[1], posts, down)
    profile = os.path.join(work, "profile")
    try:
        driver = start_browser(profile)
        try:
            earlier = play(Page(driver), port, posts, down)
        finally:
            driver.quit()
        if earlier:
            driver = start_browser(profile)
            try:
                later_visit(Page(driver), port, posts, earlier)
            finally:
                driver.quit()
    finally:
        server.terminate()
        server.wait()
    print("%d failed" % failures if failures else "all passed")
    return 1 if failures else 0


def play(page, port, posts, down):
    driver = page.driver
    driver.get("http://127.0.0.1:%d/?key=%s" % (port, STUDY_KEY))
    for _ in range(200):
        if page.js("return document.getElementById('start').disabled === false;"):
            break
        time.sleep(0.05)
    check("the page says the study needs a keyboard and full screen",
          "keyboard" in page.js("return document.getElementById('intro').textContent;")
          and "full screen" in page.js("return document.getElementById('intro').textContent;"))
    size = page.js("const c = document.getElementById('screen');"
                   "const r = c.getBoundingClientRect();"
                   "return [c.width, c.height, r.left, r.top, r.width, r.height,"
                   " innerWidth, innerHeight, devicePixelRatio];")
    width, height, left, top, shown_w, shown_h, inner_w, inner_h, ratio = size
    scale = max(1, min(int(inner_w * ratio) // 720, int(inner_h * ratio) // 400))
    check("the canvas is 720 x 400 at the largest whole scale that fits, centred",
          (width, height) == (720, 400) and scale >= 1 and
          abs(shown_w * ratio - 720 * scale) < 0.5 and abs(shown_h * ratio - 400 * scale) < 0.5
          and abs(left - (inner_w - shown_w) / 2) <= 1 and abs(top - (inner_h - shown_h) / 2) <= 1,
          str(size))
    check("the canvas has the keyboard focus",
          page.js("return document.activeElement.id;") == "screen")
    # The introduction's button asks for full screen and starts.
    driver.find_element("id", "start").click()
    for _ in range(50):
        if page.js("return !!document.fullscreenElement;"):
            break
        time.sleep(0.05)
    check("the button leaves the introduction for full screen",
          page.js("return document.getElementById('intro').hidden && !!document.fullscreenElement"
                  " && document.activeElement.id === 'screen';"))

    # The requisites dialog: every cell a glyph in VGA colours, its texts yellow on light blue.
    shown = page.wait_for("Subject", 60000)
    cells = page.cells()
    bad = sum(c is None for row in cells for c in row)
    check("every cell of the canvas is a glyph of the console fonts in VGA colours", bad == 0,
          "%d cells are not" % bad)
    check("\"REQUISITS of ZURI\" and \"Subject\" on the screen",
          "REQUISITS of ZURI" in shown and "Subject" in shown, shown)
    check("\"Subject\" in yellow on light blue", cells[19][25][:3] == ("S", 14, 9),
          str(cells[19][25]))
    check("the field light blue on yellow", cells[19][36][2] == 14, str(cells[19][36]))
    # A Russian layout: the letters on the keys ".", K and Z, and the digit 1.
    for code, character in (("Period", "Ю"), ("KeyK", "л"), ("KeyZ", "я"), ("Digit1", "1")):
        page.typed(code, character)
    shown = page.wait_for("Subject  " + SUBJECT, 5000)
    check("the typed Russian letters show as typed", "Subject  " + SUBJECT in shown, shown)
    check("in light blue on yellow", page.cells()[19][34][:3] == ("Ю", 9, 14))
    page.enter()
    page.wait_for("<== New File", 5000)
    page.typed("KeyY", "y")
    page.wait_for("Time of Game", 5000)
    page.typed("Digit2", "2")
    page.enter()
    page.wait_for("Requisits OK ?", 5000)
    page.typed("KeyY", "y")
    # The title blinks about once a second: steps of another length catch it shown.
    shown = page.wait_for("PressAnyKey", 120000, 1300)
    check("the start screen waits for a key", "PressAnyKey" in shown, shown)
    # The start screen's beep: 500 Hz for 5 ms, its switches stamped by the program's pace clock.
    tones = page.js("return window.temirosPage.tones;")
    beeps = [round(off[1] - on[1], 3) for on, off in zip(tones, tones[1:])
             if on[0] == 500 and off[0] == 0]
    check("the tones go to the page with their stamps: a beep of 5 ms", 5.0 in beeps, str(tones))
    page.typed("KeyK", "k")
    # The subject leaves full screen during the game.
    page.js("document.exitFullscreen();")

    # Three pieces dropped with the keypad's 0 (Num Lock is the game's: on).
    for _ in range(3):
        page.wait_for("─Enter─", 20000, 200)
        page.key("Numpad0", "Insert", None, 45)
        page.advance(300)
    # The rest of the two minutes, then the last blow and the final screen.
    shown = page.wait_for("  LAST  BLOW  ", 150000, 5000)
    check("the time runs out in virtual time", "LAST  BLOW" in shown, shown)
    page.wait_for("─Enter─", 20000, 200)
    page.key("Numpad0", "Insert", None, 45)
    for _ in range(60):
        if page.js("return window.temirosPage.posts;") > 0:
            break
        page.advance(1000)
    page.advance(5000)
    attempts = posts_of(posts)
    check("the line is posted while the server is down, and tried again",
          len(attempts) >= 2 and all(a["status"] == 503 for a in attempts), str(attempts))
    stored = page.js("return localStorage.getItem('temiros.pending');")
    kept = json.loads(stored or "[]")
    check("the line is kept in the browser's storage meanwhile",
          len(kept) == 1 and LINE.match(kept[0]["line"]) is not None, str(stored))
    if len(kept) != 1:
        return None

    # The final screen ends with Q; the page then tells what became of the results.
    page.wait_for("S C O R E", 30000, 1000)
    page.typed("KeyQ", "q")
    for _ in range(30):
        if page.js("return window.temirosPage.ended;"):
            break
        page.advance(1000)
    status = page.js("return document.getElementById('sending').textContent;")
    check("the page says the results are kept and will be sent", "kept in this browser" in status
          and "cannot be reached" in status, status)
    offered = page.js("""
        const done = arguments[arguments.length - 1];
        const a = document.getElementById('download');
        fetch(a.href).then((r) => r.text()).then((text) => done(
            [document.getElementById('keep').hidden, a.download, text,
             document.getElementById('line').value]));""", async_script=True)
    check("the line is offered as the subject's results file",
          offered[0] is False and offered[1] == SUBJECT + ".tr5" and offered[2] == kept[0]["line"],
          str(offered))
    # A text field shows line ends as LF.
    check("and as text to copy", offered[3] == kept[0]["line"].replace("\r\n", "\n"),
          repr(offered[3]))

    # The server is back: the next try delivers the line, once, under the same game id.
    os.remove(down)
    for _ in range(40):
        if any(a["status"] == 201 for a in posts_of(posts)):
            break
        page.advance(5000)
    page.advance(2000)
    attempts = posts_of(posts)
    stored_posts = [a for a in attempts if a["status"] == 201]
    check("the line reaches the server once", len(stored_posts) == 1, str(attempts))
    if stored_posts:
        post = stored_posts[0]
        headers = post["headers"]
        check("the body is the result line, ending in CR LF", LINE.match(post["body"]) is not None,
              repr(post["body"]))
        check("the body is the line kept", post["body"] == kept[0]["line"])
        drops = re.search(r"->2; *([0-9]+)\+", post["body"])
        check("the pieces dropped are counted", drops is not None and int(drops.group(1)) >= 3,
              post["body"])
        check("posted as text/plain in UTF-8",
              headers.get("content-type") == "text/plain; charset=utf-8", str(headers))
        check("with the study key of the page's link", headers.get("x-study-key") == STUDY_KEY)
        check("and the times the page entered and left full screen",
              re.fullmatch(r"fullscreen@[0-9]+\.[0-9] fullscreen-left@[0-9]+\.[0-9]",
                           headers.get("x-game-events", "")) is not None, str(headers))
        ids = {a["headers"].get("idempotency-key") for a in attempts}
        check("every try carries the same game id", len(ids) == 1 and
              re.fullmatch(r"[0-9a-f]{32}", next(iter(ids)) or "") is not None, str(ids))
    check("the storage holds nothing once the server has it",
          json.loads(page.js("return localStorage.getItem('temiros.pending');") or "[]") == [])
    status = page.js("return document.getElementById('sending').textContent;")
    check("the page says the results have reached the lab", "reached the lab" in status, status)
    check_record(page, posts, attempts)

    # A line an earlier visit could not send, for the next visit.
    earlier = dict(kept[0], id="0123456789abcdef0123456789abcdef")
    page.js("localStorage.setItem('temiros.pending', JSON.stringify([arguments[0]]));", earlier)
    # And its record, of which the server took the first chunk but the answer was lost.
    chunks = [c for c in posts_of(posts + ".records") if c["status"] == 201]
    first = chunks[0]["body"].split("\n")[0] + "\n" if chunks else ""
    record = [first, "1000\tdrop\tcolumn=3\trow=0\n", "2000\tend\n"]
    held = {"id": earlier["id"], "file": SUBJECT + ".tr5rec", "chunks": record, "offset": 0,
            "made": 0}
    page.js("localStorage.setItem('temiros.records', JSON.stringify([arguments[0]]));", held)
    urllib.request.urlopen(urllib.request.Request(
        "http://127.0.0.1:%d/records" % port, data=first.encode("utf-8"), method="POST",
        headers={"Idempotency-Key": earlier["id"], "X-Record-Offset": "0"})).close()
    earlier["record"] = "".join(record)
    page.js("window.onbeforeunload = null;")
    return earlier

def check_record(page, posts, line_posts):
    """The game's record, sent while the server was down and again once it was back: it reached
    the server once, in order, as record text, never as a results line, with the times the page
    entered and left full screen."""
    for _ in range(40):
        if json.loads(page.js("return localStorage.getItem('temiros.records');") or "[]") == []:
            break
        page.advance(5000)
    chunks = posts_of(posts + ".records")
    taken = [c for c in chunks if c["status"] == 201]
    check("the record is sent while the server is down, and tried again",
          any(c["status"] == 503 for c in chunks) and len(taken) >= 1, str(chunks)[:2000])
    offsets, size = [], 0
    for c in taken:
        offsets.append(int(c["headers"].get("x-record-offset", "-1")) == size)
        size += len(c["body"].encode("utf-8"))
    check("each chunk is taken once, from where the one before ended", all(offsets),
          str([(c["headers"].get("x-record-offset"), len(c["body"])) for c in taken]))
    record = "".join(c["body"] for c in taken)
    lines = [line.split("\t") for line in record.split("\n")[:-1]]
    kinds = [line[1] for line in lines]
    header = dict(field.split("=", 1) for field in lines[0][2:]) if lines else {}
    check("the record begins with its game, of the web station and the subject",
          kinds[:1] == ["game"] and header.get("station") == "web" and
          header.get("subject") == SUBJECT, str(lines[:1]))
    check("and ends with the line and the end of the run",
          "line" in kinds and kinds[-1] == "end" and record.endswith("\n"), str(kinds[-5:]))
    noted = [line for line in lines if line[1] in ("fullscreen", "fullscreen_left")]
    check("the page's full screen entered and left are events of the record",
          [n[1] for n in noted] == ["fullscreen", "fullscreen_left"] and
          int(noted[0][0]) < int(noted[1][0]), str(noted))
    check("no record text went to the results",
          all(LINE.match(p["body"]) is not None for p in line_posts), str(line_posts)[:2000])
    check("the storage holds no record once the server has it",
          json.loads(page.js("return localStorage.getItem('temiros.records');") or "[]") == [])


def later_visit(page, port, posts, earlier):
    """Opens the page again in a browser with the profile of the game, whose storage holds the
    line of an earlier visit not yet confirmed."""
    driver = page.driver
    driver.get("http://127.0.0.1:%d/?key=%s" % (port, STUDY_KEY))
    for _ in range(100):
        if any(a["headers"].get("idempotency-key") == earlier["id"] for a in posts_of(posts)):
            break
        time.sleep(0.1)
    again = [a for a in posts_of(posts) if a["headers"].get("idempotency-key") == earlier["id"]]
    check("a line left by an earlier visit is sent on the next",
          len(again) == 1 and again[0]["status"] == 201 and again[0]["body"] == earlier["line"],
          str(again))
    for _ in range(50):
        if json.loads(page.js("return localStorage.getItem('temiros.pending');") or "[]") == []:
            break
        time.sleep(0.1)
    check("and leaves the storage",
          json.loads(page.js("return localStorage.getItem('temiros.pending');") or "[]") == [])
    for _ in range(50):
        if json.loads(page.js("return localStorage.getItem('temiros.records');") or "[]") == []:
            break
        time.sleep(0.1)
    sent = [c for c in posts_of(posts + ".records")
            if c["headers"].get("idempotency-key") == earlier["id"]]
    check("the record left by an earlier visit is sent on the next, from where the server's "
          "bytes end", [c["status"] for c in sent] == [201, 409, 201] and
          "".join(c["body"] for c in sent if c["status"] == 201) == earlier["record"], str(sent))


if __name__ == "__main__":
    sys.exit(main())
