#!/usr/bin/env bash
# The About box in the real program, reached by "About" in the app menu: the
# logo, the licences page, and
# "Check for updates" against a download server without a release manifest,
# whose failure dialog opens above the box. With LUMENAR_SHOTS set, pictures
# of the box, its licences page and the failure.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
preset_appearance
start_download_server
tour_seen
start_app
win=$(app_window 20)
choose_in_app_menu "About"
expect_node label "About Lumenar"
logo=$(a11y dump | awk -F'|' '$1 == "image" && $5 == 72 && $6 == 72')
[ -n "$logo" ] || fail "no logo of 72 x 72 pixels in the About box; shown: $(shown_nodes)"
shot about
click_node "push button" "Licenses"
expect_node label "Licenses"
kill -0 "$app" 2>/dev/null || fail "the program ended on the licences page"
shot about-licenses
click_node "push button" "Close"
a11y gone label "Licenses" 5 || fail "the licences page did not close"

# The server has no release manifest: the check fails and says so.
click_node "push button" "Check for updates"
wait_for_request /latest.json "no check was sent"
expect_label_starting "Could not check for updates: " "no failure dialog" >/dev/null
expect_node label "About Lumenar" "the About box did not stay open below the failure"
shot about-check-failed
echo "ok"
