#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package installed for real into a clean Debian root made for the test (mmdebstrap,
# from Debian's mirror): apt installs it with the dependencies it names and nothing else, the
# installed programs answer, a whole game is played in tmux with the installed temiros, and the
# package's removal leaves nothing behind. Needs root for the chroot (through sudo otherwise).
#   deb_in_clean_root.sh PACKAGE.deb VERSION
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deb="$(realpath "$1")"
version="$2"
if ((EUID != 0)); then
  exec sudo --preserve-env=PATH "$0" "$@"
fi
suite="$(. /etc/os-release && echo "${VERSION_CODENAME}")"

work="$(mktemp -d)"
root="${work}/root"
trap 'rm -rf "${work}"' EXIT
source "$(dirname "$0")/../support/checks.bash"
in_root() { chroot "${root}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"; }
# Every file and folder of the root but the ones that change by themselves.
snapshot() {
  (cd "${root}" && find . -xdev -not -path './tmp/*' -not -path './dev/*' -not -path './var/log/*' \
    -not -path './var/cache/*' -not -path './var/lib/apt/*' -not -path './var/lib/dpkg/*' |
    sort)
}

# The root: Debian's minimal system with apt, and faketime for the game's fast clock.
mmdebstrap --quiet --variant=apt --include=faketime "${suite}" "${root}" \
  http://deb.debian.org/debian
cp /etc/resolv.conf "${root}/etc/resolv.conf"
cp "${deb}" "${root}/tmp/temiros.deb"
in_root apt-get update -qq
install_from_debian() {
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    /tmp/temiros.deb > "${work}/apt.log" 2>&1 || { cat "${work}/apt.log" >&2 && return 1; }
}
check "apt installs the package with the dependencies it names" install_from_debian
# The root as it is with the dependencies and without the package.
in_root dpkg --purge temiros > /dev/null
before="$(snapshot)"
in_root dpkg -i /tmp/temiros.deb > /dev/null

check "temiros --version" \
  bash -c '[[ "$(chroot "$1" temiros --version | head -n 1)" == "temiros $2" ]]' _ "${root}" \
  "${version}"
check "temiros-results --help" \
  bash -c 'chroot "$1" temiros-results --help | grep -q "^usage: temiros-results"' _ "${root}"
check "the manual pages are installed" \
  test -f "${root}/usr/share/man/man6/temiros.6.gz" -a -f "${root}/usr/share/man/man1/temiros-results.1.gz"
check "the window's fonts come with the package's dependencies" \
  test -f "${root}/usr/share/consolefonts/default8x16.psf.gz" -a \
  -f "${root}/usr/share/consolefonts/cp866-8x16.psf.gz"

# A whole game in tmux, played by the end-to-end test, with the installed program: it runs in
# the root, from the folder (inside the root) the test plays in.
cat > "${work}/temiros-in-root" << WRAPPER
#!/bin/sh
exec /usr/sbin/chroot "${root}" /bin/sh -c "cd '\${PWD#"${root}"}' && exec /usr/bin/temiros"
WRAPPER
chmod +x "${work}/temiros-in-root"
check "a whole game with the installed temiros" \
  env TMPDIR="${root}/tmp" TEMIROS="${work}/temiros-in-root" \
  FAKETIME_PROGRAM="$(command -v faketime)" bash "${here}/../e2e/whole_game.sh"

in_root dpkg --purge temiros > /dev/null
check "the removal leaves nothing behind" diff <(echo "${before}") <(snapshot)
check "nothing named after the program is left" \
  test -z "$(cd "${root}" && find . -xdev -name '*temiros*' -not -path './tmp/*')"
((failures == 0))
