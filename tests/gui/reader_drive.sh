#!/usr/bin/env bash
# The reader driven with the pointer in the real program on a new home with
# the factory editions and "workspace.defaultTabKind": "reader", one start:
# the chapter and book buttons move and stop (dimmed) at the canon's ends;
# the passage picker opens below the field (above it in a short window) and
# a book and a chapter chosen in it go there; the edition selector switches
# the tab to the World English Bible, whose Psalm 23 has its heading and
# poetry lines and whose John 3 draws the words of Jesus in their colour; a
# footnote marker opens its note, which takes the focus; a copy leaves the
# markers out; verse numbers turned off go in every reader tab and are
# stored. Where to click and what the tab shows come from the accessibility
# tree, the colours from the screen, the copies from the clipboard. With
# LUMENAR_SHOTS set, pictures of each step.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_reader_bundle "$program"
start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
wait_laid_out "$win" 1280 720

# Fails unless button $1 is dimmed ($2 "dimmed") or can be pressed.
expect_button() {
  local states
  states=" $(a11y states "push button" "$1" 10) "
  case "$2" in
    dimmed) [[ "$states" != *" sensitive "* ]] || fail "'$1' can be pressed: $states" ;;
    *) [[ "$states" == *" sensitive "* ]] || fail "'$1' is dimmed: $states" ;;
  esac
}

# How many pixels of the area x $1, y $2, width $3, height $4 of the screen
# are clearly red (the scheme's error colour, which the words of Jesus take:
# deep red in the light scheme, salmon in the dark).
red_pixels() {
  import -window root -crop "$3x$4+$1+$2" -depth 8 rgb:- 2>/dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data) - 2, 3) if data[i] - max(data[i + 1], data[i + 2]) > 50))'
}

# "x y width height" of the scroll pane that shows the chapter titled $1.
chapter_view() {
  local box
  box=$(a11y glyph "$1"$'\n' "$1" 20) || fail "no chapter '$1' is shown"
  echo "$box" | cut -d' ' -f5-8
}

