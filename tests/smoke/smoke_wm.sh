#!/bin/sh
# The whole program under a real window manager on Xvfb, driven with the keys
# and the mouse only, as a player would; the script never hands out the
# keyboard focus itself:
#   smoke_wm.sh mutter|openbox <path/to/tiraluk> [screenshot-dir]
# Starts in an empty directory; the info window must get the keyboard by
# itself and close with Return; Alt+S, N deals; the top stone of the long
# track is moved into the first slot of the second pool by mouse; the
# highscore window opens and closes with Return; Alt+S, B and J quit with
# exit code 0. Checks the program icon and the centred board on the way, and
# under mutter that the info and highscore windows offer the window manager
# no close, minimise or maximise action. With a third argument, screenshots
# of the info window, the highscore window and the question box go there.
set -eu

here=$(dirname "$(readlink -f "$0")")
. "$here/../../scripts/xvfb.sh"
. "$here/xwindows.sh"

wm=$1
game=$(readlink -f "$2")
shots=${3:-}
BOARD_HEIGHT=525
TITLE='Tiraluk V1.05'

tmp=$(mktemp -d)
# The window's kept size is a setting: every run starts without one, and
# never touches the settings of whoever runs the test.
export XDG_CONFIG_HOME="$tmp/config"
game_pid=
wm_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL ($wm): $*" >&2
    for log in game wm; do
        [ -s "$tmp/$log.log" ] && { echo "$log output:" >&2; tail -n 20 "$tmp/$log.log" >&2; }
    done
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "${TMPDIR:-/tmp}/tiraluk-smoke-$wm-failure.png" 2>/dev/null &&
            echo "screen at the failure: ${TMPDIR:-/tmp}/tiraluk-smoke-$wm-failure.png" >&2
    fi
    exit 1
}

shot() {
    [ -z "$shots" ] || import -window root "$shots/$wm-$1.png"
}

start_xvfb "$tmp" || fail "no X server"

case $wm in
mutter)
    # mutter wants a session bus; a private one dies with this script.
    eval "$(dbus-launch --sh-syntax)"
    mutter --x11 --replace --sm-disable >"$tmp/wm.log" 2>&1 &
    ;;
openbox)
    openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    ;;
*) fail "unknown window manager" ;;
esac
wm_pid=$!

# A window manager announces itself on the root window once it manages.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    i=$((i + 1))
    [ $i -le 150 ] && kill -0 "$wm_pid" 2>/dev/null || fail "$wm did not start"
    sleep 0.1
done

# The keyboard focus as the X server sees it: the focused client window.
focused() {
    xdotool getwindowfocus 2>/dev/null || true
}
wait_focus() {
    i=0
    while [ "$(focused)" != "$1" ]; do
        i=$((i + 1))
        [ $i -le 100 ] || return 1
        sleep 0.1
    done
}
# The window manager's actions offered for a window, one atom per word.
allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //; s/,/ /g'
}
check_no_window_buttons() {
    [ "$wm" = mutter ] || return 0
    i=0
    while ! actions=$(allowed_actions "$1") || [ -z "$actions" ] || echo "$actions" | grep -q 'not found'; do
        i=$((i + 1))
        [ $i -le 50 ] || fail "$2: no _NET_WM_ALLOWED_ACTIONS"
        sleep 0.1
    done
    echo "$2 allows: $actions"
    for action in CLOSE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
        ! echo "$actions" | grep -qw "_NET_WM_ACTION_$action" || fail "$2 offers _NET_WM_ACTION_$action"
    done
    echo "$actions" | grep -qw _NET_WM_ACTION_MOVE || fail "$2 cannot even be moved"
}
# The program icon is on a window when it offers icon pixels (Qt hands the
# window icon over as _NET_WM_ICON: width, height, ARGB values).
check_icon() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | grep -Eq '^_NET_WM_ICON = (32|48|64|128|256), (32|48|64|128|256), ' ||
        fail "$2 has no program icon"
}

game_dir=$tmp/run
mkdir "$game_dir"
(cd "$game_dir" && QT_QPA_PLATFORM=xcb exec "$game" >"$tmp/game.log" 2>&1) &
game_pid=$!

