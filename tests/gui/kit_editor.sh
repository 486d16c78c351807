#!/usr/bin/env bash
# The editor scaffold in a management dialog: Escape in its text field
# cancels the editor and leaves the dialog open; while it is saving Escape
# does nothing; Escape on the page below closes the dialog.
set -u
gallery="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/kit_dialogs_common.sh"

start_gallery editor
wait_for_report "editor shown" 20 || fail "the editor was not shown"
wait_for_place name-entry 10
click_place name-entry
xdotool windowfocus --sync "$gallery_window" type "abc"
press_key Escape
wait_for_report "editor result false" 10 || fail "Escape in the text field did not cancel the editor"

wait_for_count "page root built" 2 10 || fail "the page below the editor was not built afresh"

# Saving: Escape neither cancels the editor nor closes the dialog.
click_place edit
wait_for_count "editor shown" 2 10 || fail "Edit did not show the editor again"
wait_for_places editor-save 2 10
click_place editor-save
wait_for_report "editor saving" 10 || fail "Save did not start saving"
press_key Escape
click_place finish-saving
wait_for_report "editor result true" 10 || fail "the finished save did not close the editor with true"
# Escape came before the finish, in order: had it closed the editor or the
# dialog, its report would stand before the save's result.
[ "$(grep -c '^editor result' "$work/gallery.log")" = 2 ] || fail "Escape while saving closed the editor"
grep -qxF "closed management" "$work/gallery.log" && fail "an Escape in the editor closed the dialog"

wait_for_count "page root built" 3 10 || fail "the page below the editor did not come back"
press_key Escape
wait_for_report "closed management" 10 || fail "Escape on the root page did not close the dialog"
echo "ok"
