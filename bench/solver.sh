#!/bin/sh
# The solver's figures on numbered games (see bench/solver_bench.cpp):
# solve time, positions and memory of fresh deals per level, hint time once
# solved, average chance of a fresh deal, and playouts that follow the
# hints through the game's rules with fresh random flushes; then the
# review's figures (bench/review_bench.cpp): the whole strip after the
# deal's solve, and the first step before it, per level.
#
#   bench/solver.sh [build-dir] [solver_bench options...]
#
# Defaults: build, and the program's own defaults (20 deals per level for
# the solve figures, 10 for hints and playouts, 200 playouts per start).
# Example: bench/solver.sh build --levels 12 --games 50
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$ROOT/build}")
[ $# -gt 0 ] && shift
[ -f "$build/CMakeCache.txt" ] || { echo "no CMake build in $build: configure it first" >&2; exit 1; }
if grep -q '^TIRALUK_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "warning: $build is built with sanitizers; the times mean little" >&2
fi
cmake --build "$build" --target solver_bench review_bench -j1 >/dev/null
echo "solver_bench, $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt") build, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/solver_bench" "$@"
"$build/bench/review_bench"
