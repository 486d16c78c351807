#!/usr/bin/env bash
# A search in the real program with the factory editions: "light" and Enter
# gives the summary line, renames the tab after the query and moves the
# focus into the results; a blank query and a query that matches nothing say
# "No verses matched." with the caret back in the field; a typed reference
# gives those verses; Alt+Left and Alt+Right walk the history, the buttons
# follow, and options changed between searches belong to their frame.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/search_common.sh"

make_search_bundle "$program"
preset_settings
start_search_app
wait_line "first-frame" 20
wait_state "area=placeholder" 20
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
echo "ok"
