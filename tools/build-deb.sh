#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package dist/temiros_<version>_amd64.deb: a Release build (into
# build-deb/) installed under /usr, with the manual pages and the changelog compressed as
# Debian keeps them, the copyright file, and the run-time dependencies dpkg-shlibdeps finds in
# the programs plus console-data for the window's fonts.
# TEMIROS_MAINTAINER names the package's maintainer ("Name <address>").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build-deb"
jobs="$(($(nproc) < 8 ? $(nproc) : 8))"
maintainer="${TEMIROS_MAINTAINER:-TEMiROS5 developers <temiros5@example.org>}"

"${root}/tools/install-deps.sh" dpkg-dev
# Built with the hardening Debian builds its own packages with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DTEMIROS_TESTS=OFF -DTEMIROS_WERROR=ON > /dev/null
cmake --build "${build}" -j"${jobs}" --target temiros temiros-results
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${build}/CMakeCache.txt")"
architecture="$(dpkg --print-architecture)"

stage="${build}/stage"
rm -rf "${stage}"
DESTDIR="${stage}" cmake --install "${build}" > /dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "${stage}"/usr/bin/*
doc="${stage}/usr/share/doc/temiros"
# The licence is the copyright file's, as Debian wants it.
rm "${doc}/LICENSE"
cp "${root}/packaging/debian-copyright" "${doc}/copyright"
gzip -9n "${doc}/README.md"
gzip -9nc "${root}/packaging/changelog" > "${doc}/changelog.gz"
gzip -9n "${stage}"/usr/share/man/man*/*

# The libraries the programs link, as package dependencies (dpkg-shlibdeps reads them from the
# installed system's package database and needs a debian/control to stand in).
shlibs="${build}/shlibs"
rm -rf "${shlibs}"
mkdir -p "${shlibs}/debian"
printf 'Source: temiros\n\nPackage: temiros\nArchitecture: any\n' > "${shlibs}/debian/control"
depends="$(cd "${shlibs}" && dpkg-shlibdeps -O "${stage}/usr/bin/temiros" \
  "${stage}/usr/bin/temiros-results" 2> /dev/null | sed -n 's/^shlibs:Depends=//p')"
depends="${depends}, console-data"

mkdir -p "${stage}/DEBIAN"
(cd "${stage}" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' |
  xargs md5sum > DEBIAN/md5sums)
cat > "${stage}/DEBIAN/control" << CONTROL
Package: temiros
Version: ${version}
Architecture: ${architecture}
Maintainer: ${maintainer}
Installed-Size: $(du -sk --exclude=DEBIAN "${stage}" | cut -f1)
Depends: ${depends}
Section: science
Priority: optional
Description: timed colour game for psychology experiments
 TEMiROS5 is a timed colour game used as a stimulus for complex mental work in
 psychology experiments. One run is one experiment with one subject: the
 experimenter types the subject's name and the time of game (2 to 9 minutes),
 the subject plays on an 80 x 25 colour text screen, in the terminal or in a
 window drawn as a VGA text screen, and one line with the results of the game
 is appended to the subject's results file.
 .
 temiros-results reads the results files and writes tables (CSV, TSV) and
 pictures (SVG) for R, pandas or a spreadsheet.
CONTROL

mkdir -p "${root}/dist"
deb="${root}/dist/temiros_${version}_${architecture}.deb"
dpkg-deb --root-owner-group -Zxz --build "${stage}" "${deb}" > /dev/null
echo "built ${deb#"${root}/"}"
