#!/bin/sh
# Fails when a source file includes a header its layer must not see:
#   the core (media, library, settings, fs, export, cli) is built without Qt;
#   widgets (controls, instruments, browser) know nothing of playback;
#   the recording library reaches the screen only through its own view
#   interfaces, never the window or the map;
#   settings sit below the library, and fs below both.
# Usage: check_layers.sh SOURCE_ROOT (the folder holding media/, library/, ...)
set -u
root=${1:?usage: check_layers.sh SOURCE_ROOT}
found=0

# Prints each include in FOLDERS that matches PATTERN, with WHY.
forbid() {
    folders=$1 pattern=$2 why=$3
    for folder in $folders; do
        [ -d "$root/$folder" ] || continue
        hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" "$root/$folder" \
               --include='*.h' --include='*.cpp')
        if [ -n "$hits" ]; then
            printf '%s\n' "$hits" | sed "s|^$root/||; s|\$|    <- $why|"
            found=1
        fi
    done
}

forbid "media library settings fs export cli" '<(Q|qt)' "the core includes no Qt header"
forbid "controls instruments browser settingsdialog map" '"playback/' "widgets include no playback header"
forbid "library" '"(app|map)/' "the library includes no window or map header"
forbid "settings" '"library/' "settings sit below the library"
forbid "fs" '"([^f"]|f[^s"]|fs[^/"])' "fs includes only fs headers"

exit $found
