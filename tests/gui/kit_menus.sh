#!/usr/bin/env bash
# Popup menus in the gallery, with real pointer and key events, read through
# the accessibility tree: a drop-down opens directly under its anchor, arrow
# keys and Enter choose (the header is passed over), a click on the header
# chooses nothing, an expander opens in place and its second child is
# chosen, every menu opens with it closed again, Escape chooses nothing, and
# a context menu in the right half opens to the left of the pointer. The
# page's bar says what each menu closed with.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery menus
expect_node "push button" "Edition" "the menus page shows no drop-down button"
read -r ex ey ew eh <<<"$(a11y place "push button" "Edition" 10)"
read -r ox oy ow oh <<<"$(a11y place "push button" "Options" 10)"

# Opens a menu with a click of button $3 (1 by default) at x $1, y $2 of the
# screen and waits for it to stand still; sets mx my mw mh, its place.
open_menu() {
  pointer_to "$1" "$2" && xdotool click "${3:-1}"
  read -r mx my mw mh <<<"$(settled 20 a11y place menu "" 10)"
  [ -n "${mh:-}" ] || fail "no menu opened at $1 $2; shown: $(shown_nodes)"
}
# What the page says the last menu closed with.
expect_outcome() { expect_node label "$1" "$2"; }
menu_height_is() { [ "$(a11y place menu "" 1 | cut -d' ' -f4)" = "$1" ]; }

open_menu $((ex + ew / 2)) $((ey + eh / 2))
[ "$mx" -eq "$ex" ] || fail "the menu's left edge is at $mx, the anchor's at $ex"
[ "$my" -eq $((ey + eh)) ] || fail "the menu's top is at $my, the anchor's bottom at $((ey + eh))"
keys Down Down Return
expect_outcome "Chosen: WEB" "Down, Down, Enter did not choose the second edition"
a11y gone menu "" 10 || fail "the menu stayed open after Enter"

open_menu $((ex + ew / 2)) $((ey + eh / 2))
click_still label "Editions"
# Nothing is to happen: the menu has this long to close, were it to.
sleep 1
a11y find menu "" 1 >/dev/null || fail "a click on the header closed the menu"
expect_outcome "Chosen: WEB" "a click on the header chose something"
keys Escape
expect_outcome "Closed with nothing chosen" "Escape did not close the menu with nothing"

open_menu $((ox + ow / 2)) $((oy + oh / 2))
[ $((mx + mw)) -eq $((ox + ow)) ] ||
  fail "the end-aligned menu's right edge is at $((mx + mw)), the anchor's at $((ox + ow))"
[ "$my" -eq $((oy + oh)) ] || fail "the options menu's top is at $my, not under its anchor"
closed_height=$mh
click_still "menu item" "Copy as"
wait_until 10 "the expander did not open its two children in place" menu_height_is $((closed_height + 64))
click_still "menu item" "Quoted"
expect_outcome "Chosen: quoted" "the expander's second child was not chosen"

# Opened again, the expander is closed: the menu has its first height and
# Automatic is its last item again.
open_menu $((ox + ow / 2)) $((oy + oh / 2))
[ "$mh" -eq "$closed_height" ] || fail "the menu opened $mh high, not $closed_height: its expander stayed open"
a11y gone "menu item" "Quoted" 1 || fail "the menu opened with its expander's children shown"
click_still "menu item" "Automatic"
expect_outcome "Chosen: __automatic__" "the menu did not open with its expander closed"

eval "$(xdotool getwindowgeometry --shell "$win")"
px=$((X + WIDTH - 150))
py=$((Y + HEIGHT / 2))
open_menu "$px" "$py" 3
[ $((mx + mw)) -eq $((px + 1)) ] || fail "the context menu's right edge is at $((mx + mw)), the pointer at $px"
[ "$my" -eq "$py" ] || fail "the context menu's top is at $my, the pointer at $py"
keys Escape
expect_outcome "Closed with nothing chosen" "Escape did not close the context menu"
echo "ok"
