#!/usr/bin/env bash
# The scope button and its picker in the real program: "@NT" typed in the
# query shows in the button; the presets and a press-and-sweep across book
# chips rewrite the query's scope directives, and in a tab that has searched
# the committed pick searches again at once; a click on a chosen book drops
# it and a Shift+click ranges from there; a press outside closes the picker.
# Read as a screen reader reads it: the button's name, the picker's presets
# and book chips, the query field's text, the tab's title.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# The scope button's name ("Scope: NT").
scope_now() { a11y names "push button" 1 2>/dev/null | grep '^Scope: ' | head -n 1; }
scope_is() { [ "$(scope_now)" = "$1" ]; }
scope_starts() { [[ "$(scope_now)" == "$1"* ]]; }
picker_open() { shows "list item" "Whole Bible"; }
picker_closed() { gone "list item" "Whole Bible"; }
# The centre of book chip $1 ("Gn") as "x y", once it stands still.
chip_at() {
  local x y w h
  read -r x y w h <<<"$(settled 10 place_of "list item" "$1")"
  [ -n "${h:-}" ] || return 1
  echo $((x + w / 2)) $((y + h / 2))
}

make_factory_bundle "$program"
preset_settings
start_search_app
wait_shown 30 "the query field has not the caret at the start" focus_in_query
wait_shown 30 "the scope button does not say the whole Bible" scope_is "Scope: whole Bible"
type_text "love @NT"
wait_shown 10 "the button does not follow the typed '@NT'" scope_is "Scope: NT"
keys Return
wait_shown 60 "the search for 'love @NT' showed no summary" summary_ends ": love"
wait_shown 10 "the tab was not named after 'love @NT'" titled "love @NT"
# The summary names the terms, not the scope directive.
summary_line | grep -qE '^[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: love$' ||
  fail "the summary of \"love @NT\": $(summary_line)"

click_node "push button" "Scope: NT"
wait_shown 10 "the picker did not open" picker_open
shot search-scope-picker
press_node "list item" "OT"
wait_shown 10 "the OT preset did not rewrite the query" query_is "love @OT"
wait_shown 10 "the button does not show the OT preset" scope_is "Scope: OT"
wait_shown 30 "the pick did not search again" titled "love @OT"
wait_shown 30 "the search of the pick did not end" results_idle

press_node "list item" "Whole Bible"
wait_shown 10 "the whole-Bible preset did not show in the button" scope_is "Scope: whole Bible"

# Genesis, then across Exodus to Leviticus with the button held.
genesis=$(chip_at Gn) && exodus=$(chip_at Ex) && leviticus=$(chip_at Lv) ||
  fail "the picker shows no chips for Genesis to Leviticus"
# shellcheck disable=SC2086
pointer_to $genesis
xdotool mousedown 1
# shellcheck disable=SC2086
pointer_to $exodus
# shellcheck disable=SC2086
pointer_to $leviticus
xdotool mouseup 1
# The pointer jumped from chip to chip: the sweep still passes Exodus.
wait_shown 10 "the sweep did not pick Genesis to Leviticus" scope_is "Scope: Gn, Ex, Lv"
swept=$(query_text)
[[ "$swept" == "love @"* ]] || fail "the sweep wrote no directives: $swept"
wait_shown 30 "the sweep did not search again" titled "$swept"
wait_shown 30 "the search of the sweep did not end" results_idle
shot search-scope-swept

# A click on Genesis drops it; Shift+click on Deuteronomy fills the range
# from Genesis.
press_node "list item" "Gn"
wait_shown 10 "a click on Genesis did not drop it" scope_starts "Scope: Ex, "
deuteronomy=$(chip_at Dt) || fail "the picker shows no chip for Deuteronomy"
# shellcheck disable=SC2086
pointer_to $deuteronomy
xdotool keydown shift click 1 keyup shift
wait_shown 10 "Shift+click on Deuteronomy did not fill the range" scope_is "Scope: 5 books"
[[ "$(query_text)" =~ ^love\ @[^\ ]+$ ]] || fail "the range wrote no directive: $(query_text)"

click_node text "$hint"
wait_shown 10 "a press in the query field did not close the picker" picker_closed
echo "ok"
