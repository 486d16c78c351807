# Driving the program as a person does: the pointer, keys and typing, sent
# to the window under test ($win: the program's or the gallery's) with
# xdotool.

# Moves the pointer to x $1, y $2 of the screen and waits, at most 10 s,
# until it stands there. (xdotool's own --sync waits for a movement: with
# the pointer already at the place it held the test for many seconds.)
pointer_to() {
  local i at=""
  xdotool mousemove "$1" "$2"
  for ((i = 0; i < 100; i++)); do
    at=$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p')
    [ "$at" = "$1 $2" ] && return 0
    sleep 0.1
  done
  fail "the pointer did not reach $1 $2; it is at $at"
}

# A click at x $1, y $2 of the window.
click_at() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
}

# Clicks the centre of the shown node with that role and name, waiting
# up to 20 s for it (a loaded machine can take that long to show it).
click_node() {
  local at
  at=$(a11y find "$1" "$2" 20) || fail "no $1 '$2' is shown; shown: $(shown_nodes)"
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
}

# Clicks the middle of the shown node with role $1 and name $2 once it
# stands still on the screen (a menu or a layer may still be placing it).
click_still() {
  local box x y w h
  box=$(settled 20 a11y place "$1" "$2" 2) || fail "no $1 '$2' stands still on the screen; shown: $(shown_nodes)"
  read -r x y w h <<<"$box"
  pointer_to $((x + w / 2)) $((y + h / 2)) && xdotool click 1
}

# Turns the wheel over the scroll pane that holds node $1 $2 until the node
# lies wholly inside it, as a person scrolls a page to a row.
reveal() {
  local way x y i
  for ((i = 0; i < 40; i++)); do
    read -r way x y <<<"$(place_in_pane "$1" "$2")"
    case "$way" in
      inside) return 0 ;;
      none) fail "no $1 '$2' in a scroll pane; shown: $(shown_nodes)" ;;
    esac
    pointer_to "$x" "$y"
    if [ "$way" = up ]; then xdotool click 4; else xdotool click 5; fi
  done
  fail "the $1 '$2' did not scroll into view"
}

# Gives the window the keyboard focus (activated under a window manager).
focus_window() { xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"; }

# Under a window manager the keys go to the focused window as typed ones:
# sent to a window by id they would arrive marked as sent, and the window
# manager's focus would not follow them.
key_target() {
  target=(--window "$win")
  [ -n "${window_manager:-}" ] && target=()
}

# Presses the keys or chords given (ctrl+t, Tab), the modifiers held by
# hand let go of first.
chord() {
  local target
  focus_window
  key_target
  xdotool key "${target[@]}" --clearmodifiers "$@"
}

# Presses the keys given one after another, as typed on the focused window.
keys() { xdotool windowfocus --sync "$win" key --delay 60 "$@"; }

# Types $1 into the control of the window that has the keyboard focus. What
# the control held stays: a test that replaces it says so (clear_field).
type_text() {
  focus_window
  xdotool type --delay 40 -- "$1"
}

# Empties the text field that has the focus: all of it selected, erased.
clear_field() { keys ctrl+a BackSpace; }

# Presses Tab with the key command $1 until the node with role $2 and name
# $3 has the keyboard focus, each press once the focus has moved, at most
# $4 presses (default 30).
tab_to_focus() {
  local press="$1" wanted="$2|$3" i j before now
  before=$(a11y focused | cut -d'|' -f1,2)
  for ((i = 0; i < ${4:-30}; i++)); do
    [ "$before" = "$wanted" ] && return 0
    "$press" Tab
    for ((j = 0; j < 20; j++)); do
      now=$(a11y focused | cut -d'|' -f1,2)
      [ "$now" != "$before" ] && break
      sleep 0.1
    done
    before=$now
  done
  [ "$before" = "$wanted" ] && return 0
  fail "Tab never reached $2 '$3'; the focus is on '$before'"
}

# Presses key $1 until the focus goes to "role|name" $2, at most $3 times
# (default 30), following the focus events; fails naming the places it went
# through. Done at once when the focus is there already.
press_until_focused() {
  local key="$1" wanted="$2" went
  focus_is "$wanted" && return 0
  went=$(a11y press-until "$key" "${wanted%%|*}" "${wanted#*|}" "${3:-30}") ||
    fail "$key did not reach $wanted; the focus went to: $(echo "$went" | tr '\n' ';')"
}

# Presses key $1 and waits for the focus to go to "role|name" $2.
press_and_expect_focus() { press_until_focused "$1" "$2" 1; }

# Presses Tab and waits for the focus to move: keys are handled in the order
# they come, so whatever came before the Tab has been handled by then.
after_keys_before() {
  local before
  before=$(focused_node)
  keys Tab
  moved() { [ "$(focused_node)" != "$before" ]; }
  wait_until 10 "Tab did not move the focus from '$before'" moved
}
