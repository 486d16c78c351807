#!/usr/bin/env bash
# A person who types as soon as the program shows: "light" and Enter typed
# at the search tab's first frame, while eight editions are still being
# read, is answered with its results once the tab's edition can be searched;
# the Enter is neither lost nor answered twice.
set -u
program="$1"
. "$(dirname "$0")/search_common.sh"

make_search_bundle "$program"
preset_settings
mkdir -p "$data_root/bibles"
cp "$work/bundle/content/bibles/"* "$data_root/bibles/"
cp "$work/bundle/content/conf/"* "$data_root/conf/"
for n in 2 3 4 5 6 7; do
  sed -e "s/^  id: \"en.kjv\"/  id: \"en.kjv$n\"/" -e "s/^  abbr: \"KJV\"/  abbr: \"KJV$n\"/" \
    "$data_root/bibles/bible.en.kjv.ormax" >"$data_root/bibles/bible.en.kjv$n.ormax"
done

start_search_app
wait_line "first-frame" 30
type_text "light"
keys Return
wait_state "area=results" 90
state="$(last_state)"
echo "$state" | grep -qF "query=light |" || fail "the typed query is not the one searched: $state"
echo "$state" | grep -qE 'summary=[0-9]+ verses found \([0-9]+ keyword occurrences\) in [0-9]+\.[0-9]{2} sec\.: light \|' ||
  fail "unexpected summary: $state"
wait_state "focus=results" 10
last_state | grep -qF "back=0 forward=0" || fail "more than one search ran: $(last_state)"
shot search-typed-at-start
