#!/bin/sh
# Runs check_layers.sh on a small source tree: clean it must pass, and each
# kind of forbidden include, added alone, must make it fail and be named.
set -u
checker=$(dirname "$0")/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failed=0

reset_tree() {
    rm -rf "$tree/src"
    mkdir -p "$tree/src/media" "$tree/src/library" "$tree/src/settings" "$tree/src/fs" \
             "$tree/src/controls" "$tree/src/app"
    printf '#include "fs/WalkFolder.h"\n#include <string>\n' > "$tree/src/fs/Walk.cpp"
    printf '#include "fs/ReplaceFile.h"\n#include "settings/CIniFile.h"\n' > "$tree/src/settings/Ini.cpp"
    printf '#include "media/Telemetry.h"\n#include "settings/CIniFile.h"\n' > "$tree/src/library/Lib.cpp"
    printf '#include "controls/SliderTrack.h"\n#include <QSlider>\n' > "$tree/src/controls/Slider.h"
    printf '#include "playback/PlaybackViews.h"\n#include <QWidget>\n' > "$tree/src/app/Window.cpp"
}

reset_tree
if ! sh "$checker" "$tree/src" > "$tree/out"; then
    echo "a clean tree was refused:"; cat "$tree/out"; failed=1
fi

# file | bad include
while IFS='|' read -r file include; do
    reset_tree
    printf '%s\n' "$include" >> "$tree/src/$file"
    if sh "$checker" "$tree/src" > "$tree/out"; then
        echo "not caught: $include in $file"; failed=1
    elif ! grep -q "^$file:" "$tree/out"; then
        echo "caught but not named: $include in $file"; cat "$tree/out"; failed=1
    fi
done <<'CASES'
media/Parser.cpp|#include <QFile>
fs/Walk.cpp|#include <QtCore/QDir>
settings/Ini.cpp|  #  include <QtGlobal>
controls/Slider.h|#include "playback/CMediaPlayer.h"
library/Lib.cpp|#include "app/CMainWindow.h"
library/Lib.cpp|#include "map/CMapDrawing.h"
settings/Ini.cpp|#include "library/PathText.h"
fs/Walk.cpp|#include "library/CameraNames.h"
fs/Walk.cpp|#include "media/FileStatus.h"
CASES

exit $failed
