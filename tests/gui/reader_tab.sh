#!/usr/bin/env bash
# A reader tab in the real program on a new home with the factory editions
# and "workspace.defaultTabKind": "reader": it opens on Genesis 1 of the
# default edition with raised verse numbers; a reference typed in the
# passage field and Enter go there, one that names nothing moves nowhere
# and stays in the field; turning verse numbers off in the display options
# hides them and stores false. What the chapter shows is read as a screen
# reader reads it and as copying gives it; the verse number's place from
# its glyph on the screen. With LUMENAR_SHOTS set, pictures of each step.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_reader_bundle "$program"
start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
wait_laid_out "$win" 1280 720
expect_chapter "Genesis 1" "1In the beginning God" 20
expect_edition "King James Version"
text="$(chapter_text "Genesis 1")"
[ "$(echo "$text" | sed -n 2p | cut -c1-32)" = "1In the beginning God created th" ] ||
  fail "the copy of Genesis 1 does not start with its verse number: $(echo "$text" | sed -n 2p | cut -c1-60)"
# Raised: the number's glyph ends above the baseline of the verse's text.
read -r _ ny _ nh _ <<<"$(a11y glyph $'Genesis 1\n' "1In the beginning" 10)"
read -r _ ty _ th _ <<<"$(a11y glyph $'Genesis 1\n' "In the beginning" 10)"
[ -n "$th" ] && [ $((ny + nh)) -lt $((ty + th)) ] ||
  fail "the verse number (rows $ny + $nh) is not raised above its text (rows $ty + $th)"
shot reader-genesis-1

go_to "Exodus 2:3"
shot reader-exodus-2-flash
expect_chapter "Exodus 2" "" 10
go_to "Nowhere 99"
stays_at "Exodus 2"
[ "$(a11y content text "Book and chapter")" = "'Nowhere 99'" ] ||
  fail "the passage field holds $(a11y content text "Book and chapter"), not the text typed"
[ "$(xdotool getwindowname "$win")" = "Exodus 2 — Lumenar" ] ||
  fail "a reference that names nothing renamed the window: '$(xdotool getwindowname "$win")'"

# The display options: the button, its one entry, checked.
click_still "combo box" "Display options"
expect_node "check menu item" "Show verse numbers"
[[ " $(a11y states "check menu item" "Show verse numbers") " == *" checked "* ]] ||
  fail "verse numbers show, but their entry is not checked: $(a11y states "check menu item" "Show verse numbers")"
shot reader-display-options
xdotool key Down Return
wait_setting reader.showVerseNumbers false
expect_chapter "Exodus 2" "And there" 10
text="$(chapter_text "Exodus 2")"
[ "$(echo "$text" | sed -n 2p | cut -c1-9)" = "And there" ] ||
  fail "the verse numbers are still copied: $(echo "$text" | sed -n 2p | cut -c1-40)"
echo "ok"
