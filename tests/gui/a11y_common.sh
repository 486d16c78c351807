# Shared by the GUI tests that read the program through its accessibility
# tree (a11y.py): what is shown, its texts and where, as a screen reader
# sees it; clicks go to those places with xdotool.

# The interpreter with the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0).
a11y_python=/usr/bin/python3
# The program talks to the accessibility bus in these tests.
unset NO_AT_BRIDGE

a11y() { "$a11y_python" "$(dirname "$0")/a11y.py" "$@"; }

# The shown nodes as "role|name" pairs, for failure messages.
shown_nodes() { a11y dump | cut -d'|' -f1,2 | tr '\n' ';'; }

# Clicks the centre of the shown node with that role and name, waiting up
# to 10 s for it.
click_node() {
  local at
  at=$(a11y find "$1" "$2" 10) || fail "no $1 '$2' is shown; shown: $(shown_nodes)"
  xdotool mousemove $at click 1
}

# Waits up to 10 s for a shown node with that role and name; fails with $3
# (or a message naming the node) when none comes.
expect_node() {
  a11y find "$1" "$2" 10 >/dev/null || fail "${3:-no $1 '$2' is shown}; shown: $(shown_nodes)"
}
