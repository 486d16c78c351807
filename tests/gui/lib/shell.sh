# The workspace's own screens, entered by the doors a person uses: the app
# menu, the settings dialog at one of its pages (by the menu or by the
# palette's keys), and new tabs of each kind (the picker by pointer and by
# keys, the palette).

# Opens the app menu from its button ("Lumenar ▾" at the start of the bar)
# and waits for its rows.
open_app_menu() {
  click_node "push button" "$(message appMenuTooltip)"
  expect_node "menu item" "$(message appMenuQuit)" "the app menu did not open"
}

# Chooses row $1 of the app menu.
choose_in_app_menu() {
  open_app_menu
  click_node "menu item" "$1"
}

# The rail's tile of the settings page named $1 is the one turned on.
page_is_current() { a11y states "toggle button" "$1" 2 | grep -qw checked; }

# Opens the settings dialog from the app menu ("Application settings", which
# shows General) and goes to page $1 (as the rail names it) by its tile.
open_settings() {
  local general
  general=$(message settingsRailGeneral)
  choose_in_app_menu "$(message appMenuSettings)"
  expect_node dialog "$(message settingsDialogTitle)" "the app menu opened no settings dialog"
  wait_until 20 "the settings dialog did not open at its first page" page_is_current "$general"
  [ "$1" = "$general" ] && return 0
  click_node "toggle button" "$1"
  wait_until 20 "the $1 tile did not show its page" page_is_current "$1"
}

# Starts the program (the tour seen, a tracker tab first: a search tab would
# show option chips labelled as the pages' rows) and opens the settings
# dialog at page $1; sets app and win.
start_settings() {
  tour_seen workspace.defaultTabKind '"tracker"'
  start_app
  win=$(app_window 30)
  open_settings "$1"
}

# The settings dialog's pages as the rail names them, in English.
settings_pages=("General" "Theme" "Typographic profiles" "Copy profiles" "Manage modules")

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

# A factory edition (beside program $1) in the data folder, so that the
# General page's edition row is enabled as it is for a person who has Bibles.
install_factory_edition() {
  mkdir -p "$data_root/bibles"
  cp "$(dirname "$1")/content/bibles/bible.en.kjv.ormax" "$data_root/bibles/"
}

# The picker's tile of each kind, and what to type in the palette for it.
tile_of() {
  case "$1" in
    search) echo "New search" ;;
    reader) echo "Read passage" ;;
    tracker) echo "Reading tracker" ;;
  esac
}

# Opens a pending tab with Control+N and waits for its picker.
new_pending_tab() {
  chord ctrl+n
  expect_title "New tab — Lumenar" 10
  expect_node "push button" "Reading tracker" "the new tab shows no kind picker"
}

# Presses Tab until the tile of kind $1 has the keyboard focus.
tab_to_tile() { tab_to_focus chord "push button" "$(tile_of "$1")" 12; }

# Opens a tab of kind $2 by door $1: "pointer" (the picker's tile clicked),
# "keys" (Tab to the tile, then $3: Return or space) or "palette" (from a
# pending tab, so that the body shown after it can only be the new tab's).
open_tab_by() {
  local door="$1" kind="$2"
  new_pending_tab
  case "$door" in
    pointer) click_node "push button" "$(tile_of "$kind")" ;;
    keys)
      tab_to_tile "$kind"
      chord "${3:-Return}"
      ;;
    palette)
      chord ctrl+k
      expect_node label "Application settings" "Control+K shows no palette"
      type_text "$(tile_of "$kind")"
      a11y gone label "Application settings" 5 || fail "typing did not filter the palette"
      chord Return
      a11y gone label "Application settings" 5 || fail "Return left the palette open"
      ;;
  esac
}
