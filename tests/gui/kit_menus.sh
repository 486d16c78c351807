#!/usr/bin/env bash
# Popup menus in the gallery, with real pointer and key events: a drop-down
# opens directly under its anchor, arrow keys and Enter choose (the header is
# passed over), a click on the header chooses nothing, an expander opens in
# place and its second child is chosen, every menu opens with it closed
# again, Escape chooses nothing, and a context menu in the right half opens
# to the left of the pointer.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery menus
wait_for_report "ready menus" 10 || fail "the gallery did not report ready"
report_starting_with "anchor low " 10 >/dev/null || fail "the page reported no anchors"
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r _ _ ex ey ew eh < <(grep "^anchor edition " "$work/gallery.log")
read -r _ _ ox oy ow oh < <(grep "^anchor options " "$work/gallery.log")

# Each menu's report comes after the ones before: count them.
menus=0
open_menu() {
  local x="$1" y="$2" button="${3:-1}"
  menus=$((menus + 1))
  pointer_to $((X + x)) $((Y + y)) && xdotool click "$button"
  for ((i = 0; i < 100; i++)); do
    [ "$(grep -c '^menu ' "$work/gallery.log")" -ge "$menus" ] && break
    sleep 0.1
  done
  read -r _ mx my mw mh < <(grep '^menu ' "$work/gallery.log" | sed -n "${menus}p")
  [ -n "${mx:-}" ] || fail "menu $menus did not open"
}
# The centre of row $1 (0-based) of the open menu: 4 pixels of padding, 32 a row.
row_y() { echo $((my + 4 + 32 * $1 + 16)); }

open_menu $((ex + ew / 2)) $((ey + eh / 2))
[ "$mx" -eq "$ex" ] || fail "the menu's left edge is at $mx, the anchor's at $ex"
[ "$my" -eq $((ey + eh)) ] || fail "the menu's top is at $my, the anchor's bottom at $((ey + eh))"
keys Down Down Return
wait_for_report "chosen WEB" 10 || fail "Down, Down, Enter did not choose the second edition"

open_menu $((ex + ew / 2)) $((ey + eh / 2))
pointer_to $((X + mx + 40)) $((Y + $(row_y 0))) && xdotool click 1
# Nothing is to happen: the menu has this long to close, were it to.
sleep 1
[ "$(grep -c '^chosen\|^dismissed' "$work/gallery.log")" -eq 1 ] || fail "a click on the header closed the menu"
keys Escape
wait_for_report "dismissed" 10 || fail "Escape did not close the menu with nothing"

open_menu $((ox + ow / 2)) $((oy + oh / 2))
[ $((mx + mw)) -eq $((ox + ow)) ] ||
  fail "the end-aligned menu's right edge is at $((mx + mw)), the anchor's at $((ox + ow))"
[ "$my" -eq $((oy + oh)) ] || fail "the options menu's top is at $my, not under its anchor"
pointer_to $((X + mx + 40)) $((Y + $(row_y 1))) && xdotool click 1
wait_for_report "menu-resized $((mh + 64))" 10 || fail "the expander did not open its two children in place"
pointer_to $((X + mx + 60)) $((Y + $(row_y 3))) && xdotool click 1
wait_for_report "chosen quoted" 10 || fail "the expander's second child was not chosen"

# Opened again, the expander is closed: row 3 is the last item again.
open_menu $((ox + ow / 2)) $((oy + oh / 2))
pointer_to $((X + mx + 40)) $((Y + $(row_y 2))) && xdotool click 1
wait_for_report "chosen __automatic__" 10 || fail "the menu did not open with its expander closed"

px=$((WIDTH - 150))
py=$((HEIGHT / 2))
open_menu "$px" "$py" 3
[ $((mx + mw)) -eq $((px + 1)) ] || fail "the context menu's right edge is at $((mx + mw)), the pointer at $px"
[ "$my" -eq "$py" ] || fail "the context menu's top is at $my, the pointer at $py"
keys Escape
for ((i = 0; i < 100; i++)); do
  [ "$(grep -c '^dismissed' "$work/gallery.log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c '^dismissed' "$work/gallery.log")" -ge 2 ] || fail "Escape did not close the context menu"
echo "ok"
