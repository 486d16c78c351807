#!/usr/bin/env bash
# The Typographic profiles page: New opens the editor, a blank name is
# refused, a named profile is saved to the profiles file and listed.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"

profiles="$data_root/conf/db.typographicprofile.ormax"
make_app_bundle "$program"
preset_appearance
start_settings typographicProfiles New typographic-profile-editor profile-name editor-save \
  "Profile name must not be empty." "Gui typography"
shot settings-typographic-profiles
click_widget New
widget_box typographic-profile-editor >/dev/null
shot settings-typographic-editor
click_widget profile-name
type_text "  "
click_widget editor-save
widget_box "Profile name must not be empty." >/dev/null
click_widget profile-name
type_text "Gui typography"
click_widget editor-save
widget_gone typographic-profile-editor
widget_box "Gui typography" >/dev/null
grep -q "Gui typography" "$profiles" || fail "the profiles file has no Gui typography"
echo "ok"
