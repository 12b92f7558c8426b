#!/bin/sh
# The program as a native Wayland client under weston's headless backend:
#   wayland.sh <path/to/tiraluk_wayland_session>
# Starts weston with a private runtime directory and socket, runs the session
# driver (see wayland_session.cpp) on Qt's wayland platform with SDL's null
# audio, and passes if the driver does and Qt wrote nothing to stderr.
set -eu

driver=$(readlink -f "$1")
WIDTH=1024
HEIGHT=768

tmp=$(mktemp -d)
# The window's kept size is a setting: every run starts without one, and
# never touches the settings of whoever runs the test.
export XDG_CONFIG_HOME="$tmp/config"
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -s "$tmp/weston.log" ] && { echo "weston log:" >&2; tail -n 20 "$tmp/weston.log" >&2; }
    exit 1
}

export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
weston --backend=headless-backend.so --no-config --socket=tiraluk-wayland \
    --width=$WIDTH --height=$HEIGHT --idle-time=0 --log="$tmp/weston.log" &
weston_pid=$!

i=0
until [ -S "$XDG_RUNTIME_DIR/tiraluk-wayland" ]; do
    i=$((i + 1))
    [ $i -le 100 ] && kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start"
    sleep 0.1
done

status=0
# Under the sanitizers: whole stacks for what is allocated, so that a leak
# inside a system library that the graphics driver loads and unloads again
# is still known by the libraries above it (scripts/lsan.supp).
if [ -n "${ASAN_OPTIONS:-}" ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export ASAN_OPTIONS
fi
WAYLAND_DISPLAY=tiraluk-wayland QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy \
    TIRALUK_EXPECT_WIDTH=$WIDTH TIRALUK_EXPECT_HEIGHT=$HEIGHT \
    timeout 90 "$driver" 2>"$tmp/stderr" || status=$?
if [ -s "$tmp/stderr" ]; then
    echo "stderr of the program:" >&2
    cat "$tmp/stderr" >&2
    fail "the program wrote to stderr"
fi
[ "$status" -eq 0 ] || fail "the session driver ended with status $status"
echo "Wayland session passed"
