#!/usr/bin/env bash
# The first-run tour on the real program, in a new home: a fresh start shows
# it (it holds the tab keys while it runs), its "Close" writes
# "tour.workspaceIntroSeen": true, a restart shows no tour, and "Replay tour"
# in the app menu shows it again.
set -u
program="$1"
# Also brings the report of where named widgets lie (widget_box).
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/shell_drive.sh"

make_app_bundle "$program"
export LUMENAR_TEST_REPORT_WIDGETS="app-logo|menuButton|tour-card|tour-close|This is the main menu|Help|Replay tour"
start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10
# The chrome bar's logo, and the tour's first card, which points at the app
# menu; the tab keys wait.
widget_box app-logo >/dev/null
widget_box "This is the main menu" >/dev/null
chord ctrl+n
expect_title_stays "Search — Lumenar" 1

# "Close" on the first card.
click_widget tour-close
for ((i = 0; i < 100; i++)); do
  [ "$(settings tour.workspaceIntroSeen 2>/dev/null)" = "true" ] && break
  sleep 0.1
done
[ "$(settings tour.workspaceIntroSeen)" = "true" ] || fail "the seen flag is $(settings tour.workspaceIntroSeen)"
widget_gone tour-card 10
chord ctrl+n
expect_title "New tab — Lumenar" 10

# Started again on the same folder: no tour, the tab keys work at once.
stop_app
: >"$work/app.log"
start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10
widget_box app-logo >/dev/null
# The tour would come after the first frames: it has this long to show,
# were it to.
sleep 2
[ -z "$(widget_box_now tour-card)" ] || fail "the tour shows again after a restart"
chord ctrl+n
expect_title "New tab — Lumenar" 10
chord ctrl+w
expect_title "Search — Lumenar" 10

# "Replay tour" in the app menu's Help group: the menu button, "Help", then
# "Replay tour".
click_widget menuButton
click_widget Help
click_widget "Replay tour"
widget_box "This is the main menu" >/dev/null
chord ctrl+n
expect_title_stays "Search — Lumenar" 1
echo "ok"
