#!/usr/bin/env bash
# Moving and resizing the window is saved 400 ms after the last change;
# closing it with its own close button saves the last frame at once; the
# next start restores that frame.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"

make_app_bundle "$program"
start_app
win=$(app_window 15)
sleep 1
xdotool windowmove "$win" 200 150 windowsize "$win" 1000 640
for _ in $(seq 1 40); do
  [ -f "$data_root/conf/settings.json" ] && [ "$(setting window.width)" = 1000.0 ] && break
  sleep 0.1
done
[ "$(setting window.x)" = 200.0 ] && [ "$(setting window.y)" = 150.0 ] ||
  fail "the moved frame was not saved: x $(setting window.x), y $(setting window.y)"
[ "$(setting window.width)" = 1000.0 ] && [ "$(setting window.height)" = 640.0 ] ||
  fail "the resized frame was not saved: $(setting window.width) x $(setting window.height)"
[ "$(setting window.maximized)" = false ] || fail "window.maximized is $(setting window.maximized)"

# Moved again and closed at once, before the delayed save could run.
xdotool windowmove --sync "$win" 320 240
sleep 0.2
xdotool mousemove --sync $((320 + 1000 - 23)) $((240 + 20)) click 1
wait_for_exit "$app" 10
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
[ "$(setting window.x)" = 320.0 ] && [ "$(setting window.y)" = 240.0 ] ||
  fail "the close did not save the last frame: x $(setting window.x), y $(setting window.y)"

start_app
win=$(app_window 15)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X,$Y ${WIDTH}x$HEIGHT" = "320,240 1000x640" ] || fail "restored as $X,$Y ${WIDTH}x$HEIGHT"
echo "ok"
