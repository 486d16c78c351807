# Shared by the GUI tests that drive the settings dialog with the keyboard
# alone and read it as a screen reader does, through the accessibility tree
# (a11y.py): where the focus is, what the controls are called and hold.

. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/update_common.sh"
. "$(dirname "$0")/a11y_common.sh"

# "role|name" of the node that has the keyboard focus (empty when none has).
focused_node() { a11y focused | head -n 1 | cut -d'|' -f1,2; }

focus_is() { [ "$(focused_node)" = "$1" ]; }
focus_is_not() { [ "$(focused_node)" != "$1" ]; }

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

# Makes the bundle of program $1 with preferences that start it on a
# tracker tab (a search tab would show option chips labelled as the
# settings' rows), with the further "key value" pairs of tour_seen.
prepare_tracker_start() {
  local program="$1"
  shift
  make_app_bundle "$program"
  tour_seen workspace.defaultTabKind '"tracker"' "$@"
}

# Starts the program prepared so and waits for its tracker tab.
start_on_tracker_tab() {
  start_app
  win=$(app_window 30)
  expect_node "push button" "New tracker"
}

# Opens the settings dialog at page $1 (as the palette names it) with the
# keys alone: Control+K, the page's name, Enter. Waits for the dialog.
open_settings_by_keys() {
  xdotool key --clearmodifiers ctrl+k
  wait_until 20 "Control+K opened no palette" focus_is "text|Go to…"
  xdotool type --delay 60 "$1"
  expect_node label "$1" "the palette lists no $1"
  xdotool key --clearmodifiers Return
  expect_node dialog "Settings" "Enter in the palette opened no settings dialog"
}

# The settings dialog's pages as the rail names them, in English.
settings_pages=("General" "Theme" "Typographic profiles" "Copy profiles" "Manage modules")

# A factory edition (beside program $1) in the data folder, so that the
# General page's edition row is enabled as it is for a person who has Bibles.
install_factory_edition() {
  mkdir -p "$data_root/bibles"
  cp "$(dirname "$1")/content/bibles/bible.en.kjv.ormax" "$data_root/bibles/"
}

# Whether settings.json holds the JSON text $2 at key $1.
setting_is() { [ -f "$data_root/conf/settings.json" ] && [ "$(settings "$1")" = "$2" ]; }
