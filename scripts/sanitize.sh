#!/bin/sh
# Builds the game and every test with AddressSanitizer, UndefinedBehavior-
# Sanitizer and LeakSanitizer, then runs all tests. Any report fails the run.
#   scripts/sanitize.sh [build-dir]     (default: build-asan beside this folder)
# JOBS (default 2) sets the parallel build and test jobs.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-asan}
JOBS=${JOBS:-2}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIRALUK_SANITIZE=ON
cmake --build "$BUILD" -j "$JOBS"

# abort_on_error turns every report into a crash CTest sees as a failure;
# halt_on_error stops at the first report instead of piling up follow-ups.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:print_stacktrace=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"

cd "$BUILD"
ctest --output-on-failure -j "$JOBS"
