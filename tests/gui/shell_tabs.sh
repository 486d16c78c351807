#!/usr/bin/env bash
# The workspace's tabs on the real program, in a new home: the window title
# follows the active tab. Control+N opens a pending tab ("New tab"),
# Control+T a search tab, Control+Page Up / Page Down and Control+Tab
# switch, Control+W closes; the kind picker turns a pending tab into the
# chosen kind in its place; a drag reorders tabs; a tab's context menu acts
# on that tab; 15 tabs overflow with scroll buttons and keep the active tab
# in view; "Quit" in the app menu ends the program with status 0. It starts
# with a pointer file that names a folder that cannot be used: "Use
# standard folder for this session" opens the workspace with the session
# banner.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
# The first-run tour holds the tab keys while it runs; this test is about
# the keys, so the tour counts as seen.
mkdir -p "$data_root/conf"
echo '{"tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"

# A file where the pointer names a folder.
echo "not a folder" >"$work/not-a-folder"
echo "$work/not-a-folder" >"$data_root/datapath.txt"
banner="Could not open $work/not-a-folder. This session is using the standard folder: $data_root"
start_app
win=$(app_window 20)
click_node "push button" "Use standard folder for this session"
expect_node label "$banner" "the workspace shows no session banner"
[ "$(cat "$data_root/datapath.txt")" = "$work/not-a-folder" ] || fail "the pointer file was changed"

expect_title "Search — Lumenar" 10
chord ctrl+n
expect_title "New tab — Lumenar" 10
chord ctrl+t
expect_title "Search — Lumenar" 10
chord ctrl+Page_Up
expect_title "New tab — Lumenar" 10
chord ctrl+Tab
expect_title "Search — Lumenar" 10
chord ctrl+Page_Down
expect_title "Search — Lumenar" 10
# Closing the active tab selects the one before it (the first when it was
# first); the last tab closed leaves a fresh pending tab.
chord ctrl+w
expect_title "New tab — Lumenar" 10
chord ctrl+w
expect_title "Search — Lumenar" 10
chord ctrl+w
expect_title "New tab — Lumenar" 10
[ "$(a11y names "page tab")" = "New tab" ] || fail "the tabs left are $(a11y names "page tab" | tr '\n' ';')"

# The fresh pending tab shows the kind picker; a tile turns it into that
# kind where it stands.
read -r x4 _ <<<"$(a11y place "page tab" "New tab" 10)"
click_node "push button" "Reading tracker"
expect_title "Tracker — Lumenar" 10
read -r x _ <<<"$(a11y place "page tab" "Tracker" 10)"
[ "$x" = "$x4" ] || fail "the tab moved from $x4 to $x when it became a tracker tab"
chord ctrl+n
expect_title "New tab — Lumenar" 10
click_node "push button" "New search"
expect_title "Search — Lumenar" 10

# A drag moves the tracker tab after the search tab.
read -r x4 y4 w4 h4 <<<"$(a11y place "page tab" "Tracker" 10)"
read -r x5 _ w5 _ <<<"$(a11y place "page tab" "Search" 10)"
pointer_to $((x4 + 30)) $((y4 + h4 / 2)) && xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  pointer_to $((x4 + 30 + step * w5 / 5)) $((y4 + h4 / 2))
  # A hand's drag: the pointer moves in steps over time, not in one jump.
  sleep 0.1
done
xdotool mouseup 1
expect_title "Tracker — Lumenar" 10
tracker_after_search() {
  read -r x4 _ <<<"$(a11y place "page tab" "Tracker" 2)"
  read -r x5 _ <<<"$(a11y place "page tab" "Search" 2)"
  [ "${x4:-0}" -gt "${x5:-0}" ]
}
wait_until 10 "the dragged tab stands at $x4, the other at $x5" tracker_after_search
[ "$(a11y names "page tab" | tr '\n' ';')" = "Search;Tracker;" ] ||
  fail "the tabs read $(a11y names "page tab" | tr '\n' ';') in order"
chord ctrl+Page_Up
expect_title "Search — Lumenar" 10

# The tracker tab's context menu: "Close all other tabs" keeps it alone.
read -r x4 y4 w4 h4 <<<"$(a11y place "page tab" "Tracker" 10)"
pointer_to $((x4 + 30)) $((y4 + h4 / 2)) && xdotool click 3
click_node "menu item" "Close all other tabs"
a11y gone "page tab" "Search" 10 || fail "the other tab stayed"
expect_title "Tracker — Lumenar" 10

# Fifteen tabs overflow: the scroll buttons flank the strip, and the active
# tab is scrolled into view, the last one and then, after wrapping, the
# first.
for i in $(seq 1 14); do chord ctrl+t; done
fifteen() { [ "$(a11y boxes "page tab" 2 | wc -l)" = 15 ]; }
wait_until 20 "not fifteen tabs: $(a11y boxes "page tab" 2 | cut -d'|' -f1 | tr '\n' ';')" fifteen
expect_node "push button" "Scroll tabs left" "the strip shows no left scroll button"
expect_node "push button" "Scroll tabs right" "the strip shows no right scroll button"
# Whether the selected tab, the $1-th (from 1), lies wholly inside the
# visible strip.
selected_in_view() {
  a11y boxes "page tab" 2 | awk -F'|' -v n="$1" '
    NR == n && $6 ~ /selected/ && $6 ~ /showing/ && $2 >= $7 && $2 + $4 <= $7 + $9 { found = 1 }
    END { exit !found }'
}
expect_in_view() {
  wait_until 10 "tab $1 is not the selected one inside the strip: $(a11y boxes "page tab" 2 | sed -n "$1p")" \
    selected_in_view "$1"
}
expect_in_view 15
chord ctrl+Tab
expect_title "Tracker — Lumenar" 10
expect_in_view 1

# The app menu button sits at the start of the bar (no leading caption
# buttons in the default layout); "Quit" is its last entry.
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at 40 20
expect_node "menu item" "Quit" "a click at the start of the bar opened no app menu"
xdotool key --window "$win" End Return
wait_for_exit "$app" 15
[ "$status" = 0 ] || fail "Quit ended the program with status $status"
echo "ok"
