#!/usr/bin/env bash
# The native front end on overwrites and on an archive to add to that cannot be examined:
#   native_cli_test.sh TARNVIK_ARC
# One line per case; ends with "N passed, N failed".
set -uo pipefail
arc=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/archiver-native.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }
# Without 7zz these checks would pass unseen: fail instead (scripts/setup installs it).
command -v 7zz >/dev/null || { echo "FAIL: 7zz is not installed (scripts/setup installs Debian's 7zip)"; exit 1; }

# A 7z archive of game/big.bin (6 MiB of noise: written in several runs) and game/small.txt.
mkdir -p "$work/src/game"
head -c 6291456 /dev/urandom >"$work/src/game/big.bin"
echo "new small" >"$work/src/game/small.txt"
(cd "$work/src" && 7zz a -bd -bso0 -bsp0 -t7z -mx=1 -mmt=1 "$work/new.7z" game >/dev/null)

# old_tree DIR: the files extraction will replace, with their old contents.
old_tree() {
    rm -rf "$1"
    mkdir -p "$1/game"
    echo "old big" >"$1/game/big.bin"
    echo "old small" >"$1/game/small.txt"
}
temporaries() { find "$1" -name '*.tmp' | head -3; }

# Overwriting replaces both files and leaves nothing else behind.
old_tree "$work/ok"
(cd "$work/ok" && "$arc" x -o+ "$work/new.7z" ./) 2>"$work/err"
rc=$?
if [ "$rc" -ne 0 ]; then
    fail "overwrite" "exit code $rc: $(cat "$work/err")"
elif ! cmp -s "$work/ok/game/big.bin" "$work/src/game/big.bin" ||
    ! cmp -s "$work/ok/game/small.txt" "$work/src/game/small.txt"; then
    fail "overwrite" "contents differ"
elif [ -n "$(temporaries "$work/ok")" ]; then
    fail "overwrite" "temporary left: $(temporaries "$work/ok")"
else
    pass "overwrite"
fi

# -o- keeps what is there.
old_tree "$work/keep"
(cd "$work/keep" && "$arc" x -o- "$work/new.7z" ./) 2>"$work/err"
rc=$?
if [ "$rc" -ne 0 ] || [ "$(cat "$work/keep/game/big.bin")" != "old big" ]; then
    fail "keep existing" "exit code $rc, big.bin: $(head -c 20 "$work/keep/game/big.bin")"
else
    pass "keep existing"
fi

# The disk fills up in the middle of big.bin, after some of its runs are written (a limit of
# 3 MiB on the size of any file this process writes): the old big.bin stays whole and no
# temporary is left; small.txt, which fits, is still replaced.
old_tree "$work/full"
(
    trap '' XFSZ
    ulimit -f 3072
    cd "$work/full" && exec "$arc" x -o+ "$work/new.7z" ./
) 2>"$work/err"
rc=$?
if [ "$rc" -ne 5 ]; then
    fail "full disk mid-file" "exit code $rc, wanted 5: $(cat "$work/err")"
elif [ "$(cat "$work/full/game/big.bin")" != "old big" ]; then
    fail "full disk mid-file" "the old file was damaged"
elif [ -n "$(temporaries "$work/full")" ]; then
    fail "full disk mid-file" "temporary left: $(temporaries "$work/full")"
elif ! cmp -s "$work/full/game/small.txt" "$work/src/game/small.txt"; then
    fail "full disk mid-file" "small.txt not replaced"
else
    pass "full disk mid-file"
fi

# a: an archive name that cannot be examined (a loop of links) is an error, not a missing
# archive to create; the links stay as they were.
mkdir -p "$work/add"
ln -s loop "$work/add/pkg.zip"
ln -s pkg.zip "$work/add/loop"
echo "texture" >"$work/add/t.jpg"
(cd "$work/add" && "$arc" a pkg.zip t.jpg) 2>"$work/err"
rc=$?
if [ "$rc" -ne 6 ]; then
    fail "add to an unreadable archive" "exit code $rc, wanted 6: $(cat "$work/err")"
elif [ "$(readlink "$work/add/pkg.zip")" != loop ] || [ -n "$(find "$work/add" -name '*.zip.*')" ]; then
    fail "add to an unreadable archive" "the archive's place was changed"
else
    pass "add to an unreadable archive"
