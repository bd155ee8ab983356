#!/usr/bin/env bash
# Installs what is missing, builds the program (only it), and starts it in its own working folder run/ (device
# folders inside).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh TevraPrinter
top=$PWD
# run/device/opt: the install folder an update writes into (the program, the unpacked archives); run/device/media and
# run/device/mnt: the folders the boot partitions are mounted on (the mounts are only traced there); the keyboard
# plug-in folder that a keyboard update unpacks into.
mkdir -p run/Spray run/Image run/fonts run/PrintParaForFile run/device/counterFiles run/device/udisk run/device/tmp \
    run/device/opt run/device/media run/device/mnt \
    run/device/usr/local/QtEmbedded-5.6.0-arm/plugins/platforminputcontexts
# A device ships with fonts: a font folder without any gets copies of a Latin and a CJK font of the Debian packages.
if [[ -z "$(find run/fonts -maxdepth 1 \( -iname '*.ttf' -o -iname '*.ttc' \) -print -quit)" ]]; then
    for font in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc; do
        [[ -e run/fonts/${font##*/} ]] || cp "$font" run/fonts/
    done
fi
export TEVRA_DEVICE_ROOT="$top/run/device"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found: starting with the offscreen platform (nothing will be shown)."
    export QT_QPA_PLATFORM=offscreen
fi
cd run
exec "$top/build/TevraPrinter" "$@"
