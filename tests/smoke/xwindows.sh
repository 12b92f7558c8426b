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

# expect_clean_exit <pid> <what>: waits up to 5 s for the game to end after
# the answer to "Programm beenden?", then fails unless it exited with 0 and
# left Highscore.hsf in $game_dir. Clears $game_pid so the cleanup trap does
# not kill a process that is gone.
expect_clean_exit() {
    _i=0
    while kill -0 "$1" 2>/dev/null; do
        _i=$((_i + 1))
        [ $_i -le 50 ] || fail "$2 did not end the game within 5 seconds"
        sleep 0.1
    done
    _status=0
    wait "$1" || _status=$?
    game_pid=
    [ "$_status" -eq 0 ] || fail "the game ended with status $_status"
    [ -f "$game_dir/Highscore.hsf" ] || fail "no Highscore.hsf in the working directory"
}
