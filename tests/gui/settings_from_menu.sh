#!/usr/bin/env bash
# With a conf/ that holds only the tour's seen flag, "Application settings"
# in the app menu opens the settings dialog at its General page: the
# dialog's title, General the tile turned on in its page list, and the
# page's own sections.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
# A search tab would show option chips labelled as the page's rows.
tour_seen workspace.defaultTabKind '"tracker"'
start_app
win=$(app_window 30)
choose_in_app_menu "Application settings"
expect_node dialog "Settings" "Application settings opened no settings dialog"
wait_until 20 "the dialog did not open at General" page_is_current "General"
for other in "Theme" "Typographic profiles" "Copy profiles" "Manage modules"; do
  page_is_current "$other" && fail "the $other tile is on as well"
done
expect_node label "Language" "the General page is not shown"
expect_node label "Default tab when app starts" "the General page is not shown"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
