#!/bin/sh
# The whole program under a real X server, driven like a player would:
#   smoke.sh <path/to/tiraluk> [screenshot.png]
# Starts Xvfb on a free display, runs the game in an empty directory, closes
# the info window, deals a new game, moves the top stone of the long track
# into the first slot of the second pool, quits through the menu and checks
# the exit status and the highscore file. With a second argument, the board
# right after the deal is saved there.
#
# Without a window manager windows sit at 0,0 without a frame, so window
# coordinates are client coordinates of the board window; the board picture
# starts below the menu bar.
set -eu

. "$(dirname "$(readlink -f "$0")")/../../scripts/xvfb.sh"
. "$(dirname "$(readlink -f "$0")")/xwindows.sh"

game=$(readlink -f "$1")
shot=${2:+$(readlink -f -- "$2" 2>/dev/null || echo "$2")}
BOARD_HEIGHT=525
TITLE='Tiraluk V1.05'

tmp=$(mktemp -d)
# The window's kept size is a setting: every run starts without one, and
# never touches the settings of whoever runs the test.
export XDG_CONFIG_HOME="$tmp/config"
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -s "$tmp/game.log" ] && { echo "game output:" >&2; tail -n 20 "$tmp/game.log" >&2; }
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        import -window root "$tmp/failure.png" 2>/dev/null &&
            cp "$tmp/failure.png" "${TMPDIR:-/tmp}/tiraluk-smoke-failure.png" &&
            echo "screen at the failure: ${TMPDIR:-/tmp}/tiraluk-smoke-failure.png" >&2
    fi
    exit 1
}

start_xvfb "$tmp" || fail "no X server"

# Clicks the centre of a 30 x 30 element whose board coordinates are given.
click_element() {
    xdotool mousemove --window "$board" $(($1 + 15)) $(($2 + 15 + menu_height)) click 1
    sleep 0.4
}
# Number of pixels that differ between two screenshots inside one element.
changed_pixels() {
    geometry=30x30+$3+$(($4 + menu_height))
    compare -metric AE "$1[$geometry]" "$2[$geometry]" null: 2>&1 || true
}

game_dir=$tmp/run
mkdir "$game_dir"
(cd "$game_dir" && QT_QPA_PLATFORM=xcb exec "$game" >"$tmp/game.log" 2>&1) &
game_pid=$!

board=$(wait_window "$TITLE") || true
[ -n "$board" ] || fail "no window \"$TITLE\""
eval "$(xdotool getwindowgeometry --shell "$board")"
menu_height=$((HEIGHT - BOARD_HEIGHT))
[ "$WIDTH" -eq 700 ] || fail "board window is $WIDTH pixels wide, expected 700"
[ "$menu_height" -gt 0 ] || fail "board window is only $HEIGHT pixels high"

# The info window comes up at the first activation.
info=$(wait_window Programminfo) || true
[ -n "$info" ] || fail "the info window did not appear"
# Closed by a click on its flat "OK" button: 105 x 33 at 144,320 of the window.
xdotool mousemove --window "$info" $((144 + 52)) $((320 + 16)) click 1
wait_gone Programminfo || fail "the info window did not close"

xdotool windowfocus --sync "$board" 2>/dev/null || true
xdotool key alt+s
sleep 0.3
xdotool key n
sleep 0.6

pixels=false
if command -v import >/dev/null 2>&1 && command -v compare >/dev/null 2>&1; then
    pixels=true
    import -window "$board" "$tmp/dealt.png"
    [ -z "$shot" ] || cp "$tmp/dealt.png" "$shot"
fi

click_element 272 100   # b15, the top stone of the long track
click_element 496 176   # p21, first slot of the second pool
if $pixels; then
    import -window "$board" "$tmp/moved.png"
    slot=$(changed_pixels "$tmp/dealt.png" "$tmp/moved.png" 496 176)
    track=$(changed_pixels "$tmp/dealt.png" "$tmp/moved.png" 272 100)
    echo "pixels changed: p21 $slot, b15 $track"
    [ "$slot" -ge 100 ] || fail "the stone did not appear in p21 ($slot pixels changed)"
    [ "$track" -ge 100 ] || fail "the stone did not leave b15 ($track pixels changed)"
else
    echo "ImageMagick missing: the move is not checked on screen"
fi

xdotool windowfocus --sync "$board" 2>/dev/null || true
xdotool key alt+s
sleep 0.3
xdotool key b
confirm=$(wait_window 'Bestätigung') || true
[ -n "$confirm" ] || fail "no confirmation box on quitting"
xdotool windowfocus --sync "$confirm" 2>/dev/null || true
xdotool key Return

expect_clean_exit "$game_pid" Return
size=$(stat -c %s "$game_dir/Highscore.hsf")
[ "$size" -eq 1300 ] || fail "Highscore.hsf has $size bytes, expected 1300"
echo "smoke test passed"
