# Sourced by the scripts that run the game under a private X server.
# start_xvfb <work-dir> [WxH]: starts Xvfb (a screen of WxH pixels, by default
# 1024x768, 24 bits deep) on a display it picks itself, waits until
# it accepts connections, and sets XVFB_PID and DISPLAY (exported). Xvfb
# writes the display number only once it is ready, so no other server (or a
# dying one of an earlier run) can be mistaken for ours.
# -noreset: an X server resets when its last client leaves and refuses
# connections meanwhile. A helper that looks at the display and goes (a
# dbus-launch, an xprop) would then leave the next client, a window manager
# say, with "Unable to open display" now and then.
# stop_xvfb: ends it again; safe to call twice.

start_xvfb() {
    _xvfb_dir=$1
    : >"$_xvfb_dir/display"
    Xvfb -displayfd 3 -screen 0 "${2:-1024x768}x24" -nolisten tcp -noreset 3>"$_xvfb_dir/display" 2>"$_xvfb_dir/xvfb.log" &
    XVFB_PID=$!
    _xvfb_wait=0
    while ! [ -s "$_xvfb_dir/display" ]; do
        _xvfb_wait=$((_xvfb_wait + 1))
        if [ $_xvfb_wait -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start: $(cat "$_xvfb_dir/xvfb.log")" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$_xvfb_dir/display")
    export DISPLAY
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
