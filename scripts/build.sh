#!/bin/sh
# Installs what is missing and builds into build/ (all targets, or the ones
# given as arguments). The other set-up scripts start with this.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -gt 0 ]; then
    cmake --build "$ROOT/build" --target "$@"
else
    cmake --build "$ROOT/build"
fi
