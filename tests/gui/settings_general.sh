#!/usr/bin/env bash
# The General page with a conf/ that holds only the tour's seen flag: the rail lists the five destinations
# in order with General first; turning "Ignore accents" off writes all five
# search defaults; choosing "Français" stores the language and relabels the
# dialog at once. With LUMENAR_SHOTS set, pictures of the page before and
# after.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"

make_app_bundle "$program"
preset_appearance
start_settings general settings-rail-general settings-rail-theme settings-rail-typographic-profiles \
  settings-rail-copy-profiles settings-rail-modules settings-general-pane "Ignore accents" "Ignore case" \
  "Français" "Settings" "Paramètres" "Général" "Ignorer les accents"

last=-1
for tile in general theme typographic-profiles copy-profiles modules; do
  read -r x y w h <<<"$(widget_box "settings-rail-$tile")"
  [ "$y" -gt "$last" ] || fail "the $tile tile is not below the one before it"
  last=$y
done
widget_box settings-general-pane >/dev/null
shot settings-general-en

reveal_in settings-general-pane "Ignore accents"
click_widget "Ignore accents"
wait_setting search.defaultIgnoreAccents false
written=$(settings search.defaultCombine search.defaultAffix search.defaultIgnoreCase search.defaultIgnoreAccents \
  search.defaultIgnorePunct)
[ "$written" = '"anyOrder" "prefix" true false false' ] || fail "the search defaults are $written"

reveal_in settings-general-pane "Français"
click_widget "Français"
wait_setting ui.locale '"fr"'
widget_box "Paramètres" >/dev/null
widget_box "Général" >/dev/null
widget_box "Ignorer les accents" >/dev/null
widget_gone "Settings"
widget_gone "Ignore case"
shot settings-general-fr
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
