#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The icons in the tree are those tools/make-icon.py draws: the desktop entry's and the Windows
# programs' are the same picture.
#   icon_is_drawn.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
drawn="$(mktemp -d)"
trap 'rm -rf "${drawn}"' EXIT
python3 "${source_dir}/tools/make-icon.py" "${drawn}"
for icon in temiros.svg temiros.ico; do
  if ! cmp "${drawn}/${icon}" "${source_dir}/packaging/${icon}"; then
    echo "FAILED: packaging/${icon} is not what tools/make-icon.py draws (run it)" >&2
    exit 1
  fi
  echo "ok: packaging/${icon} is drawn by tools/make-icon.py"
done
