#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The MSI package installed as a user installs it, under Wine: msiexec /i ... /qn puts the
# programs, the fonts, the README and the licences in the user's programs folder, with no
# administrator; the Start menu gets a shortcut for the window and one for the full screen,
# both starting the installed temiros.exe in Documents\TEMiROS5, which the install makes; the
# installed program plays a game (window_game.sh); msiexec /x removes the program and its
# shortcuts and leaves the results files.
#   msi_install.sh WINEPREFIX WINE64 MSI
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$1"
wine64="$2"
msi="$3"
if [[ ! -f "${msi}" ]]; then
  echo "skipped: ${msi} is not built (tools/build-windows.sh builds it)"
  exit 77
fi
source "$(dirname "$0")/../support/checks.bash"

# A user of the test's own: Wine links the user's Documents to HOME.
rm -rf "${prefix}"
mkdir -p "${prefix}/home"
export HOME="${prefix}/home" WINEPREFIX="${prefix}/wine" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver="$(dirname "${wine64}")/wineserver"
trap '"${wineserver}" -k 2> /dev/null || true; rm -rf "${prefix}"' EXIT
"${wine64}" wineboot --init > /dev/null 2>&1
"${wineserver}" -w
user="$(cd "${WINEPREFIX}/drive_c/users" && ls | grep -vx Public | head -n 1)"
programs="${WINEPREFIX}/drive_c/users/${user}/AppData/Local/Programs/TEMiROS5"
menu="${WINEPREFIX}/drive_c/users/${user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/TEMiROS5"
results="${HOME}/TEMiROS5"
windows_msi="$("${wine64}" winepath -w "${msi}" 2> /dev/null)"

status=0
"${wine64}" msiexec /i "${windows_msi}" /qn || status=$?
"${wineserver}" -w
check "msiexec /i /qn: status 0" test "${status}" = 0
installed="$(cd "${programs}" 2> /dev/null && find . -type f | sed 's|^\./||' | sort)"
check "the programs, fonts, README and licences in the user's programs folder" \
  test "${installed}" = "$(printf '%s\n' README.txt SDL2.dll cp866-8x16.psf.gz \
    default8x16.psf.gz licences/MinGW-w64-runtime.txt licences/SDL2.txt licences/TEMiROS5.txt \
    licences/fonts.txt licences/zlib.txt temiros-results.exe temiros.exe | sort)"
check "the results folder Documents\\TEMiROS5 is made" test -d "${results}"

exe="C:\\users\\${user}\\AppData\\Local\\Programs\\TEMiROS5\\temiros.exe"
start_in="C:\\users\\${user}\\Documents\\TEMiROS5\\"
for shortcut in "TEMiROS5|" "TEMiROS5 full screen|--fullscreen"; do
  name="${shortcut%|*}"
  link="${menu}/${name}.lnk"
  fields="$(python3 "${here}/shell_link.py" "${link}" 2>&1 || true)"
  check "${name}: starts the installed temiros.exe ${shortcut#*|}" \
    test "$(grep -E '^(target|arguments)=' <<< "${fields}")" = \
    "$(printf 'target=%s\narguments=%s' "${exe}" "${shortcut#*|}")"
  check "${name}: starts in Documents\\TEMiROS5" grep -qxF "start_in=${start_in}" <<< "${fields}"
done

# A game with the installed program, in the same prefix.
check "a game with the installed temiros.exe" \
  bash "${here}/window_game.sh" "${WINEPREFIX}" "${wine64}" "${programs}/temiros.exe"

# Results left in the folder before the uninstall are the lab's and stay.
printf '0,S01_|_2->2; 1+0; 1= 1+ 0_|_0;01,00,000_\r\n' > "${results}/S01.tr5"
cp "${results}/S01.tr5" "${prefix}/S01.kept"
status=0
"${wine64}" msiexec /x "${windows_msi}" /qn || status=$?
"${wineserver}" -w
check "msiexec /x /qn: status 0" test "${status}" = 0
check "the program is removed" test ! -e "${programs}"
check "the shortcuts are removed" test ! -e "${menu}"
check "the results files stay as they were" cmp -s "${results}/S01.tr5" "${prefix}/S01.kept"
((failures == 0))
