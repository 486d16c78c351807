# Shared by the GUI tests that open workspace tabs the ways a person does:
# the new-tab picker by pointer and by keys (Tab to the tile, then Return or
# space) and the command palette (Ctrl+K, the kind's name, Return). Needs
# shell_drive.sh and a11y_common.sh.

# Sourced once, whichever test brings it in.
[ -n "${tab_doors_loaded:-}" ] && return
tab_doors_loaded=1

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
