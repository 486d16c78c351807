#!/usr/bin/env bash
# The search tab's results in the real program, in one start over the
# factory editions and a third one (a copy of the KJV under another name):
# pointer and key selection, End on 24,091 rows, three parallel editions
# wide and at the window's least width under one side scroll, a note marker's
# popover, a two-stroke profile chord with both toasts and the clipboard read
# with xclip, the copy typography menu written to settings.json, Escape in
# the query, the hit menu's "Read …" and the double click. Read as a screen
# reader reads the tab: the rows in view with their selected and focused
# states, the list's scroll bars, the column headers, a note marker's
# button, the toasts' and the popover's texts, the menus' items and the
# page tabs; the clipboard with xclip. With LUMENAR_SHOTS set, pictures of
# the states a person looks at.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_factory_bundle "$program"
# The factory content, a third edition, and a copy profile with a two-stroke
# chord, in place before the first start.
mkdir -p "$data_root"
cp -r "$work/bundle/content/." "$data_root/"
sed -e '0,/id: "en.kjv"/s//id: "en.xkjv"/' -e '0,/abbr: "KJV"/s//abbr: "KJ2"/' \
  -e '0,/name: "King James Version"/s//name: "King James Second"/' \
  "$data_root/bibles/bible.en.kjv.ormax" >"$data_root/bibles/bible.en.xkjv.ormax"
sed -i '$d' "$data_root/conf/db.copyprofile.ormax"
cat >>"$data_root/conf/db.copyprofile.ormax" <<'PROFILE'
  - GUIDCopyProfile: "0123456789abcdef0123456789abcdef"
    Name: "Chorded"
    IsDefault: false
    ShortcutKey1: "Alt+K"
    ShortcutKey2: "R"
    IncludeVerse: true
    IncludeReference: true
    ReferencePosition: 2
    CustomTextBetweenVerseAndReference: " "
    SeparateVersesWith: "\\n"
---
PROFILE
preset_settings '"search.defaultAffix": "full"'
start_search_app

# The results' scroll bars, as "offset maximum": the list's own (beside it),
# and the side bar of the parallel columns (nothing while there is none).
results_bar() {
  a11y survey "scroll bar,list box" 5 | awk -F'|' -v n="$results_list" '
    $1 == "list box" && $2 == n { right = $3 + $5; top = $4 }
    $1 == "scroll bar" && $6 > $5 { bars[++count] = $3 " " $4 "|" $8 }
    END { for (i = 1; i <= count; i++) { split(bars[i], b, "|"); if (b[1] == right " " top) print b[2] } }'
}
side_bar() { a11y survey "scroll bar" 5 | awk -F'|' '$7 ~ /(^| )horizontal( |$)/ { print $8; exit }'; }
# Whether a whole walk found the list's bar and no side bar.
no_side_bar() {
  local bars
  bars=$(a11y survey "scroll bar" 5 2>/dev/null) || return 1
  ! grep -qE '\|([^|]* )?horizontal( [^|]*)?\|' <<<"$bars"
}
bar_at_top() { [ "$(results_bar | cut -d' ' -f1)" = 0 ]; }
bar_at_end() { read -r offset max <<<"$(results_bar)" && [ -n "${max:-}" ] && [ "$offset" = "$max" ] && [ "$max" -gt 0 ]; }
side_bar_moved() { read -r offset _ <<<"$(side_bar)" && [ "${offset:-0}" -gt 0 ]; }
# The column headers between the sort cell and the columns button, as
# "name x width" lines.
columns_now() {
  a11y survey "push button" 5 | awk -F'|' '
    $2 == "Reference" { inside = 1; next }
    $2 == "Choose Bibles to display" { inside = 0 }
    inside { print $2 " " $3 " " $5 }'
}
columns_are() { [ "$(columns_now | sed -E 's/ -?[0-9]+ [0-9]+$//' | paste -sd,)" = "$1" ]; }
# Where the first note marker in view, the sort cell and the header of
# column $1 stand: "markerx sortx columnx".
places_now() {
  a11y survey "push button" 5 | awk -F'|' -v c="$1" '
    $2 ~ /^Note / && marker == "" { marker = $3 }
    $2 == "Reference" { sort = $3 }
    $2 == c { column = $3 }
    END { if (marker != "" && sort != "" && column != "") print marker " " sort " " column }'
}
# The one row selected, and the focused: its position among the rows in
# view, from marks like "sel=5 focus=5".
alone_selected() { row_marks | grep -qE '^sel=([0-9]+) focus=\1$'; }
last_alone_selected() {
  local n
  n=$(rows | wc -l)
  [ "$n" -gt 0 ] && marks_are "sel=$((n - 1)) focus=$((n - 1))"
}
# Whether every row in view is selected.
all_selected() {
  local n
  n=$(rows | wc -l)
  [ "$n" -gt 1 ] && row_marks | grep -qE "^sel=0-$((n - 1)) "
}
# The position of row name $1 in the first screenful ($top_rows), from 0;
# the screenful's length when it lies below.
top_position() {
  local at
  at=$(grep -nxF -- "$1" <<<"$top_rows" | head -n 1 | cut -d: -f1)
  echo $((${at:-$(($(wc -l <<<"$top_rows") + 1))} - 1))
}
# The name of the selected row in view.
selected_row() { rows | awk -F'|' '$6 ~ /selected/ { print $1; exit }'; }
toast_shown() { label_shown "$1"; }
toast_gone() { gone label "$1"; }
clipboard() { xclip -selection clipboard -o 2>/dev/null; }
clipboard_changed() { [ "$(clipboard)" != none ]; }
emptied_clipboard() { printf 'none' | xclip -selection clipboard; }

