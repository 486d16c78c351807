#!/usr/bin/env bash
# The reader driven with the pointer in the real program on a new home with
# the factory editions and "workspace.defaultTabKind": "reader", one start:
# the chapter and book buttons move and stop at the canon's ends; the
# passage picker opens below the field (above it in a short window) and a
# book and a chapter chosen in it go there; the edition selector switches
# the tab to the World English Bible, whose Psalm 23 has its heading and
# poetry lines and whose John 3 draws the words of Jesus in their colour; a
# footnote marker opens its note; a copy leaves the markers out; verse
# numbers turned off go in every reader tab and are stored. Where to click
# comes from the widget report, what the tab shows from the reader's report
# and the clipboard. With LUMENAR_SHOTS set, pictures of each step.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/reader_common.sh"

make_reader_bundle "$program"
entries="reader-previous-book|reader-previous-chapter|reader-passage-field|reader-next-chapter|reader-next-book"
entries+="|edition-selector|reader-display-options|passage-picker|reader-note-marker|note-popover"
entries+="|edition-info-button|edition-info-dialog|dialog-close|new-tab-tile-reader|World English Bible|John|3|Show verse numbers|reader-chapter-scroller"
LUMENAR_TEST_READER_REPORT=1 LUMENAR_TEST_REPORT_WIDGETS="$entries" start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720

# The latest chapter line of tab $1's report (what follows "chapter ").
chapter_now() {
  grep "^reader-tab $1 chapter " "$work/app.log" | tail -n 1 | cut -d' ' -f4-
}

# Waits up to $3 seconds (default 30: a loaded machine can take that long
# to take a typed reference) for tab $1's chapter line to start with $2 (a
# glob pattern may follow).
wait_chapter() {
  local i line
  for ((i = 0; i < ${3:-30} * 5; i++)); do
    line="$(chapter_now "$1")"
    # shellcheck disable=SC2053
    [[ "$line" == $2* ]] && return 0
    sleep 0.2
  done
  fail "tab $1 shows '$line', not '$2'"
}

# Tab $1 still shows $2 after a press (give it a moment to move, were it to).
stays_at() {
  # Nothing is to change: this is how long it has to, were it to.
  sleep 1
  wait_chapter "$1" "$2" 1
}

# Types reference $1 into the passage field and presses Enter.
go_to() {
  click_steady reader-passage-field
  xdotool key --clearmodifiers Escape ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return
}

# The note popover's text as the reader reports it ("none" when closed).
note_now() {
  grep "^reader-tab $1 note " "$work/app.log" | tail -n 1 | cut -d' ' -f4-
}

