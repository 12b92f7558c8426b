#!/bin/bash
# Soak test of the real program: under Xvfb, in a fresh working directory,
# random clicks on the board and random menu keys, with every box answered by
# Return or Escape, for a bounded time. Fails if the program crashes or exits,
# loses its board window, or its resident memory keeps growing.
#   scripts/soak.sh [seconds] [binary]   (default: 60 s, build/app/tiraluk)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/xvfb.sh"
DURATION=${1:-60}
BIN=$(realpath "${2:-$ROOT/build/app/tiraluk}")
SEED=${SOAK_SEED:-$(date +%s)}
RANDOM=$SEED
echo "soak: $DURATION s of $BIN, seed $SEED (SOAK_SEED=$SEED repeats the choices)"

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    stop_xvfb
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "soak: FAIL: $*" >&2
    echo "soak: last actions:${LAST_ACTIONS:-}" >&2
    exit 1
}

start_xvfb "$WORK" || fail "Xvfb did not start"

mkdir "$WORK/game"
cd "$WORK/game"
SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$BIN" >"$WORK/app.log" 2>&1 &
APP_PID=$!

main_window() {
    { xdotool search --pid "$APP_PID" --name '^Tiraluk V1\.05$' 2>/dev/null || true; } | head -n 1
}
MAIN=""
for _ in $(seq 100); do
    MAIN=$(main_window)
    [ -n "$MAIN" ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at start-up: $(cat "$WORK/app.log")"
    sleep 0.1
done
[ -n "$MAIN" ] || fail "no board window appeared"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status"; }

# Element positions on the board picture (top-left corners; stones are
# about 24 pixels across): track tops, pool slots and the flush button.
TARGETS=(
    "284 112" "256 104" "226 108" "196 130" "184 160" "156 182" "172 212" "156 242"
    "248 202" "252 232" "236 262" "256 292" "250 322" "256 352"
    "422 103" "426 136" "392 124" "508 188" "500 220" "472 196" "368 236" "404 252" "396 212"
    "512 288"
)
# Menu keys that never reach "&Beenden" (ending the program is no failure
# this test could see): new game (weighted: without a game the clicks
# do little), highscore, give up, levels, info, help.
KEYS=("alt+s n" "alt+s n" "alt+s n" "alt+s h" "alt+s r" "alt+o g l" "alt+o g m" "alt+o g s" "alt+o s" "F1" "F2")

# The board picture lies below the menu bar, at the bottom of the window.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$MAIN")"
    BOARD_TOP=$((HEIGHT - 525))
}
geometry

# Closes whatever the program shows on top of the board: every other window
# of the program gets Return or Escape (help viewer and info window too).
answer_boxes() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null || true); do
        [ "$w" = "$MAIN" ] && continue
        xdotool windowfocus "$w" 2>/dev/null || true
        # Return or Escape: either closes every window and box of the program,
        # and Return says Yes to questions, so games are started and ended.
        if [ $((RANDOM % 2)) -eq 0 ]; then
            xdotool key --clearmodifiers Return 2>/dev/null || true
        else
            xdotool key --clearmodifiers Escape 2>/dev/null || true
        fi
    done
}

send_keys() {
    xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
    for key in "$@"; do
        xdotool key --clearmodifiers "$key" 2>/dev/null || true
        sleep 0.15
    done
}

# Warm-up before memory is sampled: everything the program loads only when
# first needed (each window, the help document, the sound libraries, the
# stone pictures) is loaded once, so that later growth means a leak.
for step in "F2" "alt+s h" "F1" "alt+s n" "pick"; do
    if [ "$step" = pick ]; then
        xdotool mousemove --window "$MAIN" 290 $((120 + BOARD_TOP)) click 1 2>/dev/null || true
        sleep 0.3
        xdotool mousemove --window "$MAIN" 505 $((190 + BOARD_TOP)) click 1 2>/dev/null || true
    else
        # shellcheck disable=SC2086
        send_keys $step
    fi
    sleep 0.5
    answer_boxes
    sleep 0.3
    answer_boxes
done

