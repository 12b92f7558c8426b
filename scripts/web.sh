#!/bin/sh
# Builds the web version into build-web/site/ (index.html, its style sheet,
# the bundled scripts, the game's .wasm and the practice solver's, the
# pictures, the sounds and the help),
# runs its first-visit benchmark (scripts/web-bench.sh), and serves it on
# http://127.0.0.1:PORT/ through Debian's nginx with the site's own rules.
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

# The picture and sound generators run on this machine; only their output
# goes to the page.
NATIVE=${TIRALUK_NATIVE_BUILD:-$ROOT/build}
if [ ! -f "$NATIVE/build.ninja" ]; then
    cmake -S "$ROOT" -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$NATIVE" --target tiraluk_picture_files tiraluk_sound_files tiraluk_menubar_html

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
STAGE="$WEB/js"
STAGE_PICTURES="$WEB/pictures"
rm -rf "$STAGE" "$STAGE_PICTURES"
mkdir -p "$STAGE" "$STAGE_PICTURES"
PICTURES="$NATIVE/assets/pictures/generated"
SOUNDS="$NATIVE/assets/sounds/wav"
rm -rf "$SITE"
mkdir -p "$SITE/pictures" "$SITE/sounds"
cp "$WEB/cmake/tiraluk.wasm" "$WEB/cmake/tiraluk-solver.wasm" "$ROOT/web/index.html" "$ROOT/web/style.css" "$SITE/"
# The help keeps the parts marked for the browser and drops the desktop's;
# German as help.html, every other language as help_<code>.html.
cmake -DFRONT=browser -DIN="$ROOT/help/Tiraluk.hlp" -DOUT="$SITE/help.html" -P "$ROOT/help/SelectHelp.cmake"
for hlp in "$ROOT"/help/Tiraluk_*.hlp; do
    code=$(basename "$hlp" .hlp | sed 's/^Tiraluk_//')
    cmake -DFRONT=browser -DIN="$hlp" -DOUT="$SITE/help_$code.html" -P "$ROOT/help/SelectHelp.cmake"
