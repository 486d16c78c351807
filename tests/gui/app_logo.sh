#!/usr/bin/env bash
# The product logo in the real program, drawn from the drawing shipped in the
# bundle: on the app menu button and in the About box reached through the
# app menu, in the seed colour of the theme. First with the ink preset, then
# with a custom accent between the hues of the prepared icons (201 degrees;
# the nearest icon is hue 210), which the logo shows as it is. With
# LUMENAR_SHOTS set, pictures of the open menu and of the About box for both.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# What the screen's area x $1, y $2, width $3, height $4 shows of colour $5
# ("rrggbb"): "count left top width height" of its pixels (0 when none),
# then the area's most frequent colour.
colour_in() {
  import -window root -crop "$3x$4+$1+$2" -depth 8 rgb:- 2>/dev/null | python3 -c '
import collections, sys
width, colour = int(sys.argv[1]), bytes.fromhex(sys.argv[2])
data = sys.stdin.buffer.read()
pixels = [data[i:i + 3] for i in range(0, len(data) - 2, 3)]
at = [(i % width, i // width) for i, p in enumerate(pixels) if p == colour]
box = (min(x for x, _ in at), min(y for _, y in at), max(x for x, _ in at) + 1 - min(x for x, _ in at),
       max(y for _, y in at) + 1 - min(y for _, y in at)) if at else (0, 0, 0, 0)
common = collections.Counter(pixels).most_common(1)
print(len(at), *box, common[0][0].hex() if common else "none")' "$3" "$5"
}

# Waits up to 10 s for the app menu button to show the logo at its start in
# colour $1: a square mark of that colour of the logo's size (28 pixels, the
# drawing's margin inside that).
expect_menu_logo() {
  local x y w h count left top width height i
  read -r x y w h <<<"$(a11y place "push button" "Application menu" 20)"
  [ -n "${h:-}" ] || fail "no app menu button; shown: $(shown_nodes)"
  for ((i = 0; i < 50; i++)); do
    read -r count left top width height _ <<<"$(colour_in "$x" "$y" "$w" "$h" "$1")"
    [ "$width" -ge 20 ] && [ "$width" -le 28 ] && [ "$height" = "$width" ] && [ "$left" -le 16 ] && return 0
    sleep 0.2
  done
  fail "the app menu button shows no square logo in #$1 at its start: $count pixels, $width x $height at $left,$top"
}

# Waits up to 10 s for the About box's logo, a 72 x 72 picture, to be drawn
# mostly in colour $1.
expect_about_logo() {
  local x y w h colour i
  read -r x y w h <<<"$(a11y place image "" 20)"
  [ "${w:-}" = 72 ] && [ "$h" = 72 ] || fail "the About box's logo is ${w:-no picture} x ${h:-}, not 72 x 72"
  for ((i = 0; i < 50; i++)); do
    read -r _ _ _ _ _ colour <<<"$(colour_in "$x" "$y" "$w" "$h" "$1")"
    [ "$colour" = "$1" ] && return 0
    sleep 0.2
  done
  fail "the About box's logo is drawn in #$colour, not #$1"
}

make_app_bundle "$program"
[ -f "$work/bundle/data/assets/graphics/LumenarAppLogo.svg" ] || fail "the bundle ships no logo drawing"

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
  expect_menu_logo "$seed"
  open_app_menu
  shot "app-menu-$name"
  click_node "menu item" "About"
  expect_node label "About Lumenar"
  expect_about_logo "$seed"
  shot "about-$name"
  grep -q "the logo .* could not be drawn" "$work/app.log" && fail "the logo was not drawn: $(cat "$work/app.log")"
  stop_app
}

check_theme ink 3e3b96 theme.preset '"ink"'
check_theme custom 1e8cc8 theme.preset '"custom"' theme.customSeed 4280192200 theme.customSeedHue 201
echo "ok"
