#!/usr/bin/env bash
# The tables page with real pointer and key events, read through the
# accessibility tree: a click on a sortable header sorts the rows by it (and
# again, the other way, for the current sort column), a click on an
# unsortable one changes nothing; a pressed row is selected and Enter opens
# it.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery tables
expect_node "push button" "Language" "the tables page shows no sortable header"

# "<header> <arrow>" of the sort column: the sortable header that shows the
# sort arrow ("Up" or "Down") in its box.
sort_shown() {
  a11y dump | awk -F'|' '
    $1 == "push button" && ($2 == "Name" || $2 == "Language") { n++; name[n] = $2; x[n] = $3; w[n] = $5 }
    $1 == "icon" && ($2 == "Up" || $2 == "Down") {
      for (i = 1; i <= n; i++) if ($3 >= x[i] && $3 < x[i] + w[i]) { print name[i], $2; exit }
    }'
}
# The first row in view ("Edition 004, de, 31148") and its language.
top_row() { a11y names "list item" 5 | head -n 1; }
first_language() { top_row | awk -F', ' '{ print $(NF - 1) }'; }
sorted_as() { [ "$(sort_shown)" = "$1" ] && [ "$2" = "$(if [ "$3" = name ]; then top_row | cut -d, -f1; else first_language; fi)" ]; }
expect_sorted() {
  wait_until 10 "$4; the sort shown is '$(sort_shown)', the first row '$(top_row)'" sorted_as "$1" "$2" "$3"
}

expect_sorted "Name Up" "Edition 001" name "the table did not open sorted by name"
click_node "push button" "Language"
expect_sorted "Language Up" de language "the language header did not sort the rows by language"
click_node "push button" "Language"
expect_sorted "Language Down" pt language "the current sort column did not sort again, the other way"
click_node "push button" "Name"
expect_sorted "Name Up" "Edition 001" name "the name header did not sort the rows by name"
click_still panel "Verses"
click_still panel "Actions"

# The first row lies under the header band; sorted by name it is Edition 001.
row=$(top_row)
click_still label "Edition 001"
row_selected() { a11y states "list item" "$row" 1 | grep -qw selected; }
wait_until 10 "a press on the first row did not select it" row_selected
# The header clicks came before the row's, in order: had they sorted, the
# rows would show it by now.
sorted_as "Name Up" "Edition 001" name || fail "an unsortable header sorted the rows: $(sort_shown), $(top_row)"
keys Return
expect_node label "Opened Edition 001" "Enter on the focused row did not open it"
echo "ok"
