#!/bin/sh
# Fuzzes the readers of the kept files with libFuzzer (clang, ASan, UBSan,
# LSan): the highscore table from fuzz/corpus, then the kept game and the
# statistics from fuzz/corpus-keep, the desktop's settings from
# fuzz/corpus-settings, the last finished puzzle's record from
# fuzz/corpus-review, the file layers' size caps, then the page's readers
# (Statistik.tlx, the base64 of its storage) from fuzz/corpus-<name>, and
# the page's JSON readers of storage in Node (fuzz/fuzz_storedjson.mjs), each
# for the given time.
#   scripts/fuzz.sh [seconds] [build-dir]   (default: 60 s, build-fuzz)
# New interesting inputs collect in <build-dir>/fuzz-corpus, crashing ones in
# <build-dir>/fuzz-artifacts; the corpus in the repository stays as it is.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TIME=${1:-60}
BUILD=${2:-$ROOT/build-fuzz}
JOBS=${JOBS:-2}

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTIRALUK_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$BUILD" --target fuzz_highscore fuzz_keep fuzz_review fuzz_settings fuzz_caps fuzz_statistics_file fuzz_base64 -j "$JOBS"

mkdir -p "$BUILD/fuzz-corpus" "$BUILD/fuzz-artifacts"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# -timeout catches hangs, -rss_limit_mb runaway memory; inputs up to 4 KiB
# reach well past the five records that count.
"$BUILD/fuzz/fuzz_highscore" \
    -max_total_time="$TIME" -timeout=5 -rss_limit_mb=1024 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-artifacts/" \
    "$BUILD/fuzz-corpus" "$ROOT/fuzz/corpus"

# Inputs up to 16 KiB reach past the largest valid file (a full results
# file is 15,118 bytes; a kept game with its 200 steps about 9.5 KiB).
mkdir -p "$BUILD/fuzz-corpus-keep"
"$BUILD/fuzz/fuzz_keep" \
    -max_total_time="$TIME" -timeout=5 -rss_limit_mb=1024 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-artifacts/" \
    "$BUILD/fuzz-corpus-keep" "$ROOT/fuzz/corpus-keep"

# The last finished puzzle's record: its 2000 steps at most take 14 KiB.
mkdir -p "$BUILD/fuzz-corpus-review"
"$BUILD/fuzz/fuzz_review" \
    -max_total_time="$TIME" -timeout=5 -rss_limit_mb=1024 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-artifacts/" \
    "$BUILD/fuzz-corpus-review" "$ROOT/fuzz/corpus-review"

# The desktop's settings file as the game reads it.
mkdir -p "$BUILD/fuzz-corpus-settings"
"$BUILD/fuzz/fuzz_settings" \
    -max_total_time="$TIME" -timeout=5 -rss_limit_mb=1024 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-artifacts/" \
    "$BUILD/fuzz-corpus-settings" "$ROOT/fuzz/corpus-settings"

# The file layers' size caps: inputs up to 72 KiB reach past the kept
# files' 64 KiB cap.
mkdir -p "$BUILD/fuzz-corpus-caps"
"$BUILD/fuzz/fuzz_caps" \
    -max_total_time="$TIME" -timeout=5 -rss_limit_mb=1024 -max_len=73728 -len_control=0 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-artifacts/" \
    "$BUILD/fuzz-corpus-caps" "$ROOT/fuzz/corpus-keep" "$ROOT/fuzz/corpus"

# The page's readers, natively from its sources. Inputs up to the largest
# file each reads: Statistik.tlx holds the statistics and a results file of
# up to 13,118 bytes; the storage's base64 of that file is 17,492 letters.
for target in statistics-file:16384 base64:20000; do
    name=${target%%:*}
    mkdir -p "$BUILD/fuzz-corpus-$name"
    "$BUILD/fuzz/fuzz_$(echo "$name" | tr - _)" \
        -max_total_time="$TIME" -timeout=5 -rss_limit_mb=1024 -max_len="${target##*:}" -print_final_stats=1 \
        -artifact_prefix="$BUILD/fuzz-artifacts/" \
        "$BUILD/fuzz-corpus-$name" "$ROOT/fuzz/corpus-$name"
done

# The page's JSON readers of storage (the settings, an interrupted step) in
# Node: they are JavaScript, so libFuzzer cannot take them.
node "$ROOT/fuzz/fuzz_storedjson.mjs" "$TIME" "$BUILD/fuzz-artifacts"
