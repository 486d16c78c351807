# Shared by the settings GUI tests: the program reports where the widgets
# they press lie (by widget name or label text, LUMENAR_TEST_REPORT_WIDGETS),
# so that the pointer goes where a person would put it.

. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/update_common.sh"

# Starts the program with the settings dialog open at page $1, reporting
# the entries given after it; sets app and win.
start_settings() {
  local page="$1" IFS='|'
  shift
  # A search tab would show option chips labelled as the page's rows.
  tour_seen workspace.defaultTabKind '"tracker"'
  LUMENAR_TEST_OPEN_SETTINGS="$page" LUMENAR_TEST_REPORT_WIDGETS="$*" start_app
  win=$(app_window 30)
}

# The box "x y width height" (screen coordinates) of match $2 (from 0) of
# entry $1 in the latest report; empty when it is not shown.
widget_box_now() {
  awk -v e="$1" -v n="${2:-0}" '
    $0 == "widgets" { cur = ""; next }
    $0 == "widgets end" { last = cur; next }
    /^widget / { cur = cur $0 "\n" }
    END {
      m = split(last, lines, "\n")
      for (k = 1; k <= m; k++) {
        nf = split(lines[k], f, " ")
        if (nf < 7) continue
        name = f[2]
        for (j = 3; j <= nf - 5; j++) name = name " " f[j]
        if (name == e && f[nf - 4] == n) { print f[nf - 3], f[nf - 2], f[nf - 1], f[nf]; exit }
      }
    }' "$work/app.log"
}

# Waits up to $3 seconds (default 20) for match $2 of entry $1 and prints
# its box; fails the test when it does not come.
widget_box() {
  local i box w h
  for ((i = 0; i < ${3:-20} * 5; i++)); do
    box=$(widget_box_now "$1" "${2:-0}")
    # A widget just mapped (a menu's row) reports GTK's 1 x 1 until its
    # first allocation: a click there would miss it.
    if [ -n "$box" ]; then
      read -r _ _ w h <<<"$box"
      [ "$w" -gt 1 ] && [ "$h" -gt 1 ] && { echo "$box"; return 0; }
    fi
    sleep 0.2
  done
  # To standard error: the box is often read through a pipe or a subshell.
  fail "no '$1' (${2:-0}) on the screen" >&2
}

# Waits up to 20 s for match $2 of entry $1 to stand still on the screen
# (the same box in two reports in a row, not above or left of it: a layer
# or a menu may still be placing it) and prints its box.
steady_box() {
  local i box last
  last=$(widget_box "$1" "${2:-0}") || return 1
  for ((i = 0; i < 100; i++)); do
    sleep 0.2
    box=$(widget_box_now "$1" "${2:-0}")
    [ -n "$box" ] && [ "$box" = "$last" ] && [[ "$box" != -* && "$box" != *" -"* ]] && { echo "$box"; return 0; }
    last=$box
  done
  fail "'$1' (${2:-0}) did not stand still: last at $box" >&2
}

# Waits until entry $1 is no longer shown, at most $2 seconds.
widget_gone() {
  local i
  for ((i = 0; i < ${2:-20} * 5; i++)); do
    [ -z "$(widget_box_now "$1" 0)" ] && return 0
    sleep 0.2
  done
  fail "'$1' is still on the screen"
}

# Scrolls with the wheel over the area named $1 until match 0 of entry $2
# lies inside it.
reveal_in() {
  local ax ay aw ah x y w h
  read -r ax ay aw ah <<<"$(widget_box "$1")"
  [ -n "$ah" ] || exit 1
  pointer_to $((ax + aw / 2)) $((ay + ah / 2))
  for _ in $(seq 1 40); do
    read -r x y w h <<<"$(widget_box "$2")"
    [ -n "$h" ] || exit 1
    [ "$y" -ge "$ay" ] && [ $((y + h)) -le $((ay + ah)) ] && return 0
    if [ "$y" -lt "$ay" ]; then xdotool click 4; else xdotool click 5; fi
    sleep 0.3
  done
  fail "'$2' did not scroll into '$1'"
}

# Clicks the middle of match $2 of entry $1 with the pointer; with $3
# "box", its check box's square: 8 pixels from the left end, at most 10
# below the top (the square may stand above its caption).
click_widget() {
  local x y w h at
  read -r x y w h <<<"$(steady_box "$1" "${2:-0}")"
  [ -n "$h" ] || exit 1
  at=$((x + w / 2))
  local down=$((y + h / 2))
  if [ "${3:-}" = box ]; then
    at=$((x + 8))
    [ "$h" -gt 20 ] && down=$((y + 10))
  fi
  pointer_to "$at" "$down" && xdotool click 1
}

# Types text into the focused field of the window (keys go to the window
# once it has the focus).
type_text() {
  xdotool windowfocus --sync "$win"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 40 "$1"
}

# Waits up to $3 seconds for settings key $1 to hold the JSON text $2.
wait_setting() {
  local i
  for ((i = 0; i < ${3:-10} * 5; i++)); do
    [ -f "$data_root/conf/settings.json" ] && [ "$(settings "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  fail "$1 is $(settings "$1" 2>/dev/null), not $2"
}

# The colour "r,g,b" of the screen at x $1, y $2.
pixel_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1,\2,\3/p' | head -n 1
}
