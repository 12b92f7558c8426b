#!/bin/sh
# Builds the web version into build-web/site/ (index.html, one .js, one
# .wasm, the pictures, the sounds and the help), prints its size and
# start-up benchmark, and serves it on http://127.0.0.1:PORT/.
#
#   scripts/web.sh [--no-bench] [--no-serve] [--port N]
#
# The pictures and sounds come from the desktop build's generators (in
# build/, or $TIRALUK_NATIVE_BUILD); the game itself is compiled from the
# same sources by emscripten into build-web/ (or $TIRALUK_WEB_BUILD).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BENCH=1
SERVE=1
PORT=8080
while [ $# -gt 0 ]; do
    case "$1" in
    --no-bench) BENCH=0 ;;
    --no-serve) SERVE=0 ;;
    --port) PORT=$2; shift ;;
    *) echo "usage: $0 [--no-bench] [--no-serve] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

"$ROOT/scripts/install-deps.sh"

# The generators run on this machine; only their output goes to the page.
NATIVE=${TIRALUK_NATIVE_BUILD:-$ROOT/build}
if [ ! -f "$NATIVE/build.ninja" ]; then
    cmake -S "$ROOT" -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$NATIVE" --target tiraluk_picture_files tiraluk_sound_files

# Debian's emscripten finds its acorn only through NODE_PATH when node itself
# is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
WEB=${TIRALUK_WEB_BUILD:-$ROOT/build-web}
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
if [ ! -f "$WEB/cmake/build.ninja" ]; then
    emcmake cmake -S "$ROOT/web" -B "$WEB/cmake" -G Ninja $LAUNCHER >/dev/null
fi
cmake --build "$WEB/cmake"

SITE="$WEB/site"
PICTURES="$NATIVE/assets/pictures/generated"
SOUNDS="$NATIVE/assets/sounds/wav"
rm -rf "$SITE"
mkdir -p "$SITE/pictures" "$SITE/sounds"
cp "$WEB/cmake/tiraluk.js" "$WEB/cmake/tiraluk.wasm" "$SITE/"
cp "$ROOT/help/Tiraluk.hlp" "$SITE/help.html"
for bmp in "$PICTURES"/*.bmp; do
    name=$(basename "$bmp" .bmp)
    [ "$name" = icon ] && continue
    node "$ROOT/web/tools/bmp2png.mjs" "$bmp" "$SITE/pictures/$name.png"
done
cp "$PICTURES/icon-48.png" "$SITE/pictures/icon.png"
# Pictures drawn at twice the size, where the generator makes them, serve
# screens with more than one device pixel per CSS pixel.
SCALES="1"
if [ -d "$PICTURES/2x" ]; then
    mkdir -p "$SITE/pictures/2x"
    for bmp in "$PICTURES"/2x/*.bmp; do
        node "$ROOT/web/tools/bmp2png.mjs" "$bmp" "$SITE/pictures/2x/$(basename "$bmp" .bmp).png"
    done
    for png in "$PICTURES"/2x/*.png; do
        [ -e "$png" ] && cp "$png" "$SITE/pictures/2x/"
    done
    SCALES="1, 2"
fi
# The page learns its pictures from a list written into it, and the
# browser starts loading them while the game is still being compiled.
NAMES=$(cd "$SITE/pictures" && ls -- *.png | sed -e 's/\.png$//' -e '/^icon$/d')
LIST=$(printf '%s\n' $NAMES | sed 's/.*/"&"/' | paste -sd, -)
PRELOAD=""
for name in $NAMES; do
    case "$name" in info | highscore) continue ;; esac
    if [ "$SCALES" = "1" ]; then
        PRELOAD="$PRELOAD<link rel=\"preload\" as=\"image\" href=\"pictures/$name.png\">"
    else
        PRELOAD="$PRELOAD<link rel=\"preload\" as=\"image\" imagesrcset=\"pictures/$name.png 1x, pictures/2x/$name.png 2x\">"
    fi
done
sed -e "s|{\"scales\": \[1\], \"names\": \[\]}|{\"scales\": [$SCALES], \"names\": [$LIST]}|" \
    -e "s|<!-- pictures -->|$PRELOAD|" \
    "$ROOT/web/index.html" >"$SITE/index.html"
cp "$SOUNDS"/*.wav "$SITE/sounds/"
echo "web: site in $SITE"

if [ ! -d "$ROOT/web/node_modules/playwright-core" ]; then
    (cd "$ROOT/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

if [ "$BENCH" = 1 ]; then
    # The yardstick: an empty program from the same compiler, on its own page.
    mkdir -p "$WEB/empty"
    em++ -O2 "$ROOT/web/bench/empty.cpp" -o "$WEB/empty/empty.js" -sENVIRONMENT=web
    cp "$ROOT/web/bench/empty.html" "$WEB/empty/index.html"
    node "$ROOT/web/bench/bench.mjs" "$SITE" "$WEB/empty"
fi

if [ "$SERVE" = 1 ]; then
    exec node "$ROOT/web/tools/serve.mjs" "$SITE" "$PORT"
fi
