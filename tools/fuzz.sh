#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz/ for a while, by hand (CI only replays the committed corpora).
#   tools/fuzz.sh TARGET SECONDS [LIBFUZZER OPTIONS]
# TARGET is the name after "fuzz_" (for example labelfile). The target is built in the sanitizer build (build-asan/,
# made with clang). Inputs found along the way go to build-asan/fuzz/TARGET/corpus/, an input that fails to
# build-asan/fuzz/TARGET/ (crash-..., leak-..., timeout-...). Once its fault is mended, copy the input into
# tests/fuzz/corpus/TARGET/ and commit it: every replay runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
    echo "usage: tools/fuzz.sh TARGET SECONDS [LIBFUZZER OPTIONS]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
if [[ ! -f "tests/fuzz/fuzz_$target.cpp" ]]; then
    echo "no fuzz target $target; there are: $(cd tests/fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//' | xargs)" >&2
    exit 2
fi
tools/setup.sh --sanitize "fuzz_$target"
if ! grep -q "^TEVRA_LIBFUZZER_BUILD:INTERNAL=ON" build-asan/CMakeCache.txt 2>/dev/null; then
    echo "build-asan/ was not made with clang: its fuzz targets can only replay." >&2
    exit 1
fi
# Absolute: the target makes its own temporary folder current.
work="$PWD/build-asan/fuzz/$target"
mkdir -p "$work/corpus"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
# An input that keeps the program busy for 10 seconds counts as a failure (the GUI would hang as long).
# Absolute too: with -jobs, libFuzzer starts the target again by this name.
exec "$PWD/build-asan/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/" \
    -print_final_stats=1 "$@" "$work/corpus" "$PWD/tests/fuzz/corpus/$target"
