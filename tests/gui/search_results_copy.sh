#!/usr/bin/env bash
# The search tab's results in the real program, over the factory editions:
# "loved" and Enter shows its hits with the first selected; Down moves into
# the list and Shift+Down extends the selection; Ctrl+C puts those verses on
# the clipboard (read with xclip) through the default copy profile; a letter
# typed in the list starts a new query. With LUMENAR_SHOTS set, a picture of
# the selection.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_factory_bundle "$program"
preset_settings
start_search_app
wait_shown 30 "the query field has not the caret at the start" focus_in_query
type_text "loved"
keys Return
wait_shown 60 "the search for 'loved' showed no summary" summary_ends ": loved"
wait_shown 10 "the focus did not move into the results" focus_in_results
keys Down shift+Down
wait_shown 10 "Down and Shift+Down did not select the second and third rows" marks_are "sel=1-2 focus=2"
shot search-results-gui-selection
printf 'none' | xclip -selection clipboard
keys ctrl+c
copied() { [ "$(xclip -selection clipboard -o 2>/dev/null)" != none ]; }
wait_until 10 "the copy did not reach the clipboard" copied
clip=$(xclip -selection clipboard -o 2>/dev/null)
echo "$clip" | grep -q "Genesis 25:28" || fail "the clipboard lacks the second hit: $clip"
echo "$clip" | grep -q "Genesis 27:14" || fail "the clipboard lacks the third hit: $clip"
echo "$clip" | grep -q "Genesis 24:67" && fail "the first hit was copied although Down moved past it: $clip"
echo "$clip" | grep -q "And Isaac loved Esau" || fail "the clipboard lacks the verse text: $clip"
keys x
wait_shown 10 "a letter typed in the list did not go to the query field" focus_in_query
wait_shown 10 "the letter did not start a new query" query_is "x"
echo "ok"
