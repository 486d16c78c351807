#!/usr/bin/env bash
# The installed package started as a person starts it: from its desktop
# entry in /usr/share/applications, by the user this runs as, in that user's
# own home ($HOME as given, not a home of the test's: scripts/package-try
# runs it for a new user of a system made for the try). The first start
# copies the factory content into the home's data folder and finds its icons.
set -u
person_home="$HOME"
. "$(dirname "$0")/../gui/lib/gui.sh"
export HOME="$person_home"
data_root="$HOME/.local/share/lumenar"
. "$(dirname "$0")/desktop_start_common.sh"

[ "$(id -u)" -ne 0 ] || fail "this runs as an ordinary user, not as root"
[ -e "$data_root" ] && fail "the home $HOME holds a data folder already"
start_from_desktop_entry /usr/share/applications/org.lumenar.Lumenar.desktop "$PATH"
check_first_start "$(installed_resources /usr/bin/lumenar)"
stop_started_program
echo "ok"
