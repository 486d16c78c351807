# The reader tab of the program with the factory editions as they ship (the
# build's content/ beside it), in a home whose settings open a reader tab,
# as a person and a screen reader get it: the chapter's text (named after
# the chapter, its title on its first line), the passage field "Book and
# chapter", the edition selector, the buttons named by their tooltips, the
# clipboard.

# The factory bundle; the settings JSON object of $1 (more keys beside
# "workspace.defaultTabKind").
make_reader_bundle() {
  local program="$1" extra="${2:-}"
  make_factory_bundle "$program"
  mkdir -p "$data_root/conf" "$data_root/bibles"
  local appearance=""
  [ -n "${LUMENAR_SHOT_APPEARANCE:-}" ] && appearance=", \"theme.appearance\": \"$LUMENAR_SHOT_APPEARANCE\""
  echo "{\"workspace.defaultTabKind\": \"reader\"$appearance${extra:+, $extra}}" >"$data_root/conf/settings.json"
  tour_seen
}

# Waits until window $1 has the size $2 x $3 and the passage field stands
# still at that size: clicks then land where the layout put things.
window_sized() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]
}
wait_laid_out() {
  wait_until 20 "the window did not take the size $2 x $3" window_sized "$@"
  settled 20 a11y place text "Book and chapter" 2 >/dev/null || fail "the reader did not settle at $2 x $3"
}

# Waits up to $3 seconds (default 30: a loaded machine can take that long
# to take a typed reference) for the chapter's text to read title $1, a
# line break, then $2.
expect_chapter() {
  a11y text text "$1"$'\n'"${2:-}" "${3:-30}" >/dev/null ||
    fail "the chapter does not read '$1 / ${2:-}'; the texts shown: $(a11y names text 1 | tr '\n' ';')"
}

# Tab's chapter still reads title $1 after a press (give it a moment to
# move, were it to).
stays_at() {
  # Nothing is to change: this is how long it has to, were it to.
  sleep 1
  expect_chapter "$1" "" 1
}

# The name of the edition the selector shows.
edition_shown() {
  a11y dump | awk -F'|' '
    $1 == "combo box" && $2 == "Bible" { x = $3; y = $4; w = $5; h = $6; next }
    w && $1 == "label" && $3 >= x && $4 >= y && $3 + $5 <= x + w && $4 + $6 <= y + h { print $2; exit }'
}

# Waits up to 20 s for the edition selector to show edition $1.
showing_edition() { [ "$(edition_shown)" = "$1" ]; }
expect_edition() {
  wait_until 20 "the selector shows '$(edition_shown)', not '$1'" showing_edition "$1"
}

# The chapter's text as copying it gives it: a click into the text of the
# chapter titled $1, select all, copy.
chapter_text() {
  local box x y w h
  box=$(a11y text text "$1"$'\n' 20) || fail "no chapter '$1' is shown; the texts shown: $(a11y names text 1 | tr '\n' ';')"
  read -r x y w h <<<"$box"
  printf 'none' | xclip -selection clipboard
  pointer_to $((x + w / 2)) $((y + h * 7 / 10)) && xdotool click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool key --clearmodifiers ctrl+c
  # A loaded machine may take the clipboard late: wait for the copy to
  # replace the marker rather than reading once.
  local i text=""
  for ((i = 0; i < 25; i++)); do
    sleep 0.2
    text="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
    [ -n "$text" ] && [ "$text" != none ] && break
  done
  printf '%s\n' "$text"
}

# Types reference $1 into the passage field and presses Enter (the click
# into the field opens the picker: Escape closes it).
go_to() {
  click_still text "Book and chapter"
  xdotool key --clearmodifiers Escape ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return
}
