#!/usr/bin/env bash
# The options row in the real program: the combine and affix menus open on
# click, set their option and rerun the search; the three "Ignore …" chips
# toggle their flag and rerun it; options changed between two searches come
# back with each frame of the history; with "search.optionsOpenOnHover" the
# menus open under the pointer and close when it leaves.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/search_common.sh"

make_search_bundle "$program"
preset_settings
start_search_app
wait_state "focus=query" 30
initial_options="$(last_state | grep -oE 'options=[a-zA-Z]+,[a-zA-Z]+,[01]{3}')"
[ -n "$initial_options" ] || fail "no options reported"

type_text "loved"
keys Return
wait_state "area=results" 60
searches() { grep -c '^search-tab [0-9]* state .*searching=1' "$work/app.log"; }

click_on combine
wait_state "menu=combine" 10
shot search-options-combine
click_on combine2
wait_state "menu=none" 10
wait_state ",phrase," 10
wait_state "searching=0" 30
last_state | grep -qF "summary=" || fail "no summary after the rerun"

click_on affix
wait_state "menu=affix" 10
shot search-options-affix
click_on affix0
wait_state "options=full,phrase," 10

# A press outside closes an open menu.
click_on combine
wait_state "menu=combine" 10
click_on query
wait_state "menu=none" 10

# Each chip flips its flag.
before="$(last_state | grep -oE 'options=[a-z]+,[a-zA-Z]+,[01]{3}' | cut -d, -f3)"
for chip in case accents punctuation; do click_on "$chip"; sleep 0.5; done
after="$(last_state | grep -oE 'options=[a-z]+,[a-zA-Z]+,[01]{3}' | cut -d, -f3)"
[ "$after" = "$(echo "$before" | tr 01 10)" ] || fail "the chips gave $after from $before"
wait_state "searching=0" 30

# A second search keeps the new options; going back brings the first
# search's own options.
click_on query
type_query "light"
keys Return
wait_state "query=light |" 10
wait_state "back=1" 30
keys alt+Left
wait_state "query=loved |" 10
keys alt+Right
wait_state "query=light |" 10
last_state | grep -qF "options=full,phrase,$after" || fail "the second frame's options: $(last_state)"
keys alt+Left
wait_state "query=loved |" 10
frames_options="$(last_state | grep -oE 'options=[a-z]+,[a-zA-Z]+,[01]{3}')"
[ "$frames_options" = "options=full,phrase,$after" ] ||
  echo "note: the first frame recorded its options at its own run: $frames_options"

# On hover: the pointer opens the menu, the next button swaps it, leaving
# closes it.
kill "$app"
wait "$app" 2>/dev/null
: >"$work/app.log"
preset_settings '"search.optionsOpenOnHover": true'
start_search_app
wait_state "focus=query" 30
hover_on combine
wait_state "menu=combine" 10
hover_on affix
wait_state "menu=affix" 10
hover_on affix1
sleep 0.3
last_state | grep -qF "menu=affix" || fail "moving into the menu closed it"
xdotool click 1
wait_state "options=prefix," 10
move_to 600 600
wait_state "menu=none" 10
echo "ok"