board=$(wait_window "$TITLE") || fail "no window \"$TITLE\""
info=$(wait_window Programminfo) || fail "the info window did not appear"
wait_focus "$info" || fail "the info window did not get the keyboard (focus on $(focused))"
check_no_window_buttons "$info" "the info window"
check_icon "$info" "the info window"
check_icon "$board" "the board window"
shot info

# The board's frame, as the window manager drew it, is centred on the screen.
eval "$(xdotool getwindowgeometry --shell "$board")"
extents=$(xprop -id "$board" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
[ -n "$extents" ] || fail "the window manager set no frame extents"
left=${extents%%,*}
rest=${extents#*,}
right=${rest%%,*}
rest=${rest#*,}
top=${rest%%,*}
bottom=${rest#*,}
abs_x=$(xwininfo -id "$board" | sed -n 's/.*Absolute upper-left X: *//p')
abs_y=$(xwininfo -id "$board" | sed -n 's/.*Absolute upper-left Y: *//p')
frame_cx2=$((2 * (abs_x - left) + WIDTH + left + right))
frame_cy2=$((2 * (abs_y - top) + HEIGHT + top + bottom))
echo "board frame: extents $extents, client at $abs_x,$abs_y ${WIDTH}x$HEIGHT"
[ $((frame_cx2 - 1024)) -ge -2 ] && [ $((frame_cx2 - 1024)) -le 2 ] || fail "board frame not centred horizontally"
[ $((frame_cy2 - 768)) -ge -2 ] && [ $((frame_cy2 - 768)) -le 2 ] || fail "board frame not centred vertically"
menu_height=$((HEIGHT - BOARD_HEIGHT))

xdotool key Return
wait_gone Programminfo || fail "Return did not close the info window"
wait_focus "$board" || fail "the board did not get the keyboard back"

# Opens the game menu with Alt+S and chooses an item by its letter. A menu
# is the program's only override-redirect window (the window manager leaves
# it alone); its window type property is not reliable when the same menu
# opens a second time.
menu_open() {
    for w in $(xdotool search --onlyvisible --classname tiraluk 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
game_menu() {
    xdotool key alt+s
    i=0
    until menu_open; do
        i=$((i + 1))
        [ $i -le 50 ] || fail "Alt+S opened no menu"
        sleep 0.1
    done
    xdotool key "$1"
}
element_shot() {
    import -window "$board" -crop "30x30+$1+$(($2 + menu_height))" +repage "$3"
}
# Waits until the picture of an element differs from the one in file $3.
wait_changed() {
    i=0
    while :; do
        element_shot "$1" "$2" "$tmp/now.png"
        diff=$(compare -metric AE "$3" "$tmp/now.png" null: 2>&1 || true)
        [ "${diff%%.*}" -lt 100 ] 2>/dev/null || return 0
        i=$((i + 1))
        [ $i -le 30 ] || return 1
        sleep 0.1
    done
}
click_element() {
    xdotool mousemove --window "$board" $(($1 + 15)) $(($2 + 15 + menu_height)) click 1
}

element_shot 272 100 "$tmp/b15-empty.png"
game_menu n
wait_changed 272 100 "$tmp/b15-empty.png" || fail "\"Neu\" dealt no stone onto b15"
element_shot 272 100 "$tmp/b15-dealt.png"
element_shot 496 176 "$tmp/p21-empty.png"
click_element 272 100 # pick b15, the top stone of the long track
sleep 0.2
click_element 496 176 # drop it into p21, first slot of the second pool
wait_changed 496 176 "$tmp/p21-empty.png" || fail "the stone did not appear in p21"

game_menu h
highscore=$(wait_window Highscore) || fail "no highscore window"
wait_focus "$highscore" || fail "the highscore window did not get the keyboard"
check_no_window_buttons "$highscore" "the highscore window"
shot highscore
xdotool key Return
wait_gone Highscore || fail "Return did not close the highscore window"
wait_focus "$board" || fail "the board did not get the keyboard back"

game_menu b
confirm=$(wait_window 'Bestätigung') || fail "no confirmation box on quitting"
wait_focus "$confirm" || fail "the question box did not get the keyboard"
check_icon "$confirm" "the question box"
shot question
xdotool key j

expect_clean_exit "$game_pid" J
echo "smoke test under $wm passed"
