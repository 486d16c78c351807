#!/usr/bin/env bash
# A reader tab in the real program on a new home with the factory editions
# and "workspace.defaultTabKind": "reader": it opens on Genesis 1 of the
# default edition with raised verse numbers; a reference typed in the
# passage field and Enter go there, one that names nothing moves nowhere;
# turning verse numbers off in the display options hides them and stores
# false. What the chapter shows is read as copying gives it. With
# LUMENAR_SHOTS set, pictures of each step.
set -u
program="$1"
# Also brings the report of where named widgets lie (widget_box).
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/reader_common.sh"

make_reader_bundle "$program"
LUMENAR_TEST_REPORT_WIDGETS="reader-passage-field|Show verse numbers" start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
wait_laid_out "$win" 1280 720
wait_for_chapter "Genesis 1" 20 || fail "the reader did not open on Genesis 1"
text="$(chapter_text)"
[ "$(echo "$text" | sed -n 2p | cut -c1-32)" = "1In the beginning God created th" ] ||
  fail "Genesis 1 does not start with its raised verse number: $(echo "$text" | sed -n 2p | cut -c1-60)"
shot reader-genesis-1

type_passage() {
  click_at 0.36 0.10
  xdotool key --clearmodifiers Escape ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return
}

type_passage "Exodus 2:3"
shot reader-exodus-2-flash
wait_for_chapter "Exodus 2" 10 || fail "Exodus 2:3 did not show Exodus 2"
type_passage "Nowhere 99"
# Nothing is to change: the tab has this long to move, were it to.
sleep 1
wait_for_chapter "Exodus 2" 5 || fail "a reference that names nothing moved the tab"

# The display options: the button, its one entry.
click_at 0.735 0.10
widget_box "Show verse numbers" >/dev/null
shot reader-display-options
xdotool key Down Return
wait_setting reader.showVerseNumbers false
text="$(chapter_text)"
[ "$(echo "$text" | sed -n 2p | cut -c1-9)" = "And there" ] ||
  fail "the verse numbers still show: $(echo "$text" | sed -n 2p | cut -c1-40)"
echo "ok"
