#!/usr/bin/env bash
# Every page of the settings dialog, and the copy and typographic profile
# editors, in appearance $2 (light or dark): each can be used with the
# keyboard alone and a screen reader (expect_usable_by_keys: every control
# named, reached by Tab or the arrows, showing its focus). The pages are
# reached with the keys too: Tab to the rail's tile, Space; New, Enter for
# an editor; Escape leaves it. The modules page lists a local catalog.
set -u
program="$1"
appearance="$2"
. "$(dirname "$0")/lib/gui.sh"

prepare_tracker_start "$program" theme.appearance "\"$appearance\""
install_factory_edition "$program"
start_download_server
publish_catalog
start_on_tracker_tab
open_settings_by_keys "General"

# The page's tile chosen from the keys; $2 a "role|name" the page shows.
show_page() {
  press_until_focused Tab "toggle button|$1"
  xdotool key --clearmodifiers space
  expect_node "${2%%|*}" "${2#*|}" "Space on the $1 tile did not show its page"
}

# The page's New button, Enter, the audit of the editor, Escape back.
audit_editor() {
  local page="$1"
  press_until_focused Tab "push button|New"
  xdotool key --clearmodifiers Return
  expect_node "push button" "Validate" "Enter on New opened no editor on $page"
  expect_usable_by_keys "The $page editor ($appearance)"
  xdotool key --clearmodifiers Escape
  a11y gone "push button" "Validate" 10 || fail "Escape did not leave the $page editor"
  expect_node "push button" "New" "Escape left no $page page"
}

show_page "General" "radio button|System default"
# Pictures of focused controls (LUMENAR_SHOTS): a switch, a menu row.
press_until_focused Tab "toggle button|Use system title bar"
shot "settings-general-switch-$appearance"
press_until_focused Tab "push button|Match mode"
shot "settings-general-menu-row-$appearance"
expect_usable_by_keys "Settings → General ($appearance)"
show_page "Theme" "radio button|System"
expect_usable_by_keys "Settings → Theme ($appearance)"
# The custom colour's sliders, shown once Custom is chosen.
click_node "radio button" "Custom"
a11y box slider "Hue" 20 >/dev/null || fail "choosing Custom showed no Hue slider"
expect_usable_by_keys "Settings → Theme, custom colour ($appearance)"
show_page "Typographic profiles" "push button|New"
press_until_focused Tab "push button|Language"
shot "settings-typographic-header-$appearance"
expect_usable_by_keys "Settings → Typographic profiles ($appearance)"
audit_editor "Typographic profiles"
show_page "Copy profiles" "push button|New"
expect_usable_by_keys "Settings → Copy profiles ($appearance)"
audit_editor "Copy profiles"
show_page "Manage modules" "label|Bible de test"
expect_usable_by_keys "Settings → Manage modules ($appearance)"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
