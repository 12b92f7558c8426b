#!/bin/sh
# Builds the Debian package of the game: build/tiraluk_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/tiraluk_*.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
cpack -G DEB
ls "$ROOT"/build/tiraluk_*.deb
