#!/usr/bin/env bash
# Measures the web station: builds the page (tools/build-web.sh, into dist/web/), then prints
# its size (raw and gzip -9), the time from loading it to its first frame and the time from a
# key to the frame that shows it in headless Chromium, each beside a minimal canvas echo page.
# It runs on Debian's own python3, which has python3-selenium.
#
#   bench/web.sh [--loads N] [--keys N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"${root}/tools/build-web.sh" > /dev/null
/usr/bin/python3 "${root}/bench/web_bench.py" "${root}/dist/web" \
  "${root}/bench/baselines/canvas_echo.html" "$@"
