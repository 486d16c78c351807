#!/usr/bin/env bash
# A test edition in French with usage conditions and two pages, as the
# default edition of a new home: its information dialog opens once after
# the first frame; "Don't show again" and "Got it" store the dismissal,
# which a restart remembers (no dialog then: the chapter takes the click
# that copies it). Its passage field takes French book names. Read as a
# screen reader reads it. With LUMENAR_SHOTS set, pictures of the notice and
# the chapter.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

dont_show="Don't show the usage conditions again for this Bible"
make_reader_bundle "$program" '"search.defaultEditionAbbr": "fr.notice"'
# A bibles folder that holds an edition is not seeded: the factory files go
# in beside the test edition.
cp "$work/bundle/content/bibles/"* "$data_root/bibles/"
cp "$(dirname "$0")/data/reader/bible.fr.notice.ormax" "$data_root/bibles/"
start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
expect_node "push button" "Got it" "the usage notice did not open"
expect_node dialog "Bible d'essai" "the notice is not a dialog named after its edition"
shot reader-usage-notice
[ "$(settings bibles.usageDismissed)" = null ] || fail "a dismissal was stored before Got it"
click_still "check box" "$dont_show"
checked() { [[ " $(a11y states "check box" "$dont_show" 1) " == *" checked "* ]]; }
wait_until 10 "the box does not show as ticked: $(a11y states "check box" "$dont_show" 1)" checked
[ "$(settings bibles.usageDismissed)" = null ] || fail "ticking the box stored the dismissal"
click_still "push button" "Got it"
a11y gone "push button" "Got it" 5 || fail "Got it did not close the notice"
[ "$(settings bibles.usageDismissed)" = '"[\"fr.notice\"]"' ] ||
  fail "the dismissal was not stored: $(settings bibles.usageDismissed)"
stop_app

# After a restart the notice stays dismissed: nothing covers the chapter.
start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
wait_laid_out "$win" 1280 720
text="$(chapter_text "Genèse 1")"
[ "${text#Genèse 1}" != "$text" ] || fail "the chapter does not take a click after the restart (a dialog over it?): ${text:0:80}"
shot reader-french-genesis-1
go_to "Exode 2:3"
expect_chapter "Exode 2" "" 10
echo "ok"
