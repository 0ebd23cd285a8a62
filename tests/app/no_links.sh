#!/usr/bin/env bash
# Runs the all-or-nothing tests of app_test, and its stop tests of the conversion to 1.08 (the
# one that keeps the package), as on a volume without hard links (FAT32, exFAT, many network
# shares), where the package's backup is a copy: every Wine process of the run refuses a link as
# such a volume does (no_links.c, preloaded).
#   no_links.sh APP_TEST_EXE
# Needs WINEPREFIX (with a running wineserver) and a C compiler for this machine.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d /tmp/tarnvik-no-links.XXXXXX)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/no_links.so" "$here/no_links.c"
LD_PRELOAD="$work/no_links.so" "$repo/scripts/wine-run" "$WINEPREFIX" "$exe" \
    --gtest_color=no --gtest_filter='EveryStep/*To108*:AllOrNothing.*'  "${@:2}"
