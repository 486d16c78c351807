#!/usr/bin/env bash
# A test edition in French with usage conditions and two pages, as the
# default edition of a new home: its information dialog opens once after
# the first frame; "Don't show again" and "Got it" store the dismissal,
# which a restart remembers (no dialog then). Its passage field takes French
# book names. With LUMENAR_SHOTS set, pictures of the notice and the chapter.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/reader_common.sh"

make_reader_bundle "$program" '"search.defaultEditionAbbr": "fr.notice"'
# A bibles folder that holds an edition is not seeded: the factory files go
# in beside the test edition.
cp "$work/bundle/content/bibles/"* "$data_root/bibles/"
cp "$(dirname "$0")/data/reader/bible.fr.notice.ormax" "$data_root/bibles/"
LUMENAR_TEST_REPORT_WIDGETS="edition-info-dont-show|edition-info-got-it|reader-passage-field" start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
widget_box edition-info-got-it 0 20 >/dev/null
shot reader-usage-notice
[ "$(settings bibles.usageDismissed)" = null ] || fail "a dismissal was stored before Got it"
click_steady edition-info-dont-show 0 box
[ "$(settings bibles.usageDismissed)" = null ] || fail "ticking the box stored the dismissal"
click_steady edition-info-got-it
widget_gone edition-info-got-it 5
[ "$(settings bibles.usageDismissed)" = '"[\"fr.notice\"]"' ] ||
  fail "the dismissal was not stored: $(settings bibles.usageDismissed)"
stop_app

# After a restart the notice stays dismissed: nothing covers the chapter.
LUMENAR_TEST_REPORT_WIDGETS="reader-passage-field" start_app
win=$(app_window 20)
xdotool windowsize "$win" 1280 720
wait_laid_out "$win" 1280 720
wait_for_chapter "Genèse 1" 10 || fail "the chapter is not reachable after the restart (a dialog over it?)"
shot reader-french-genesis-1
click_at 0.36 0.10
xdotool key --clearmodifiers Escape ctrl+a
xdotool type --delay 30 "Exode 2:3"
xdotool key Return
wait_for_chapter "Exode 2" 10 || fail "French book names are not read in the passage field"
echo "ok"
