#!/bin/sh
# SIGTERM ends the real program at once, without "Programm beenden?", and
# keeps the game it was playing, an open box as the step the game waits for:
#   sigterm.sh <path/to/tiraluk> <kept game with a level question pending>
# Under a private X server, each case starts the game in one folder, brings
# it to a moment, sends SIGTERM and expects it gone within 5 s with status 0:
#   1. the info window still open: nothing was continued, the file is as it was;
#   2. the kept game continued, its level question open;
#   3. a second start: the same question is open again (the step was kept,
#      not the file moved aside), and SIGTERM ends this one as well.
set -eu

. "$(dirname "$(readlink -f "$0")")/../../scripts/xvfb.sh"
. "$(dirname "$(readlink -f "$0")")/xwindows.sh"

game=$(readlink -f "$1")
fixture=$(readlink -f "$2")
TITLE='Tiraluk V1.05'

tmp=$(mktemp -d)
export XDG_CONFIG_HOME="$tmp/config"
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -s "$tmp/game.log" ] && { echo "game output:" >&2; tail -n 20 "$tmp/game.log" >&2; }
    exit 1
}

start_xvfb "$tmp" || fail "no X server"
game_dir=$tmp/run
mkdir "$game_dir"
cp "$fixture" "$game_dir/Spielstand.tlk"
kept=$game_dir/Spielstand.tlk

start_game() {
    (cd "$game_dir" && QT_QPA_PLATFORM=xcb exec "$game" >>"$tmp/game.log" 2>&1) &
    game_pid=$!
    wait_window "$TITLE" >/dev/null || fail "no window \"$TITLE\""
    info=$(wait_window Programminfo) || fail "the info window did not appear"
}

close_info() {
    # Its flat "OK" button: 105 x 33 at 144,320 of the window.
    xdotool mousemove --window "$info" $((144 + 52)) $((320 + 16)) click 1
    wait_gone Programminfo || fail "the info window did not close"
}

# terminate <what>: SIGTERM, then the game must be gone within 5 s, status 0.
terminate() {
    kill -TERM "$game_pid"
    _i=0
    while kill -0 "$game_pid" 2>/dev/null; do
        _i=$((_i + 1))
        if [ $_i -gt 50 ]; then
            if xdotool search --onlyvisible --name '^Bestätigung$' >/dev/null 2>&1; then
                fail "SIGTERM $1 did not end the game within 5 seconds (it asks \"Programm beenden?\")"
            fi
            fail "SIGTERM $1 did not end the game within 5 seconds"
        fi
        sleep 0.1
    done
    _status=0
    wait "$game_pid" || _status=$?
    game_pid=
    [ "$_status" -eq 0 ] || fail "SIGTERM $1: the game ended with status $_status"
}

start_game
terminate "with the info window open"
cmp -s "$fixture" "$kept" || fail "the kept game changed though it was never continued"

start_game
close_info
# The level question is a warning box.
wait_window 'Warnung' >/dev/null || fail "the kept game's level question did not open"
terminate "with the level question open"
[ -s "$kept" ] || fail "the kept game is gone"

start_game
close_info
wait_window 'Warnung' >/dev/null || fail "the level question was not kept"
# Had the file been unreadable, it would lie aside now.
ls "$game_dir" | grep -q 'unlesbar' && fail "the kept game could not be read after SIGTERM"
terminate "on the second start"
[ -s "$kept" ] || fail "the kept game is gone after the second start"
echo "sigterm test passed"
