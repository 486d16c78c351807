#!/usr/bin/env bash
# The Copy profiles page: New opens the editor; a name of only spaces, a
# reserved chord and a chord taken by the default profile are refused with
# their messages; a free chord saves the profile to the profiles file; the
# profile is duplicated and the copy deleted. In French, the blank name's
# message is French.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# The name of the first row of the page's table whose name starts with $1
# (a row reads "name, Default, chord"), waiting up to 20 s for it.
row_named() {
  local deadline=$((SECONDS + 20)) row
  while :; do
    row=$(a11y names "list item" 2 | awk -v p="$1" 'index($0, p) == 1 { print; exit }')
    [ -n "$row" ] && { echo "$row"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# Clicks the last shown node of role $1 named $2: of two buttons of one
# name, the one on the layer above (a confirmation's).
click_last_node() {
  local at
  at=$(a11y boxes "$1" 5 | awk -F'|' -v n="$2" '$1 == n && $6 ~ /showing/ { at = ($2 + int($4 / 2)) " " ($3 + int($5 / 2)) } END { print at }')
  [ -n "$at" ] || fail "no $1 '$2' is shown; shown: $(shown_nodes)"
  xdotool mousemove $at click 1
}
# Replaces the text of field $1.
fill_field() {
  click_node text "$1"
  clear_field
  type_text "$2"
}

profiles="$data_root/conf/db.copyprofile.ormax"
make_app_bundle "$program"
preset_appearance
start_settings "Copy profiles"
shot settings-copy-profiles

click_node "push button" "New"
expect_node label "New copy profile" "New opened no copy profile editor"
shot settings-copy-editor
fill_field "Profile name" "   "
click_node "push button" "Validate"
expect_node label "Profile name must not be empty." "a name of spaces was not refused"

fill_field "Profile name" "Gui copy"
click_node "check box" "Assign a shortcut to this profile"
wait_until 10 "the shortcut was not assigned" eval 'a11y states "check box" "Ctrl" 2 | grep -qw sensitive'
# The first chord's Ctrl and key (the second chord has its own).
click_node "check box" "Ctrl"
fill_field "Key" "T"
shot settings-copy-editor-chord
click_node "push button" "Validate"
expect_node label "This shortcut is reserved for an app command." "Ctrl+T was not refused"
fill_field "Key" "C"
click_node "push button" "Validate"
expect_node label "Shortcut conflicts with another profile." "the default profile's Ctrl+C was not refused"
fill_field "Key" "J"
click_node "push button" "Validate"
a11y gone "push button" "Validate" 20 || fail "Validate with a free chord left the editor open"
grep -q "Gui copy" "$profiles" || fail "the profiles file has no Gui copy"

row=$(row_named "Gui copy, ") || fail "the page lists no Gui copy: $(a11y names 'list item' 2 | tr '\n' ';')"
click_node "list item" "$row"
click_node "push button" "Duplicate"
row_named "Gui copy (copy)" >/dev/null || fail "the page lists no copy: $(a11y names 'list item' 2 | tr '\n' ';')"
grep -q "Gui copy (copy)" "$profiles" || fail "the copy is not in the profiles file"
# The copy is selected; Delete asks first.
click_node "push button" "Delete"
expect_node dialog "Delete profile?" "Delete did not ask first"
click_last_node "push button" "Delete"
copy_gone() { ! a11y names "list item" 2 | grep -q "^Gui copy (copy)"; }
wait_until 20 "the copy is still listed" copy_gone
grep -q "Gui copy (copy)" "$profiles" && fail "the copy is still in the profiles file"
grep -q "Gui copy" "$profiles" || fail "the delete took the profile too"
stop_app

echo '{"ui.locale": "fr"}' >"$data_root/conf/settings.json"
ui_language=fr
start_settings "Profils de copie"
click_node "push button" "Nouveau"
expect_node label "Nouveau profil de copie" "Nouveau opened no copy profile editor"
fill_field "Nom du profil" "   "
click_node "push button" "Valider"
expect_node label "Le nom du profil ne doit pas être vide." "the French editor did not refuse the blank name in French"
shot settings-copy-editor-fr
echo "ok"
