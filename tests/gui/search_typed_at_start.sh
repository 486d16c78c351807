#!/usr/bin/env bash
# A person who types as soon as the program shows: "light" and Enter typed
# the moment the window shows its first frame, while eight editions are
# still being read, is answered with its results once the tab's edition can
# be searched; the Enter is neither lost nor answered twice (one search: the
# history's buttons stay greyed). Read from the accessibility tree.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_factory_bundle "$program"
preset_settings
mkdir -p "$data_root/bibles"
cp "$work/bundle/content/bibles/"* "$data_root/bibles/"
cp "$work/bundle/content/conf/"* "$data_root/conf/"
for n in 2 3 4 5 6 7; do
  sed -e "s/^  id: \"en.kjv\"/  id: \"en.kjv$n\"/" -e "s/^  abbr: \"KJV\"/  abbr: \"KJV$n\"/" \
    "$data_root/bibles/bible.en.kjv.ormax" >"$data_root/bibles/bible.en.kjv$n.ormax"
done

start_search_app
wait_drawn
type_text "light"
keys Return
wait_shown 90 "the search typed at the start showed no summary" summary_ends ": light"
query_is "light" || fail "the typed query is not the one searched: '$(query_text)'"
summary_line | grep -qE '^[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: light$' ||
  fail "unexpected summary: $(summary_line)"
wait_shown 10 "the focus did not move into the results" focus_in_results
history_is "0 0" || fail "more than one search ran: $(history_now)"
shot search-typed-at-start
echo "ok"
