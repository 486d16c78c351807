#!/usr/bin/env bash
# The product logo in the real program, drawn from the drawing shipped in the
# bundle: on the app menu button and in the About box reached through the
# app menu, in the seed colour of the theme. First with the ink preset, then
# with a custom accent between the hues of the prepared icons (201 degrees;
# the nearest icon is hue 210), which the logo shows as it is. With
# LUMENAR_SHOTS set, pictures of the open menu and of the About box for both.
set -u
program="$1"
# Also brings the report of where named widgets lie (widget_box).
. "$(dirname "$0")/settings_common.sh"

# The most frequent colour ("rrggbb") of the screen's area x $1, y $2,
# width $3, height $4.
main_colour() {
  import -window root -crop "$3x$4+$1+$2" -depth 8 rgb:- 2>/dev/null | python3 -c '
import collections, sys
data = sys.stdin.buffer.read()
pixels = collections.Counter(data[i:i + 3] for i in range(0, len(data) - 2, 3))
print(pixels.most_common(1)[0][0].hex() if pixels else "none")'
}

# Waits up to 10 s for the logo named $1 to show colour $2, $3 pixels on a
# side; fails naming $4.
expect_logo() {
  local x y w h colour i
  read -r x y w h <<<"$(widget_box "$1")"
  [ "$w" = "$3" ] && [ "$h" = "$3" ] || fail "$4 is $w x $h, not $3 x $3"
  for ((i = 0; i < 50; i++)); do
    colour=$(main_colour "$x" "$y" "$w" "$h")
    [ "$colour" = "$2" ] && return 0
    sleep 0.2
  done
  fail "$4 is drawn in #$colour, not #$2"
}

make_app_bundle "$program"
[ -f "$work/bundle/data/assets/graphics/LumenarAppLogo.svg" ] || fail "the bundle ships no logo drawing"
export LUMENAR_TEST_REPORT_WIDGETS="app-logo|about-logo|menuButton|About"

# $1 the pictures' name, $2 the theme's seed colour, then the theme's keys
# and their JSON values.
check_theme() {
  local name="$1" seed="$2"
  shift 2
  rm -f "$data_root/conf/settings.json"
  tour_seen "$@"
  : >"$work/app.log"
  start_app
  win=$(app_window 20)
  expect_logo app-logo "$seed" 28 "the app menu's logo"
  click_widget menuButton
  widget_box About >/dev/null
  shot "app-menu-$name"
  click_widget About
  expect_logo about-logo "$seed" 72 "the About box's logo"
  shot "about-$name"
  grep -q "the logo .* could not be drawn" "$work/app.log" && fail "the logo was not drawn: $(cat "$work/app.log")"
  stop_app
}

check_theme ink 3e3b96 theme.preset '"ink"'
check_theme custom 1e8cc8 theme.preset '"custom"' theme.customSeed 4280192200 theme.customSeedHue 201
echo "ok"
