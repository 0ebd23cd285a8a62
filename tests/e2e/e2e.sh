#!/usr/bin/env bash
# End-to-end test: tarnvik.exe copied into a sample game folder, started under Wine on the test
# display and driven through X events; the window state is read by winstate.exe and the screen
# by ImageMagick. Screenshots stay in ARTEFACTS.
#   e2e.sh TARNVIK_EXE WINSTATE_EXE SAMPLES_DIR ARTEFACTS
# Needs DISPLAY and WINEPREFIX (with a running wineserver), as scripts/test provides.
set -euo pipefail
exe=$1
winstate=$2
samples=$3
art=$4
repo=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?DISPLAY must name the test display}" "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine() { "$repo/scripts/wine-run" "$WINEPREFIX" "$@"; }

chattr -i "$art/locked" 2>/dev/null || true
rm -rf "$art"
mkdir -p "$art"
failures=0
check() {  # check DESCRIPTION COMMAND...: runs the command, records a failure
    local what=$1
    shift
    if "$@"; then
        echo "ok   - $what"
    else
        echo "FAIL - $what" >&2
        failures=$((failures + 1))
    fi
}
die() {
    echo "FAIL - $*" >&2
    exit 1
}

app_pid=
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
    fi
    chattr -i "$art/locked" 2>/dev/null || true
}
trap cleanup EXIT

state() { wine "$winstate" 2>/dev/null | tr -d '\r'; }
# The line of a top-level window by caption, and a field of it.
window_line() { state | grep -m1 "^window [^ ]* \"$1\"" || true; }
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"; }
# Children of the top-level window with caption $1.
children() { state | awk -v t="\"$1\"" '/^window/ {on = ($3 == t)} on && /^  child/'; }

wait_for_window() {  # caption, seconds
    local i
    for ((i = 0; i < $2 * 5; i++)); do
        [ -n "$(window_line "$1")" ] && return 0
        sleep 0.2
    done
    return 1
}

start_app() {  # folder
    (cd "$1" && exec "$repo/scripts/wine-run" "$WINEPREFIX" "$1/tarnvik.exe" </dev/null >/dev/null 2>&1) &
    app_pid=$!
}

wait_app_end() {  # seconds
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        kill -0 "$app_pid" 2>/dev/null || { app_pid=; return 0; }
        sleep 0.1
    done
    return 1
}

