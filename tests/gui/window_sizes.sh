#!/usr/bin/env bash
# The window at every size with a reader tab open, by each door (the
# new-tab picker by pointer and by keys, the palette, the first tab): the
# window's least size stays what the workspace needs (a reader tab never
# fixes it at the width it had) and the window takes a width of 900 when
# asked. The reader keeps its toolbar in one wrapping row from 480 pixels
# on, starts its text just under it, shows a line of its text at the
# window's least size and scrolls by keys. With $2 "wm" the window runs
# under a real window manager (openbox) on a display of its own: the
# maximize button follows the window's state through maximize and restore,
# also after a start into the saved maximized state; a window restored with
# a reader tab open takes its old size back; a tooltip beside the window's
# edge stays inside the window. Read through the accessibility tree, the
# window's hints and geometry; with LUMENAR_SHOTS set, pictures.
set -u
program="$1" mode="$2"
. "$(dirname "$0")/lib/gui.sh"
[ "$mode" = wm ] && own_display_with_window_manager

make_factory_bundle "$program"
mkdir -p "$data_root/conf"
first_tab() {
  echo "{\"workspace.defaultTabKind\": \"$1\", \"appUpdate.checkConsent\": \"disabled\",
 \"tour.workspaceIntroSeen\": true}" >"$data_root/conf/settings.json"
}
first_tab search

least() { xprop -id "$win" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p'; }
size_now() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo "$WIDTH $HEIGHT"
}
# Asks the window for width $1 and height $2 and waits until it has them
# ($3 and $4 when given: what it is to end up with).
ask_size() {
  local want="${3:-$1} ${4:-$2}"
  has_size() { [ "$(size_now)" = "$want" ]; }
  xdotool windowsize "$win" "$1" "$2"
  wait_until 20 "asked for $1 x $2, the window is $(size_now) (least $(least))" has_size
}
maximized() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
restored() { ! maximized; }
# "x y width height" of the named node.
box_of() { a11y place "$1" "$2" 20 || fail "no $1 '$2' is shown; shown: $(shown_nodes)"; }

start_app
win=$(app_window 30)
ask_size 1280 720
focus_window
read -r workspace_least _ <<<"$(least)"
[ "$workspace_least" -le 900 ] || fail "a new window cannot be narrower than $workspace_least"

# Each door: the least width stays; 900 pixels are taken; widening the
# window with the reader tab shown raises nothing either.
for door in pointer keys palette; do
  open_tab_by "$door" reader
  expect_chapter "Genesis 1"
  read -r now _ <<<"$(least)"
  [ "$now" = "$workspace_least" ] || fail "a reader tab opened by $door set the least width to $now"
  ask_size 900 600
  ask_size 1500 800
  read -r now _ <<<"$(least)"
  [ "$now" = "$workspace_least" ] || fail "widening the window with a reader tab set its least width to $now"
  ask_size 1280 720
done

# The toolbar in one row, the text just under it, its title 16 pixels down.
read -r _ prev_y _ prev_h <<<"$(box_of "push button" "Previous chapter")"
read -r _ info_y _ info_h <<<"$(box_of "push button" "About this Bible")"
[ $((prev_y + prev_h / 2)) -eq $((info_y + info_h / 2)) ] ||
  fail "at 1280 pixels the toolbar is not one row: navigation at $prev_y, edition group at $info_y"
read -r _ field_y _ field_h <<<"$(box_of text "Book and chapter")"
read -r _ title_y _ _ _ view_y _ _ <<<"$(a11y glyph $'Genesis 1\n' "Genesis 1" 20)"
band=$((view_y - field_y - field_h))
[ "$band" -ge 0 ] && [ "$band" -le 6 ] || fail "the chapter starts $band pixels under the toolbar"
[ $((title_y - view_y)) -le 24 ] || fail "the chapter's title stands $((title_y - view_y)) pixels into its pane"
shot "reader-top-1280x720-$mode"

