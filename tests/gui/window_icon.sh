#!/usr/bin/env bash
# The window icon follows the theme: a first start with spring copies the
# default icon into the data root's cache and the window shows it; a start
# with the ink preset copies and shows the icon of hue 240.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
assets="$work/bundle/data/assets/graphics"

# The most frequent opaque colour of the window's largest icon, as "R G B".
icon_colour() {
  xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | python3 -c '
import collections, re, sys
text = sys.stdin.read()
values = [int(v) for v in re.findall(r"\d+", text.split("=", 1)[1])] if "=" in text else []
best, i = None, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    pixels = values[i + 2:i + 2 + w * h]
    if best is None or w * h > len(best):
        best = pixels
    i += 2 + w * h
if not best:
    sys.exit(1)
opaque = [p & 0xFFFFFF for p in best if (p >> 24) & 0xFF == 0xFF]
c = collections.Counter(opaque).most_common(1)[0][0]
print(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF)'
}

# Waits up to 10 s for the window's icon to have colour "$2".
wait_icon_colour() {
  local colour=""
  for _ in $(seq 1 100); do
    colour=$(icon_colour "$1") && [ "$colour" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the window icon is '$colour', not '$2'"
}

# Starts the program and waits for icon "$1" (image "$2" of the assets) in
# the cache and colour "$3" on the window.
expect_started_icon() {
  start_app
  win=$(app_window 15)
  for _ in $(seq 1 100); do
    [ -f "$data_root/cache/app-icon-$1.png" ] && break
    sleep 0.1
  done
  cmp -s "$assets/$2" "$data_root/cache/app-icon-$1.png" || fail "cache/app-icon-$1.png is not $2"
  wait_icon_colour "$win" "$3"
}

expect_started_icon spring lumenar_app_icon.png "31 122 86"
grep -q "applyAppIconHue" "$work/app.log" && fail "the icon apply printed an error"
stop_app

python3 - "$data_root/conf/settings.json" <<'PY'
import json, os, sys
path = sys.argv[1]
settings = json.load(open(path)) if os.path.exists(path) else {}
settings["theme.preset"] = "ink"
json.dump(settings, open(path, "w"), indent=2)
PY
expect_started_icon h240 app_icon_hues/h240.png "31 31 122"
[ -f "$data_root/cache/app-icon-spring.png" ] || fail "the earlier copy went"
echo "ok"