shot() { import -window root "$art/$1.png"; }
pixel() { convert "$art/$1.png" -format "%[hex:p{$2,$3}]" info:; }  # RRGGBB
# Pixels of a region that are exactly pure green.
green_pixels() {
    convert "$art/$1.png" -crop "$2" +repage -fill black +opaque '#00FF00' -fill white \
        -opaque '#00FF00' -format '%[fx:round(mean*w*h)]' info:
}
# Pixels of a region darker than mid grey: text.
dark_pixels() {
    convert "$art/$1.png" -crop "$2" +repage -colorspace gray -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
rect_of() { field "$1" rect; }
centre_of() {  # x,y,w,h -> "cx cy"
    local IFS=,
    read -r x y w h <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}
click_at() { xdotool mousemove "$1" "$2" click "${3:-1}"; }
park_pointer() { xdotool mousemove 5 5; }

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

# --- A game folder: the main window -------------------------------------------------------------
game="$art/game"
"$repo/samples/assemble-game-folder" "$samples" "$game"
cp "$exe" "$game/tarnvik.exe"
park_pointer
shot before
start_app "$game"
wait_for_window Tarnvik 30 || die "the main window did not appear"
sleep 0.5

main=$(window_line Tarnvik)
echo "$main"
IFS=, read -r wx wy ww wh <<<"$(rect_of "$main")"
check "main window client area is 515 x 292" test "$(field "$main" client)" = "515,292"
check "main window has no frame" test "$ww,$wh" = "515,292"
check "main window is centred on the screen" \
    test "$wx,$wy" = "$(((screen_w - 515) / 2)),$(((screen_h - 292) / 2))"
check "main window has no title bar" test "$(field "$main" caption)" = 0
check "main window is layered with the pure green colour key" \
    test "$(field "$main" layered),$(field "$main" key),$(field "$main" flags)" = "1,00FF00,1"
check "main window has a taskbar button" test "$(field "$main" appwindow)" = 1
check "the focus starts on 退出" grep -q 'focus=ThunderRT6CommandButton:"退出"' <<<"$main"
check "Data folder deployed" test -f "$game/Data/WinRAR/WinRAR.exe"

confirm_enabled() { children Tarnvik | grep -m1 'ThunderRT6CommandButton "确认"' | grep -q 'enabled=1'; }
check "确认 starts disabled" test "$(confirm_enabled && echo 1 || echo 0)" = 0

shot main-window
check "no pure green is visible anywhere in the main window" \
    test "$(green_pixels main-window "${ww}x${wh}+${wx}+${wy}")" = 0
check "the corners show what lies under the window" \
    test "$(pixel main-window "$wx" "$wy")" = "$(pixel before "$wx" "$wy")"
check "the right column shows what lies under the window" \
    test "$(pixel main-window $((wx + 514)) $((wy + 100)))" = "$(pixel before $((wx + 514)) $((wy + 100)))"
check "the prompt text is drawn (请选择您要转换的版本)" \
    test "$(dark_pixels main-window "201x17+$((wx + 296))+$((wy + 112))")" -gt 40
# The pointer over a green corner is over whatever lies beneath, not over the window.
window_under() { xdotool mousemove "$1" "$2" getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
main_x_window=$(window_under $((wx + 250)) $((wy + 150)))
check "the green corners let the pointer through to the window underneath" \
    test "$(window_under $((wx + 1)) $((wy + 1)))" != "$main_x_window"
check "the right column lets the pointer through" \
    test "$(window_under $((wx + 514)) $((wy + 150)))" != "$main_x_window"
park_pointer
for i in 0 1 2; do
    check "the label of choice $((i + 1)) is drawn" \
        test "$(dark_pixels main-window "185x17+$((wx + 320))+$((wy + 144 + 24 * i))")" -gt 30
done

# --- The skinned buttons, under the real pointer -------------------------------------------------
# A button's column 1 at mid height is its inner frame, whose colour tells the look it is drawn
# in; column 0 is the outer ring.
button_rect() { rect_of "$(children Tarnvik | grep -m1 "ThunderRT6CommandButton \"$1\"")"; }
button_pixel() {  # shot, button rect, column
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    pixel "$1" $((x + $3)) $((y + h / 2))
}
quit_rect=$(button_rect 退出)
check "退出 is drawn focused: blue inner frame in a dark blue ring" \
    test "$(button_pixel main-window "$quit_rect" 1),$(button_pixel main-window "$quit_rect" 0)" = 8CAEE7,003C73
check "确认 is drawn disabled" test "$(button_pixel main-window "$(button_rect 确认)" 0)" = ABAB90
read -r cx cy <<<"$(centre_of "$quit_rect")"
xdotool mousemove "$cx" "$cy"
sleep 0.5
shot exit-hot
check "退出 is hot under the pointer: orange inner frame" \
    test "$(button_pixel exit-hot "$quit_rect" 1)" = FFB231
xdotool mousedown 1
sleep 0.3
shot exit-pressed
check "退出 is drawn pressed while the button is held" \
    test "$(button_pixel exit-pressed "$quit_rect" 1)" = BFBFB2
park_pointer # let go away from the button: no click
xdotool mouseup 1
sleep 0.3
check "a press let go away from 退出 does not end the program" test -n "$(window_line Tarnvik)"

# Screen rectangles of the three boxes (their picture boxes), in tab order check1..check3.
box_rects() { children Tarnvik | grep 'ThunderRT6PictureBoxDC' | sed 's/.*rect=//'; }
mapfile -t boxes < <(box_rects)
check "three check boxes of 13 x 13" test "${#boxes[@]}" = 3
checked_boxes() {  # which boxes show the check mark, as "1 0 0"
    local name=$1 b r x y out=""
    for r in "${boxes[@]}"; do
        IFS=, read -r x y _ _ <<<"$r"
        # The mark's elbow in the normal checked image.
        if [ "$(pixel "$name" $((x + 5)) $((y + 8)))" = 21A121 ]; then out+="1 "; else out+="0 "; fi
    done
    echo "${out% }"
}

# --- The choices stay exclusive and 确认 is enabled exactly while one is chosen -----------------
chosen=0
step=0
for n in 1 1 2 3 3 2 1 2 2 3 1 1 3; do
    step=$((step + 1))
    read -r cx cy <<<"$(centre_of "${boxes[n - 1]}")"
    click_at "$cx" "$cy"
    park_pointer
    sleep 0.3
    if [ "$chosen" = "$n" ]; then chosen=0; else chosen=$n; fi
    expected=""
    for i in 1 2 3; do expected+="$([ "$i" = "$chosen" ] && echo 1 || echo 0) "; done
    shot "choice-$step"
    check "after click $step (on check$n) the boxes read ${expected% }" \
        test "$(checked_boxes "choice-$step")" = "${expected% }"
    check "after click $step 确认 is $([ "$chosen" = 0 ] && echo disabled || echo enabled)" \
        test "$(confirm_enabled && echo 1 || echo 0)" = "$([ "$chosen" = 0 ] && echo 0 || echo 1)"
done

# --- Dragging by the top strip: the left button moves the window, the right one does not --------
drag() {  # button dx dy
    xdotool mousemove $((wx + 200)) $((wy + 40)) mousedown "$1"
    sleep 0.2
    xdotool mousemove $((wx + 200 + $2 / 2)) $((wy + 40 + $3 / 2))
    sleep 0.2
    xdotool mousemove $((wx + 200 + $2)) $((wy + 40 + $3))
    sleep 0.2
    xdotool mouseup "$1"
    sleep 0.3
    park_pointer
}
drag 3 -90 -70
check "a right-button drag leaves the window where it was" \
    test "$(rect_of "$(window_line Tarnvik)")" = "$wx,$wy,515,292"
drag 1 -90 -70
check "a left-button drag on the top strip moves the window" \
    test "$(rect_of "$(window_line Tarnvik)")" = "$((wx - 90)),$((wy - 70)),515,292"
IFS=, read -r wx wy ww wh <<<"$(rect_of "$(window_line Tarnvik)")"
mapfile -t boxes < <(box_rects)

# --- A conversion to 1.08 through the interface --------------------------------------------------
# Each click runs the rule above; stop when check2 alone is chosen.
if [ "$chosen" != 2 ]; then
    read -r cx cy <<<"$(centre_of "${boxes[1]}")"
    click_at "$cx" "$cy"
    park_pointer
    chosen=2
    sleep 0.3
fi
confirm=$(children Tarnvik | grep -m1 'ThunderRT6CommandButton "确认"')
confirm_rect=$(rect_of "$confirm")
shot confirm-normal
check "确认 is drawn enabled: light inner frame in a dark blue ring" \
    test "$(button_pixel confirm-normal "$confirm_rect" 1),$(button_pixel confirm-normal "$confirm_rect" 0)" = FAFAF9,003C73
read -r cx cy <<<"$(centre_of "$confirm_rect")"
xdotool mousemove "$cx" "$cy"
sleep 0.5
shot confirm-hot
check "确认 is hot under the pointer" test "$(button_pixel confirm-hot "$confirm_rect" 1)" = FFB231
xdotool mousedown 1
sleep 0.3
shot confirm-pressed
check "确认 is drawn pressed while the button is held" \
    test "$(button_pixel confirm-pressed "$confirm_rect" 1)" = BFBFB2
xdotool mouseup 1
# The question box: a dialog owned by the main window.
dialog_with() {  # text, seconds
    local i
    for ((i = 0; i < $2 * 5; i++)); do
        if state | awk '/^window #32770/ {d = $0} /^  child/ && d != "" {print d "\t" $0}' |
            grep -q "\"$1\""; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}
dialog_button() {  # the rectangle of the dialog's button whose text matches $1
    state | awk '/^window/ {on = ($2 == "#32770")} on && /^  child Button/' |
        grep -m1 -E "\"($1)\"" | sed 's/.*rect=//'
}
check "the confirmation for 1.08 is asked" dialog_with "您确认将当前版本转换为1.08" 20
shot question-1.08
yes=$(dialog_button '&Yes|是\(&Y\)|Yes')
[ -n "$yes" ] || die "no Yes button in the question"
no=$(dialog_button '&No|否\(&N\)|No')
check "the question's buttons are skinned in the main window's scheme" \
    test "$(button_pixel question-1.08 "$yes" 0),$(button_pixel question-1.08 "$no" 0)" = 003C73,003C73
read -r cx cy <<<"$(centre_of "$yes")"
click_at "$cx" "$cy"
park_pointer
check "the conversion to 1.08 reports success" dialog_with "版本转换为1.08成功" 120
shot success-1.08
ok=$(dialog_button 'OK|确定')
[ -n "$ok" ] || die "no OK button in the report"
read -r cx cy <<<"$(centre_of "$ok")"
click_at "$cx" "$cy"
park_pointer
sleep 0.3
same_tree() {  # every file of tree $1 is in $2 with the same content
    (cd "$1" && find . -type f) | while read -r f; do cmp -s "$1/$f" "$2/$f" || exit 1; done
}
check "the 1.08 files are in the game folder" same_tree "$samples/trees/1.08" "$game"
check "the staging folder is gone" test ! -e "$game/TexturePatch"
check "the package received the patch image" \
    bash -c "7zz l '$game/TexturePatch.pak' | grep -q 'ht.jpg'"
check "the main window stays open with its choice" test -n "$(window_line Tarnvik)"

# --- 退出 ends the program ---------------------------------------------------------------------
quit=$(children Tarnvik | grep -m1 'ThunderRT6CommandButton "退出"')
read -r cx cy <<<"$(centre_of "$(rect_of "$quit")")"
click_at "$cx" "$cy"
park_pointer
check "退出 ends the program" wait_app_end 20

# --- A read-only game folder: the error report, then nothing created and nothing lost ------------
# The immutable flag stops even root from creating entries, as a read-only folder stops a player.
locked="$art/locked"
"$repo/samples/assemble-game-folder" "$samples" "$locked"
cp "$exe" "$locked/tarnvik.exe"
if chattr +i "$locked" 2>/dev/null; then
    start_app "$locked"
    locked_pid=$app_pid
    check "a read-only game folder gives the run time's error report" wait_for_window tarnvik 30
    shot read-only-folder
    check "the main window never shows in a read-only folder" test -z "$(window_line Tarnvik)"
    ok=$(dialog_button 'OK|确定')
    if [ -n "$ok" ]; then
        read -r cx cy <<<"$(centre_of "$ok")"
        click_at "$cx" "$cy"
        park_pointer
    fi
    rc=0
    wait "$locked_pid" || rc=$?
    app_pid=
    chattr -i "$locked"
    check "the program ends with the error's number ($rc)" test "$rc" -ne 0
    check "nothing is created in a read-only folder" test ! -e "$locked/Data"
    check "the game files are untouched" same_tree "$samples/trees/1.07" "$locked"
else
    echo "skip - read-only game folder (chattr +i is not available here)"
fi

# --- Outside a game folder: only the prompt window -----------------------------------------------
elsewhere="$art/elsewhere"
mkdir -p "$elsewhere"
cp "$exe" "$elsewhere/tarnvik.exe"
start_app "$elsewhere"
wait_for_window "错误信息" 30 || die "the prompt window did not appear"
sleep 0.5
prompt=$(window_line "错误信息")
echo "$prompt"
check "the main window never shows outside a game folder" test -z "$(window_line Tarnvik)"
check "the prompt window's client area is 312 x 95" test "$(field "$prompt" client)" = "312,95"
check "the prompt window has a title bar" test "$(field "$prompt" caption)" = 1
IFS=, read -r px py pw ph <<<"$(rect_of "$prompt")"
check "the prompt window is centred on the screen" \
    test "$px,$py" = "$(((screen_w - pw) / 2)),$(((screen_h - ph) / 2))"
check "no Data folder is created outside a game folder" test ! -e "$elsewhere/Data"
shot prompt-window
ok=$(children "错误信息" | grep -m1 'ThunderRT6CommandButton "确认"')
check "the prompt window's 确认 is skinned and focused" \
    test "$(button_pixel prompt-window "$(rect_of "$ok")" 1),$(button_pixel prompt-window "$(rect_of "$ok")" 0)" = 8CAEE7,003C73
read -r cx cy <<<"$(centre_of "$(rect_of "$ok")")"
click_at "$cx" "$cy"
park_pointer
check "确认 of the prompt window ends the program" wait_app_end 20

echo "screenshots: $art/main-window.png $art/exit-hot.png $art/exit-pressed.png" \
    "$art/confirm-normal.png $art/confirm-hot.png $art/confirm-pressed.png" \
    "$art/question-1.08.png $art/prompt-window.png"
[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all end-to-end checks passed"
