#!/bin/sh
# Fuzzes the ActionScript compiler: configures a clang build in build-fuzz with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, builds the fuzz target and runs it for
# SECONDS (default 30) on a copy of the committed seed corpus. Exits non-zero on any
# finding; the failing input is kept in build-fuzz/.
#
#   scripts/fuzz.sh [SECONDS]
set -eu

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
fuzz="$root/tests/swf/actionscript/fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVANE_FUZZ=ON -DLUMIVANE_TESTS=ON \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
ninja -C "$build" actionscript_fuzzer

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$fuzz"/corpus/* "$corpus"/

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/tests/swf/actionscript/fuzz/actionscript_fuzzer" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -dict="$fuzz/actionscript.dict" -artifact_prefix="$build/" -print_final_stats=1 \
    "$corpus"
