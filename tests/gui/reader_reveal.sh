#!/usr/bin/env bash
# The verse a person asked for is brought into view, in the real program over
# the factory editions, one start: a search hit opened with the hit menu's
# "Read …" (Genesis 29:18, in the middle of its chapter); references typed in
# the passage field (the Bible's last verse, and Psalm 119:1, 119:88 and
# 119:176 at the start, in the middle and at the end of its longest chapter,
# reached through the passage picker, which lights no verse). While the verse
# is lit it lies inside the chapter's view, which stands with the verse's
# middle at its middle where the scroll range allows, else at the top or at
# the end of the range. Read from the accessibility tree as a screen reader
# reads it: the verse's characters on the screen, the background drawn behind
# them, the view's place and its scroll bar. With LUMENAR_SHOTS set,
# pictures of each verse while it is lit.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_factory_bundle "$program"
preset_settings
start_search_app
xdotool windowsize --sync "$win" 1280 720
eval "$(xdotool getwindowgeometry --shell "$win")"

# Waits for the passage from $2 to $3 to stand lit and still inside the
# chapter's view, then checks where the view stands: $1 is "top" (at the
# chapter's start), "middle" (the passage's middle within 24 pixels of the
# view's) or "end" (at the end of the scroll range). $4 names the picture.
expect_revealed() {
  local place="$1" start="$2" end="$3" state top bottom vtop vbottom offset max off
  state=$(a11y highlight "$start" "$end" 20) || fail "'$start … $end' was not lit inside the chapter's view: $state"
  shot "$4"
  read -r top bottom vtop vbottom offset max <<<"$state"
  off=$(((top + bottom) / 2 - (vtop + vbottom) / 2))
  case "$place" in
    top) [ "$offset" -eq 0 ] ||
      fail "'$start' is lit at $top-$bottom in $vtop-$vbottom, the view at $offset, not at the top" ;;
    middle) [ "${off#-}" -le 24 ] ||
      fail "'$start' is lit at $top-$bottom, $off pixels from the middle of the view $vtop-$vbottom" ;;
    end) [ $((max - offset)) -le 1 ] ||
      fail "'$start' is lit at $top-$bottom in $vtop-$vbottom, the view at $offset of $max, not at the end" ;;
  esac
}

# Waits for the window's title to start with $1.
expect_window_title() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ "$(xdotool getwindowname "$win")" == "$1"* ]] && return 0
    sleep 0.1
  done
  fail "the window is titled '$(xdotool getwindowname "$win")', not '$1 …'"
}

# The scroll pane of the picker's column at x $1 (its left edge), as
# "x y width height".
column_pane() {
  a11y dump | awk -F'|' -v x="$1" '$1 == "scroll pane" && $3 == x { print $3, $4, $5, $6; exit }'
}

# The lowest chapter button that lies inside the rows $1 to $2, as "number x
# y width height".
lowest_chapter_shown() {
  a11y dump | awk -F'|' -v top="$1" -v bottom="$2" '
    $1 == "push button" && $2 ~ /^[0-9]+$/ && $4 >= top && $4 + $6 <= bottom { last = $2 " " $3 " " $4 " " $5 " " $6 }
    END { print last }'
}

# Clicks button $1 of the picker once it lies inside its column, turning the
# wheel over the column until it does. The lists open at their top and a
# button scrolled out of view has no place: a chapter's is reckoned from the
# lowest chapter shown (the rows stand one under another, of one height); a
# book must be in view.
pick() {
  local px py ph cy ch x y w h i j n turns before
  read -r px py _ ph <<<"$(settled 20 a11y place panel "Choose book and chapter" 2)"
  [ -n "$ph" ] || fail "no passage picker is shown"
  for ((i = 0; i < 30; i++)); do
    read -r x y w h <<<"$(a11y box "push button" "$1" 2)"
    if [ -n "$h" ] && [ "$x" -ge "$px" ]; then
      read -r _ cy _ ch <<<"$(column_pane "$x")"
      if [ -n "$ch" ] && [ "$y" -ge "$cy" ] && [ $((y + h)) -le $((cy + ch)) ]; then
        click_still "push button" "$1"
        return 0
      fi
    fi
    [[ "$1" =~ ^[0-9]+$ ]] || fail "the book '$1' is not in view in the picker"
    read -r n x y w h <<<"$(lowest_chapter_shown "$py" $((py + ph)))"
    [ -n "$h" ] || fail "the picker shows no chapter"
    read -r _ cy _ ch <<<"$(column_pane "$x")"
    before="$n $y"
    # A notch scrolls the list by some 70 pixels: fewer, not to overshoot.
    turns=$((((${1} - n) * h + y - cy - ch / 2) / 100))
    pointer_to $((x + w / 2)) $((cy + ch / 2))
    xdotool click --repeat $((turns > 0 ? turns : 1)) --delay 20 5
    # The list moves (unless it stood at its end), then comes to rest.
    for ((j = 0; j < 30; j++)); do
      read -r n x y w h <<<"$(lowest_chapter_shown "$py" $((py + ph)))"
      [ "$n $y" != "$before" ] && break
      sleep 0.1
    done
    settled 5 lowest_chapter_shown "$py" $((py + ph)) >/dev/null
  done
  fail "'$1' never came into the picker"
}

# A hit opened from the search results, in the middle of its chapter.
wait_shown 30 "the query field has not the caret at the start" focus_in_query
type_text "love Rachel"
keys Return
wait_shown 60 "the search showed no first row for Genesis 29:18" first_row_starts "Genesis 29:18 And Jacob loved Rachel"
click_row 0 "" 3
press_node "menu item" "Read Genesis 29"
expect_window_title "Genesis 29"
expect_revealed middle "18And Jacob loved Rachel" "Rachel thy younger daughter." reader-reveal-genesis-29-18

# The Bible's last verse, typed: the view goes to the end of the chapter.
go_to "Rev 22:21"
expect_window_title "Revelation 22"
expect_revealed end "21The grace of our Lord" "with you all. Amen." reader-reveal-revelation-22-21

# Psalm 119 from the picker: a chapter without verse, nothing lit.
click_still text "Book and chapter"
pick Psalm
pick 119
a11y gone panel "Choose book and chapter" 5 || fail "the chosen chapter left the picker open"
expect_window_title "Psalm 119"
state=$(a11y highlight "1Blessed are the undefiled" "law of the LORD." 0)
[[ "$state" == "last seen: lit=0 "* ]] || fail "the picker's chapter lights a verse: $state"

# Its start (near it, the view stays at the top), its middle and its end,
# typed.
go_to "Ps 119:1"
expect_revealed top "1Blessed are the undefiled" "law of the LORD." reader-reveal-psalm-119-1
go_to "Ps 119:88"
expect_revealed middle "88Quicken me after thy" "testimony of thy mouth." reader-reveal-psalm-119-88
go_to "Ps 119:176"
expect_revealed end "176I have gone astray" "forget thy commandments." reader-reveal-psalm-119-176
echo "ok"
