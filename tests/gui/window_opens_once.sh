#!/usr/bin/env bash
# The program opens one 1280 x 720 window, titled "Search — Lumenar" by its
# first tab; a second start only brings that window forward and ends with
# status 0.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

"$program" first >"$work/first.log" 2>&1 &
first=$!
started+=("$first")

windows=$(find_windows "(.+ — )?Lumenar" 15) || fail "no window titled Lumenar appeared"
[ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "more than one window: $windows"
win=$(echo "$windows" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x720"
[ "$(xdotool getwindowname "$win")" = "Search — Lumenar" ] || fail "window title is '$(xdotool getwindowname "$win")'"

timeout 10 "$program" second >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "second start ended with status $status"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
count=$(xdotool search --onlyvisible --name '^(.+ — )?Lumenar$' | wc -l)
[ "$count" -eq 1 ] || fail "$count windows after the second start"
echo "ok"
