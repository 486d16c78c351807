#!/usr/bin/env bash
# The first-run tour on the real program, in a new home: a fresh start shows
# it (it holds the tab keys while it runs), its "Close" writes
# "tour.workspaceIntroSeen": true, a restart shows no tour, and "Replay tour"
# in the app menu shows it again.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/shell_drive.sh"

make_app_bundle "$program"
start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10
# The tour's first card points at the app menu; the tab keys wait.
sleep 2
chord ctrl+n
expect_title_stays "Search — Lumenar" 1

# "Close" on the first card: the card stands below the app menu button, its
# buttons at its bottom right (where the default theme's fonts put them in
# the 1280 x 720 window).
click_at 257 166
for ((i = 0; i < 100; i++)); do
  [ "$(settings tour.workspaceIntroSeen 2>/dev/null)" = "true" ] && break
  sleep 0.1
done
[ "$(settings tour.workspaceIntroSeen)" = "true" ] || fail "the seen flag is $(settings tour.workspaceIntroSeen)"
chord ctrl+n
expect_title "New tab — Lumenar" 10

# Started again on the same folder: no tour, the tab keys work at once.
kill "$app"
wait_for_exit "$app" 15
start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10
sleep 2
chord ctrl+n
expect_title "New tab — Lumenar" 10
chord ctrl+w
expect_title "Search — Lumenar" 10

# "Replay tour" in the app menu's Help group: the menu button, "Help", then
# its third entry.
click_at 60 20
sleep 1
click_at 61 139
sleep 1
click_at 82 235
sleep 1
chord ctrl+n
expect_title_stays "Search — Lumenar" 1
echo "ok"
