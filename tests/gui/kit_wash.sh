#!/usr/bin/env bash
# The wash page under real resizes of its window: while the window is being
# resized the wash shows its stretched picture, 150 ms after the last resize
# it draws live again and takes a new picture at its new size.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery wash
wait_for_report "ready wash" 10 || fail "the gallery did not report ready"
first="$(report_starting_with "captured " 10)" || fail "the wash took no picture after its first frame"

for size in "900 600" "920 620" "940 640"; do
  xdotool windowsize "$win" $size
  # Resizes in quick succession, as a drag of the window's edge makes them.
  sleep 0.03
done
wait_for_report "wash picture" 10 || fail "the wash did not show its picture during the resize"
# Any draw after the freeze has ended is live again.
for ((i = 0; i < 100; i++)); do
  tail -n +"$(grep -n "^wash picture" "$work/gallery.log" | tail -n 1 | cut -d: -f1)" "$work/gallery.log" |
    grep -qx "wash live" && break
  sleep 0.1
done
[ "$i" -lt 100 ] || fail "the wash did not draw live after the resize"
for ((i = 0; i < 100; i++)); do
  [ "$(grep -c "^captured " "$work/gallery.log")" -ge 2 ] && break
  sleep 0.1
done
second="$(grep "^captured " "$work/gallery.log" | tail -n 1)"
[ "$second" != "$first" ] || fail "no new picture at the new size ($first)"
echo "ok"
