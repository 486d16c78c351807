#!/usr/bin/env bash
# The editor scaffold in a management dialog: Escape in its text field
# cancels the editor and leaves the dialog open on the page below; while it
# is saving Escape does nothing; Escape on the page below closes the dialog.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

dialog="Copy profiles"
editor="Copy profile"
start_gallery editor
expect_node panel "$editor" "the editor was not shown"
click_node text "Name"
type_text "abc"
keys Escape
a11y gone panel "$editor" 10 || fail "Escape in the text field did not cancel the editor"
expect_node "push button" "Edit" "the page below the editor did not come back"
expect_node dialog "$dialog" "Escape in the editor closed the dialog"

# Saving: Escape neither cancels the editor nor closes the dialog.
click_node "push button" "Edit"
expect_node panel "$editor" "Edit did not show the editor again"
click_node "push button" "Save"
saving() { a11y states "push button" "Finish saving" 2 | grep -qw sensitive; }
wait_until 10 "Save did not start saving" saving
keys Escape
after_keys_before
a11y find panel "$editor" 1 >/dev/null || fail "Escape while saving closed the editor"
click_node "push button" "Finish saving"
a11y gone panel "$editor" 10 || fail "the finished save did not close the editor"
expect_node "push button" "Edit" "the page below the editor did not come back"
expect_node dialog "$dialog" "an Escape in the editor closed the dialog"

keys Escape
a11y gone dialog "$dialog" 10 || fail "Escape on the root page did not close the dialog"
echo "ok"
