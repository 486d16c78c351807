#!/usr/bin/env bash
# A search in the real program with the factory editions: "light" and Enter
# gives the summary line, renames the tab after the query and moves the
# focus into the results; a blank query and a query that matches nothing say
# "No verses matched." with the caret back in the field; a typed reference
# gives those verses; Alt+Left and Alt+Right walk the history, the buttons
# follow, and options changed between searches belong to their frame; the
# edition selector switches the tab's edition without searching, the next
# search runs in it, and walking the history across the switch brings each
# frame's edition back with its results. Read as a screen reader reads the
# tab: its texts, the field's text, the buttons' states, the rows.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# The edition the selector shows.
edition_now() { a11y survey label 5 "combo box" "Bible" 2>/dev/null | head -n 1 | cut -d'|' -f2; }
edition_is() { [ "$(edition_now)" = "$1" ]; }
summary_is() { [ "$(summary_line)" = "$1" ]; }
summary_not() { local now; now=$(summary_line); [ -n "$now" ] && [ "$now" != "$1" ]; }

make_factory_bundle "$program"
preset_settings
start_search_app
wait_shown 20 "the empty tab does not ask for a search" label_shown "Type a search to see results"
wait_shown 10 "the query field has not the caret at the start" focus_in_query
shot search-empty

type_text "light"
keys Return
wait_shown 60 "the search for 'light' showed no summary" summary_ends ": light"
summary_line | grep -qE '^[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: light$' ||
  fail "unexpected summary: $(summary_line)"
wait_shown 10 "the tab was not renamed after the query" titled light
wait_shown 10 "the focus did not move into the results" focus_in_results
history_is "0 0" || fail "history buttons after one search: $(history_now)"
shot search-light

click_node text "$hint"
clear_field
type_text "zzzqqq"
keys Return
wait_shown 30 "a query without hits did not say so" label_shown "No verses matched."
wait_shown 10 "the caret did not come back into the field" focus_in_query
history_is "1 0" || fail "history buttons after two searches: $(history_now)"
shot search-history

clear_field
type_text "John 3:16-18, 20"
keys Return
wait_shown 30 "the reference gave no summary of its four verses" summary_matches '^4 verses found in [0-9]+\.[0-9]{2} sec\.$'
references=$(row_names | grep -oE '^John 3:[0-9]+' | tr '\n' ' ')
[ "$references" = "John 3:16 John 3:17 John 3:18 John 3:20 " ] || fail "the reference's verses: $(row_names)"

# The history: back twice to "light", forward once.
keys alt+Left
wait_shown 10 "Alt+Left did not go back to 'zzzqqq'" query_is "zzzqqq"
keys alt+Left
wait_shown 10 "Alt+Left did not go back to 'light'" query_is "light"
history_is "0 1" || fail "buttons on the first frame: $(history_now)"
wait_shown 10 "the title on the first frame" titled light
keys alt+Right
wait_shown 10 "Alt+Right did not go forward to 'zzzqqq'" query_is "zzzqqq"
history_is "1 1" || fail "buttons on the middle frame: $(history_now)"

# A blank query: "No verses matched." and the default tab label.
keys alt+Right
wait_shown 10 "Alt+Right did not go forward to the reference" query_is "John 3:16-18, 20"
click_node text "$hint"
clear_field
type_text "   "
keys Return
wait_shown 30 "a blank query did not say that no verses matched" label_shown "No verses matched."
wait_shown 10 "a blank query left the tab's title" titled Search
wait_shown 10 "the caret did not come back after a blank query" focus_in_query

# The edition selector. "light" in the first edition, then the other one
# picked with the pointer: the tab's edition changes, nothing is searched and
# the frame's results stay.
clear_field
type_text "light"
keys Return
wait_shown 60 "the search for 'light' again showed no summary" summary_ends ": light"
wait_shown 30 "the search for 'light' did not end" results_idle
first_edition=$(edition_now)
[ -n "$first_edition" ] || fail "the edition selector shows no edition"
summary_before=$(summary_line)
first_before=$(first_row)
references_before=$(row_references)
click_node "combo box" "Bible"
expect_node "check menu item" "$first_edition" "the edition menu did not open"
# The first edition of the menu that is not checked (below the editions
# comes "Manage Bibles", a plain item).
other_edition=$(a11y survey "check menu item" 10 | awk -F'|' '$7 !~ /(^| )checked( |$)/ { print $2; exit }')
[ -n "$other_edition" ] || fail "the edition menu offers no other edition"
press_node "check menu item" "$other_edition"
wait_shown 10 "the selector does not show the picked edition" edition_is "$other_edition"
summary_is "$summary_before" || fail "the summary changed without a search: $(summary_line)"
first_row_is "$first_before" || fail "the results changed without a search: $(first_row)"
history_is "1 0" || fail "the pick changed the history: $(history_now)"
shot search-edition-switched

# The next search runs in the picked edition: its own frame and count.
click_node text "$hint"
keys Return
wait_shown 60 "the search in '$other_edition' showed nothing new" summary_not "$summary_before"
wait_shown 30 "the search in '$other_edition' did not end" results_idle
summary_second=$(summary_line)
echo "$summary_second" | grep -qE '^[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: light$' ||
  fail "summary in the second edition: $summary_second"
expect_node "push button" "$other_edition" "the results do not name '$other_edition'"
history_is "1 0" || fail "history buttons after the search in the other edition: $(history_now)"

# Back across the switch: the first edition, its results and summary, then
# forward again. (Had the pick searched or added a frame, going back would
# show the other edition.)
keys alt+Left
wait_shown 10 "going back did not bring '$first_edition' back" edition_is "$first_edition"
wait_shown 10 "going back did not bring the first edition's summary back" summary_is "$summary_before"
# Its verses, now beside the other edition's column that the search added
# (taller rows: fewer of them in view).
references_back=$(row_references)
[ -n "$references_back" ] &&
  [ "$(head -n "$(echo "$references_back" | wc -l)" <<<"$references_before")" = "$references_back" ] ||
  fail "the first edition's results did not come back: $references_back, not $references_before"
history_is "1 1" || fail "no way forward after going back: $(history_now)"
keys alt+Right
wait_shown 10 "going forward did not bring '$other_edition' back" edition_is "$other_edition"
wait_shown 10 "going forward did not bring its summary back" summary_is "$summary_second"
echo "ok"