done
# The pictures, at 1x from the generator's BMPs and at 2x (for screens
# with more than one device pixel per CSS pixel) from its @2x PNGs, as
# WebP. The board's first picture and the info window's may lose what no
# eye sees at the size shown (web/tools/lossy.mjs: the smallest file whose
# channels stay within 8 of the source, PSNR at least 40 dB); the stones
# and the flush button stay exact, their edges' alpha and colours too (the
# bottom-left transparency rule), and the stones come in one sheet per
# scale, side by side in the order of STONES. The highscore window's
# picture is exact at 1x and lossy at quality 90 at 2x.
mkdir -p "$SITE/pictures/2x"
EXACT="-quiet -lossless -exact -z 9"
STONES=$(cd "$PICTURES" && ls -- z*.bmp | sed 's/\.bmp$//' | LC_ALL=C sort)
NAMES=""
SHEET1="" SHEET2=""
for bmp in "$PICTURES"/*.bmp; do
    name=$(basename "$bmp" .bmp)
    [ "$name" = icon ] && continue
    node "$ROOT/web/tools/bmp2png.mjs" "$bmp" "$STAGE_PICTURES/$name.png"
    case "$name" in
    z*) continue ;;
    board|info)
        node "$ROOT/web/tools/lossy.mjs" "$STAGE_PICTURES/$name.png" "$SITE/pictures/$name.webp"
        node "$ROOT/web/tools/lossy.mjs" "$PICTURES/$name@2x.png" "$SITE/pictures/2x/$name.webp" ;;
    up|down)
        cwebp $EXACT "$STAGE_PICTURES/$name.png" -o "$SITE/pictures/$name.webp"
        cwebp $EXACT "$PICTURES/$name@2x.png" -o "$SITE/pictures/2x/$name.webp" ;;
    *)
        cwebp $EXACT "$STAGE_PICTURES/$name.png" -o "$SITE/pictures/$name.webp"
        cwebp -quiet -q 90 "$PICTURES/$name@2x.png" -o "$SITE/pictures/2x/$name.webp" ;;
    esac
    NAMES="$NAMES${NAMES:+,}\"$name\""
done
for name in $STONES; do
    SHEET1="$SHEET1 $STAGE_PICTURES/$name.png"
    SHEET2="$SHEET2 $PICTURES/$name@2x.png"
done
# shellcheck disable=SC2086
convert $SHEET1 +append "png32:$STAGE_PICTURES/stones.png"
# shellcheck disable=SC2086
convert $SHEET2 +append "png32:$STAGE_PICTURES/stones@2x.png"
cwebp $EXACT "$STAGE_PICTURES/stones.png" -o "$SITE/pictures/stones.webp"
cwebp $EXACT "$STAGE_PICTURES/stones@2x.png" -o "$SITE/pictures/2x/stones.webp"
cp "$PICTURES/icon-48.png" "$SITE/pictures/icon.png"

# The page's code: its modules (web/js/), beside what the build wrote for
# them -- the game's loader, the tables of the C++ side, the catalogue and
# the list of pictures -- bundled and minified into start.js (what the
# first picture needs) and tiraluk.js (the rest).
cp "$ROOT"/web/js/*.mjs "$STAGE/"
cp "$WEB/cmake/tiraluk.mjs" "$STAGE/loader.mjs"
cp "$WEB/cmake/tiraluk-solver.mjs" "$STAGE/solver-loader.mjs"
cp "$WEB/cmake/tables.mjs" "$STAGE/tables.mjs"
# The recordings, compressed for the page (the desktop keeps its WAVs),
# with their lengths for sound.mjs.
node "$ROOT/web/tools/sounds.mjs" "$SOUNDS" "$SITE/sounds" "$STAGE/sounds.mjs"
node "$ROOT/web/tools/catalogue.mjs" --flat "$STAGE" "$STAGE/catalogue.mjs" "$ROOT"/i18n/tiraluk_*.ts
# What the page shows before any script: the menu bar written in from the
# menu table in every language (the style sheet shows the page's), and the
# inline script that picks the page's language before the first paint.
CODES=de
MENU_CATALOGUES=""
for cat in "$STAGE"/*.cat; do
    code=$(basename "$cat" .cat)
    CODES="$CODES $code"
    MENU_CATALOGUES="$MENU_CATALOGUES $code=$cat"
done
"$NATIVE/assets/menubar/tiraluk_menubar_html" "$STAGE/menubar.html" "$STAGE/menubar.css" de $MENU_CATALOGUES
cat "$STAGE/menubar.css" >>"$SITE/style.css"
node "$ROOT/web/tools/firstpaint.mjs" "$SITE/index.html" "$ROOT/web/language.js" "$STAGE/menubar.html" $CODES
# Each picture's files at 1x and at 2x, written out, so that the hashed
# names the site's files get later can be put in their place.
FILES_OF=""
for name in $(echo "$NAMES" | tr -d '"' | tr , ' ') stones; do
    FILES_OF="$FILES_OF${FILES_OF:+, }\"$name\": [\"pictures/$name.webp\", \"pictures/2x/$name.webp\"]"
done
SHEET_NAMES=$(printf '"%s",' $STONES | sed 's/,$//')
printf '// Written by scripts/web.sh: the pictures of the site, the stones in one\n// sheet side by side, and the files of each at 1x and 2x.\nexport default { scales: [1, 2], names: [%s], sheet: [%s], files: { %s } };\n' \
    "$NAMES" "$SHEET_NAMES" "$FILES_OF" >"$STAGE/pictures.mjs"
esbuild "$STAGE/start.mjs" "$STAGE/tiraluk.mjs" --bundle --splitting --format=esm --minify \
    --target=es2020 --outdir="$SITE" --entry-names='[name]' --chunk-names='shared-[hash]' \
    --out-extension:.js=.js --log-level=warning --legal-comments=none
node "$ROOT/web/tools/preloads.mjs" "$SITE" "$STAGE/tables.mjs" "$STAGE/pictures.mjs"
# The practice game's solver: a worker of its own, loaded only when a
# practice game starts, with the solver's module beside it.
esbuild "$STAGE/solver-worker.mjs" --bundle --format=esm --minify --target=es2020 \
    --outfile="$SITE/solver.js" --log-level=warning --legal-comments=none

# Installing the site as an app: icons at the sizes browsers ask for, drawn
# from the game's largest icon (maskable: on the board's own wood, with the
# margin a launcher may cut away), and the board's wood as the app's colour.
mkdir -p "$SITE/pictures/icons"
WOOD=$(convert "$PICTURES/board.bmp" -format '#%[hex:p{0,0}]' info: | cut -c1-7)
for size in 192 512; do
    convert "$PICTURES/icon-256.png" -filter Lanczos -resize "${size}x${size}" "$SITE/pictures/icons/icon-$size.png"
done
convert "$PICTURES/icon-256.png" -filter Lanczos -resize 400x400 -background "$WOOD" -gravity center \
    -extent 512x512 "$SITE/pictures/icons/maskable-512.png"
sed -e "s|@WOOD@|$WOOD|g" "$ROOT/web/manifest.webmanifest" >"$SITE/manifest.webmanifest"
# Around the board, the page continues the board picture's outermost ring
# of pixels in their mean, as the desktop's margin does: the sum over the
# picture with its inside blacked out, over the ring's count.
MARGIN=$(convert "$PICTURES/board.bmp" -gravity center \( -size "$(identify -format '%[fx:w-2]x%[fx:h-2]' "$PICTURES/board.bmp")" xc:black \) \
    -compose copy -composite -format '%[fx:floor(255*mean.r*w*h/(2*w+2*h-4)+1e-6)],%[fx:floor(255*mean.g*w*h/(2*w+2*h-4)+1e-6)],%[fx:floor(255*mean.b*w*h/(2*w+2*h-4)+1e-6)]' info:)
sed -i "s|@MARGIN@|rgb($MARGIN)|" "$SITE/style.css"

# Content-hashed names for everything but the pages and the service
# worker, so that a host can let browsers keep those files for a year (see
# web/nginx/).
node "$ROOT/web/tools/hashnames.mjs" "$SITE" "$WEB/names.json"
# The nginx configuration with the page's policy as a header too, taken
# from the page, where it is written once (with the hash of its inline
# script, which web/tools/firstpaint.mjs wrote in).
POLICY=$(sed -n 's/.*http-equiv="Content-Security-Policy" content="\([^"]*\)".*/\1/p' "$SITE/index.html")
[ -n "$POLICY" ] || { echo "web: no policy in $SITE/index.html" >&2; exit 1; }
mkdir -p "$WEB/nginx"
sed -e "s|@POLICY@|$POLICY|" "$ROOT/web/nginx/site.conf" >"$WEB/nginx/site.conf"

