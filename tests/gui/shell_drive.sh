# Shared by the workspace GUI tests: keys and clicks on the program's window
# ($win) and waits for its title.

# Waits up to $2 seconds for the window title $1.
expect_title() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ "$(xdotool getwindowname "$win")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window title is '$(xdotool getwindowname "$win")', not '$1'"
}

# The title stays $1 for $2 seconds.
expect_title_stays() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ "$(xdotool getwindowname "$win")" = "$1" ] || fail "window title became '$(xdotool getwindowname "$win")'"
    sleep 0.1
  done
}

focus_window() { xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"; }

# Under a window manager the keys go to the focused window as typed ones:
# sent to a window by id they would arrive marked as sent, and the window
# manager's focus would not follow them.
key_target() {
  target=(--window "$win")
  [ -n "${window_manager:-}" ] && target=()
}

chord() {
  local target
  focus_window
  key_target
  xdotool key "${target[@]}" --clearmodifiers "$@"
}

# Types text into the focused control of the window.
type_text() {
  local target
  focus_window
  key_target
  xdotool type "${target[@]}" --delay 40 "$1"
}

# A click at x, y of the window.
click_at() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
}
