#!/usr/bin/env bash
# The wash page under real resizes of its window: while the window is being
# resized the wash shows its stretched picture, 150 ms after the last resize
# it draws live again and takes a new picture at its new size. The stretched
# picture looks like the live wash, so what the page says under the washes
# (read through the accessibility tree) tells how it drew.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery wash
# "Last drawn live; drawn from its picture 0 times; its picture 1100x712"
caption() { a11y names label 5 | grep '^Last drawn ' | head -n 1; }
times_from_picture() { caption | sed -n 's/.*drawn from its picture \([0-9]*\) times.*/\1/p'; }
picture_size() { caption | sed -n 's/.*its picture \([0-9]*x[0-9]*\)$/\1/p'; }
has_picture() { [ -n "$(picture_size)" ]; }
wait_until 10 "the wash took no picture after its first frame" has_picture
first=$(picture_size)

for size in "900 600" "920 620" "940 640"; do
  xdotool windowsize "$win" $size
  # Resizes in quick succession, as a drag of the window's edge makes them.
  sleep 0.03
done
drawn_from_picture() { [ "$(times_from_picture)" -gt 0 ] 2>/dev/null; }
wait_until 10 "the wash did not show its picture during the resize" drawn_from_picture
# Any draw after the freeze has ended is live again, with a new picture.
live_again() { caption | grep -q '^Last drawn live;' && [ "$(picture_size)" != "$first" ]; }
wait_until 10 "the wash did not draw live with a new picture after the resize" live_again
echo "ok"
