#!/usr/bin/env bash
# WinRAR.exe under Wine, driven exactly as the application drives it:
#   cli_test.sh WINRAR_DIR WINEPREFIX SAMPLES_DIR
# Archives are made here with 7zz (and by craft7z for names no archiver writes), extracted by
# our binaries and compared byte for byte. One line per case; ends with "N passed, N failed".
set -uo pipefail
winrar_dir=$(cd "$1" && pwd)
prefix=$(realpath -m "$2")
samples=${3:+$(realpath -m "$3")}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
wine_run="$repo/scripts/wine-run"
export LC_ALL=C.UTF-8
export WINEDEBUG=-all

# Without 7zz these checks would pass unseen: fail instead (scripts/setup installs it).
command -v 7zz >/dev/null || { echo "FAIL: 7zz is not installed (scripts/setup installs Debian's 7zip)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/archiver-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }

# winrar DIR ARGS...: runs WinRAR.exe (or $exe) with DIR as the current directory; sets rc and
# err, and leaves standard output in $work/stdout.
winrar() {
    local dir=$1
    shift
    # Standard error goes through a file, not a pipe: Wine's desktop process, started on demand,
    # inherits the descriptor and would hold a pipe open for seconds after the program ends.
    (cd "$dir" && "$wine_run" "$prefix" "${exe:-$winrar_dir/WinRAR.exe}" "$@" 2>"$work/stderr" >"$work/stdout")
    rc=$?
    err=$(<"$work/stderr")
    # Wine itself may print to stderr; our own messages are prefixed.
    err=$(grep '^WinRAR:' <<<"$err" || true)
}

# extract_and_compare NAME ARCHIVE EXPECTED_TREE
extract_and_compare() {
    local name=$1 archive=$2 expected=$3 out="$work/out-$1"
    rm -rf "$out"
    mkdir -p "$out"
    cp "$archive" "$out/arc.7z"
    winrar "$out" x -o+ -ibck '.\arc.7z' '.\'
    rm -f "$out/arc.7z"
    if [ "$rc" -ne 0 ]; then
        fail "$name" "exit code $rc: $err"
    elif ! diff -r "$expected" "$out" >"$work/diff.txt" 2>&1; then
        fail "$name" "tree differs: $(head -3 "$work/diff.txt" | tr '\n' ' ')"
    else
        pass "$name"
    fi
}

g++ -std=c++20 -O1 -I"$repo/archiver/core" "$here/craft7z_main.cpp" "$repo"/archiver/core/*.cpp \
    -o "$work/craft7z" || { echo "cannot build craft7z"; exit 1; }

# ---- the sample version archives, as the application extracts them ---------------------------
if [ -n "$samples" ] && [ -f "$samples/1.08.7z" ]; then
    for v in 1.07 1.08 9.07; do
        game="$work/game-$v"
        mkdir -p "$game/Data/WinRAR/Formats" "$game/data/Edition"
        cp "$winrar_dir/WinRAR.exe" "$game/Data/WinRAR/"
        cp "$winrar_dir/Formats/"* "$game/Data/WinRAR/Formats/"
        cp "$samples/$v.7z" "$game/data/Edition/"
        (cd "$game" && "$wine_run" "$prefix" 'Data\winrar\winrar.exe' x -o+ -ibck ".\\data\\Edition\\$v.7z" '.\' 2>"$work/stderr" >/dev/null)
        rc=$?
        err=$(<"$work/stderr")
        rm -rf "$game/Data" "$game/data"
        if [ $rc -ne 0 ]; then
            fail "sample $v" "exit code $rc"
        elif ! diff -r "$samples/trees/$v" "$game" >/dev/null; then
            fail "sample $v" "tree differs"
        elif [ "$(stat -c %Y "$game/Meteor.exe")" != "$(stat -c %Y "$samples/trees/$v/Meteor.exe")" ]; then
            fail "sample $v" "modification time not restored"
        else
            pass "sample $v"
        fi
    done
else
    echo "SKIP sample archives (no samples folder given)"
fi

# ---- archives made by 7zz with each option ---------------------------------------------------
src="$work/src"
mkdir -p "$src/docs/deep/er" "$src/empty dir" "$src/中文目录" "$src/bin"
seq 1 30000 >"$src/docs/numbers.txt"
head -c 200000 /dev/urandom >"$src/docs/random.bin"
: >"$src/docs/empty.txt"
echo "nested" >"$src/docs/deep/er/file.txt"
printf '汉字内容\n' >"$src/中文目录/说明.txt"
: >"$src/中文目录/空.txt"
head -c 400000 "$winrar_dir/WinRAR.exe" >"$src/bin/code.exe"
# Larger than a 64 KiB dictionary, with repeats further back than the dictionary reaches.
{ for i in $(seq 1 6); do seq 1 9000; head -c 20000 "$src/docs/random.bin"; done; } >"$src/docs/big.dat"
touch -d '2010-05-06 07:08:09' "$src/docs/numbers.txt"

declare -A variants=(
    [lzma-solid-encoded-header]="-m0=LZMA -ms=on -mhc=on"
    [lzma-nonsolid-plain-header]="-m0=LZMA -ms=off -mhc=off"
    [lzma2-solid]="-m0=LZMA2 -ms=on -mhc=on"
    [lzma2-nonsolid-plain-header]="-m0=LZMA2 -ms=off -mhc=off"
    [lzma2-small-dict-chunks]="-m0=LZMA2:d=64k -ms=on"
    [bcj-lzma-solid]="-m0=BCJ -m1=LZMA -ms=on"
    [bcj-lzma2-nonsolid]="-m0=BCJ -m1=LZMA2 -ms=off -mhc=off"
    [lzma-small-dict]="-m0=LZMA:d=64k -ms=on -mhc=off"
    [copy]="-m0=Copy -mhc=off"
    [two-file-folders]="-m0=LZMA -ms=2f"
)
for name in $(printf '%s\n' "${!variants[@]}" | sort); do
    # shellcheck disable=SC2086
    (cd "$src" && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 ${variants[$name]} "$work/$name.7z" . >/dev/null) ||
        { fail "$name" "7zz could not make the archive"; continue; }
    extract_and_compare "$name" "$work/$name.7z" "$src"
done

cp "$work/lzma-solid-encoded-header.7z" "$work/trailing.7z"
printf '\0\0\0' >>"$work/trailing.7z"
extract_and_compare "trailing bytes after the archive" "$work/trailing.7z" "$src"

out="$work/out-lzma-nonsolid-plain-header"
if [ "$(stat -c %Y "$out/docs/numbers.txt")" = "$(stat -c %Y "$src/docs/numbers.txt")" ]; then
    pass "modification time restored"
else
    fail "modification time restored" "$(stat -c %y "$out/docs/numbers.txt")"
fi

# ---- lb: the paths x creates, in archive order, "\" after folders --------------------------------
# What 7zz says the archive holds, in its order.
7zz l -slt "$work/lzma2-solid.7z" |
    awk '/^----------$/ { on = 1 } on && /^Path = / { p = substr($0, 8) } on && /^Attributes = / { print p ($3 ~ /^D/ ? "/" : "") }' |
    tr '/' '\\' >"$work/lb.want"
winrar "$work" lb -ibck '.\lzma2-solid.7z'
if [ "$rc" -ne 0 ] || ! cmp -s "$work/stdout" "$work/lb.want"; then
    fail "lb lists the paths x creates" "exit $rc: $(diff "$work/lb.want" "$work/stdout" | head -4 | tr '\n' ' ') $err"
else
    pass "lb lists the paths x creates ($(wc -l <"$work/stdout") lines)"
fi

# ---- -bsp1: progress lines on standard output --------------------------------------------------
files=$(find "$src" -type f | wc -l)
bytes=$(find "$src" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
mkdir -p "$work/bigsrc/data"
head -c 9000000 /dev/urandom >"$work/bigsrc/data/noise.bin"
seq 1 3000000 >"$work/bigsrc/data/numbers.txt"
(cd "$work/bigsrc" && 7zz a -bd -bso0 -bsp0 -t7z -mx=1 -mmt=1 "$work/big.7z" . >/dev/null)
big_bytes=$(find "$work/bigsrc" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
while IFS='|' read -r label archive nfiles nbytes; do
    out="$work/out-progress"
    rm -rf "$out"
    mkdir -p "$out"
    winrar "$out" x -o+ -ibck "$work/$archive" '.\' -bsp1
    if [ "$rc" -ne 0 ]; then
        fail "-bsp1 $label" "exit code $rc: $err"
    elif ! why=$(awk -v files="$nfiles" -v bytes="$nbytes" -f "$here/check_progress.awk" "$work/stdout"); then
        fail "-bsp1 $label" "$why"
    else
        pass "-bsp1 $label ($(wc -l <"$work/stdout") lines)"
    fi
done <<CASES
progress lines|lzma2-solid.7z|$files|$bytes
lines within files over 8 MiB|big.7z|2|$big_bytes
CASES
out="$work/out-progress"
rm -rf "$out" && mkdir -p "$out"
winrar "$out" x -o+ -ibck "$work/lzma2-solid.7z" '.\'
[ "$rc" -eq 0 ] && [ ! -s "$work/stdout" ] && pass "no -bsp1, nothing on standard output" ||
    fail "no -bsp1, nothing on standard output" "exit $rc, printed $(head -c 60 "$work/stdout")"
# Nobody reads: a pipe closed by its reader must not fail the extraction.
rm -rf "$out" && mkdir -p "$out"
(cd "$out" && "$wine_run" "$prefix" "$winrar_dir/WinRAR.exe" x -bsp1 -o+ -ibck "$work/big.7z" '.\' 2>"$work/stderr" | true)
rc=${PIPESTATUS[0]}
if [ "$rc" -eq 0 ] && diff -r "$work/bigsrc" "$out" >/dev/null; then
    pass "-bsp1 into a closed pipe still extracts"
else
    fail "-bsp1 into a closed pipe" "exit $rc: $(cat "$work/stderr")"
fi

# ---- existing files and folders ---------------------------------------------------------------
out="$work/out-existing"
mkdir -p "$out/DOCS/deep"
echo "old" >"$out/DOCS/numbers.txt"
chmod 444 "$out/DOCS/numbers.txt"
cp "$work/lzma2-solid.7z" "$out/arc.7z"
winrar "$out" x -o+ -ibck '.\arc.7z' '.\'
rm -f "$out/arc.7z"
dirs=$(find "$out" -maxdepth 1 -iname docs | wc -l)
if [ "$rc" -ne 0 ]; then
    fail "differently cased folder reused, read-only file overwritten" "exit code $rc: $err"
elif [ "$dirs" -ne 1 ] || [ ! -d "$out/DOCS/deep/er" ]; then
    fail "differently cased folder reused, read-only file overwritten" "folders: $(ls "$out" | tr '\n' ' ')"
elif ! cmp -s "$out/DOCS/numbers.txt" "$src/docs/numbers.txt"; then
    fail "differently cased folder reused, read-only file overwritten" "old content kept"
else
    pass "differently cased folder reused, read-only file overwritten"
fi

# A disk that fills up in the middle of a file streamed in several runs (6 MiB of noise on a
# file system of 3 MiB; needs the right to mount one): the file that was there stays whole, no
# temporary file is left, and the files that fit are still replaced.
fullfs="$work/fullfs"
mkdir -p "$fullfs" "$work/full-src/game"
head -c 6291456 /dev/urandom >"$work/full-src/game/big.bin"
echo "new small" >"$work/full-src/game/small.txt"
(cd "$work/full-src" && 7zz a -bd -bso0 -bsp0 -t7z -mx=1 -ms=off "$work/full.7z" game >/dev/null)
if mount -t tmpfs -o size=3m tmpfs "$fullfs" 2>/dev/null; then
    mkdir -p "$fullfs/dest/game"
    echo "old big" >"$fullfs/dest/game/big.bin"
    echo "old small" >"$fullfs/dest/game/small.txt"
    winrar "$fullfs/dest" x -o+ -ibck "Z:${work//\//\\}\\full.7z" '.\'
    left=$(find "$fullfs" -name '*.tmp' | head -3)
    if [ "$rc" -ne 5 ]; then
        fail "full disk mid-file keeps the old file" "exit code $rc, wanted 5: $err"
    elif [ "$(cat "$fullfs/dest/game/big.bin")" != "old big" ]; then
        fail "full disk mid-file keeps the old file" "the old file was damaged"
    elif [ -n "$left" ]; then
        fail "full disk mid-file keeps the old file" "temporary left: $left"
    elif ! cmp -s "$fullfs/dest/game/small.txt" "$work/full-src/game/small.txt"; then
        fail "full disk mid-file keeps the old file" "small.txt not replaced"
    else
        pass "full disk mid-file keeps the old file, leaves no temporary"
    fi
    umount "$fullfs"
else
    echo "SKIP full disk mid-file: cannot mount a small file system here"
fi

# ---- refused archives: non-zero exit, nothing written outside DEST ---------------------------
# expect_refused NAME ARCHIVE [WANTED_RC]: leaves the destination in $box.
boxes=0
expect_refused() {
    local name=$1 archive=$2 want=${3:-}
    boxes=$((boxes + 1))
    box="$work/box$boxes"
    rm -rf "$box"
    mkdir -p "$box/dest"
    cp "$archive" "$box/dest/arc.7z"
    winrar "$box/dest" x -o+ -ibck '.\arc.7z' '.\'
    local outside
    outside=$(cd "$box" && find . -mindepth 1 -not -path './dest' -not -path './dest/*' | head -3)
    if [ "$rc" -eq 0 ]; then
        fail "$name" "exit code 0"
    elif [ -n "$want" ] && [ "$rc" -ne "$want" ]; then
        fail "$name" "exit code $rc, wanted $want: $err"
    elif [ -n "$outside" ]; then
        fail "$name" "wrote outside the destination: $outside"
    elif [ -z "$err" ]; then
        fail "$name" "no message on standard error"
    else
        pass "$name (exit $rc)"
    fi
}

# Names that must never be written: each is refused and nothing at all is extracted.
i=0
while IFS= read -r bad; do
    i=$((i + 1))
    "$work/craft7z" "$work/unsafe$i.7z" ok.txt "$bad"
    expect_refused "unsafe name '$bad'" "$work/unsafe$i.7z" 4
    if [ -e "$box/dest/ok.txt" ]; then
        fail "unsafe name '$bad' writes nothing" "ok.txt was extracted"
    fi
done <<'NAMES'
../escape.txt
docs/../../escape.txt
..\escape.txt
/abs/escape.txt
\abs\escape.txt
C:\escape.txt
C:escape.txt
\\server\share\escape.txt
file.txt:stream
docs/CON
nul.txt
COM1
a/./b.txt
trailing-dot.
CON .txt
nul.tar.gz
COM1 
a.txt::$DATA
dir /x.txt
dir./x.txt
LPT3.dir/file.txt
COM¹.txt
NAMES

# lb refuses what x refuses, with the same code, and prints nothing.
while IFS='|' read -r label archive want; do
    winrar "$work" lb -ibck "$archive"
    if [ "$rc" -ne "$want" ]; then
        fail "lb: $label" "exit $rc, wanted $want: $err"
    elif [ -s "$work/stdout" ]; then
        fail "lb: $label" "printed $(head -c 60 "$work/stdout")"
    else
        pass "lb: $label (exit $rc)"
    fi
done <<CASES
unsafe name|$work/unsafe1.7z|4
missing archive|$work/missing.7z|6
CASES

"$work/craft7z" --folder-size 1000000000000000 "$work/huge-folder.7z" a.txt b.txt
expect_refused "absurd folder size" "$work/huge-folder.7z"
"$work/craft7z" --file-count 4000000000 "$work/huge-count.7z" a.txt
expect_refused "absurd file count" "$work/huge-count.7z" 2

# Hostile headers: records given twice or out of order, counts that would need far more memory
# than their bytes pay for (a plain 6 MB header, an LZMA header of a few kilobytes).
mkdir -p "$work/hostile"
"$work/craft7z" --hostile "$work/hostile" >"$work/hostile.list"
while read -r file want; do
    [ "$want" -eq 0 ] || expect_refused "hostile ${file%.7z}" "$work/hostile/$file" "$want"
done <"$work/hostile.list"

# Flipped bits in packed data, in the header, and truncations.
base="$work/lzma2-nonsolid-plain-header.7z"
size=$(stat -c %s "$base")
flip() { # flip FILE OFFSET
    local b
    b=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "$(printf '\\%03o' $((b ^ 0x10)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
cp "$base" "$work/flip-data.7z"
flip "$work/flip-data.7z" 200
expect_refused "flipped bit in compressed data" "$work/flip-data.7z" 2
flipped_box="$box/dest"
cp "$base" "$work/flip-header.7z"
flip "$work/flip-header.7z" $((size - 30))
expect_refused "flipped bit in the header" "$work/flip-header.7z" 2
cp "$base" "$work/flip-start.7z"
flip "$work/flip-start.7z" 13
expect_refused "flipped bit in the signature header" "$work/flip-start.7z" 2
for cut in 20 100 $((size / 2)) $((size - 1)); do
    head -c "$cut" "$base" >"$work/cut$cut.7z"
    expect_refused "truncated to $cut bytes" "$work/cut$cut.7z"
done
# lb reads only the header: damaged file data still lists; a damaged header does not.
winrar "$work" lb -ibck "$work/flip-data.7z"
[ "$rc" -eq 0 ] && [ -s "$work/stdout" ] && pass "lb: damaged file data still lists" ||
    fail "lb: damaged file data still lists" "exit $rc: $err"
head -c 1000 /dev/urandom >"$work/noise.7z"
for f in flip-header noise cut100; do
    winrar "$work" lb -ibck "$work/$f.7z"
    want=2
    [ "$f" = noise ] && want=10
    if [ "$rc" -eq "$want" ] && [ ! -s "$work/stdout" ]; then
        pass "lb: $f (exit $rc)"
    else
        fail "lb: $f" "exit $rc, wanted $want, printed $(head -c 40 "$work/stdout")"
    fi
done

# A broken folder does not stop the others: the file in the intact folder is still extracted.
if [ -f "$flipped_box/docs/deep/er/file.txt" ] || [ -f "$flipped_box/中文目录/说明.txt" ]; then
    pass "intact folders extracted beside a corrupt one"
else
    fail "intact folders extracted beside a corrupt one" "$(cd "$flipped_box" && find . -type f | head -3 | tr '\n' ' ')"
fi

# Coders we do not decode.
(cd "$src" && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 -m0=PPMd "$work/ppmd.7z" docs/numbers.txt >/dev/null)
expect_refused "PPMd coder" "$work/ppmd.7z" 3
(cd "$src" && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 -m0=BCJ2 -m1=LZMA -m2=LZMA -m3=LZMA -mb0:1 -mb0s1:2 -mb0s2:3 \
    "$work/bcj2.7z" bin/code.exe >/dev/null 2>&1) && expect_refused "BCJ2 filter" "$work/bcj2.7z" 3
(cd "$src" && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 -psecret -mhe=off "$work/aes.7z" docs/numbers.txt >/dev/null)
expect_refused "encrypted archive" "$work/aes.7z" 3
head -c 1000 /dev/urandom >"$work/noise.7z"
expect_refused "not an archive" "$work/noise.7z" 10

# ---- modules ----------------------------------------------------------------------------------
lone="$work/lone"
mkdir -p "$lone/Formats" "$lone/out"
cp "$winrar_dir/WinRAR.exe" "$lone/"
exe="$lone/WinRAR.exe"
winrar "$lone/out" x -o+ -ibck "$work/copy.7z" '.\'
[ "$rc" -eq 9 ] && [ -n "$err" ] && pass "missing Formats\\7z.fmt (exit 9)" || fail "missing Formats\\7z.fmt" "exit $rc: $err"
cp "$winrar_dir/Formats/7z.fmt" "$lone/Formats/"
winrar "$lone/out" x -o+ -ibck "$work/copy.7z" '.\'
[ "$rc" -eq 9 ] && [ -n "$err" ] && pass "missing Formats\\7zxa.dll (exit 9)" || fail "missing Formats\\7zxa.dll" "exit $rc: $err"
head -c 5000 /dev/urandom >"$lone/Formats/7zxa.dll"
winrar "$lone/out" x -o+ -ibck "$work/copy.7z" '.\'
[ "$rc" -eq 9 ] && [ -n "$err" ] && pass "broken Formats\\7zxa.dll (exit 9)" || fail "broken Formats\\7zxa.dll" "exit $rc: $err"
unset exe

# ---- usage --------------------------------------------------------------------------------------
while IFS='|' read -r label args; do
    # shellcheck disable=SC2086
    winrar "$work" $args
    [ "$rc" -eq 7 ] && [ -n "$err" ] && pass "usage: $label (exit 7)" || fail "usage: $label" "exit $rc: $err"
done <<'USAGE'
no arguments|-ibck
unknown command|q -ibck a.7z .\
unknown switch|x -zz -ibck a.7z .\
missing destination|x -o+ -ibck a.7z
extra argument|a -ibck a.zip f.txt g.txt
USAGE

# ---- adding to ZIP archives -------------------------------------------------------------------
zipdir="$work/zip"
mkdir -p "$zipdir/TexturePatch"
printf 'first image' >"$zipdir/TexturePatch/ht.jpg"

winrar "$zipdir" a -ibck '.\New.pak' '.\TexturePatch\ht.jpg'
listing=$(7zz l -slt "$zipdir/New.pak" 2>/dev/null | grep '^Path = ' | sed 's/^Path = //' | grep -v 'New.pak$')
if [ "$rc" -eq 0 ] && 7zz t "$zipdir/New.pak" >/dev/null 2>&1 && [ "$listing" = "TexturePatch/ht.jpg" ]; then
    pass "add creates a missing archive"
else
    fail "add creates a missing archive" "exit $rc, listing: $listing $err"
fi

if [ -f "$samples/TexturePatch.pak" ]; then
    cp "$samples/TexturePatch.pak" "$zipdir/TexturePatch.pak"
else
    (cd "$src" && 7zz a -bd -bso0 -bsp0 -tzip "$zipdir/TexturePatch.pak" docs >/dev/null)
fi
7zz l -slt "$zipdir/TexturePatch.pak" | grep -E '^(Path|CRC|Size|Modified) = ' >"$work/before.txt"
winrar "$zipdir" a -ibck '.\TexturePatch.pak' '.\TexturePatch\ht.jpg'
7zz l -slt "$zipdir/TexturePatch.pak" | grep -E '^(Path|CRC|Size|Modified) = ' >"$work/after.txt"
if [ "$rc" -ne 0 ] || ! 7zz t "$zipdir/TexturePatch.pak" >/dev/null 2>&1; then
    fail "add into a ZIP made by 7zz" "exit $rc $err"
elif ! grep -qx 'Path = TexturePatch/ht.jpg' "$work/after.txt" ||
    [ "$(head -n "$(wc -l <"$work/before.txt")" "$work/after.txt")" != "$(cat "$work/before.txt")" ]; then
    fail "add into a ZIP made by 7zz" "entries changed"
else
    pass "add into a ZIP made by 7zz keeps the other entries"
fi

printf 'second, longer image' >"$zipdir/TexturePatch/ht.jpg"
winrar "$zipdir" a -ibck '.\TexturePatch.pak' '.\TexturePatch\ht.jpg'
count=$(7zz l -slt "$zipdir/TexturePatch.pak" | grep -c '^Path = TexturePatch/ht.jpg$')
content=$(7zz e -so "$zipdir/TexturePatch.pak" TexturePatch/ht.jpg 2>/dev/null)
if [ "$rc" -eq 0 ] && [ "$count" -eq 1 ] && [ "$content" = "second, longer image" ] &&
    7zz t "$zipdir/TexturePatch.pak" >/dev/null 2>&1; then
    pass "add replaces an entry of the same name"
else
    fail "add replaces an entry of the same name" "exit $rc, $count entries, content '$content'"
fi

head -c 3000 /dev/urandom >"$zipdir/NotZip.pak"
sum_before=$(md5sum <"$zipdir/NotZip.pak")
winrar "$zipdir" a -ibck '.\NotZip.pak' '.\TexturePatch\ht.jpg'
if [ "$rc" -eq 10 ] && [ "$(md5sum <"$zipdir/NotZip.pak")" = "$sum_before" ] && [ -n "$err" ] &&
    [ -z "$(find "$zipdir" -name '*.tmp')" ]; then
    pass "add refuses a file that is not a ZIP and leaves it untouched"
else
    fail "add refuses a file that is not a ZIP" "exit $rc $err"
fi

# An archive name that cannot be examined (a loop of links) is an error, not a missing archive
# to create; what is there stays as it was.
ln -s LoopB.pak "$zipdir/LoopA.pak"
ln -s LoopA.pak "$zipdir/LoopB.pak"
winrar "$zipdir" a -ibck '.\LoopA.pak' '.\TexturePatch\ht.jpg'
if [ "$rc" -eq 6 ] && [ "$(readlink "$zipdir/LoopA.pak")" = LoopB.pak ] && [ -n "$err" ] &&
    [ -z "$(find "$zipdir" -name '*.tmp')" ]; then
    pass "add to an archive that cannot be examined fails and changes nothing"
else
    fail "add to an archive that cannot be examined" "exit $rc $err; LoopA.pak: $(ls -l "$zipdir/LoopA.pak")"
fi
rm -f "$zipdir/LoopA.pak" "$zipdir/LoopB.pak"

winrar "$zipdir" a -ibck '.\New.pak' '.\TexturePatch\missing.jpg'
[ "$rc" -eq 6 ] && [ -n "$err" ] && pass "add of a missing file (exit 6)" || fail "add of a missing file" "exit $rc $err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
