#!/usr/bin/env bash
# Text on the tracker's colours reads in the appearance $2 ("light" or
# "dark"), measured from the screen's pixels (a11y.py contrast) against the
# fill it stands on: for a light (yellow) and a dark (navy) tracker, the
# percentage in the list row's circle, the row's "Goal:" date, a read and an
# unread chapter cell and the book's banner title; and the new-tab picker's
# "Reading tracker" tile. Each reaches 4.5:1. With LUMENAR_SHOTS set,
# pictures of the list and of each tracker's chapters.
set -u
program="$1" appearance="$2"
. "$(dirname "$0")/lib/gui.sh"

# Fails unless the text of the shown node with role $1 and name $2 stands at
# least 4.5:1 against its fill; $3 says what it is.
expect_legible() {
  local ratio
  ratio=$(a11y contrast "$1" "$2" 20) || fail "$3: no $1 '$2' to measure; shown: $(shown_nodes)"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$3 ($1 '$2') stands $ratio:1 against its fill"
  echo "$appearance, $3: $ratio"
}

# A tracker file: $1 the GUID, $2 the name, $3 the colour reference, $4 the
# goal's target date, $5 the read status of Genesis.
tracker_file() {
  cat >"$data_root/trackers/tracker.$1.ormax" <<EOF
---
ormax:
  type: tracker
  version: 1.0
tracker:
  GUIDTracker: "$1"
  Name: "$2"
  Color: $3
  TargetStart: 2025-01-01
  TargetDate: $4
  readstatus:
    1: "$5"
---
EOF
}

# The list's row of the tracker named $1, its percentage and goal, then its
# Genesis ($3 chapters of it read): a read and an unread chapter.
check_tracker() {
  local row percent
  row=$(a11y names "list item" 20 | grep "^$1, ") || fail "no row for $1; shown: $(shown_nodes)"
  percent=${row#"$1, "}
  percent=${percent%% *}
  expect_legible "drawing area" "$percent" "$1's percentage in the list"
  expect_legible label "Goal: $2" "$1's goal in the list"
  click_node label "$1"
  click_node "list item" "Genesis, $3 of 50 chapters read"
  expect_node "push button" "Mark as read"
  # The pointer away from the cells, which it would otherwise light.
  xdotool mousemove 0 719
  shot "tracker-contrast-$1"
  expect_legible "list item" "Chapter 1, read" "$1's read chapter"
  # Eleven: the glyph's upright strokes give the measure whole pixels of ink.
  expect_legible "list item" "Chapter 11, not read" "$1's unread chapter"
  expect_legible label "Genesis" "$1's book banner title"
  click_node "push button" "Back"
  click_node "push button" "Back"
}

make_app_bundle "$program"
export LUMENAR_SHOT_APPEARANCE="$appearance"
prepare_tracker_home
rm -f "$data_root/trackers/"*.ormax
# FFFF99 and 203080 as red, green, blue.
tracker_file aaaaaaaaaaaa Sunny 10092543 2030-01-01 "1"
tracker_file bbbbbbbbbbbb Night 8400928 2031-01-01 "1;2"
start_tracker_app "New tracker"
expect_node label "Sunny"
shot tracker-contrast-list
check_tracker Sunny 2030-01-01 1
check_tracker Night 2031-01-01 2

# The picker of a new tab, the pointer away from its tiles.
chord ctrl+n
xdotool mousemove 0 719
expect_legible "push button" "Reading tracker" "the new-tab picker's tracker tile"
echo "ok"
