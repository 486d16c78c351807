#!/usr/bin/env bash
# The search tab's results in the real program, in one start over the
# factory editions and a third one (a copy of the KJV under another name):
# pointer and key selection, End on 24,091 rows, three parallel editions
# wide and at the window's least width under one side scroll, a note marker's
# popover, a two-stroke profile chord with both toasts and the clipboard read
# with xclip, the copy typography menu written to settings.json, Escape in
# the query, the hit menu's "Read …" and the double click. With LUMENAR_SHOTS
# set, pictures of the states a person looks at.
set -u
program="$1"
. "$(dirname "$0")/search_common.sh"

make_search_bundle "$program"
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
wait_state "focus=query" 30
type_text "loved"
keys Return
wait_state "area=results" 60
wait_results "sel=0 focus=0" 10
last=$(($(last_state | sed -n 's/.* rows=\([0-9]*\) .*/\1/p') - 1))

# Click, Shift+click, Ctrl+click, and a drag.
click_results row2
wait_results "sel=2 focus=2" 5
click_results row5 shift
wait_results "sel=2-5 focus=5" 5
click_results row3 ctrl
wait_results "sel=2,4-5 focus=3" 5
read -r x1 y1 <<<"$(results_pos row1)"
read -r x4 y4 <<<"$(results_pos row4)"
pointer_to $((X + x1)) $((Y + y1)) && xdotool mousedown 1
pointer_to $((X + x1)) $((Y + y1 + 10))
pointer_to $((X + x4)) $((Y + y4)) && xdotool mouseup 1
wait_results "sel=1-4 focus=4" 5

# Keys: Shift+arrows, PgDn/PgUp, Home/End, Ctrl+A.
click_results row1
wait_results "sel=1 focus=1" 5
keys shift+Down shift+Down
wait_results "sel=1-3 focus=3" 5
keys Page_Down
last_results | grep -qE "sel=([0-9]+) focus=\1 " || fail "Page Down did not select the row it moved to: $(last_results)"
page=$(last_results | sed -n 's/.* focus=\([0-9]*\) .*/\1/p')
[ "$page" -gt 4 ] || fail "Page Down moved only to row $page"
keys Page_Up
wait_results "shown=0-" 5
up=$(last_results | sed -n 's/.* sel=\([0-9]*\) focus=\1 .*/\1/p')
[ -n "$up" ] && [ "$up" -lt "$page" ] || fail "Page Up did not move back alone: $(last_results)"
keys End
wait_results "sel=$last focus=$last" 5
last_results | grep -qE "shown=[0-9]+-$last " || fail "End did not show the last row: $(last_results)"
keys Home
wait_results "sel=0 focus=0" 5
last_results | grep -qE "shown=0-" || fail "Home did not show the first row: $(last_results)"
keys ctrl+a
wait_results "sel=0-$last focus=$last" 5
click_results row1
click_results row4 shift
wait_results "sel=1-4 focus=4" 5
shot search-results-selection

# A two-stroke profile chord: the pending toast, then the copy and its toast.
click_results row1
wait_results "sel=1 focus=1" 5
xclip -selection clipboard </dev/null
keys alt+k
wait_results "toast=Shortcuts: Alt+K / Options (within 2 seconds): R |" 5
shot search-results-toast-pending
keys r
wait_results "toast=Copied with the profile: Chorded. |" 5
shot search-results-toast-copied
clip=$(xclip -selection clipboard -o 2>/dev/null)
echo "$clip" | grep -q "And Isaac loved Esau" || fail "the chord did not copy the second hit: $clip"
echo "$clip" | grep -q "Genesis 25:28" || fail "the chord's copy lacks the reference: $clip"

# A double click copies the row through the default profile.
read -r x y <<<"$(results_pos row2)"
pointer_to $((X + x)) $((Y + y)) && xdotool click --repeat 2 --delay 80 1
wait_results "toast=Copied with the profile: \"…\" (1:1). |" 5
wait_results "sel=2 focus=2" 5
clip=$(xclip -selection clipboard -o 2>/dev/null)
echo "$clip" | grep -q "Genesis 27:14" || fail "the double click did not copy the third hit: $clip"

# The copy typography menu chooses the profile of copies and keeps it.
click_results copy-menu
wait_results_pos "item:Default_based_on_language" 5
wait_results_pos "item:fr_—_Français" 5
shot search-results-typography-menu
click_results "item:fr_—_Français"
for ((i = 0; i < 50; i++)); do
  [ "$(settings typography.automatic)" = "false" ] && break
  sleep 0.1
done
read -r automatic specific <<<"$(settings typography.automatic typography.specificId)"
[ "$automatic" = "false" ] || fail "choosing a profile left typography.automatic at $automatic"
[ "$specific" != "null" ] || fail "choosing a profile wrote no typography.specificId"

