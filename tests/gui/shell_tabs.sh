#!/usr/bin/env bash
# The workspace's tab keys and app menu on the real program, in a new home:
# the window title follows the active tab. Control+N opens a pending tab
# ("New tab"), Control+T a search tab, Control+Page Up / Page Down and
# Control+Tab switch, Control+W closes; "Quit" in the app menu ends the
# program with status 0.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/shell_drive.sh"

make_app_bundle "$program"
# The first-run tour holds the tab keys while it runs; this test is about
# the keys, so the tour counts as seen.
mkdir -p "$data_root/conf"
echo '{"tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"

start_app
win=$(app_window 20)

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

# The app menu button sits at the start of the bar (no leading caption
# buttons in the default layout); "Quit" is its last entry.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" 40 20 click 1
sleep 1
xdotool key --window "$win" End Return
wait_for_exit "$app" 15
[ "$status" = 0 ] || fail "Quit ended the program with status $status"
echo "ok"
