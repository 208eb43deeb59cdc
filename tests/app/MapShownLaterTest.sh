#!/usr/bin/env bash
# MapShownLaterTest.sh TAVREL MAKE_DEMO_CARD   (under Xvfb)
# The player starts on the demo card with the map panel off; MAP is pressed
# while the card plays. The map panel must then show the map page (Leaflet's
# grey where no tile loads), not what was drawn there before it (the file
# list), which a web view hidden before it was ever drawn left behind.
set -uo pipefail

tavrel=$1
make_demo_card=$2

work=$(mktemp -d -t map-shown-later.XXXXXX)
player=
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null && wait "$player" 2>/dev/null
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap cleanup EXIT

"$make_demo_card" "$work/card" >/dev/null || { echo "FAIL: make-demo-card did not make the card" >&2; exit 1; }
mkdir -p "$work/config/Tavrel"
printf '[UI]\nMAP_ENABLE=0\n' >"$work/config/Tavrel/Zel.ini"

XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache "$tavrel" "$work/card" >"$work/player.log" 2>&1 &
player=$!

window=
for _ in $(seq 1 60); do
  window=$(xdotool search --onlyvisible --name '^Tavrel$' 2>/dev/null | tail -1)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "FAIL: the player showed no window" >&2; cat "$work/player.log" >&2; exit 1; }
# Let the card start playing, as a user would before pressing MAP.
sleep 6

eval "$(xdotool getwindowgeometry --shell "$window")"
# MAP: the third of the five buttons at the bottom right, 32 px wide.
xdotool mousemove $((X + WIDTH - 111)) $((Y + HEIGHT - 24)) click 1
sleep 5

import -window root "$work/shot.png"
# Inside the map panel, which takes the top of the right column.
grey=$(convert "$work/shot.png" -crop "200x150+$((X + WIDTH - 230))+$((Y + 70))" +repage \
         -fill black +opaque '#dddddd' -fill white -opaque '#dddddd' -format '%[fx:mean]' info:)
if ! awk -v g="$grey" 'BEGIN { exit !(g > 0.3) }'; then
  cp "$work/shot.png" "${TMPDIR:-/tmp}/map-shown-later-failure.png"
  echo "FAIL: the map panel shows no map after MAP (share of map grey: $grey;" \
       "screenshot kept as ${TMPDIR:-/tmp}/map-shown-later-failure.png)" >&2
  exit 1
fi
echo "map shown after MAP (share of map grey: $grey)"
