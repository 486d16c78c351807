#!/usr/bin/env bash
# The options row in the real program: the combine and affix menus open on
# click, set their option and rerun the search; the three "Ignore …" chips
# toggle their flag and rerun it; options changed between two searches come
# back with each frame of the history. Then, in French with
# "search.optionsOpenOnHover": the menus open under the pointer, a choice in
# them reruns the search, leaving closes them; the page's texts and the
# summary's seconds with a decimal comma. Read as a screen reader reads the
# row: the menu buttons named with the option they show, the chips checked
# or not, a menu open as the list of its choices; a rerun as the history's
# buttons and the results list, busy until it is done.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# The options' parts: "combine|affix|flags".
combine_now() { options_now | cut -d'|' -f1; }
affix_now() { options_now | cut -d'|' -f2; }
flags_now() { options_now | cut -d'|' -f3; }
menu_open() { shows "list box" "$1"; }
menu_closed() { gone "list box" "$1"; }

make_factory_bundle "$program"
preset_settings
start_search_app
wait_shown 30 "the query field has not the caret at the start" focus_in_query
initial=$(options_now)
[[ "$initial" =~ ^[^|]+\|[^|]+\|[01]{3}$ ]] || fail "the options row reads '$initial'"

type_text "loved"
keys Return
wait_shown 60 "the search for 'loved' showed no summary" summary_ends ": loved"
wait_shown 30 "the search for 'loved' did not end" results_idle

combine=$(combine_now)
click_node "push button" "$combine"
wait_shown 10 "a click on '$combine' did not open its menu" menu_open "$combine"
shot search-options-combine
press_node "list item" "Exact phrase"
wait_shown 10 "choosing 'Exact phrase' did not close the menu" menu_closed "$combine"
wait_shown 10 "the combine button does not show the choice" options_are "Exact phrase|${initial#*|}"
# The rerun is a search of its own: a second frame.
wait_shown 30 "the choice did not search again" history_is "1 0"
wait_shown 30 "the rerun did not end" results_idle
summary_ends ": loved" || fail "no summary after the rerun: $(summary_line)"

affix=$(affix_now)
click_node "push button" "$affix"
wait_shown 10 "a click on '$affix' did not open its menu" menu_open "$affix"
shot search-options-affix
press_node "list item" "Full word"
wait_shown 10 "the affix button does not show 'Full word'" options_are "Exact phrase|Full word|${initial##*|}"
wait_shown 30 "the rerun for 'Full word' did not end" results_idle

# A press outside closes an open menu.
click_node "push button" "Exact phrase"
wait_shown 10 "a click on 'Exact phrase' did not open its menu" menu_open "Exact phrase"
click_node text "$hint"
wait_shown 10 "a press in the query field did not close the menu" menu_closed "Exact phrase"

# Each chip flips its flag.
before=$(flags_now)
for chip in "Ignore case" "Ignore accents" "Ignore punctuation"; do
  was=$(options_now)
  click_node "toggle button" "$chip"
  wait_shown 10 "the chip '$chip' changed no flag" options_differ "$was"
done
after=$(flags_now)
[ "$after" = "$(echo "$before" | tr 01 10)" ] || fail "the chips gave $after from $before"
wait_shown 30 "the chips' reruns did not end" results_idle

# A second search keeps the new options; going back brings the first
# search's own options.
click_node text "$hint"
clear_field
type_text "light"
keys Return
wait_shown 60 "the search for 'light' showed no summary" summary_ends ": light"
wait_shown 30 "the search for 'light' did not end" results_idle
keys alt+Left
wait_shown 10 "Alt+Left did not go back to 'loved'" query_is "loved"
keys alt+Right
wait_shown 10 "Alt+Right did not come back to 'light'" query_is "light"
options_are "Exact phrase|Full word|$after" || fail "the second frame's options: $(options_now)"
keys alt+Left
wait_shown 10 "Alt+Left did not go back to 'loved' again" query_is "loved"
options_are "Exact phrase|Full word|$after" || fail "the last rerun's options: $(options_now)"
# Back to the first search of "loved": each frame before had other options.
for ((i = 0; i < 10; i++)); do
  history_is "0 1" && break
  was=$(options_now)
  keys alt+Left
  wait_shown 10 "Alt+Left brought no frame with other options" options_differ "$was"
done
history_is "0 1" || fail "the history did not reach its first frame: $(history_now)"
options_are "$initial" || fail "the first frame's options: $(options_now), ran with $initial"

# On hover, in French: the pointer opens the menu, the next button swaps it,
# a choice reruns the search, leaving closes it.
stop_app
: >"$work/app.log"
preset_settings '"search.optionsOpenOnHover": true, "ui.locale": "fr"'
hint="Termes de recherche, références" results_list="Résultats de la recherche"
back_button="Recherche précédente" forward_button="Recherche suivante" run_button="Lancer la recherche"
start_search_app
wait_shown 30 "the French query field has not the caret" focus_in_query
wait_shown 10 "the empty French tab does not ask for a search" label_shown "Saisissez une recherche pour voir les résultats"
type_text "light"
keys Return
wait_shown 60 "the French search showed no summary" summary_ends ": light"
wait_shown 30 "the French search did not end" results_idle
summary_line | grep -qE '^[0-9]+ versets trouvés \([0-9]+ occurrences de mot clé\) en [0-9]+,[0-9]{2} sec\. : light$' ||
  fail "French summary: $(summary_line)"
combine=$(combine_now) affix=$(affix_now)
hover_node "push button" "$combine"
wait_shown 10 "the pointer on '$combine' did not open its menu" menu_open "$combine"
hover_node "push button" "$affix"
wait_shown 10 "the pointer on '$affix' did not open its menu" menu_open "$affix"
wait_shown 10 "the menu of '$combine' stayed open beside '$affix'" menu_closed "$combine"
hover_node "list item" "Mot entier"
# Nothing is to change: this is how long the menu has to close, were it to.
sleep 0.3
shows "list box" "$affix" 5 || fail "moving into the menu closed it"
xdotool click 1
wait_shown 10 "the affix button does not show 'Mot entier'" options_are "$combine|Mot entier|$(flags_now)"
wait_shown 30 "the choice did not search again" history_is "1 0"
wait_shown 30 "the rerun did not end" results_idle
pointer_to 600 600
wait_shown 10 "leaving did not close the menu" menu_closed "Mot entier"
click_node text "$hint"
clear_field
type_text "zzzqqq"
keys Return
wait_shown 30 "a French query without hits did not say so" label_shown "Aucun verset ne correspond."
echo "ok"
