#!/usr/bin/env bash
# A start without HOME, whose data root cannot be had, still opens the window
# (on the error screen, tested in-process in tests/widgets) and says why on
# the terminal; the program keeps running until the window is closed.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
env -u HOME "$work/bundle/lumenar" >>"$work/app.log" 2>&1 &
app=$!
started+=("$app")
win=$(app_window 15)
grep -qF "Lumenar cannot start: HOME is not set." "$work/app.log" || fail "the terminal was not told why"
# Nothing is to happen: the program has this long to end, were it to.
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
echo "ok"
