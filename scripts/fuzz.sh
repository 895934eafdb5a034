#!/bin/sh
# Fuzzes every parser of outside bytes: configures a clang build in build-fuzz with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer and builds the fuzz targets;
# then, target by target, replays the inputs that once failed (its regressions/ folder)
# and fuzzes it for SECONDS (default 30) on a copy of its committed seed corpus, with its
# dictionary when it has one. Stops with a non-zero status at the first finding; the
# failing input is kept in build-fuzz/ as TARGET-crash-..., TARGET-leak-... or the like.
#
#   scripts/fuzz.sh [SECONDS]
set -eu

seconds=${1:-30}
case $seconds in
    '' | *[!0-9]*)
        echo "usage: scripts/fuzz.sh [SECONDS]  (SECONDS per target, a whole number)" >&2
        exit 2
        ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# Every fuzz target: its name, its folder under tests/ (corpus/, regressions/, NAME.dict)
# and the longest input it is given (a compound file of 4096-byte sectors needs 20 KB).
targets="
actionscript swf/actionscript/fuzz 4096
mp3_frames swf/fuzz 4096
wave_file platform/audio/fuzz/wave 4096
mp3_file platform/audio/fuzz/mp3 4096
compound_file office/libreoffice/fuzz 24576
emf_text office/libreoffice/reader/fuzz 4096
snapshot_codec office/snapshot/fuzz 4096
"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVANE_FUZZ=ON -DLUMIVANE_TESTS=ON \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
echo "$targets" | while read -r name folder longest; do
    [ -n "$name" ] && echo "${name}_fuzzer"
done | xargs ninja -C "$build"

corpus=$(mktemp -d)
# The harnesses that read files write each input under TMPDIR: a folder of their own, in
# memory when the machine has /dev/shm (on a busy disk, a write per input slows them down), so
# that a crash leaves nothing elsewhere.
scratch=$(mktemp -d /dev/shm/lv-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$corpus" "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TMPDIR="$scratch"

# (The loop reads the list on its standard input; the fuzzers get none.)
echo "$targets" | while read -r name folder longest; do
    [ -n "$name" ] || continue
    fuzzer="$build/tests/$folder/${name}_fuzzer"
    inputs="$root/tests/$folder"
    echo "== $name"
    if [ -d "$inputs/regressions" ] && [ -n "$(ls -A "$inputs/regressions")" ]; then
        "$fuzzer" -timeout=10 -rss_limit_mb=2048 "$inputs"/regressions/* </dev/null
    fi
    dict=""
    if [ -f "$inputs/$name.dict" ]; then
        dict="-dict=$inputs/$name.dict"
    fi
    rm -rf "${corpus:?}/$name"
    mkdir "$corpus/$name"
    cp "$inputs"/corpus/* "$corpus/$name"/
    # shellcheck disable=SC2086 # $dict is one word or none
    "$fuzzer" -max_total_time="$seconds" -max_len="$longest" -timeout=10 -rss_limit_mb=2048 \
        $dict -artifact_prefix="$build/$name-" -print_final_stats=1 "$corpus/$name" </dev/null
done
