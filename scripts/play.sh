#!/bin/sh
# Installs what is missing, builds the game and starts it in the current
# directory (which is where Highscore.hsf is kept).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$ROOT/build" --target tiraluk
exec "$ROOT/build/app/tiraluk"
