#!/bin/sh
# Builds the Debian package of the game: build/tiraluk_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/tiraluk_*.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$ROOT/build"
cd "$ROOT/build"
cpack -G DEB
ls "$ROOT"/build/tiraluk_*.deb
