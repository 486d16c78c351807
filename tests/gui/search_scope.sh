#!/usr/bin/env bash
# The scope button and its picker in the real program: "@NT" typed in the
# query shows in the button; the presets and a press-and-sweep across book
# chips rewrite the query's scope directives, and in a tab that has searched
# the committed pick searches again at once; a click on a chosen book drops
# it and a Shift+click ranges from there; a press outside closes the picker.
set -u
program="$1"
. "$(dirname "$0")/search_common.sh"

make_search_bundle "$program"
preset_settings
start_search_app
wait_state "focus=query" 30
wait_state "scope=Scope: whole Bible |" 30
type_text "love @NT"
wait_state "scope=Scope: NT |" 10
keys Return
wait_state "area=results" 60
wait_state "title=$(expected_title "love @NT") |" 10
# The summary names the terms, not the scope directive.
last_state | grep -qE 'summary=[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: love \|' ||
  fail "the summary of \"love @NT\": $(last_state)"

click_on scope
wait_state "menu=scope" 10
shot search-scope-picker
click_on preset-ot
wait_state "query=love @OT |" 10
wait_state "scope=Scope: OT |" 10
wait_state "searching=0" 30
wait_state "title=$(expected_title "love @OT") |" 30

click_on preset-all
wait_state "scope=Scope: whole Bible |" 10

# Genesis, then across Exodus to Leviticus with the button held.
wait_pos book1 10
wait_pos book3 10
# shellcheck disable=SC2046
move_to $(pos book1)
xdotool mousedown 1
# shellcheck disable=SC2046
move_to $(pos book2)
# shellcheck disable=SC2046
move_to $(pos book3)
xdotool mouseup 1
# The pointer jumped from chip to chip: the sweep still passes Exodus. The
# directives change at every chip, so the state is read once all three show.
wait_state "scope=Scope: Gn, Ex, Lv |" 10
state="$(last_state)"
echo "$state" | grep -q "query=love @" || fail "the sweep wrote no directives: $state"
echo "$state" | grep -qE "scope=Scope: [^|]*,[^|]*,[^|]* \|" || fail "the sweep did not pick three books: $state"
wait_state "searching=0" 30
swept="$(echo "$state" | grep -oE 'query=[^|]*' | cut -d= -f2 | sed 's/ $//')"
wait_state "title=$(expected_title "$swept") |" 30
shot search-scope-swept

# A click on Genesis drops it; Shift+click on Deuteronomy fills the range
# from Genesis.
click_on book1
wait_state "scope=Scope: Ex, " 10
wait_pos book5 10
# shellcheck disable=SC2046
move_to $(pos book5)
xdotool keydown shift click 1 keyup shift
wait_state "scope=Scope: 5 books |" 10
last_state | grep -q "query=love @[^ ]* |" || fail "the range wrote no directive: $(last_state)"

click_on query
wait_state "menu=none" 10
echo "ok"
