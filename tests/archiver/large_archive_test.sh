#!/usr/bin/env bash
# An archive of more than 4 GiB unpacked that packs small, extracted whole:
#   large_archive_test.sh native TARNVIK_ARC
#   large_archive_test.sh wine WINRAR_DIR WINEPREFIX
# One solid folder holds a file of 4160 MiB of zeros (sparse on the source side, so 7zz reads it
# quickly) and a small file after it, so both a file and a folder pass 4 GiB and the small file
# starts past 4 GiB in its folder. Checked by size and content, with the extractor's peak
# resident memory measured and bounded: it must not grow with the data. Writes gigabytes, so
# it works in a temporary folder of its own, removed at the end.
set -uo pipefail
mode=$1
[ "$mode" = wine ] && set -- "$1" "$(realpath "$2")" "$(realpath -m "$3")"
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
export LC_ALL=C.UTF-8
# Without 7zz these checks would pass unseen: fail instead (scripts/setup installs it).
command -v 7zz >/dev/null || { echo "FAIL: 7zz is not installed (scripts/setup installs Debian's 7zip)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/archiver-large.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A generous bound: the window is 1 MiB here; the rest is code, buffers and, under Wine, Wine.
limit_kb=${LARGE_ARCHIVE_RSS_LIMIT_KB:-$([ "$mode" = wine ] && echo 262144 || echo 65536)}
big=$((4160 * 1048576)) # just past 4 GiB: the file after it starts above 2^32

mkdir -p "$work/src/data" "$work/out"
truncate -s "$big" "$work/src/data/zeros.bin"
echo "after four gibibytes" >"$work/src/data/tail.txt"
(cd "$work/src" && 7zz a -bd -bso0 -bsp0 -t7z -mx=1 -mmt=2 -ms=on -m0=LZMA2:d=1m \
    "$work/large.7z" data/zeros.bin data/tail.txt >/dev/null) || { echo "FAIL: 7zz could not make the archive"; exit 1; }
echo "archive: $(stat -c %s "$work/large.7z") bytes for $((big / 1048576)) MiB and a small file"

start=$(date +%s)
if [ "$mode" = native ]; then
    /usr/bin/time -f %M -o "$work/rss" "$2" x -mt1 "$work/large.7z" "$work/out" 2>"$work/err"
    rc=$?
else
    (cd "$work/out" && /usr/bin/time -f %M -o "$work/rss" "$repo/scripts/wine-run" "$3" \
        "$2/WinRAR.exe" x -o+ -ibck "Z:${work//\//\\}\\large.7z" '.\' 2>"$work/err" >/dev/null)
    rc=$?
fi
seconds=$(($(date +%s) - start))
rss=$(tail -1 "$work/rss")
echo "extracted in ${seconds} s, peak resident memory ${rss} KB (bound ${limit_kb} KB)"
status=0
if [ "$rc" -ne 0 ]; then
    echo "FAIL: exit code $rc: $(grep -v '^$' "$work/err" | head -3)"
    status=1
elif [ "$(stat -c %s "$work/out/data/zeros.bin")" != "$big" ]; then
    echo "FAIL: zeros.bin is $(stat -c %s "$work/out/data/zeros.bin") bytes, not $big"
    status=1
elif ! cmp -s -n "$big" "$work/out/data/zeros.bin" /dev/zero; then
    echo "FAIL: zeros.bin is not all zeros"
    status=1
elif ! cmp -s "$work/out/data/tail.txt" "$work/src/data/tail.txt"; then
    echo "FAIL: the file after 4 GiB differs"
    status=1
elif [ "$rss" -gt "$limit_kb" ]; then
    echo "FAIL: peak resident memory $rss KB is over $limit_kb KB"
    status=1
else
    echo "PASS: 4160 MiB file and the file after it, peak memory $rss KB"
fi
exit $status
