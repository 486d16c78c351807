#!/usr/bin/env bash
# The Copy profiles page: New opens the editor; a name of only spaces, a
# reserved chord and a chord taken by the default profile are refused with
# their messages; a free chord saves the profile to the profiles file; the
# profile is duplicated and the copy deleted. In French, the blank name's
# message is French.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"

profiles="$data_root/conf/db.copyprofile.ormax"
make_app_bundle "$program"
preset_appearance
start_settings copyProfiles New Duplicate Delete copy-profile-editor profile-name editor-save chord1-assigned \
  chord1-ctrl chord1-key "Profile name must not be empty." "This shortcut is reserved for an app command." \
  "Shortcut conflicts with another profile." "Gui copy" "Gui copy (copy)" profile-delete-confirmation
shot settings-copy-profiles

click_widget New
widget_box copy-profile-editor >/dev/null
shot settings-copy-editor
click_widget profile-name
type_text "   "
click_widget editor-save
widget_box "Profile name must not be empty." >/dev/null

click_widget profile-name
type_text "Gui copy"
click_widget chord1-assigned 0 box
click_widget chord1-ctrl 0 box
click_widget chord1-key
type_text "T"
shot settings-copy-editor-chord
click_widget editor-save
widget_box "This shortcut is reserved for an app command." >/dev/null
click_widget chord1-key
type_text "C"
click_widget editor-save
widget_box "Shortcut conflicts with another profile." >/dev/null
click_widget chord1-key
type_text "J"
click_widget editor-save
widget_gone copy-profile-editor
grep -q "Gui copy" "$profiles" || fail "the profiles file has no Gui copy"

click_widget "Gui copy"
click_widget Duplicate
widget_box "Gui copy (copy)" >/dev/null
grep -q "Gui copy (copy)" "$profiles" || fail "the copy is not in the profiles file"
# The copy is selected; Delete asks first.
click_widget Delete
widget_box profile-delete-confirmation >/dev/null
click_widget Delete 1
widget_gone "Gui copy (copy)"
grep -q "Gui copy (copy)" "$profiles" && fail "the copy is still in the profiles file"
grep -q "Gui copy" "$profiles" || fail "the delete took the profile too"
stop_app

echo '{"ui.locale": "fr"}' >"$data_root/conf/settings.json"
start_settings copyProfiles Nouveau copy-profile-editor profile-name editor-save \
  "Le nom du profil ne doit pas être vide."
click_widget Nouveau
widget_box copy-profile-editor >/dev/null
click_widget profile-name
type_text "   "
click_widget editor-save
widget_box "Le nom du profil ne doit pas être vide." >/dev/null
shot settings-copy-editor-fr
echo "ok"
