#!/usr/bin/env bash
# Moving and resizing the window is saved 400 ms after the last change;
# closing it with its own close button saves the last frame at once; the
# next start restores that frame.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
start_app
win=$(app_window 15)
# The first frame placed, so that the move below is the last change.
settled 10 xdotool getwindowgeometry "$win" >/dev/null || fail "the window did not settle after its start"
xdotool windowmove "$win" 200 150 windowsize "$win" 1000 640
frame() { settings window.x window.y window.width window.height window.maximized; }
for _ in $(seq 1 100); do  # 400 ms, or longer on a loaded machine
  [ -f "$data_root/conf/settings.json" ] && [ "$(frame)" = "200.0 150.0 1000.0 640.0 false" ] && break
  sleep 0.1
done
[ "$(frame)" = "200.0 150.0 1000.0 640.0 false" ] ||
  fail "the moved and resized frame was not saved (x y width height maximized): $(frame)"

# Moved again and closed at once, before the delayed save could run.
xdotool windowmove --sync "$win" 320 240
pointer_to $((320 + 1000 - 23)) $((240 + 20)) && xdotool click 1
wait_for_exit "$app" 10
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
closed=$(settings window.x window.y)
[ "$closed" = "320.0 240.0" ] || fail "the close did not save the last frame (x y): $closed"

start_app
win=$(app_window 15)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X,$Y ${WIDTH}x$HEIGHT" = "320,240 1000x640" ] || fail "restored as $X,$Y ${WIDTH}x$HEIGHT"
echo "ok"