# The build's id: what every file but the page itself holds. The service
# worker keeps this build under it; the page tells it to the player once
# when a new one has been taken.
BUILD=$(cd "$SITE" && find . -type f ! -name index.html ! -name '*.gz' ! -name '*.br' | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -c1-16)
sed -i -e "s|@BUILD@|$BUILD|g" -e "s|@WOOD@|$WOOD|g" "$SITE/index.html"
FILES=$(cd "$SITE" && find . -type f ! -name '*.gz' ! -name '*.br' | LC_ALL=C sort | sed -e 's|^\./||' -e 's/.*/"&"/' | paste -sd, - | sed 's/,/, /g')
sed -e "s|@BUILD@|$BUILD|g" -e "s|@FILES@|$FILES|" "$ROOT/web/sw.js" >"$SITE/sw.js"
# Each compressible file beside itself gzipped and in brotli, for a host
# that sends such copies as they are; the pictures and sounds are
# compressed already.
find "$SITE" -type f \( -name '*.html' -o -name '*.js' -o -name '*.css' -o -name '*.wasm' -o -name '*.webmanifest' \) \
    -exec gzip -9 -n -k -f {} \; -exec brotli -q 11 -k -f {} \;
echo "web: site in $SITE"

if [ ! -d "$ROOT/web/node_modules/playwright-core" ]; then
    (cd "$ROOT/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

if [ "$BENCH" = 1 ]; then
    "$ROOT/scripts/web-bench.sh" --no-build
fi

if [ "$SERVE" = 1 ]; then
    exec node "$ROOT/web/tools/nginx.mjs" "$SITE" "$WEB/nginx/site.conf" "$PORT"
fi
