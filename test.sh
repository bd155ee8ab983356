#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the normal build (build/) and in the sanitizer
# build (build-asan/, AddressSanitizer and UndefinedBehaviorSanitizer, no recovery). Both runs also replay the
# corpus of every fuzz target under tests/fuzz/. Arguments go to both ctest runs (for example -R tst_counter).
#   ./test.sh [CTEST ARGUMENTS]
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=${TEVRA_JOBS:-$(nproc)}

tools/setup.sh
(cd "$top/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" "$@")

tools/setup.sh --sanitize
(cd "$top/build-asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" "$@")
