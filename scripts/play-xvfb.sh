#!/bin/sh
# Hand play without a desktop: starts Xvfb on display :N (default :71), the
# built game in a fresh empty directory (so a new Highscore.hsf is made),
# and prints where the board window sits. Drive it with xdotool on the same
# display. Without a window manager windows have no title bar but are still
# centred by the game; keys went to the newest box in practice, and a click
# into a window helps when they do not.
#
#   scripts/play-xvfb.sh [display]        start; prints the pids to stop
#   DISPLAY=:71 import -window root x.png  screenshot
#   DISPLAY=:71 xdotool search --name "Tiraluk V1.05" getwindowgeometry
#
# The board's client area starts below the menu bar: window top + 19.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DISP=${1:-:71}
GAME=${TIRALUK_BIN:-$ROOT/build/app/tiraluk}
[ -x "$GAME" ] || { echo "no game at $GAME (set TIRALUK_BIN)" >&2; exit 1; }
GAME=$(cd "$(dirname "$GAME")" && pwd)/$(basename "$GAME")

WORK=$(mktemp -d /tmp/tiraluk-play.XXXXXX)
Xvfb "$DISP" -screen 0 1024x768x24 >"$WORK/xvfb.log" 2>&1 &
XPID=$!
sleep 1
(cd "$WORK" && DISPLAY=$DISP exec "$GAME" >"$WORK/game.log" 2>&1) &
GPID=$!
sleep 3
DISPLAY=$DISP xdotool search --onlyvisible --name "Tiraluk V1.05" getwindowgeometry || true
echo "working directory: $WORK"
echo "stop with: kill $GPID $XPID"
