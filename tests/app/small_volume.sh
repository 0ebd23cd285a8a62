#!/usr/bin/env bash
# Runs the small-volume conversion test of app_test on a file system of its own that a
# conversion fills half way: a tmpfs mounted for the run and named as a Wine drive.
#   small_volume.sh APP_TEST_EXE
# Needs WINEPREFIX (with a running wineserver). Exits 77 (skipped) only when this machine cannot
# mount one (no root, or a container without the right).
set -euo pipefail
exe=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "$0")/wine_drive.sh"

mountpoint=$(mktemp -d /tmp/tarnvik-small-volume.XXXXXX)
drive=
cleanup() {
    [ -n "$drive" ] && rm -f "$WINEPREFIX/dosdevices/$drive"
    umount "$mountpoint" 2>/dev/null || true
    rmdir "$mountpoint" 2>/dev/null || true
}
trap cleanup EXIT

# Room for the 1.07 sample folder, its support files and about half of the 1.08 files; the test
# fills what is left over with a file of its own.
if ! mount -t tmpfs -o size=40m,mode=0777 tmpfs "$mountpoint" 2>/tmp/tarnvik-mount-error.$$; then
    echo "SKIP - cannot mount a small file system here: $(cat /tmp/tarnvik-mount-error.$$)"
    rm -f /tmp/tarnvik-mount-error.$$
    exit 77
fi
rm -f /tmp/tarnvik-mount-error.$$
map_wine_drive "$mountpoint" r s t u v w x y
echo "small volume: $mountpoint ($(df -h --output=size "$mountpoint" | tail -1 | tr -d ' ')) as drive ${drive^^}"
TARNVIK_SMALL_VOLUME="${drive^^}\\" "$repo/scripts/wine-run" "$WINEPREFIX" "$exe" \
    --gtest_color=no --gtest_also_run_disabled_tests \
    --gtest_filter='SmallVolume.DISABLED_*'
