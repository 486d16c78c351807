#!/usr/bin/env bash
# The search tab with the keyboard alone and as a screen reader reads it, in
# the real program over the factory editions, in the interface language $2
# ("en" or "fr") and the appearance $3 ("light", the default, or "dark").
# Only keys after the start: "light" typed in the query
# field and Enter move the focus to the results with the first hit
# selected; Shift+Down twice selects the first three and Ctrl+C puts them,
# with their references, on the clipboard (read with xclip). The rows in
# view are read from the accessibility tree with their names (reference and
# text) and the selected and focused states; the whole tab, and the scope
# picker and the options menus opened by keys, are audited for keyboard
# and screen-reader use (every control named, reached by Tab or the arrows,
# its focus visible). Last, a row's "activate" action through AT-SPI opens
# a reader tab at that verse. With LUMENAR_SHOTS set, pictures of the
# selection and of the open scope picker.
set -u
program="$1"
locale="$2"
appearance="${3:-light}"
. "$(dirname "$0")/lib/gui.sh"

case "$locale" in
  en)
    hint="Search terms, references" list="Search results"
    scope="Scope: " combine="Keywords" affix="Start of word"
    # The workspace's own controls are audited with the workspace's
    # screens; here they are only passed through.
    chrome=()
    ;;
  fr)
    hint="Termes de recherche, références" list="Résultats de la recherche"
    scope="Portée : " combine="Mots clés" affix="Début de mot"
    chrome=()
    ;;
  *) fail "no such language: $locale" ;;
esac
# The edition's own book names, whatever the interface's language.
first="Genesis 1:3" chapter="Genesis 1"

make_factory_bundle "$program"
tour_seen "ui.locale" "\"$locale\"" "theme.appearance" "\"$appearance\""
start_app
win=$(app_window 30)

# Runs the command until it succeeds, at most $1 seconds; fails with $2
# followed by what command $3 prints then.
wait_for() {
  local seconds="$1" message="$2" show="$3" deadline
  shift 3
  deadline=$((SECONDS + seconds + 1))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message; $("$show")"
    sleep 0.1
  done
}

focus_now() { echo "the focus is on: $(a11y focused)"; }
expect_focus() { wait_for 20 "$3" focus_now focus_starts "$1" "$2"; }

# The result rows in view as "name|states", one a line.
row_items() {
  local found
  found=$(a11y items "list item" 1)
  echo "$found"
}
rows_now() { echo "the rows in view: $(row_items | tr '\n' ';')"; }
# Whether the rows in view, as row_items prints them, start with the lines given.
rows_start_with() { [ "$(row_items | head -n $#)" = "$(printf '%s\n' "$@")" ]; }

# Presses Tab until the focus is on a push button whose name starts with $1,
# each press once the focus has moved.
tab_to_button() {
  local i
  for ((i = 0; i < 40; i++)); do
    focus_starts "push button" "$1" && return 0
    was=$(a11y focused)
    keys Tab
    wait_for 10 "Tab did not move the focus" focus_now focus_moved
  done
  fail "Tab never reached a button '$1…'; $(focus_now)"
}
focus_moved() { [ "$(a11y focused)" != "$was" ]; }

# The names of the operable controls shown now, one a line: what a drop-down
# opened later covers, left out of its audit (a drop-down opened by keys
# keeps the focus within it, as a dialog does).
shown_controls() {
  a11y dump | awk -F'|' '$1 ~ /^(push button|toggle button|check box|text|list item|menu item|page tab|combo box)$/ && $2 != "" { print $2 }'
}

focus_left_button() { ! focus_starts "push button" "$opened_button"; }

# Opens the drop-down of the button named $1… by keys and audits it: its
# items named, reached by Tab and the arrows, their focus visible; Escape
# closes it and gives the focus back to the button.
audit_drop_down() {
  local button="$1" picture="$2" behind=()
  mapfile -t behind < <(shown_controls)
  tab_to_button "$button"
  keys space
  opened_button="$button"
  wait_for 20 "the drop-down of '$button' took no focus" focus_now focus_left_button
  shot "$picture"
  expect_usable_by_keys "the drop-down of '$button'" "${behind[@]}"
  keys Escape
  expect_focus "push button" "$button" "Escape did not give the focus back to '$button'"
}

expect_focus text "$hint" "the query field has not the focus at the start, named with its hint"
expect_usable_by_keys "the search tab before a search" "${chrome[@]}"

keys ctrl+f
expect_focus text "$hint" "Ctrl+F did not bring the focus back to the query field"
type_text "light"
keys Return
wait_for 60 "the search showed no row '$first' selected and focused first" rows_now \
  rows_start_with "$first And God said, Let there be light: and there was light.|selected,focused"
a11y names "list box" | grep -qxF "$list" || fail "the results list is not named '$list': $(a11y names 'list box')"
expect_focus "list item" "$first " "the first result has not the focus after Enter"

keys shift+Down shift+Down
third_selected() { [ "$(row_items | head -n 4 | cut -d'|' -f2 | tr '\n' ' ')" = "selected selected selected,focused  " ]; }
wait_for 20 "Shift+Down twice did not select the first three rows" rows_now third_selected
shot "search-by-keys-$locale-$appearance-selection"
mapfile -t picked < <(row_items | head -n 3 | cut -d'|' -f1)

printf 'none' | xclip -selection clipboard
keys ctrl+c
copied() { [ "$(xclip -selection clipboard -o 2>/dev/null)" != none ]; }
wait_until 10 "the copy did not reach the clipboard" copied
clip=$(xclip -selection clipboard -o 2>/dev/null)
# The three verses in a row, with their texts and the reference of the
# passage they make ("Genesis 1:3–5").
for row in "${picked[@]}"; do
  words=$(echo "$row" | sed -E 's/^.+ [0-9]+:[0-9]+ //' | cut -d' ' -f1-4)
  echo "$clip" | grep -qF "$words" || fail "the clipboard lacks the text '$words': $clip"
done
reference=$(echo "${picked[0]}" | grep -oE '^.+ [0-9]+:[0-9]+')
last=$(echo "${picked[2]}" | grep -oE '^.+ [0-9]+:[0-9]+' | sed 's/.*://')
echo "$clip" | grep -qF "$reference–$last" || fail "the clipboard lacks the reference $reference–$last: $clip"
fourth=$(row_items | sed -n 4p | grep -oE '^.+ [0-9]+:[0-9]+')
echo "$clip" | grep -qF "$fourth" && fail "the fourth row, $fourth, not selected, was copied: $clip"

expect_usable_by_keys "the search tab with results" "${chrome[@]}"

audit_drop_down "$scope" "search-by-keys-$locale-$appearance-scope"
audit_drop_down "$combine" "search-by-keys-$locale-$appearance-combine"
audit_drop_down "$affix" "search-by-keys-$locale-$appearance-affix"

# Through AT-SPI, as an assistive tool activates it: a reader tab at the
# verse, lit.
action=$(a11y act "list item" "${picked[1]}") || fail "the row '${picked[1]}' has no action"
[ -n "$action" ] || fail "the row's action has no name"
title_is() { [[ "$(xdotool getwindowname "$win")" == "$chapter — "* ]]; }
wait_until 20 "the window is titled '$(xdotool getwindowname "$win")', not '$chapter — …'" title_is
lit=$(a11y highlight "4And God saw the light" "from the darkness." 20) ||
  fail "the reader does not show Genesis 1:4 lit: $lit"
echo "ok"
