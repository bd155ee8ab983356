#!/usr/bin/env bash
# Runs the pinyin input method on Debian's engine under valgrind's memcheck, by hand (it takes minutes; the normal
# test run has the same tests without valgrind):
#   tools/valgrind-pinyin.sh [ROUNDS]
# tst_pinyinlongsession types long spellings past the limits, chooses them a character at a time or whole, takes
# them back with Backspace, breaks them with digits and symbols, and adds random keys and choices while the user
# dictionary learns; ROUNDS (default 20) repeats all that. tst_pinyininputmethod follows with the method's own
# tests. Any memcheck report, from the program or from the engine, fails the run: nothing is suppressed.
# Leaks are left to the sanitizer build (LeakSanitizer, tests/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
if [[ ! $rounds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/valgrind-pinyin.sh [ROUNDS]" >&2
    exit 2
fi

if ! command -v valgrind >/dev/null; then
    echo "Installing: valgrind"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends valgrind
fi
tools/setup.sh tst_pinyinlongsession tst_pinyininputmethod

export QT_QPA_PLATFORM=offscreen
export TEVRA_PINYIN_ROUNDS=$rounds
# QtTest ends a test function after 300 s, which valgrind on a busy machine can outlast: ten minutes and five per
# round (in ms).
export QTEST_FUNCTION_TIMEOUT=$(((10 + 5 * rounds) * 60 * 1000))
status=0
for test in tst_pinyinlongsession tst_pinyininputmethod; do
    echo "== $test under valgrind"
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=no --track-origins=yes --num-callers=30 \
        "build/tests/$test" || status=1
done
if ((status)); then
    echo "valgrind-pinyin: FAILED"
else
    echo "valgrind-pinyin: no reports"
fi
exit $status
