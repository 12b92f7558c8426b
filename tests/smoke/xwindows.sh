# Sourced by the end-to-end scripts that drive the game under an X server.
# Each helper polls with a bounded number of tries; none waits blindly.

# wait_window <title>: waits until a visible window with exactly this title
# exists and prints its id. Polls instead of `search --sync`: a window that
# vanishes during a search (a menu closing) makes xdotool fail with
# BadWindow, which must not count as "not there".
wait_window() {
    _i=0
    while [ $_i -lt 200 ]; do
        _id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$_id" ]; then
            echo "$_id"
            return 0
        fi
        _i=$((_i + 1))
        sleep 0.1
    done
    return 1
}

# wait_gone <title>: waits until no visible window with exactly this title is
# left; false after 10 s.
wait_gone() {
    _i=0
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        _i=$((_i + 1))
        [ $_i -le 100 ] || return 1
        sleep 0.1
    done
}
