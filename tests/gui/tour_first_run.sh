#!/usr/bin/env bash
# The first-run tour on the real program, in a new home: a fresh start shows
# it (it holds the tab keys while it runs), its "Close" writes
# "tour.workspaceIntroSeen": true, a restart shows no tour, and "Replay tour"
# in the app menu shows it again.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10
# The tour's first card, which points at the app menu; the tab keys wait.
expect_node "push button" "Application menu"
expect_node dialog "This is the main menu" "a fresh start showed no tour"
chord ctrl+n
expect_title_stays "Search — Lumenar" 1

# "Close" on the first card.
click_node "push button" "Close"
for ((i = 0; i < 100; i++)); do
  [ "$(settings tour.workspaceIntroSeen 2>/dev/null)" = "true" ] && break
  sleep 0.1
done
[ "$(settings tour.workspaceIntroSeen)" = "true" ] || fail "the seen flag is $(settings tour.workspaceIntroSeen)"
a11y gone dialog "This is the main menu" 10 || fail "Close left the tour shown"
chord ctrl+n
expect_title "New tab — Lumenar" 10

# Started again on the same folder: no tour, the tab keys work at once.
stop_app
: >"$work/app.log"
start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10
expect_node "push button" "Application menu"
# The tour would come after the first frames: it has this long to show,
# were it to.
sleep 2
a11y gone dialog "This is the main menu" 1 || fail "the tour shows again after a restart"
chord ctrl+n
expect_title "New tab — Lumenar" 10
chord ctrl+w
expect_title "Search — Lumenar" 10

# "Replay tour" in the app menu's Help group: the menu button, "Help", then
# "Replay tour".
open_app_menu
click_node "menu item" "Help"
click_node "menu item" "Replay tour"
expect_node dialog "This is the main menu" "Replay tour showed no tour"
chord ctrl+n
expect_title_stays "Search — Lumenar" 1
echo "ok"
