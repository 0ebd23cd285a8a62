# Shared by the scripts: paths and the Wine/Xvfb helpers. Sourced, never run.
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# BUILD_ROOT lets several builds of one checkout live side by side (default: build/).
BUILD_ROOT=${BUILD_ROOT:-$REPO/build}
mkdir -p "$BUILD_ROOT"
BUILD_ROOT=$(cd "$BUILD_ROOT" && pwd)
export BUILD_ROOT
export WINEPREFIX="$BUILD_ROOT/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The locale Windows programs run in, as on a player's system: scripts/wineprefix compiles it
# into the prefix, scripts/wine-run sets it for each program.
export TARNVIK_WINE_LOCALE=zh_CN.UTF-8
# The 64-bit loader by its own name: Debian's `wine` takes the 32-bit loader whenever wine32 is
# installed, even for 64-bit programs, and on a machine that runs 32-bit code under emulation
# every start then takes minutes. The 64-bit loader hands a 32-bit program on by itself.
if [ -x /usr/lib/wine/wine64 ]; then
    export TARNVIK_WINE=/usr/lib/wine/wine64
else
    export TARNVIK_WINE=wine
fi

TARNVIK_XVFB_PID=
# start_xvfb: when DISPLAY is unset, start our own Xvfb on a free display and export DISPLAY.
start_xvfb() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local n=99
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    TARNVIK_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on :$n" >&2
    return 1
}

# start_wineserver: one persistent wineserver for the prefix, detached from our pipes so a
# CI log is never held open by it.
start_wineserver() {
    wineserver -p </dev/null >/dev/null 2>&1 &
    sleep 0.2
    # The first Wine process starts the prefix's services (services.exe, winedevice, explorer);
    # they inherit its descriptors and outlive it, so start them here with /dev/null, not
    # under CTest, whose pipes they would hold open.
    "$REPO/scripts/wine-run" "$WINEPREFIX" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}

stop_session() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$TARNVIK_XVFB_PID" ]; then
        kill "$TARNVIK_XVFB_PID" 2>/dev/null || true
        wait "$TARNVIK_XVFB_PID" 2>/dev/null || true
        TARNVIK_XVFB_PID=
    fi
}

# can_run_i386: whether this kernel runs 32-bit x86 Linux programs (Wine's 32-bit loader is
# one). Kernels built or booted without IA-32 emulation refuse them. The probe is a 96-byte
# static ELF that exits with 42.
can_run_i386() {
    local probe
    probe=$(mktemp)
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000\270\001\000\000\000\273\052\000\000\000\315\200' >"$probe"
    chmod +x "$probe"
    local rc=0
    "$probe" 2>/dev/null || rc=$?
    rm -f "$probe"
    [ "$rc" -eq 42 ]
}
