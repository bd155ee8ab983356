#!/usr/bin/env bash
# Writes mainWindow/shell.qrc from the files of image/ and qss/.
set -euo pipefail
cd "$(dirname "$0")/../.."
{
    echo '<RCC>'
    echo '    <qresource prefix="/">'
    for f in image/*.png qss/*.qss; do
        [[ -e $f ]] && echo "        <file alias=\"$f\">../$f</file>"
    done
    echo '    </qresource>'
    echo '</RCC>'
} > mainWindow/shell.qrc