wait_shown 30 "the query field has not the caret at the start" focus_in_query
type_text "loved"
keys Return
wait_shown 60 "the search for 'loved' showed no summary" summary_ends ": loved"
wait_shown 10 "the first row is not selected and focused after the search" marks_are "sel=0 focus=0"
top_rows=$(row_names)

# Click, Shift+click, Ctrl+click, and a drag.
click_row 2
wait_shown 10 "a click did not select the third row" marks_are "sel=2 focus=2"
click_row 5 shift
wait_shown 10 "Shift+click did not extend the selection" marks_are "sel=2-5 focus=5"
click_row 3 ctrl
wait_shown 10 "Ctrl+click did not take the fourth row out" marks_are "sel=2,4-5 focus=3"
read -r x1 y1 <<<"$(row_point 1)"
read -r x4 y4 <<<"$(row_point 4)"
pointer_to "$x1" "$y1" && xdotool mousedown 1
pointer_to "$x1" $((y1 + 10))
pointer_to "$x4" "$y4" && xdotool mouseup 1
wait_shown 10 "the drag did not select the second to fifth rows" marks_are "sel=1-4 focus=4"

# Keys: Shift+arrows, PgDn/PgUp, Home/End, Ctrl+A.
click_row 1
wait_shown 10 "a click did not select the second row" marks_are "sel=1 focus=1"
keys shift+Down shift+Down
wait_shown 10 "Shift+Down twice did not extend the selection" marks_are "sel=1-3 focus=3"
keys Page_Down
wait_shown 10 "Page Down did not select the row it moved to alone" alone_selected
page=$(top_position "$(selected_row)")
[ "$page" -gt 4 ] || fail "Page Down moved only to row $page"
keys Page_Up
wait_shown 10 "Page Up did not bring the list back to its top" bar_at_top
wait_shown 10 "Page Up did not select the row it moved to alone" alone_selected
up=$(top_position "$(selected_row)")
[ "$up" -lt "$page" ] || fail "Page Up did not move back: row $up after row $page"
keys End
wait_shown 10 "End did not select the last row alone" last_alone_selected
wait_shown 10 "End did not show the end of the list" bar_at_end
keys Home
wait_shown 10 "Home did not select the first row" marks_are "sel=0 focus=0"
wait_shown 10 "Home did not show the first rows" bar_at_top
first_row_is "$(head -n 1 <<<"$top_rows")" || fail "Home did not show the first row: $(first_row)"
keys ctrl+a
wait_shown 10 "Ctrl+A did not select every row" all_selected
click_row 1
click_row 4 shift
wait_shown 10 "a click and a Shift+click did not select the second to fifth rows" marks_are "sel=1-4 focus=4"
shot search-results-selection

