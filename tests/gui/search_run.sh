#!/usr/bin/env bash
# A search in the real program with the factory editions: "light" and Enter
# gives the summary line, renames the tab after the query and moves the
# focus into the results; a blank query and a query that matches nothing say
# "No verses matched." with the caret back in the field; a typed reference
# gives those verses; Alt+Left and Alt+Right walk the history, the buttons
# follow, and options changed between searches belong to their frame; the
# edition selector switches the tab's edition without searching, the next
# search runs in it, and walking the history across the switch brings each
# frame's edition back with its results.
set -u
program="$1"
. "$(dirname "$0")/search_common.sh"

make_search_bundle "$program"
preset_settings
start_search_app
wait_line "first-frame" 20
wait_state "area=placeholder" 20
wait_state "message=Type a search to see results |" 10
wait_state "focus=query" 10
shot search-empty

type_text "light"
keys Return
wait_state "area=results" 60
state="$(last_state)"
echo "$state" | grep -qE 'summary=[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: light \|' ||
  fail "unexpected summary: $state"
echo "$state" | grep -qF "title=$(expected_title light) |" || fail "the tab was not renamed: $state"
wait_state "focus=results" 10
echo "$state" | grep -qF "back=0 forward=0" || fail "history buttons after one search: $state"
shot search-light

click_on query
type_query "zzzqqq"
keys Return
wait_state "area=noMatches" 30
wait_state "message=No verses matched. |" 10
wait_state "focus=query" 10
last_state | grep -qF "back=1 forward=0" || fail "history buttons after two searches: $(last_state)"
shot search-history

type_query "John 3:16-18, 20"
keys Return
wait_state "rows=4 " 30
last_state | grep -qE 'summary=4 verses found in [0-9]+\.[0-9]{2} sec\. \|' || fail "reference summary: $(last_state)"
last_state | grep -qF "first=John 3:16 " || fail "the first verse is not John 3:16: $(last_state)"

# The history: back twice to "light", forward once.
keys alt+Left
wait_state "query=zzzqqq |" 10
keys alt+Left
wait_state "query=light |" 10
last_state | grep -qF "back=0 forward=1" || fail "buttons on the first frame: $(last_state)"
last_state | grep -qF "title=$(expected_title light) |" || fail "title on the first frame: $(last_state)"
keys alt+Right
wait_state "query=zzzqqq |" 10
last_state | grep -qF "back=1 forward=1" || fail "buttons on the middle frame: $(last_state)"

# A blank query: "No verses matched." and the default tab label.
keys alt+Right
wait_state "query=John 3:16-18, 20 |" 10
click_on query
type_query "   "
keys Return
wait_state "area=noMatches" 30
wait_state "title= |" 10
wait_state "focus=query" 10

# The edition selector. "light" in the first edition, then the other one
# picked with the pointer: the tab's edition changes, nothing is searched and
# the frame's results stay.
type_query "light"
keys Return
wait_state "area=results" 60
wait_state "searching=0" 30
before="$(last_state)"
first_edition="$(echo "$before" | grep -oE ' edition=[^ ]+' | cut -d= -f2)"
echo "$before" | grep -qF "selector=$first_edition |" || fail "the selector does not show the tab's edition: $before"
summary_before="$(echo "$before" | grep -oE 'summary=[^|]*')"
first_before="$(echo "$before" | grep -oE 'first=[^|]*')"
searches_before="$(grep -c 'searching=1' "$work/app.log")"
click_on edition
wait_pos menurow1 10
# The first edition row without the check mark (the rows before the
# divider and "Manage Bibles" are the editions).
layout="$(grep '^search-tab [0-9]* layout' "$work/app.log" | tail -n 1 | tr ' ' '\n')"
other_row=""
for i in 0 1 2 3; do
  echo "$layout" | grep -q "^menurow$i=" || break
  echo "$layout" | grep -q "^menucheck$i=1" && continue
  echo "$layout" | grep -q "^menulabel$i=Manage_Bibles" && continue
  other_row="menurow$i"
  break
done
[ -n "$other_row" ] || fail "the edition menu offers no other edition"
click_on "$other_row"
for ((i = 0; i < 100; i++)); do
  second_edition="$(last_state | grep -oE ' edition=[^ ]+' | cut -d= -f2)"
  [ "$second_edition" != "$first_edition" ] && break
  sleep 0.1
done
[ "$second_edition" != "$first_edition" ] || fail "picking another edition changed nothing: $(last_state)"
wait_state "selector=$second_edition |" 10
after="$(last_state)"
echo "$after" | grep -qF "selector=$second_edition |" || fail "the selector does not show the picked edition: $after"
echo "$after" | grep -qF "$summary_before|" || fail "the summary changed without a search: $after"
echo "$after" | grep -qF "$first_before|" || fail "the results changed without a search: $after"
echo "$after" | grep -qF "back=1 forward=0" || fail "the pick added a frame: $after"
[ "$(grep -c 'searching=1' "$work/app.log")" = "$searches_before" ] || fail "picking an edition searched"
shot search-edition-switched

# The next search runs in the picked edition: its own frame and count.
click_on query
keys Return
wait_state "searching=0" 60
wait_state "edition=$second_edition " 10
second="$(last_state)"
summary_second="$(echo "$second" | grep -oE 'summary=[^|]*')"
echo "$summary_second" | grep -qE '^summary=[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: light $' ||
  fail "summary in the second edition: $second"
[ "$summary_second" != "$summary_before" ] || fail "the second edition found the same: $second"
echo "$second" | grep -qF "back=1 forward=0" || fail "history buttons after the search in the other edition: $second"

# Back across the switch: the first edition, its results and summary; and
# forward again.
keys alt+Left
wait_state "edition=$first_edition " 10
wait_state "$summary_before|" 10
last_state | grep -qF "$first_before|" || fail "the first edition's results did not come back: $(last_state)"
last_state | grep -qF "selector=$first_edition |" || fail "the selector did not follow the history: $(last_state)"
last_state | grep -qF "forward=1" || fail "no way forward after going back: $(last_state)"
keys alt+Right
wait_state "edition=$second_edition " 10
wait_state "$summary_second|" 10
last_state | grep -qF "selector=$second_edition |" || fail "the selector did not follow forward: $(last_state)"
echo "ok"
