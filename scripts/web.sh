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
cp "$WEB/cmake/tiraluk.wasm" "$SITE/"
node "$ROOT/web/tools/minify.mjs" "$WEB/cmake/tiraluk.js" "$SITE/tiraluk.js"
# The help keeps the parts marked for the browser and drops the desktop's;
# German as help.html, every other language as help_<code>.html.
cmake -DFRONT=browser -DIN="$ROOT/help/Tiraluk.hlp" -DOUT="$SITE/help.html" -P "$ROOT/help/SelectHelp.cmake"
for hlp in "$ROOT"/help/Tiraluk_*.hlp; do
    code=$(basename "$hlp" .hlp | sed 's/^Tiraluk_//')
    cmake -DFRONT=browser -DIN="$hlp" -DOUT="$SITE/help_$code.html" -P "$ROOT/help/SelectHelp.cmake"
done
for bmp in "$PICTURES"/*.bmp; do
    name=$(basename "$bmp" .bmp)
    [ "$name" = icon ] && continue
    node "$ROOT/web/tools/bmp2png.mjs" "$bmp" "$SITE/pictures/$name.png"
done
cp "$PICTURES/icon-48.png" "$SITE/pictures/icon.png"
# Pictures drawn at twice the size, where the generator makes them, serve
# screens with more than one device pixel per CSS pixel.
# They go out as WebP, a sixth to a seventh of the PNGs' size for the
# board and the windows: lossy at quality 90 for the opaque pictures,
# lossless for the stones, whose edges must keep their exact alpha and
# colours for the bottom-left transparency rule.
SCALES="1"
for png in "$PICTURES"/*@2x.png; do
    [ -e "$png" ] || continue
    mkdir -p "$SITE/pictures/2x"
    name=$(basename "$png" @2x.png)
    case "$name" in
    z*) cwebp -quiet -lossless -exact "$png" -o "$SITE/pictures/2x/$name.webp" ;;
    *) cwebp -quiet -q 90 "$png" -o "$SITE/pictures/2x/$name.webp" ;;
    esac
    SCALES="1, 2"
done
# The page learns its pictures from a list written into its head, which
# starts fetching what the board's first picture shows at once: the board
# itself, since the stones and the flush button are hidden until a deal.
# Everything else follows once the board is up.
NAMES=$(cd "$SITE/pictures" && ls -- *.png | sed -e 's/\.png$//' -e '/^icon$/d')
FIRST=""
LATER=""
for name in $NAMES; do
    case "$name" in
    board) FIRST="$FIRST${FIRST:+, }\"$name\"" ;;
    *) LATER="$LATER${LATER:+, }\"$name\"" ;;
    esac
done
sed -e "s|{\"scales\": \[1\], \"first\": \[\], \"later\": \[\]}|{\"scales\": [$SCALES], \"first\": [$FIRST], \"later\": [$LATER]}|" \
    "$ROOT/web/index.html" >"$SITE/index.html"
grep -q '"first": \["' "$SITE/index.html" || { echo "web.sh: no picture list in index.html" >&2; exit 1; }
# The catalogue's translations go into the page's head, for the page's own
# texts and the game's alike.
node "$ROOT/web/tools/catalogue.mjs" "$SITE/index.html" "$ROOT"/i18n/tiraluk_*.ts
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
    # Beside it, the same program drawing only the board's picture.
    cp "$ROOT/web/bench/picture.html" "$SITE/pictures/board.png" "$WEB/empty/"
    node "$ROOT/web/bench/bench.mjs" "$SITE" "$WEB/empty"
fi

if [ "$SERVE" = 1 ]; then
    exec node "$ROOT/web/tools/serve.mjs" "$SITE" "$PORT"
fi
