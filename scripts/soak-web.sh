#!/bin/sh
# Soak test of the page in chromium (tests/web/soak.mjs): random play by
# mouse and keyboard for a bounded time; fails on any error in the page or
# its renderer's memory growing more than 25 % after the first minute.
#   scripts/soak-web.sh [seconds] [site-dir]
# (default: 180 s, the site the browser tests build in build/web-site/site;
# one that is not there is built first)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DURATION=${1:-180}
SITE=${2:-$ROOT/build/web-site/site}
if [ ! -f "$SITE/index.html" ]; then
    TIRALUK_NATIVE_BUILD="$ROOT/build" TIRALUK_WEB_BUILD=$(dirname "$SITE") \
        "$ROOT/scripts/web.sh" --no-bench --no-serve
fi
TIRALUK_SITE=$(cd "$SITE" && pwd) exec node "$ROOT/tests/web/soak.mjs" "$DURATION"
