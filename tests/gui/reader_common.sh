# Shared by the reader's GUI tests: the program with the factory editions as
# they ship (the build's content/ beside it), a new home whose settings open
# a reader tab, and the text of the chapter as the clipboard gets it.

# The bundle with the real factory content; the settings JSON object of $1
# (more keys beside "workspace.defaultTabKind").
make_reader_bundle() {
  local program="$1" extra="${2:-}"
  make_app_bundle "$program" "$(dirname "$program")/content"
  mkdir -p "$data_root/conf" "$data_root/bibles"
  local appearance=""
  [ -n "${LUMENAR_SHOT_APPEARANCE:-}" ] && appearance=", \"theme.appearance\": \"$LUMENAR_SHOT_APPEARANCE\""
  echo "{\"workspace.defaultTabKind\": \"reader\"$appearance${extra:+, $extra}}" >"$data_root/conf/settings.json"
  tour_seen
}

# A point of the window: $1 and $2 as fractions of its width and height.
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove --window "$win" "$(python3 -c "print(int($WIDTH*$1))")" "$(python3 -c "print(int($HEIGHT*$2))")"
  xdotool click 1
}

# The chapter's text as copying it gives it: a click into the text, select
# all, copy.
chapter_text() {
  printf 'none' | xclip -selection clipboard
  click_at 0.5 0.7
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

# Waits up to $2 seconds for the chapter's text to start with $1.
wait_for_chapter() {
  local start="$1" seconds="$2" i text
  for ((i = 0; i < seconds; i++)); do
    text="$(chapter_text)"
    [ "${text#"$start"}" != "$text" ] && return 0
    sleep 1
  done
  echo "chapter text: ${text:0:120}"
  return 1
}

# Waits until window $1 has the size $2 x $3 and the passage field (in the
# widget report) stands still at that size: clicks at fractions of the
# window then land where the layout put things.
wait_laid_out() {
  sized() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]
  }
  wait_until 20 "the window did not take the size $2 x $3" sized "$@"
  settled 20 widget_box_now reader-passage-field >/dev/null || fail "the reader did not settle at $2 x $3"
}

# Clicks the middle of match $2 (from 0) of widget-report entry $1 once it
# stands still on the screen (a menu or a layer may still be placing it);
# with $3 "box", the square of a check box row (8 pixels from its left end).
click_steady() {
  local i box last="" x y w h
  for ((i = 0; i < 100; i++)); do
    box=$(widget_box_now "$1" "${2:-0}")
    if [ -n "$box" ] && [ "$box" = "$last" ] && [[ "$box" != -* && "$box" != *" -"* ]]; then
      read -r x y w h <<<"$box"
      if [ "${3:-}" = box ]; then
        pointer_to $((x + 8)) $((y + (h > 20 ? 10 : h / 2))) && xdotool click 1
      else
        pointer_to $((x + w / 2)) $((y + h / 2)) && xdotool click 1
      fi
      return 0
    fi
    last=$box
    sleep 0.2
  done
  fail "no steady '$1' (${2:-0}) on the screen: '$box'"
}
