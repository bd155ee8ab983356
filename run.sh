#!/usr/bin/env bash
# Installs what is missing, builds the program (only it), and starts it in its own working folder run/ (device
# folders inside).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh TevraPrinter
top=$PWD
mkdir -p run/Spray run/Image run/fonts run/PrintParaForFile run/device/counterFiles run/device/udisk
export TEVRA_DEVICE_ROOT="$top/run/device"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found: starting with the offscreen platform (nothing will be shown)."
    export QT_QPA_PLATFORM=offscreen
fi
cd run
exec "$top/build/TevraPrinter" "$@"
