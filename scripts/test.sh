#!/bin/sh
# Installs what is missing, builds everything and runs every test with CTest.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
ctest --output-on-failure
