#!/usr/bin/env bash
# Shared by ./run.sh, ./test.sh and tools/fuzz.sh: installs the Debian packages that are missing, then configures
# and builds.
#   tools/setup.sh [--sanitize] [TARGET...]
#   --sanitize  the sanitizer build in build-asan/: AddressSanitizer and UndefinedBehaviorSanitizer without recovery,
#               made with clang (so that the fuzz targets are libFuzzer programs), without the benchmarks
#   TARGET      builds only these targets (default: everything)
set -euo pipefail

flavour=normal
if [[ "${1:-}" == "--sanitize" ]]; then
    flavour=sanitize
    shift
fi

packages=(cmake g++ make pkg-config qtbase5-dev qtbase5-private-dev qtbase5-dev-tools libquazip1-qt5-dev
          libzint-dev libgooglepinyin0-dev libssl-dev zlib1g-dev qttools5-dev-tools qttools5-dev zbar-tools
          fonts-wqy-microhei fonts-font-awesome fonts-tlwg-garuda-otf fonts-dejavu-core xvfb xauth ccache
          unicode-data opencc bzip2 python3-jieba ipadic-common libarchive-dev)
if [[ $flavour == sanitize ]]; then
    packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
        # Only the sanitizer build's clang is optional: without it the sanitizer build is made with g++.
        [[ $flavour == sanitize ]] || exit 1
        echo "clang could not be installed: the sanitizer build uses g++ and the fuzz targets only replay."
    fi
fi

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$top"
jobs=${TEVRA_JOBS:-$(nproc)}
if [[ $flavour == sanitize ]]; then
    build="$top/build-asan"
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        compilers=()
        if command -v clang++-14 >/dev/null; then
            compilers=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
        fi
        # -O1: quick to build, and the sanitizers still see every access.
        cmake -S "$top" -B "$build" "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
              -DTEVRA_SANITIZE=ON -DTEVRA_BENCH=OFF >/dev/null
    fi
else
    build="$top/build"
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
fi

targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