# Clicks the topmost note marker that lies inside the chapter's view $1 ..
# $4 (the view's children come in no text order) and prints its name.
click_first_marker() {
  local at
  at=$(a11y dump | awk -F'|' -v ax="$1" -v ay="$2" -v aw="$3" -v ah="$4" '
    $1 == "push button" && $2 ~ /^Note / && $4 >= ay && $4 + $6 <= ay + ah && $3 >= ax && $3 + $5 <= ax + aw &&
        (best == "" || $4 < bestY) { best = ($3 + int($5 / 2)) " " ($4 + int($6 / 2)) "|" $2; bestY = $4 }
    END { print best }')
  [ -n "$at" ] || fail "no note marker in view; shown: $(shown_nodes)"
  # shellcheck disable=SC2086
  pointer_to ${at%%|*} && xdotool click 1
  echo "${at#*|}"
}

# The buttons, from Genesis 1: nothing before it; one chapter, one book on;
# back across the book boundary.
expect_chapter "Genesis 1" "1In the beginning" 20
expect_edition "King James Version"
shot reader-drive-genesis-1
expect_button "Previous chapter" dimmed
expect_button "Previous book" dimmed
click_still "push button" "Previous chapter"
click_still "push button" "Previous book"
stays_at "Genesis 1"
click_still "push button" "Next chapter"
expect_chapter "Genesis 2"
click_still "push button" "Next book"
expect_chapter "Exodus 1"
click_still "push button" "Previous chapter"
expect_chapter "Genesis 50"
# And the last chapter: nothing after it.
go_to "Revelation 22"
expect_chapter "Revelation 22"
expect_button "Next chapter" dimmed
expect_button "Next book" dimmed
click_still "push button" "Next chapter"
click_still "push button" "Next book"
stays_at "Revelation 22"
expect_button "Previous chapter" pressable
click_still "push button" "Previous chapter"
expect_chapter "Revelation 21"

# The window's title follows the chapter once the tab has taken it.
titled_revelation_21() { [ "$(xdotool getwindowname "$win")" = "Revelation 21 — Lumenar" ]; }
wait_until 10 "the window's title did not follow the chapter to 'Revelation 21 — Lumenar'" titled_revelation_21

# The selector: the other edition, chosen with the pointer, takes the tab.
click_still "combo box" "Bible"
[[ " $(a11y states "check menu item" "King James Version") " == *" checked "* ]] ||
  fail "the edition in use is not checked in the selector's menu"
shot reader-drive-selector
click_still "check menu item" "World English Bible"
# (Its Genesis opens with the book's title, a heading of the flow.)
expect_chapter "Genesis 1" $'Genesis\n1In the beginning, God created the heavens'
expect_edition "World English Bible"
read -r ax ay aw ah <<<"$(chapter_view "Genesis 1")"
# Once the new chapter is drawn the count stands still.
red="$(settled 10 red_pixels "$ax" "$ay" "$aw" "$ah")"
[ "$red" -lt 200 ] || fail "Genesis 1 already has $red red pixels"

# A footnote marker: its popover takes the focus and reads the note; Escape
# closes it.
marker=$(click_first_marker "$ax" "$ay" "$aw" "$ah")
a11y find footnote "$marker" 10 >/dev/null || fail "'$marker' opened no note; shown: $(shown_nodes)"
note=$(a11y dump | awk -F'|' -v m="$marker" '$1 == "footnote" && $2 == m { print $7; exit }')
[[ "$note" == *Elohim* ]] || fail "the note of '$marker' reads '$note'"
[ "$(a11y focused | cut -d'|' -f1,2)" = "footnote|$marker" ] ||
  fail "the note did not take the focus: $(a11y focused)"
shot reader-drive-note
xdotool key Escape
a11y gone footnote "$marker" 5 || fail "Escape did not close the note"
# A copy of the verse leaves the marker after "God" out.
text="$(chapter_text "Genesis 1")"
[ "$(echo "$text" | sed -n 3p | cut -c1-57)" = "1In the beginning, God created the heavens and the earth." ] ||
  fail "the copy is '$(echo "$text" | sed -n 3p | cut -c1-70)'"

# The picker opens 4 pixels under the field, at its left edge (the field
# as it stood when clicked).
read -r fx fy _ fh <<<"$(a11y place text "Book and chapter" 10)"
click_still text "Book and chapter"
read -r px py _ ph <<<"$(settled 20 a11y place panel "Choose book and chapter" 2)"
[ "$px" = "$fx" ] && [ "$py" = $((fy + fh + 4)) ] ||
  fail "the picker stands at $px,$py; the field at $fx,$fy, $fh high"
shot reader-drive-picker
# A book moves the selection only; a chapter goes there.
click_still "push button" "John"
stays_at "Genesis 1"
click_still "push button" "3"
a11y gone panel "Choose book and chapter" 5 || fail "the chosen chapter left the picker open"
expect_chapter "John 3"
expect_edition "World English Bible"
# The words of Jesus take their colour: red in the view (where Genesis 1
# had none).
read -r ax ay aw ah <<<"$(chapter_view "John 3")"
red_drawn() { [ "$(red_pixels "$ax" "$ay" "$aw" "$ah")" -gt 2000 ]; }
wait_until 10 "John 3 has at most 2000 red pixels: the words of Jesus are not drawn in their colour" red_drawn
shot reader-drive-john-3

# Psalm 23: its heading on a line of its own, then one poetry line a line.
go_to "Psalm 23"
expect_chapter "Psalm 23" "A Psalm by David."
shot reader-drive-psalm-23
text="$(chapter_text "Psalm 23")"
[ "$(echo "$text" | sed -n 2,4p)" = "A Psalm by David.
1Yahweh is my shepherd:
I shall lack nothing." ] || fail "Psalm 23 reads: $(echo "$text" | sed -n 2,4p)"

# Its information dialog, from the button beside the selector.
click_still "push button" "About this Bible"
expect_node dialog "World English Bible" "no information dialog of the World English Bible opened"
shot reader-drive-information
click_still "push button" "Close"
a11y gone dialog "World English Bible" 5 || fail "Close left the information dialog open"

# In the shortest window the workspace allows, the field (at the top of the
# tab) still has the 100 pixels below it that the picker needs: it opens
# below, 12 pixels clear of the window's bottom edge.
xdotool windowsize "$win" 1280 140
# The workspace may hold the window taller: wait for the chapter's view to
# fit the window it has.
view_fits() {
  local sy sh
  eval "$(xdotool getwindowgeometry --shell "$win")"
  read -r _ sy _ sh <<<"$(a11y glyph $'Psalm 23\n' "Psalm 23" 2 | cut -d' ' -f5-8)"
  [ -n "$sh" ] && [ $((sy + sh)) -le $((Y + HEIGHT)) ]
}
wait_until 20 "the chapter's view did not fit the short window" view_fits
settled 10 xdotool getwindowgeometry "$win" >/dev/null
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r fx fy _ fh <<<"$(settled 20 a11y place text "Book and chapter" 2)"
click_still text "Book and chapter"
read -r px py _ ph <<<"$(settled 20 a11y place panel "Choose book and chapter" 2)"
shot reader-drive-picker-short
xdotool key Escape
a11y gone panel "Choose book and chapter" 5 || fail "Escape left the picker open"
[ "$px" = "$fx" ] && [ "$py" = $((fy + fh + 4)) ] && [ $((py + ph)) = $((Y + HEIGHT - 12)) ] && [ "$ph" -ge 100 ] ||
  fail "in a window $HEIGHT high the picker stands at $px,$py, $ph high; the field at $fx,$fy, $fh high"
xdotool windowsize "$win" 1280 720
wait_laid_out "$win" 1280 720

# A second reader tab; verse numbers turned off there go in both tabs and
# are stored.
xdotool key --clearmodifiers ctrl+n
click_still "push button" "Read passage"
expect_chapter "Genesis 1" "1In the beginning God" 20
expect_edition "King James Version"
click_still "combo box" "Display options"
click_still "check menu item" "Show verse numbers"
expect_chapter "Genesis 1" "In the beginning God"
wait_setting reader.showVerseNumbers false
shot reader-drive-no-numbers
xdotool key --clearmodifiers ctrl+Page_Up
expect_chapter "Psalm 23" $'A Psalm by David.\nYahweh is my shepherd:'
expect_edition "World English Bible"
echo "ok"
