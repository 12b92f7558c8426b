#!/bin/sh
# Installs what is missing, builds the game and starts it in the current
# directory (which is where Highscore.hsf is kept).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" tiraluk
exec "$ROOT/build/app/tiraluk"
