#!/bin/sh
# Start-up time, memory and idle cost of the game, side by side with the
# least Qt Widgets program with a menu bar (bench/minimal), under Xvfb.
#
#   bench/startup.sh [build-dir] [runs]      (defaults: build, 10)
#
# Start-up: time from fork to the MapNotify of the window with the program's
# title (bench/mapwait.cpp watches the root window, so there is no polling
# interval in the figure), and the CPU time the program used until then
# (/proc/<pid>/task/*/schedstat), which a busy machine disturbs less. Memory: VmHWM one second after the map, just
# before the program is ended. Runs alternate game/minimal after one unmeasured
# warm-up run of each; the medians and the ratios game/minimal are printed.
# Start-up is measured twice: at QT_SCALE_FACTOR=1 on a 1024 x 768 screen and
# at QT_SCALE_FACTOR=2 (both programs) on a 2048 x 1536 one, where the game
# draws its 2x pictures.
#
# CPU: utime+stime from /proc/<pid>/stat over 10 s, once after "Neu" with
# nothing held, once with the top stone b15 picked (blinking).
# Wake-ups: voluntary context switches of all threads (/proc/<pid>/task/*/
# status) over the same 10 s: every time a thread blocks after running, it
# counts one. With strace installed, the blocking system calls are also
# counted over a further 10 s while nothing blinks.
#
# The sound device: SDL picks the driver from the environment; run with
# SDL_AUDIODRIVER=dummy to have an open device on a machine without sound.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/xvfb.sh"
build=$(readlink -f "${1:-$ROOT/build}")
runs=${2:-10}
game=$build/app/tiraluk
[ -x "$game" ] || { echo "no $game: build the target tiraluk first" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is needed" >&2; exit 1; }
done

# The yardstick is built with the game's compiler, build type and flags.
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cxx=$(cache_value CMAKE_CXX_COMPILER)
build_type=$(cache_value CMAKE_BUILD_TYPE)
type_upper=$(echo "$build_type" | tr '[:lower:]' '[:upper:]')
if [ "$(cache_value TIRALUK_SANITIZE)" = ON ]; then
    echo "warning: $build is built with sanitizers; the figures mean little" >&2
fi
bench=$build/bench
cmake -S "$ROOT/bench/minimal" -B "$bench/minimal" -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" \
    -DCMAKE_CXX_FLAGS="$(cache_value CMAKE_CXX_FLAGS)" \
    -DCMAKE_CXX_FLAGS_"$type_upper"="$(cache_value CMAKE_CXX_FLAGS_"$type_upper")" >/dev/null
cmake --build "$bench/minimal" >/dev/null
minimal=$bench/minimal/minimal
"$cxx" -O2 -std=c++20 "$ROOT/bench/mapwait.cpp" -lX11 -o "$bench/mapwait"
mapwait=$bench/mapwait

tmp=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
# The game keeps Highscore.hsf in its working directory; after the warm-up
# run every measured start finds it there, as a player's would.
play=$tmp/play
mkdir "$play"
cd "$play"

echo "build: $build ($build_type, $cxx)"
echo "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-<unset>}, runs: $runs"
echo

measure() {  # measure <file> <title> <program>
    "$mapwait" --settle 1000 "$2" -- "$3" >>"$1" 2>>"$tmp/programs.log" ||
        { tail -n 20 "$tmp/programs.log" >&2; echo "run of $3 failed" >&2; exit 1; }
}
median() {  # median <file> <key>
    sed -n "s/.*$2=\\([0-9.]*\\).*/\\1/p" "$1" | sort -n | awk '
        { v[NR] = $1 }
        END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# startup <scale> <screen>: game and yardstick in turns under QT_SCALE_FACTOR
# <scale>, on an Xvfb screen of <screen> device pixels (at scale 2 the game
# needs 1600 x 1200 of them to see the 800 x 600 it asks for).
startup() {
    start_xvfb "$tmp" "$2" || exit 1
    echo "QT_SCALE_FACTOR=$1, display $DISPLAY (Xvfb $2x24)"
    : >"$tmp/game"
    : >"$tmp/minimal"
    (
        export QT_SCALE_FACTOR=$1
        measure /dev/null 'Tiraluk V1.05' "$game"
        measure /dev/null Minimal "$minimal"
        i=1
        while [ $i -le "$runs" ]; do
            measure "$tmp/game" 'Tiraluk V1.05' "$game"
            measure "$tmp/minimal" Minimal "$minimal"
            i=$((i + 1))
        done
    ) || exit 1
    stop_xvfb
    gm=$(median "$tmp/game" map_ms); mm=$(median "$tmp/minimal" map_ms)
    gc=$(median "$tmp/game" cpu_ms); mc=$(median "$tmp/minimal" cpu_ms)
    gh=$(median "$tmp/game" hwm_kb); mh=$(median "$tmp/minimal" hwm_kb)
    echo "start-up to map (median of $runs), ms:  game $gm   minimal $mm   ratio $(echo "$gm $mm" | awk '{printf "%.2f", $1 / $2}')"
    echo "   game runs:    $(sed -n 's/.*map_ms=\([0-9.]*\).*/\1/p' "$tmp/game" | tr '\n' ' ')"
    echo "   minimal runs: $(sed -n 's/.*map_ms=\([0-9.]*\).*/\1/p' "$tmp/minimal" | tr '\n' ' ')"
    echo "CPU time up to the map (median), ms: game $gc   minimal $mc   ratio $(echo "$gc $mc" | awk '{printf "%.2f", $1 / $2}')"
    echo "peak resident memory (median), kB:     game $gh   minimal $mh   ratio $(echo "$gh $mh" | awk '{printf "%.2f", $1 / $2}')"
    echo
}
startup 1 1024x768
startup 2 2048x1536

# --- CPU and wake-ups of one running game ---
start_xvfb "$tmp" 1024x768 || exit 1
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
# "tid count" per thread. A thread pool's idle threads end on their own, so
# a window's wake-ups are summed per thread alive at its end (from 0 for a
# thread started within it); a thread that ended within it is counted apart.
switches() {
    for t in /proc/"$game_pid"/task/*; do
        printf '%s %s\n' "${t##*/}" "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null)"
    done
}
woken() {  # woken <before> <after>: "wake-ups ended-threads"
    printf '%s\n--\n%s\n' "$1" "$2" | awk '
        $0 == "--" { after = 1; next }
        !after { before[$1] = $2; next }
        { n += $2 - ($1 in before ? before[$1] : 0); alive[$1] = 1 }
        END { for (t in before) if (!(t in alive)) gone++; print n + 0, gone + 0 }'
}
per_thread() {
    for t in /proc/"$game_pid"/task/*; do
        printf '%s=%s ' "$(cat "$t/comm")" "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status")"
    done
}
hz=$(getconf CLK_TCK)
window=10
sample() {  # sample <label>
    t0=$(cpu_ticks); s0=$(switches); before=$(per_thread)
    sleep $window
    t1=$(cpu_ticks); s1=$(switches); after=$(per_thread)
    set -- "$1" $(woken "$s0" "$s1")
    echo "$1: CPU $(echo "$t0 $t1 $hz $window" | awk '{printf "%.2f", ($2 - $1) * 100 / $3 / $4}') % of a core" \
         "($((t1 - t0)) ticks of 1/$hz s in $window s), wake-ups $2 in $window s" \
         "(threads alive at the end; $3 ended within it)"
    echo "   per thread before: $before"
    echo "   per thread after:  $after"
}

"$game" >>"$tmp/programs.log" 2>&1 &
game_pid=$!
board=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tiraluk V1\.05$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$board")"
menu_height=$((HEIGHT - 525))
info=$(timeout 20 xdotool search --sync --onlyvisible --name '^Programminfo$' | head -n 1)
# The info window closes only through its flat OK button (144,320 105x33).
xdotool mousemove --window "$info" 196 336 click 1
sleep 1
xdotool windowfocus --sync "$board" 2>/dev/null || true
xdotool key alt+s
sleep 0.3
xdotool key n
xdotool mousemove --window "$board" 650 $((20 + menu_height))  # off the stones, then still
sleep 2

sample "dealt, nothing held"
if command -v strace >/dev/null 2>&1; then
    timeout -s INT $window strace -f -c -o "$tmp/strace" -p "$game_pid" >/dev/null 2>&1 || true
    echo "   strace -f -c over $window s, blocking calls:"
    grep -E ' (poll|ppoll|select|pselect6|epoll_wait|epoll_pwait|futex|nanosleep|clock_nanosleep|read)$' "$tmp/strace" |
        awk '{ printf "      %s: %s calls\n", $NF, $4 } END { if (NR == 0) print "      none" }'
fi
xdotool mousemove --window "$board" 287 $((115 + menu_height)) click 1   # b15
xdotool mousemove --window "$board" 650 $((20 + menu_height))
sleep 1
sample "b15 blinking"
