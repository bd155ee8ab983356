#!/usr/bin/env bash
# Shared by ./run.sh and ./test.sh: installs the Debian packages that are missing, then configures and builds.
set -euo pipefail

packages=(cmake g++ make pkg-config qtbase5-dev qtbase5-private-dev qtbase5-dev-tools libquazip1-qt5-dev
          libzint-dev libgooglepinyin0-dev qttools5-dev-tools qttools5-dev zbar-tools fonts-wqy-microhei
          fonts-font-awesome fonts-tlwg-garuda-otf fonts-dejavu-core xvfb xauth)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
export CCACHE_BASEDIR="$top"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