wait_note() {
  local i
  for ((i = 0; i < 50; i++)); do
    [[ "$(note_now "$1")" == $2 ]] && return 0
    sleep 0.2
  done
  fail "the note of tab $1 is '$(note_now "$1")', not '$2'"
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

# Clicks the topmost note marker that lies inside the chapter's view (the
# view's children come in no text order).
click_first_marker() {
  local ax ay aw ah x y w h n=0 best="" bestY=""
  read -r ax ay aw ah <<<"$(widget_box reader-chapter-scroller)"
  while read -r x y w h <<<"$(widget_box_now reader-note-marker "$n")" && [ -n "$h" ]; do
    if [ "$y" -ge "$ay" ] && [ $((y + h)) -le $((ay + ah)) ] && { [ -z "$bestY" ] || [ "$y" -lt "$bestY" ]; }; then
      best="$((x + w / 2)) $((y + h / 2))"
      bestY=$y
    fi
    n=$((n + 1))
  done
  [ -n "$best" ] || fail "no note marker in view"
  # shellcheck disable=SC2086
  pointer_to $best && xdotool click 1
}

# The chapter's text as copying gives it; the selection is then cleared
# for the pictures.
copied_chapter() {
  chapter_text
  click_at 0.5 0.7
}

# The buttons, from Genesis 1: nothing before it; one chapter, one book on;
# back across the book boundary.
wait_chapter 1 "Genesis 1 | edition=en.kjv | styles= | start=Genesis 1 / 1In the beginning" 20
shot reader-drive-genesis-1
click_steady reader-previous-chapter
click_steady reader-previous-book
stays_at 1 "Genesis 1 |"
click_steady reader-next-chapter
wait_chapter 1 "Genesis 2 |"
click_steady reader-next-book
wait_chapter 1 "Exodus 1 |"
click_steady reader-previous-chapter
wait_chapter 1 "Genesis 50 |"
# And the last chapter: nothing after it.
go_to "Revelation 22"
wait_chapter 1 "Revelation 22 |"
click_steady reader-next-chapter
click_steady reader-next-book
stays_at 1 "Revelation 22 |"
click_steady reader-previous-chapter
wait_chapter 1 "Revelation 21 |"

[ "$(xdotool getwindowname "$win")" = "Revelation 21 — Lumenar" ] ||
  fail "the window is titled '$(xdotool getwindowname "$win")'"

# The selector: the other edition, chosen with the pointer, takes the tab.
click_steady edition-selector
shot reader-drive-selector
click_steady "World English Bible"
# (Its Genesis opens with the book's title, a heading of the flow.)
wait_chapter 1 "Genesis 1 | edition=en.web | styles=* | start=Genesis 1 / Genesis / 1In the beginning, God created the heavens"
read -r ax ay aw ah <<<"$(widget_box reader-chapter-scroller)"
# Once the new chapter is drawn the count stands still.
red="$(settled 10 red_pixels "$ax" "$ay" "$aw" "$ah")"
[ "$red" -lt 200 ] || fail "Genesis 1 already has $red red pixels"

# A footnote marker: its popover holds the note; Escape closes it.
click_first_marker
wait_note 1 "*Elohim*"
shot reader-drive-note
xdotool key Escape
wait_note 1 none
# A copy of the verse leaves the marker after "God" out.
text="$(copied_chapter)"
[ "$(echo "$text" | sed -n 3p | cut -c1-57)" = "1In the beginning, God created the heavens and the earth." ] ||
  fail "the copy is '$(echo "$text" | sed -n 3p | cut -c1-70)'"

# The picker opens 4 pixels under the field, at its left edge (the field
# as it stood when clicked).
read -r fx fy fw fh <<<"$(widget_box reader-passage-field)"
click_steady reader-passage-field
read -r px py pw ph <<<"$(steady_box passage-picker)"
[ "$px" = "$fx" ] && [ "$py" = $((fy + fh + 4)) ] ||
  fail "the picker stands at $px,$py; the field at $fx,$fy, $fh high"
shot reader-drive-picker
# A book moves the selection only; a chapter goes there.
click_steady John
stays_at 1 "Genesis 1 |"
click_steady 3
widget_gone passage-picker 5
wait_chapter 1 "John 3 | edition=en.web | styles=*wj*"
# The words of Jesus take their colour: red in the view (where Genesis 1
# had none).
red_drawn() { [ "$(red_pixels "$ax" "$ay" "$aw" "$ah")" -gt 2000 ]; }
wait_until 10 "John 3 has at most 2000 red pixels: the words of Jesus are not drawn in their colour" red_drawn
shot reader-drive-john-3

# Psalm 23: its heading on a line of its own, then one poetry line a line.
go_to "Psalm 23"
wait_chapter 1 "Psalm 23 | edition=en.web"
shot reader-drive-psalm-23
text="$(copied_chapter)"
[ "$(echo "$text" | sed -n 2,4p)" = "A Psalm by David.
1Yahweh is my shepherd:
I shall lack nothing." ] || fail "Psalm 23 reads: $(echo "$text" | sed -n 2,4p)"

# Its information dialog, from the button beside the selector.
click_steady edition-info-button
widget_box edition-info-dialog >/dev/null
shot reader-drive-information
click_steady dialog-close
widget_gone edition-info-dialog 5

# In the shortest window the workspace allows, the field (at the top of the
# tab) still has the 100 pixels below it that the picker needs: it opens
# below, 12 pixels clear of the window's bottom edge.
xdotool windowsize "$win" 1280 140
# The workspace may hold the window taller: wait for the chapter's view to
# fit the window it has.
view_fits() {
  local sx sy sw sh
  eval "$(xdotool getwindowgeometry --shell "$win")"
  read -r sx sy sw sh <<<"$(widget_box_now reader-chapter-scroller)"
  [ -n "$sh" ] && [ $((sy + sh)) -le $((Y + HEIGHT)) ]
}
wait_until 20 "the chapter's view did not fit the short window" view_fits
settled 10 xdotool getwindowgeometry "$win" >/dev/null
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r fx fy fw fh <<<"$(widget_box reader-passage-field)"
click_steady reader-passage-field
read -r px py pw ph <<<"$(steady_box passage-picker)"
shot reader-drive-picker-short
xdotool key Escape
widget_gone passage-picker 5
[ "$px" = "$fx" ] && [ "$py" = $((fy + fh + 4)) ] && [ $((py + ph)) = $((Y + HEIGHT - 12)) ] && [ "$ph" -ge 100 ] ||
  fail "in a window $HEIGHT high the picker stands at $px,$py, $ph high; the field at $fx,$fy, $fh high"
xdotool windowsize "$win" 1280 720

# A second reader tab; verse numbers turned off there go in both tabs and
# are stored.
xdotool key --clearmodifiers ctrl+n
click_steady new-tab-tile-reader
wait_chapter 2 "Genesis 1 | edition=en.kjv | styles= | start=Genesis 1 / 1In the beginning God"
click_steady reader-display-options
click_steady "Show verse numbers"
wait_chapter 2 "Genesis 1 | edition=en.kjv | styles= | start=Genesis 1 / In the beginning God"
wait_setting reader.showVerseNumbers false
shot reader-drive-no-numbers
xdotool key --clearmodifiers ctrl+Page_Up
wait_chapter 1 "Psalm 23 | edition=en.web | styles= | start=Psalm 23 / A Psalm by David. / Yahweh is my shepherd:"
echo "ok"
