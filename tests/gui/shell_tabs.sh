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
# Also brings the report of where named widgets lie (widget_box).
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/shell_drive.sh"

make_app_bundle "$program"
# The first-run tour holds the tab keys while it runs; this test is about
# the keys, so the tour counts as seen.
mkdir -p "$data_root/conf"
echo '{"tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"

# Tab chips are named by their ids, which only grow: 1 at start, then one
# more for each new tab.
chips=""
for id in $(seq 1 19); do chips+="workspace-tab-$id|"; done
# A file where the pointer names a folder.
echo "not a folder" >"$work/not-a-folder"
echo "$work/not-a-folder" >"$data_root/datapath.txt"
banner="Could not open $work/not-a-folder. This session is using the standard folder: $data_root"
LUMENAR_TEST_REPORT_WIDGETS="${chips}new-tab-tile-search|new-tab-tile-tracker|workspace-tab-scroller|\
workspace-tab-scroll-left-icon|workspace-tab-scroll-right-icon|Close all other tabs|$banner|Quit" start_app
win=$(app_window 20)
# The choice screen's buttons stand at the foot of the window, "Use standard
# folder for this session" first.
# That screen comes before the workspace and its widget report: wait for it
# to be drawn and still.
settled 20 drawn_sum "$win" >/dev/null || fail "the folder choice was not drawn"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" 60 $((HEIGHT - 42)) click 1
widget_box "$banner" >/dev/null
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

# Tab 4, the fresh pending tab, shows the kind picker; a tile turns it into
# that kind where it stands.
read -r x4 _ <<<"$(widget_box workspace-tab-4)"
click_widget new-tab-tile-tracker
expect_title "Tracker — Lumenar" 10
read -r x _ <<<"$(widget_box workspace-tab-4)"
[ "$x" = "$x4" ] || fail "the tab moved from $x4 to $x when it became a tracker tab"
chord ctrl+n
expect_title "New tab — Lumenar" 10
click_widget new-tab-tile-search
expect_title "Search — Lumenar" 10

# A drag moves the tracker tab after the search tab.
read -r x4 y4 w4 h4 <<<"$(widget_box workspace-tab-4)"
read -r x5 _ w5 _ <<<"$(widget_box workspace-tab-5)"
pointer_to $((x4 + 30)) $((y4 + h4 / 2)) && xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  pointer_to $((x4 + 30 + step * w5 / 5)) $((y4 + h4 / 2))
  # A hand's drag: the pointer moves in steps over time, not in one jump.
  sleep 0.1
done
xdotool mouseup 1
expect_title "Tracker — Lumenar" 10
for ((i = 0; i < 50; i++)); do
  read -r x4 _ <<<"$(widget_box_now workspace-tab-4)"
  read -r x5 _ <<<"$(widget_box_now workspace-tab-5)"
  [ "$x4" -gt "$x5" ] && break
  sleep 0.2
done
[ "$x4" -gt "$x5" ] || fail "the dragged tab stands at $x4, the other at $x5"
chord ctrl+Page_Up
expect_title "Search — Lumenar" 10

# The tracker tab's context menu: "Close all other tabs" keeps it alone.
read -r x4 y4 w4 h4 <<<"$(widget_box workspace-tab-4)"
pointer_to $((x4 + 30)) $((y4 + h4 / 2)) && xdotool click 3
click_widget "Close all other tabs"
widget_gone workspace-tab-5 10
expect_title "Tracker — Lumenar" 10

# Fifteen tabs overflow: the scroll buttons flank the strip, and the active
# tab is scrolled into view, the last one and then, after wrapping, the
# first.
for i in $(seq 1 14); do chord ctrl+t; done
widget_box workspace-tab-19 >/dev/null
widget_box workspace-tab-scroll-left-icon >/dev/null
widget_box workspace-tab-scroll-right-icon >/dev/null
# Waits for chip $1 to lie wholly inside the visible strip.
expect_in_view() {
  local i sx sw x w
  read -r sx _ sw _ <<<"$(widget_box workspace-tab-scroller)"
  for ((i = 0; i < 50; i++)); do
    read -r x _ w _ <<<"$(widget_box_now "workspace-tab-$1")"
    [ -n "$x" ] && [ "$x" -ge "$sx" ] && [ $((x + w)) -le $((sx + sw)) ] && return 0
    sleep 0.2
  done
  fail "tab $1 at $x (width $w) is not inside the strip at $sx (width $sw)"
}
expect_in_view 19
chord ctrl+Tab
expect_title "Tracker — Lumenar" 10
expect_in_view 4

# The app menu button sits at the start of the bar (no leading caption
# buttons in the default layout); "Quit" is its last entry.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" 40 20 click 1
widget_box Quit >/dev/null
xdotool key --window "$win" End Return
wait_for_exit "$app" 15
[ "$status" = 0 ] || fail "Quit ended the program with status $status"
echo "ok"