fi

# ---- lb: the paths x creates, in archive order, folders with a trailing separator ---------------
mkdir -p "$work/ls/src/docs/deep" "$work/ls/src/empty dir" "$work/ls/src/中文"
echo one >"$work/ls/src/docs/deep/a.txt"
: >"$work/ls/src/docs/empty.txt"
printf '汉字' >"$work/ls/src/中文/说明.txt"
head -c 20000000 /dev/urandom >"$work/ls/src/docs/big.bin"
(cd "$work/ls/src" && 7zz a -bd -bso0 -bsp0 -t7z -mx=1 -mmt=1 "$work/ls.7z" . >/dev/null)
# What 7zz says the archive holds, in its order, "/" after folders.
7zz l -slt "$work/ls.7z" | awk '/^----------$/ { on = 1 } on && /^Path = / { p = substr($0, 8) } on && /^Attributes = / { print p ($3 ~ /^D/ ? "/" : "") }' >"$work/ls.want"
"$arc" lb "$work/ls.7z" >"$work/ls.got" 2>"$work/err"
rc=$?
if [ "$rc" -ne 0 ] || ! cmp -s "$work/ls.got" "$work/ls.want"; then
    fail "lb lists the archive's paths" "exit $rc: $(diff "$work/ls.want" "$work/ls.got" | head -4 | tr '\n' ' ')"
else
    pass "lb lists the archive's paths"
fi

# lb reads only the header: damaged file data still lists, and the refusals keep their codes
# and print nothing.
cp "$work/ls.7z" "$work/ls-data.7z"
printf '\377\377\377\377' | dd of="$work/ls-data.7z" bs=1 seek=100 conv=notrunc status=none
head -c 1000 /dev/urandom >"$work/noise.7z"
head -c 5000 "$work/ls.7z" >"$work/ls-cut.7z"
while IFS='|' read -r label file want; do
    "$arc" lb "$work/$file" >"$work/lb.out" 2>"$work/err"
    rc=$?
    if [ "$rc" -ne "$want" ]; then
        fail "lb: $label" "exit $rc, wanted $want: $(cat "$work/err")"
    elif [ "$want" -ne 0 ] && [ -s "$work/lb.out" ]; then
        fail "lb: $label" "printed $(head -c 60 "$work/lb.out")"
    elif [ "$want" -eq 0 ] && ! cmp -s "$work/lb.out" "$work/ls.want"; then
        fail "lb: $label" "listing differs"
    else
        pass "lb: $label (exit $rc)"
    fi
done <<'CASES'
damaged file data still lists|ls-data.7z|0
not an archive|noise.7z|10
missing archive|missing.7z|6
truncated archive|ls-cut.7z|2
CASES

# ---- what an entry is, and its time --------------------------------------------------------------
# An empty file comes back as an empty file (not a folder), a folder as a folder, and a file's
# modification time is the archive's, to the second.
mkdir -p "$work/what/src/empty dir"
: >"$work/what/src/empty.txt"
echo data >"$work/what/src/dated.txt"
touch -d '2011-02-03 04:05:06' "$work/what/src/dated.txt"
(cd "$work/what/src" && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 "$work/what.7z" . >/dev/null)
"$arc" x "$work/what.7z" "$work/what/out" 2>"$work/err"
rc=$?
if [ "$rc" -ne 0 ]; then
    fail "entry kinds and times" "exit $rc: $(cat "$work/err")"
elif [ ! -f "$work/what/out/empty.txt" ] || [ -s "$work/what/out/empty.txt" ]; then
    fail "an empty file stays an empty file" "$(ls -ld "$work/what/out/empty.txt")"
elif [ ! -d "$work/what/out/empty dir" ]; then
    fail "a folder stays a folder" "$(ls -la "$work/what/out")"
elif [ "$(stat -c %Y "$work/what/out/dated.txt")" != "$(stat -c %Y "$work/what/src/dated.txt")" ]; then
    fail "modification time restored" "$(stat -c %y "$work/what/out/dated.txt")"
else
    pass "an empty file, a folder and a modification time come back as they were"
fi

