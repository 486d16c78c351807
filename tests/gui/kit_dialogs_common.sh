# Shared by the dialog and editor GUI tests (after gui_common.sh and
# a11y_common.sh): keys and clicks on the gallery's window, the brightness of
# a pixel of it, and its windows.

# Clicks the window at $1 $2 (its own coordinates).
click_at() {
  xdotool mousemove --window "$gallery_window" "$1" "$2" click 1
}

press_key() {
  xdotool windowfocus --sync "$gallery_window" key "$1"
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

# "role|name" of the node that has the keyboard focus.
focused_node() { a11y focused | head -n 1 | cut -d'|' -f1,2; }

# Presses Tab and waits for the focus to move: keys are handled in the order
# they come, so whatever came before the Tab has been handled by then.
after_keys_before() {
  local before
  before=$(focused_node)
  press_key Tab
  moved() { [ "$(focused_node)" != "$before" ]; }
  wait_until 10 "Tab did not move the focus from '$before'" moved
}
