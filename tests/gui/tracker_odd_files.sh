#!/usr/bin/env bash
# Tracker files the program did not write, in the real program: one whose
# read status holds "nan" is listed as unreadable by its file name while the
# others work; one whose dates lie at the calendar's ends (0001-01-01 and
# 9999-12-31) opens at every level. With LUMENAR_SHOTS set, pictures of
# that tracker's levels (another colour than the first tracker's).
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

open_tracker_tab "New tracker"

a11y names label | grep -qxF "Unreadable tracker: tracker.bbbbbbbbbbbb.ormax" ||
  fail "the file with a bad token is not listed as unreadable; shown: $(shown_nodes)"
a11y names label | grep -qxF "FormatException: Invalid double: nan" ||
  fail "the unreadable file's reason is not shown; shown: $(shown_nodes)"

# The dates at the calendar's ends: the books with the gauge and the goal
# line, Genesis with its two read chapters, and back.
click_node label "Calendar ends"
expect_node "push button" "Edit"
expect_node label "Books: 0 / 66 — Chapters: 2 / 1189"
expect_node label "Goal"
shot tracker-ends-books
click_node "list item" "Genesis, 2 of 50 chapters read"
expect_node label "Chapters: 2 / 50"
shot tracker-ends-chapters
click_node "push button" "Back"
expect_node "push button" "Edit"
click_node "push button" "Edit"
expect_node label "Edit tracker"
shot tracker-ends-dialog
click_node "push button" "Cancel"
a11y gone label "Edit tracker" 5 || fail "Cancel did not close the dialog"
click_node "push button" "Back"
# The other trackers still open.
click_node label "Alpha"
expect_node label "Books: 0 / 66 — Chapters: 1 / 1189"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