# A two-stroke profile chord: its first stroke shows which keys may follow,
# for two seconds; the whole chord copies through its profile and says so.
click_row 1
wait_shown 10 "a click did not select the second row" marks_are "sel=1 focus=1"
emptied_clipboard
keys alt+k
wait_shown 10 "the chord's first stroke showed no keys to follow" toast_shown "Shortcuts: Alt+K"
label_shown "Options (within 2 seconds): R" || fail "the pending chord does not name its second stroke; the tab shows:
$(tab_now)"
shot search-results-toast-pending
wait_shown 10 "the pending chord did not give up" toast_gone "Shortcuts: Alt+K"
clipboard_changed && fail "the first stroke alone copied: $(clipboard)"
keys alt+k r
wait_shown 10 "the chord said nothing of its copy" toast_shown "Copied with the profile: Chorded."
shot search-results-toast-copied
wait_until 10 "the chord did not reach the clipboard" clipboard_changed
clip=$(clipboard)
echo "$clip" | grep -q "And Isaac loved Esau" || fail "the chord did not copy the second hit: $clip"
echo "$clip" | grep -q "Genesis 25:28" || fail "the chord's copy lacks the reference: $clip"

# A double click copies the row through the default profile.
emptied_clipboard
read -r x y <<<"$(row_point 2)"
pointer_to "$x" "$y" && xdotool click --repeat 2 --delay 80 1
wait_shown 10 "the double click said nothing of its copy" toast_shown 'Copied with the profile: "…" (1:1).'
wait_shown 10 "the double click did not select its row" marks_are "sel=2 focus=2"
wait_until 10 "the double click did not reach the clipboard" clipboard_changed
clip=$(clipboard)
echo "$clip" | grep -q "Genesis 27:14" || fail "the double click did not copy the third hit: $clip"

# The copy typography menu chooses the profile of copies and keeps it.
click_node "push button" "Typographic profiles"
expect_node "check menu item" "Default based on language" "the typography menu did not open"
expect_node "check menu item" "fr — Français" "the typography menu offers no French profile"
shot search-results-typography-menu
press_node "check menu item" "fr — Français"
automatic_off() { [ "$(settings typography.automatic)" = "false" ]; }
wait_until 10 "choosing a profile left typography.automatic on" automatic_off
read -r automatic specific <<<"$(settings typography.automatic typography.specificId)"
[ "$specific" != "null" ] || fail "choosing a profile wrote no typography.specificId"

# Typing in the list goes to the query; Escape there restores the query run.
click_row 0
keys x
wait_shown 10 "a letter typed in the list did not go to the query field" focus_in_query
wait_shown 10 "the letter did not start a new query" query_is "x"
keys Escape
wait_shown 10 "Escape did not restore the query run" query_is "loved"

# Three parallel editions, chosen in one opening of the columns picker
# (it stays open while editions are checked), then a note in another
# edition's column and its popover.
click_node "push button" "Choose Bibles to display"
press_node "check menu item" "World English Bible"
wait_shown 10 "checking the World English Bible added no column" \
  columns_are "King James Version,World English Bible"
press_node "check menu item" "King James Second"
wait_shown 10 "checking King James Second added no column" \
  columns_are "King James Version,World English Bible,King James Second"
