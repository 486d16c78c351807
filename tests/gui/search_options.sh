#!/usr/bin/env bash
# The options row in the real program: the combine and affix menus open on
# click, set their option and rerun the search; the three "Ignore …" chips
# toggle their flag and rerun it; options changed between two searches come
# back with each frame of the history. Then, in French with
# "search.optionsOpenOnHover": the menus open under the pointer, a choice in
# them reruns the search, leaving closes them; the page's texts and the
# summary's seconds with a decimal comma.
set -u
program="$1"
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
# Waits until the items of the open menu $1 ("combine", "affix") stand at
# their places: the report names them once before the panel is laid out,
# all at one point, which may lie outside the panel.
menu_laid_out() { [ -n "$(pos "${1}0")" ] && [ "$(pos "${1}0")" != "$(pos "${1}1")" ]; }
wait_menu_laid_out() { wait_until 10 "the $1 menu's items never took their places" menu_laid_out "$1"; }
searches() { grep -c '^search-tab [0-9]* state .*searching=1' "$work/app.log"; }

click_on combine
wait_state "menu=combine" 10
wait_menu_laid_out combine
shot search-options-combine
click_on combine2
wait_state "menu=none" 10
wait_state ",phrase," 10
# The rerun is a search of its own: a second frame.
wait_state "back=1" 30
wait_state "searching=0" 30
last_state | grep -qF "summary=" || fail "no summary after the rerun"

click_on affix
wait_state "menu=affix" 10
wait_menu_laid_out affix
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
flags() { last_state | grep -oE 'options=[a-z]+,[a-zA-Z]+,[01]{3}' | cut -d, -f3; }
flags_changed() { [ "$(flags)" != "$was" ]; }
for chip in case accents punctuation; do
  was="$(flags)"
  click_on "$chip"
  wait_until 10 "the $chip chip changed no flag" flags_changed
done
after="$(flags)"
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
last_state | grep -qF "options=full,phrase,$after" || fail "the last rerun's options: $(last_state)"
# Back to the first search of "loved": the options it ran with.
for ((i = 0; i < 10; i++)); do
  last_state | grep -qF "back=0" && break
  keys alt+Left
  sleep 0.3
done
wait_state "back=0 forward=1" 10
last_state | grep -qF "$initial_options " || fail "the first frame's options: $(last_state), ran with $initial_options"

# On hover, in French: the pointer opens the menu, the next button swaps it,
# a choice reruns the search, leaving closes it.
stop_app
: >"$work/app.log"
preset_settings '"search.optionsOpenOnHover": true, "ui.locale": "fr"'
start_search_app
wait_state "focus=query" 30
wait_state "message=Saisissez une recherche pour voir les résultats |" 10
type_text "light"
keys Return
wait_state "area=results" 60
wait_state "searching=0" 30
last_state | grep -qE 'summary=[0-9]+ versets trouvés \([0-9]+ occurrences de mot clé\) en [0-9]+,[0-9]{2} sec\. : light \|' ||
  fail "French summary: $(last_state)"
hover_on combine
wait_state "menu=combine" 10
hover_on affix
wait_state "menu=affix" 10
wait_menu_laid_out affix
hover_on affix0
# Nothing is to change: this is how long the menu has to close, were it to.
sleep 0.3
last_state | grep -qF "menu=affix" || fail "moving into the menu closed it"
xdotool click 1
wait_state "options=full," 10
wait_state "back=1" 30
wait_state "searching=0" 30
move_to 600 600
wait_state "menu=none" 10
click_on query
type_query "zzzqqq"
keys Return
wait_state "message=Aucun verset ne correspond. |" 30
echo "ok"