# Typing in the list goes to the query; Escape there restores the query run.
click_results row0
keys x
wait_state "focus=query" 5
wait_state "query=x |" 5
keys Escape
wait_state "query=loved |" 5

# Three parallel editions, chosen in one opening of the columns picker
# (it stays open while editions are checked), then a note in another
# edition's column and its popover.
click_results columns
click_results "item:World_English_Bible"
wait_results "columns=en.kjv,en.web " 5
click_results "item:King_James_Second"
wait_results "columns=en.kjv,en.web,en.xkjv " 5
wait_results_pos "item:King_James_Second" 5
keys Escape
for ((i = 0; i < 50; i++)); do
  last_places | grep -q " item:King_James_Second=" || break
  sleep 0.1
done
last_places | grep -q " item:King_James_Second=" && fail "Escape did not close the columns picker"
wait_results "hscroll=0" 5
click_on query
type_query "void"
keys Return
wait_state "query=void |" 5
wait_state "first=Genesis 1:2 " 30
wait_results_pos marker0 5
shot search-results-parallel-wide
click_results marker0
wait_results "popover=1" 5
shot search-results-note-popover
keys Escape
wait_results "popover=0" 5

# At the window's least width the three columns keep 200 pixels each and
# scroll sideways, the middle of the header and the rows' cells together,
# while the reference column stays. (The query bar keeps the window
# wider than the narrow layout's 520 pixels: that layout is checked in the
# widget tests.)
wide_places=$(last_places)
xdotool windowsize --sync "$win" 500 800
wait_results "hscroll=1 hoffset=0 columns=en.kjv,en.web,en.xkjv colw=200 " 10
# The places are reported apart from the state: under load the newest line
# can still be the wide layout's. Wait for the narrow one to stand still.
for ((i = 0; i < 50; i++)); do
  narrow_places=$(last_places)
  sleep 0.3
  [ "$narrow_places" != "$wide_places" ] && [ "$(last_places)" = "$narrow_places" ] && break
done
wait_results_pos marker0 5
wait_results_pos col-en.web 5
read -r colx _ <<<"$(results_pos col-en.web)"
read -r markx _ <<<"$(results_pos marker0)"
read -r sortx _ <<<"$(results_pos sort)"
read -r x y <<<"$(results_pos row0)"
pointer_to $((X + x)) $((Y + y)) && xdotool click 7
for ((i = 0; i < 50; i++)); do
  last_results | grep -q " hoffset=0 " || break
  sleep 0.1
done
hoffset=$(last_results | sed -n 's/.* hoffset=\([0-9]*\) .*/\1/p')
[ "$hoffset" -gt 0 ] || fail "the side scroll did not move: $(last_results)"
# Again the places come apart from the state: wait for the scrolled ones.
places_scrolled() { [ "$(last_places)" != "$narrow_places" ]; }
wait_until 10 "the places did not follow the side scroll: $(last_places)" places_scrolled
settled 5 last_places >/dev/null
read -r colx2 _ <<<"$(results_pos col-en.web)"
read -r markx2 _ <<<"$(results_pos marker0)"
[ $((colx - colx2)) -eq "$hoffset" ] || fail "the header moved by $((colx - colx2)), not $hoffset"
[ $((markx - markx2)) -eq "$hoffset" ] || fail "the rows moved by $((markx - markx2)), not $hoffset"
read -r sortx2 _ <<<"$(results_pos sort)"
[ "$sortx2" -eq "$sortx" ] || fail "the reference column's header moved from $sortx to $sortx2"
shot search-results-parallel-least-width
xdotool windowsize --sync "$win" 1300 850
wait_results "wide=1 header=1 hscroll=0" 10

# End on 24,091 hits shows the last row at once.
click_on query
type_query "the"
keys Return
wait_state "rows=24091 " 60
wait_results "sel=0 focus=0" 10
keys End
wait_results "sel=24090 focus=24090" 5
last_results | grep -qE "shown=[0-9]+-24090 " || fail "End did not show the last row: $(last_results)"

# The hit menu: "Read …" opens a reader tab right after the search tab.
keys Home
wait_results "sel=0 focus=0" 5
click_results row0 "" 3
wait_results_pos "item:Copy_verse" 5
wait_results_pos "item:Read_Genesis_1" 5
shot search-results-hit-menu
click_results "item:Read_Genesis_1"
wait_results "tabs=search:the,reader:" 10
last_results | grep -qE "tabs=search:the,reader:[^,|]*\* \|" || fail "the reader tab is not the active one after the search tab: $(last_results)"
for ((i = 0; i < 50; i++)); do
  xdotool getwindowname "$win" | grep -q "Genesis 1" && break
  sleep 0.1
done
xdotool getwindowname "$win" | grep -q "Genesis 1" || fail "the window title does not name the chapter: $(xdotool getwindowname "$win")"
echo "ok"
