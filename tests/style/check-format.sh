#!/bin/sh
# Fails, naming the files, when a tracked .cpp or .h differs from what
# clang-format makes of it. Run from the source root; $1 is clang-format.
set -eu
format=${1:-clang-format}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.h')
else
    files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# shellcheck disable=SC2086
"$format" --dry-run --Werror $files
