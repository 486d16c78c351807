#!/usr/bin/env bash
# The command palette opens the settings dialog at the page its row names:
# Ctrl+K, "theme", Enter shows the Theme page.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
# A search tab would show option chips labelled as the page's rows.
tour_seen workspace.defaultTabKind '"tracker"'
start_app
win=$(app_window 30)
expect_node "push button" "Application menu"
chord ctrl+k
expect_node text "Go to…" "Control+K opened no palette"
type_text "theme"
expect_node "list item" "Application settings, Theme" "the palette offers no Theme row"
chord Return
expect_node dialog "Settings" "Enter on the Theme row opened no settings dialog"
wait_until 20 "the dialog did not open at Theme" page_is_current "Theme"
page_is_current "General" && fail "the General tile is on as well"
expect_node "radio button" "Light" "the Theme page is not shown"
a11y gone text "Go to…" 10 || fail "the palette stayed open"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
