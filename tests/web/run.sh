#!/bin/sh
# Builds the web site from a desktop build's pictures and sounds and runs the
# browser tests on it. Usage: run.sh <desktop-build-dir> <tiraluk_hsf_write>
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$1
export TIRALUK_NATIVE_BUILD="$BUILD"
export TIRALUK_WEB_BUILD="$BUILD/web-site"
export TIRALUK_HSF_WRITE="$2"
"$ROOT/scripts/web.sh" --no-bench --no-serve
export TIRALUK_SITE="$TIRALUK_WEB_BUILD/site"
exec node --test --test-concurrency=1 "$ROOT"/tests/web/*.test.mjs