expect_node "check menu item" "King James Second" "the columns picker closed after a choice"
keys Escape
wait_shown 10 "Escape did not close the columns picker" gone "check menu item" "King James Second"
no_side_bar || fail "the wide window scrolls its columns sideways: $(side_bar)"
click_node text "$hint"
clear_field
type_text "void"
keys Return
wait_shown 30 "the search for 'void' did not show Genesis 1:2 first" first_row_starts "Genesis 1:2 "
expect_node "push button" "Note a" "Genesis 1:2 shows no note marker"
shot search-results-parallel-wide
press_node "push button" "Note a"
note=$(expect_label_starting "Spirit, breath, and wind" "the note marker opened no note" 10)
shot search-results-note-popover
keys Escape
wait_shown 10 "Escape did not close the note" gone label "$note"

# At the window's least width the three columns keep 200 pixels each and
# scroll sideways, the middle of the header and the rows' cells together,
# while the reference column stays. (The query bar keeps the window
# wider than the narrow layout's 520 pixels: that layout is checked in the
# widget tests.)
xdotool windowsize --sync "$win" 500 800
side_bar_at_start() { [ "$(side_bar | cut -d' ' -f1)" = 0 ]; }
wait_shown 10 "the narrow window shows no side bar for the columns" side_bar_at_start
widths_200() { [ "$(columns_now | awk '{ print $NF }' | sort -u)" = 200 ]; }
wait_shown 10 "the columns are not 200 pixels wide each" widths_200
columns_are "King James Version,World English Bible,King James Second" || fail "the columns: $(columns_now)"
read -r markx sortx colx <<<"$(settled 10 places_now "World English Bible")" ||
  fail "the header and the marker did not stand still: $(places_now "World English Bible")"
read -r x y <<<"$(row_point 0)"
pointer_to "$x" "$y" && xdotool click 7
wait_shown 10 "the side scroll did not move" side_bar_moved
# The cells and the header follow the bar: once they stand still, by its
# offset.
read -r hoffset _ <<<"$(settled 10 side_bar)"
read -r markx2 sortx2 colx2 <<<"$(settled 10 places_now "World English Bible")"
[ $((colx - colx2)) -eq "$hoffset" ] || fail "the header moved by $((colx - colx2)), not $hoffset"
[ $((markx - markx2)) -eq "$hoffset" ] || fail "the rows moved by $((markx - markx2)), not $hoffset"
[ "$sortx2" -eq "$sortx" ] || fail "the reference column's header moved from $sortx to $sortx2"
shot search-results-parallel-least-width
xdotool windowsize --sync "$win" 1300 850
wait_shown 10 "the wide window kept its side bar" no_side_bar
expect_node "push button" "Reference" "the wide window shows no header"

# End on 24,091 hits shows the last row at once.
click_node text "$hint"
clear_field
type_text "the"
keys Return
wait_shown 60 "the search for 'the' did not find 24091 verses" summary_matches '^24091 verses found '
wait_shown 10 "the first row is not selected after the search" marks_are "sel=0 focus=0"
keys End
wait_shown 10 "End did not select the last of 24091 rows alone" last_alone_selected
wait_shown 10 "End did not show the end of 24091 rows" bar_at_end

# The hit menu: "Read …" opens a reader tab right after the search tab.
keys Home
wait_shown 10 "Home did not select the first row" marks_are "sel=0 focus=0"
click_row 0 "" 3
expect_node "menu item" "Copy verse" "the hit menu did not open"
expect_node "menu item" "Read Genesis 1" "the hit menu offers no 'Read Genesis 1'"
shot search-results-hit-menu
press_node "menu item" "Read Genesis 1"
# The page tabs in order, the active one marked with "*".
page_tabs() { a11y items "page tab" 1 2>/dev/null | awk -F'|' '{ printf "%s%s%s", (NR > 1 ? "," : ""), $1, ($2 ~ /selected/ ? "*" : "") }'; }
reader_active() { [ "$(page_tabs)" = "the,Genesis 1*" ]; }
wait_shown 10 "the reader tab is not the active one right after the search tab" reader_active
window_names_chapter() { xdotool getwindowname "$win" | grep -q "Genesis 1"; }
wait_until 10 "the window title does not name the chapter: $(xdotool getwindowname "$win")" window_names_chapter
echo "ok"