# Reading by keys, in the chapter: the arrows by a line, Page Down and
# Space by a page less a line, Home and End.
read -r gx gy gw gh _ <<<"$(a11y glyph $'Genesis 1\n' "In the beginning" 20)"
xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2)) click 1
# Within a pixel: the scroll bar tells whole pixels of a fractional offset.
offset_is() {
  local now
  read -r now _ <<<"$(a11y scroll $'Genesis 1\n' 5)"
  [ "$now" -ge $(($1 - 1)) ] && [ "$now" -le $(($1 + 1)) ]
}
read -r _ last page <<<"$(a11y scroll $'Genesis 1\n' 20)"
[ "$last" -gt "$((2 * page))" ] || fail "Genesis 1 is no longer than two pages ($last, $page)"
line=31
step=$((page - line))
press_and_expect() {
  chord "$1"
  wait_until 10 "$1 did not scroll the chapter to $2 (it stands at $(a11y scroll $'Genesis 1\n' 5))" offset_is "$2"
}
press_and_expect Page_Down "$step"
press_and_expect space "$((2 * step))"
press_and_expect shift+space "$step"
press_and_expect Down "$((step + line))"
press_and_expect End "$last"
press_and_expect Home 0

# At the window's least size a line of the chapter's text still shows.
ask_size 200 150 $(least)
read -r gx gy gw gh vx vy vw vh <<<"$(a11y glyph $'Genesis 1\n' "In the beginning" 20)"
[ "$gy" -ge "$vy" ] && [ $((gy + gh)) -le $((vy + vh)) ] ||
  fail "at its least size ($(size_now)) the reader shows no line of text: the first at $gy+$gh, the pane $vy+$vh"
shot "reader-least-size-$mode"
ask_size 1280 720

if [ "$mode" = wm ]; then
  # The caption buttons follow the window: maximize, restore, maximize.
  click_node "push button" "Maximize"
  wait_until 20 "the maximize button did not maximize the window" maximized
  expect_node "push button" "Restore" "a maximized window shows no restore button"
  read -r now _ <<<"$(least)"
  [ "$now" = "$workspace_least" ] || fail "the maximized window set its least width to $now"
  click_node "push button" "Restore"
  wait_until 20 "the restore button did not restore the window" restored
  has_old_size() { [ "$(size_now)" = "1280 720" ]; }
  wait_until 20 "restored with a reader tab, the window is $(size_now)" has_old_size
  expect_node "push button" "Maximize" "a restored window shows no maximize button"
  shot window-restored-reader
  click_node "push button" "Maximize"
  wait_until 20 "the second maximize did nothing" maximized
  # Closed maximized, started again maximized: one restore, one maximize.
  click_node "push button" "Close window"
  wait_for_exit "$app" 20
  [ "$status" = 0 ] || fail "the close button ended the program with status $status"
  [ "$(settings window.maximized)" = true ] || fail "the maximized window was not saved as maximized"
  start_app
  win=$(app_window 30)
  wait_until 20 "the program did not start maximized" maximized
  expect_node "push button" "Restore" "a window started maximized shows no restore button"
  click_node "push button" "Restore"
  wait_until 20 "restore after a maximized start did nothing" restored
  expect_node "push button" "Maximize" "after the restore the button still says restore"
  click_node "push button" "Maximize"
  wait_until 20 "maximize after a maximized start did nothing" maximized
  click_node "push button" "Restore"
  wait_until 20 "the last restore did nothing" restored

  # A tooltip beside the window's left and right edges stays inside it.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X wy=$Y ww=$WIDTH
  # The program's tooltip: its one shown window besides the main one.
  tooltip_box() {
    local id
    for id in $(xdotool search --onlyvisible --class org.lumenar.Lumenar 2>/dev/null); do
      [ "$id" = "$win" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$id")"
      [ "$WIDTH" -gt 20 ] && echo "$X $WIDTH" && return 0
    done
    return 1
  }
  no_tooltip() { ! tooltip_box >/dev/null; }
  for button in "Previous search" "Typographic profiles"; do
    read -r bx by bw bh <<<"$(box_of "push button" "$button")"
    pointer_to $((wx + ww / 2)) $((wy + 300))
    wait_until 20 "a tooltip stayed after the pointer left" no_tooltip
    pointer_to $((bx + bw / 2)) $((by + bh / 2))
    wait_until 20 "no tooltip came over '$button'" tooltip_box
    read -r tx tw <<<"$(tooltip_box)"
    [ "$tx" -ge "$wx" ] && [ $((tx + tw)) -le $((wx + ww)) ] ||
      fail "the tooltip of '$button' lies at $tx+$tw, out of the window at $wx+$ww"
  done
fi

# The first tab: a reader tab from the start sets no least width either.
stop_app
first_tab reader
start_app
win=$(app_window 30)
expect_chapter "Genesis 1"
ask_size 1280 720
ask_size 900 600
read -r now _ <<<"$(least)"
[ "$now" -le 900 ] || fail "a first reader tab set the least width to $now"
echo "ok"
