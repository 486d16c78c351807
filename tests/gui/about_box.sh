#!/usr/bin/env bash
# The About box in the real program, reached through its opener; with
# LUMENAR_SHOTS set, pictures of it and of its licences page.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/update_common.sh"

make_app_bundle "$program"
preset_appearance
LUMENAR_TEST_OPEN_SCREEN=about start_app
win=$(app_window 20)
sleep 3
kill -0 "$app" 2>/dev/null || fail "the program ended with the About box open"
shot about
# "Licenses", the last entry of the box centred in the 1280 x 720 window.
xdotool mousemove --window "$win" 623 464 click 1
sleep 1.5
kill -0 "$app" 2>/dev/null || fail "the program ended on the licences page"
shot about-licenses
echo "ok"
