# Shared by the dialog and editor GUI tests (after gui_common.sh): clicks on
# the controls whose places the gallery reports, keys to the gallery's
# window, and the brightness of a pixel of it.

# Clicks the centre of the control named $1, as last reported by the page.
click_place() {
  local line
  line=$(grep "^place $1 " "$work/gallery.log" | tail -n 1)
  [ -n "$line" ] || fail "the page reported no place for $1"
  set -- $line
  xdotool mousemove --window "$gallery_window" "$3" "$4" click 1
}

# Clicks the window at $1 $2 (its own coordinates).
click_at() {
  xdotool mousemove --window "$gallery_window" "$1" "$2" click 1
}

press_key() {
  xdotool windowfocus --sync "$gallery_window" key "$1"
}

# Waits for the page to report the place of $1.
wait_for_place() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    grep -q "^place $1 " "$work/gallery.log" && return 0
    sleep 0.1
  done
  fail "the page never reported the place of $1"
}

# The sum of the red, green and blue of the window's pixel at $1 $2.
brightness_at() {
  import -window "$gallery_window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | awk '{print $1 + $2 + $3}'
}

# The gallery's visible windows: only its main one, never a dialog window.
count_gallery_windows() {
  xdotool search --onlyvisible --pid "$gallery_pid" 2>/dev/null | wc -l
}

# Waits up to $3 seconds until the page has reported the place of $1 $2
# times (a control shown again is reported again).
wait_for_places() {
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    [ "$(grep -c "^place $1 " "$work/gallery.log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "the page reported the place of $1 fewer than $2 times"
}

# Waits up to $3 seconds until the report line $1 has come $2 times.
wait_for_count() {
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    [ "$(grep -cxF "$1" "$work/gallery.log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
