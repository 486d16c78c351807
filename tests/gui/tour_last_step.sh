#!/usr/bin/env bash
# The tour's last step in a low window (800 x 560), walked through with the
# pointer as a person does: "Next", the highlighted "+", "Next". The settings
# dialog opens at General and its page scrolls to "Default tab when app
# starts": the whole section (its heading down to its last choice) inside
# the page, its top at 0.3 of the page's height, the card beside it rather
# than over it. With LUMENAR_SHOTS set, a picture of that step.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# Whether the check $2 holds within $1 seconds.
holds_within() {
  local i
  for ((i = 0; i < $1 * 5; i++)); do
    "$2" && return 0
    sleep 0.2
  done
  "$2"
}

make_app_bundle "$program"
mkdir -p "$data_root/conf"
echo '{"window.x": 40.0, "window.y": 40.0, "window.width": 800.0, "window.height": 560.0}' \
  >"$data_root/conf/settings.json"
start_app
win=$(app_window 20)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 560 ] || fail "the window is $WIDTH x $HEIGHT"

new_tab="New tab menu (Ctrl+N)"
expect_node dialog "This is the main menu" "the tour did not start"
click_node "push button" "Next"
# The card moves below the new-tab button once the spotlight is on it; the
# spotlight then lets the click through to the button.
card_below_new_tab() {
  local bx by bw bh cx cy cw ch
  read -r bx by bw bh <<<"$(a11y place "push button" "$new_tab" 2)"
  read -r cx cy cw ch <<<"$(a11y place dialog "Open a new tab" 2)"
  [ -n "${bh:-}" ] && [ -n "${ch:-}" ] && [ "$cy" -gt $((by + bh + 40)) ] &&
    [ "$cx" -le $((bx + bw / 2)) ] && [ $((cx + cw)) -ge $((bx + bw / 2)) ]
}
expect_node dialog "Open a new tab" "Next did not go to the new-tab step"
holds_within 20 card_below_new_tab ||
  fail "the card is not below the new-tab button: card $(a11y place dialog "Open a new tab" 2), button $(a11y place "push button" "$new_tab" 2)"
click_node "push button" "$new_tab"
expect_node dialog "Three modes" "the click on the new-tab button did not go on to the kind picker's step"
click_node "push button" "Next"
expect_node dialog "Tab on startup" "Next did not go to the settings step"

# "top bottom pagetop pageheight": where the section's heading starts and
# its last choice ends, and the page that shows them (nothing while either
# is scrolled out of view: it has no place on the screen then).
section_in_page() {
  a11y boxes "*" 2 | awk -F'|' '
    $1 == "Default tab when app starts" && !seen { seen = 1; if ($6 ~ /showing/) { top = $3; pagetop = $8; pageheight = $10 } }
    $1 == "Reading tracker" && seen && !last { last = 1; if ($6 ~ /showing/) bottom = $3 + $5 }
    END { if (top != "" && bottom != "") print top, bottom, pagetop, pageheight }'
}
# The scrolled state: the section inside the page, its top 0.3 of the way
# down (within 3 pixels), the card above it, clear of it.
placed() {
  local top bottom py ph cx cy cw ch want
  read -r top bottom py ph <<<"$(section_in_page)"
  read -r cx cy cw ch <<<"$(a11y place dialog "Tab on startup" 2)"
  [ -n "${ph:-}" ] && [ -n "${ch:-}" ] || return 1
  want=$((py + ph * 3 / 10))
  [ "$top" -ge "$py" ] && [ "$bottom" -le $((py + ph)) ] || return 1
  [ $((top - want)) -le 3 ] && [ $((want - top)) -le 3 ] || return 1
  [ $((cy + ch)) -le "$top" ]
}
holds_within 20 placed ||
  fail "section and page $(section_in_page), card $(a11y place dialog "Tab on startup" 2)"
# And it stays there, once the scroll's last frame has landed.
first=$(settled 20 section_in_page) || fail "the section did not stand still: last at $first"
placed || fail "the section left its place as the scroll ended: $first"
for ((i = 0; i < 5; i++)); do
  sleep 0.2
  [ "$(section_in_page)" = "$first" ] || fail "the section moved on: $first, then $(section_in_page)"
done
shot tour-last-step
echo "ok"
