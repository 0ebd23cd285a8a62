#!/usr/bin/env bash
# Runs the stop tests of the conversion to 1.08 (the one that keeps the package) and the
# all-or-nothing tests on a real volume without hard links: an exFAT image on a loop device,
# mounted through FUSE and named as a Wine drive, where the package's backup is a copy.
#   exfat_volume.sh APP_TEST_EXE
# Needs WINEPREFIX (with a running wineserver). Exits 77 (skipped) only when this machine cannot
# mount one (no exFAT tools, no loop device or no FUSE).
set -euo pipefail
exe=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "$0")/wine_drive.sh"

work=$(mktemp -d /tmp/tarnvik-exfat.XXXXXX)
volume="$work/volume"
loop=
drive=
cleanup() {
    [ -n "$drive" ] && rm -f "$WINEPREFIX/dosdevices/$drive"
    umount "$volume" 2>/dev/null || true
    [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
skip() {
    echo "SKIP - $*"
    exit 77
}

command -v mkfs.exfat >/dev/null && command -v mount.exfat-fuse >/dev/null ||
    skip "no exFAT tools here (exfatprogs, exfat-fuse)"
# Room for the package grown to 256 MB and its copy, beside the game's files. The image is
# sparse: only what the tests write takes space.
truncate -s 1G "$work/volume.img"
mkfs.exfat "$work/volume.img" >/dev/null
loop=$(losetup -f --show "$work/volume.img" 2>/dev/null) || skip "no loop device here"
mkdir "$volume"
mount.exfat-fuse "$loop" "$volume" >/dev/null 2>&1 || skip "cannot mount through FUSE here"
touch "$volume/probe"
if ln "$volume/probe" "$volume/probe-link" 2>/dev/null; then
    echo "the exFAT volume took a hard link: it is not the volume these tests need" >&2
    exit 1
fi
rm -f "$volume/probe"
mkdir "$volume/tmp"
map_wine_drive "$volume" m n o p q
echo "exFAT volume: $loop on $volume as drive ${drive^^}"
# Two tests convert in one folder several times over and delete between the runs, under one
# letter case (SN22\sn22.pvb), a file the next run looks up under another (sn22\sn22.pvb). For
# a second after, the kernel's name cache of a FUSE volume still finds the deleted file under
# the other spelling, which no Windows volume does; app_no_links runs them without links.
TARNVIK_TEST_TEMP="${drive^^}\\tmp\\" "$repo/scripts/wine-run" "$WINEPREFIX" "$exe" \
    --gtest_color=no \
    --gtest_filter='EveryStep/*To108*:AllOrNothing.*:-AllOrNothing.AnArchiverFailingHalfWayLeavesTheFolderAsItWas:AllOrNothing.AnArchiverThatReportsSuccessTooEarlyIsAFailure'
