# Shared by the GUI tests of the workspace's own screens (the app menu, the
# settings dialog and its pages, the About box, the tour): they go in by the
# doors a person uses and read the program's accessibility tree (a11y.py)
# for what is shown and where, so that the pointer goes where a person
# would put it. The doors need a11y_common.sh, sourced after this file.

. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/update_common.sh"

# The text of message $1 in the interface language the test sets
# (ui_language, English by default), from the program's message tables.
message() {
  awk -F'\t' -v k="$1" '$1 == k { print $2; exit }' \
    "$(dirname "${BASH_SOURCE[0]}")"/../../app/l10n/messages/*/"${ui_language:-en}.tsv"
}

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

# Where the first visible node of role $1 named $2 lies from the view of
# the scroll pane holding it: "inside" (wholly), else the way to turn the
# wheel to bring it in ("up" or "down") and the middle of the pane, or
# "none" without such a node in a pane. A node scrolled out of view has no
# place on the screen (its x and y read -2147483648): it is above the view
# when it comes before the first named node the pane shows (the pane's own
# parts have no names).
place_in_pane() {
  a11y boxes "$1" 5 | awk -F'|' -v n="$2" '
    {
      name[NR] = $1; x[NR] = $2; y[NR] = $3; w[NR] = $4; h[NR] = $5
      shown[NR] = ($6 ~ /showing/); pane[NR] = $7 " " $8 " " $9 " " $10
      px[NR] = $7; py[NR] = $8; pw[NR] = $9; ph[NR] = $10
    }
    $1 == n && !at { at = NR }
    END {
      if (!at || px[at] == "") { print "none"; exit }
      middle = (px[at] + int(pw[at] / 2)) " " (py[at] + int(ph[at] / 2))
      if (shown[at]) {
        if (y[at] >= py[at] && y[at] + h[at] <= py[at] + ph[at] && x[at] >= px[at] && x[at] + w[at] <= px[at] + pw[at]) {
          print "inside"
        } else {
          print (y[at] < py[at] ? "up" : "down"), middle
        }
        exit
      }
      for (k = 1; k <= NR; k++) {
        if (k != at && shown[k] && name[k] != "" && pane[k] == pane[at]) { print (k > at ? "up" : "down"), middle; exit }
      }
      print "down", middle
    }'
}

# Whether node $1 $2 lies wholly inside the scroll pane that holds it.
inside_its_pane() { [ "$(place_in_pane "$1" "$2")" = inside ]; }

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

# Replaces the text of the field that has the focus: everything selected,
# erased, then $1 typed.
replace_text() {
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
