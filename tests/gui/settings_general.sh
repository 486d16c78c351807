#!/usr/bin/env bash
# The General page with a conf/ that holds only the tour's seen flag: the
# page list shows the five pages in order with General first; turning
# "Ignore accents" off writes all five search defaults; choosing "Français"
# stores the language and relabels the dialog at once. With LUMENAR_SHOTS
# set, pictures of the page before and after.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
preset_appearance
start_settings General

last=-1
for tile in "General" "Theme" "Typographic profiles" "Copy profiles" "Manage modules"; do
  read -r x y w h <<<"$(a11y place "toggle button" "$tile" 10)"
  [ -n "${h:-}" ] || fail "the page list has no $tile tile; shown: $(shown_nodes)"
  [ "$y" -gt "$last" ] || fail "the $tile tile is not below the one before it"
  last=$y
done
expect_node label "Language" "the General page is not shown"
shot settings-general-en

reveal "toggle button" "Ignore accents"
click_node "toggle button" "Ignore accents"
wait_setting search.defaultIgnoreAccents false
written=$(settings search.defaultCombine search.defaultAffix search.defaultIgnoreCase search.defaultIgnoreAccents \
  search.defaultIgnorePunct)
[ "$written" = '"anyOrder" "prefix" true false false' ] || fail "the search defaults are $written"

reveal "radio button" "Français"
click_node "radio button" "Français"
wait_setting ui.locale '"fr"'
expect_node dialog "Paramètres" "the dialog's title is not French"
expect_node "toggle button" "Général" "the page list is not French"
reveal "toggle button" "Ignorer les accents"
a11y gone dialog "Settings" 10 || fail "the English title stayed"
english=$(a11y boxes "*" 5 | cut -d'|' -f1 | grep -xE 'Settings|General|Ignore case|Language')
[ -z "$english" ] || fail "English stayed in the dialog: $english"
shot settings-general-fr
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