SAMPLES=()
ACTIONS=0
START=$(date +%s)
NEXT_SAMPLE=$START
LAST_ACTIONS=""
while :; do
    NOW=$(date +%s)
    [ $((NOW - START)) -ge "$DURATION" ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(tail -n 20 "$WORK/app.log")"
    [ -n "$(main_window)" ] || fail "the board window is gone"
    if [ "$NOW" -ge "$NEXT_SAMPLE" ]; then
        SAMPLES+=("$(rss_kb)")
        NEXT_SAMPLE=$((NOW + 1))
    fi

    r=$((RANDOM % 100))
    ACTIONS=$((ACTIONS + 1))
    if [ $r -lt 35 ]; then
        # A move: a stone near the tops of the tracks, then a pool slot.
        read -r x y <<<"${TARGETS[$((RANDOM % 3 == 0 ? 8 + RANDOM % 3 : RANDOM % 3))]}"
        read -r x2 y2 <<<"${TARGETS[$((14 + RANDOM % 9))]}"
        x=$((x + 8 + RANDOM % 8)); y=$((y + 8 + RANDOM % 8 + BOARD_TOP))
        x2=$((x2 + 8 + RANDOM % 8)); y2=$((y2 + 8 + RANDOM % 8 + BOARD_TOP))
        action="move $x,$y -> $x2,$y2"
        xdotool windowfocus "$MAIN" mousemove --window "$MAIN" "$x" "$y" click 1 \
            mousemove --window "$MAIN" "$x2" "$y2" click 1 2>/dev/null || true
    elif [ $r -lt 60 ]; then
        read -r x y <<<"${TARGETS[$((RANDOM % ${#TARGETS[@]}))]}"
        x=$((x + RANDOM % 20)); y=$((y + RANDOM % 20 + BOARD_TOP))
        action="click $x,$y"
        xdotool windowfocus "$MAIN" mousemove --window "$MAIN" "$x" "$y" click 1 2>/dev/null || true
    elif [ $r -lt 75 ]; then
        x=$((RANDOM % 700)); y=$((RANDOM % 525 + BOARD_TOP)); b=$(( (RANDOM % 3) + 1 ))
        action="button $b at $x,$y"
        xdotool windowfocus "$MAIN" mousemove --window "$MAIN" "$x" "$y" click "$b" 2>/dev/null || true
    elif [ $r -lt 85 ]; then
        k=${KEYS[$((RANDOM % ${#KEYS[@]}))]}
        action="keys $k"
        # One key at a time: a menu opened by Alt+letter needs a moment to
        # appear before the item's letter reaches it.
        # shellcheck disable=SC2086
        send_keys $k
    else
        action="answer boxes"
        answer_boxes
    fi
    LAST_ACTIONS="$(echo "$LAST_ACTIONS" | tail -n 19)"$'\n'"  $action"
    # Boxes opened by the last action are answered soon, as a player would.
    [ $((RANDOM % 3)) -eq 0 ] && answer_boxes
done

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(tail -n 20 "$WORK/app.log")"
[ -n "$(main_window)" ] || fail "the board window is gone"
# SOAK_SCREENSHOT=<file.png> keeps a picture of the last moment.
[ -n "${SOAK_SCREENSHOT:-}" ] && import -window root "$SOAK_SCREENSHOT"

# Memory: the median of the last fifth of the samples against the median of
# the second fifth (the first one still includes start-up). Growth beyond
# 10 % or 8 MiB, whichever is more, counts as a leak.
n=${#SAMPLES[@]}
[ "$n" -ge 10 ] || fail "only $n memory samples: run for at least 10 s"
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
fifth=$((n / 5))
early=$(median "${SAMPLES[@]:$fifth:$fifth}")
late=$(median "${SAMPLES[@]:$((n - fifth)):$fifth}")
allowed=$((early / 10 > 8192 ? early / 10 : 8192))
echo "soak: $ACTIONS actions"
echo "soak: resident memory early ${early} kB, late ${late} kB ($n samples)"
[ $((late - early)) -le "$allowed" ] || fail "resident memory grew from ${early} kB to ${late} kB"
echo "soak: passed"
