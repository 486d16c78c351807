#!/usr/bin/env bash
# The Typographic profiles page: New opens the editor, a blank name is
# refused, a named profile is saved to the profiles file and listed.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

profiles="$data_root/conf/db.typographicprofile.ormax"
make_app_bundle "$program"
preset_appearance
start_settings "Typographic profiles"
shot settings-typographic-profiles
click_node "push button" "New"
expect_node "push button" "Validate" "New opened no typographic profile editor"
expect_node label "New typographic profile"
shot settings-typographic-editor
click_node text "Profile name"
clear_field
type_text "  "
click_node "push button" "Validate"
expect_node label "Profile name must not be empty." "a blank name was not refused"
click_node text "Profile name"
clear_field
type_text "Gui typography"
click_node "push button" "Validate"
a11y gone "push button" "Validate" 20 || fail "Validate with a name left the editor open"
listed() { a11y names "list item" 2 | grep -q "^Gui typography"; }
wait_until 20 "the page lists no Gui typography: $(a11y names 'list item' 2 | tr '\n' ';')" listed
grep -q "Gui typography" "$profiles" || fail "the profiles file has no Gui typography"
echo "ok"