# ---- windows: byte for byte what 7-Zip extracts --------------------------------------------------
# A solid archive whose dictionary is far larger than its data (the window is the data's size),
# and ones whose data is many times their dictionary (the window wraps again and again, with
# matches reaching across the wrap), in LZMA, LZMA2 and BCJ+LZMA.
mkdir -p "$work/win/src/a" "$work/win/src/b"
seq 1 200000 >"$work/win/src/a/numbers.txt"
head -c 300000 /dev/urandom >"$work/win/src/a/noise.bin"
{ for i in $(seq 1 40); do head -c 30000 "$work/win/src/a/noise.bin"; seq "$i" 3000; done; } >"$work/win/src/b/repeats.dat"
head -c 400000 "$arc" >"$work/win/src/b/code.exe"
while IFS='|' read -r label switches; do
    rm -rf "$work/win/ours" "$work/win/7zz" "$work/win.7z"
    # shellcheck disable=SC2086
    (cd "$work/win/src" && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 -ms=on $switches "$work/win.7z" . >/dev/null)
    "$arc" x -mt1 "$work/win.7z" "$work/win/ours" 2>"$work/err"
    rc=$?
    mkdir -p "$work/win/7zz"
    (cd "$work/win/7zz" && 7zz x -bd -bso0 -bsp0 "$work/win.7z" >/dev/null)
    if [ "$rc" -ne 0 ]; then
        fail "$label" "exit $rc: $(cat "$work/err")"
    elif ! diff -r "$work/win/7zz" "$work/win/ours" >/dev/null; then
        fail "$label" "differs from 7zz's extraction"
    else
        pass "$label: as 7zz extracts it"
    fi
done <<'CASES'
dictionary far larger than the data|-m0=LZMA:d=64m
data many times the dictionary, LZMA|-m0=LZMA:d=4k
data many times the dictionary, LZMA2|-m0=LZMA2:d=4k
data many times the dictionary, BCJ+LZMA|-m0=BCJ -m1=LZMA:d=64k
CASES

# ---- t: decodes everything, writes nothing, and says when a CRC fails ------------------------------
cp "$work/new.7z" "$work/t-bad.7z"
printf '\125' | dd of="$work/t-bad.7z" bs=1 seek=4000 conv=notrunc status=none
while IFS='|' read -r label file want; do
    (cd "$work" && "$arc" t "$work/$file") 2>"$work/err"
    rc=$?
    if [ "$rc" -ne "$want" ]; then
        fail "t: $label" "exit $rc, wanted $want: $(cat "$work/err")"
    elif [ -e "$work/game" ]; then
        fail "t: $label" "wrote files"
    else
        pass "t: $label (exit $rc)"
    fi
done <<'CASES'
good archive|new.7z|0
damaged data|t-bad.7z|2
CASES

# ---- -bsp1: progress lines on standard output ------------------------------------------------
files=$(find "$work/ls/src" -type f | wc -l)
bytes=$(find "$work/ls/src" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
rm -rf "$work/prog"
"$arc" x -bsp1 "$work/ls.7z" "$work/prog" >"$work/prog.out" 2>"$work/err"
rc=$?
if [ "$rc" -ne 0 ] || ! diff -r "$work/ls/src" "$work/prog" >/dev/null; then
    fail "-bsp1 extraction" "exit $rc: $(cat "$work/err")"
elif ! why=$(awk -v files="$files" -v bytes="$bytes" -f "$here/check_progress.awk" "$work/prog.out"); then
    fail "-bsp1 progress lines" "$why"
else
    pass "-bsp1 progress lines ($(wc -l <"$work/prog.out") lines)"
fi
rm -rf "$work/prog"
"$arc" x "$work/ls.7z" "$work/prog" -o+ >"$work/prog.out" 2>"$work/err"
[ ! -s "$work/prog.out" ] && pass "no -bsp1, nothing on standard output" || fail "no -bsp1" "printed $(head -c 60 "$work/prog.out")"
# Nobody reads: a closed pipe must not fail the extraction.
rm -rf "$work/prog"
"$arc" x -bsp1 "$work/ls.7z" "$work/prog" 2>"$work/err" | true
rc=${PIPESTATUS[0]}
if [ "$rc" -eq 0 ] && diff -r "$work/ls/src" "$work/prog" >/dev/null; then
    pass "-bsp1 into a closed pipe still extracts"
else
    fail "-bsp1 into a closed pipe" "exit $rc: $(cat "$work/err")"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
