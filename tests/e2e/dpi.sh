#!/usr/bin/env bash
# End-to-end test at 120 DPI (a player's 125 % text size): tarnvik.exe in a sample game folder,
# under Wine in a prefix of its own whose screen has 120 dots per inch. The window grows as its
# twips say and its picture is stretched with it, so the buttons sit on the panel and the
# colour-key surroundings stay see-through. Screenshots stay in ARTEFACTS.
#   dpi.sh TARNVIK_EXE WINSTATE_EXE SAMPLES_DIR ARTEFACTS
# Needs DISPLAY, WINEPREFIX (the 120-DPI prefix, made here when missing) and TARNVIK_WINE_BASE
# (a finished prefix to copy it from). Starts and stops the prefix's own wineserver.
set -euo pipefail
exe=$1
winstate=$2
samples=$3
art=$4
repo=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?DISPLAY must name the test display}" "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TARNVIK_WINE_DPI=120
wine() { "$repo/scripts/wine-run" "$WINEPREFIX" "$@"; }

rm -rf "$art"
mkdir -p "$art"
"$repo/scripts/wineprefix" "$WINEPREFIX"
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    wineserver -k >/dev/null 2>&1 || true
}
trap cleanup EXIT
# The prefix's server and services, detached from CTest's pipes.
wineserver -p </dev/null >/dev/null 2>&1 &
sleep 0.2
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true

failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what" >&2; failures=$((failures + 1)); fi
}
state() { wine "$winstate" 2>/dev/null | tr -d '\r'; }
window_line() { state | grep -m1 "^window [^ ]* \"$1\"" || true; }
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"; }
shot() { import -window root "$art/$1.png"; }
pixel() { convert "$art/$1.png" -format "%[hex:p{$2,$3}]" info:; }  # RRGGBB
green_pixels() {
    convert "$art/$1.png" -crop "$2" +repage -fill black +opaque '#00FF00' -fill white \
        -opaque '#00FF00' -format '%[fx:round(mean*w*h)]' info:
}
# A pixel of the panel: not what lies under the window, and blue ahead of red like the body.
panel_pixel() {  # x y
    local here under
    here=$(pixel main-window-120dpi "$1" "$2")
    under=$(pixel before "$1" "$2")
    [ "$here" != "$under" ] && [ "$here" != 00FF00 ] && ((16#${here:4:2} > 16#${here:0:2})) ||
        { echo "  pixel $1,$2 is #$here (under the window: #$under)" >&2; return 1; }
}

game="$art/game"
"$repo/samples/assemble-game-folder" "$samples" "$game" >/dev/null
cp "$exe" "$game/tarnvik.exe"
xdotool mousemove 5 5
shot before
(cd "$game" && exec "$repo/scripts/wine-run" "$WINEPREFIX" "$game/tarnvik.exe" </dev/null >/dev/null 2>&1) &
app_pid=$!
main=
for _ in $(seq 150); do
    main=$(window_line Tarnvik)
    [ -n "$main" ] && break
    sleep 0.2
done
[ -n "$main" ] || { echo "FAIL - the main window did not appear" >&2; exit 1; }
sleep 1
echo "$main"
IFS=, read -r wx wy ww wh <<<"$(field "$main" rect)"
# 7725 x 4380 twips at 120 DPI: 643.75 x 365 pixels.
check "the client area grows to 644 x 365" test "$(field "$main" client)" = "644,365"
shot main-window-120dpi
check "no pure green is visible anywhere in the window" \
    test "$(green_pixels main-window-120dpi "${ww}x${wh}+${wx}+${wy}")" = 0
check "the top left corner shows what lies under the window" \
    test "$(pixel main-window-120dpi "$wx" "$wy")" = "$(pixel before "$wx" "$wy")"
check "the bottom right corner shows what lies under the window" \
    test "$(pixel main-window-120dpi $((wx + ww - 1)) $((wy + wh - 1)))" = \
    "$(pixel before $((wx + ww - 1)) $((wy + wh - 1)))"
for name in 确认 退出; do
    rect=$(state | grep -m1 "ThunderRT6CommandButton \"$name\"" | sed 's/.*rect=//')
    IFS=, read -r bx by bw bh <<<"$rect"
    check "the panel lies under $name: below it" panel_pixel $((bx + bw / 2)) $((by + bh + 3))
    check "the panel lies under $name: left of it" panel_pixel $((bx - 3)) $((by + bh / 2))
    check "the panel lies under $name: right of it" panel_pixel $((bx + bw + 3)) $((by + bh / 2))
done
echo "screenshot: $art/main-window-120dpi.png"
[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all 120-DPI checks passed"
