#!/usr/bin/env bash
# Runs the Windows results store's test of a read-only folder in a folder nobody can write to:
# a read-only file system mounted for the test where the user may mount one (the superuser
# writes into any folder whose permissions say read-only), else a folder without write
# permission.
#   read_only_folder.sh <the command running test_platform.exe>
set -euo pipefail
folder="$(mktemp -d "${PWD}/read-only.XXXXXX")"
mounted=0
cleanup() {
  if ((mounted)); then umount "${folder}"; fi
  chmod u+w "${folder}"
  rmdir "${folder}"
}
trap cleanup EXIT
if ((EUID == 0)) && mount -t tmpfs -o ro,size=64k tmpfs "${folder}" 2> /dev/null; then
  mounted=1
else
  chmod a-w "${folder}"
fi
if touch "${folder}/probe" 2> /dev/null; then
  rm -f "${folder}/probe"
  echo "no read-only folder can be made here: skipped"
  exit 77
fi
# The folder as Wine's drive Z: shows the Linux file system.
export TEMIROS_READ_ONLY_FOLDER="Z:${folder//\//\\}"
"$@" --gtest_filter=ResultsStoreWin32Test.AReadOnlyFolderTakesNoNewFile
