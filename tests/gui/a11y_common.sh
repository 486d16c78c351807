# Shared by the GUI tests that read the program through its accessibility
# tree (a11y.py): what is shown, its texts and where, as a screen reader
# sees it; clicks go to those places with xdotool.

# The interpreter with the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0).
a11y_python=/usr/bin/python3
# The program talks to the accessibility bus in these tests.
unset NO_AT_BRIDGE
# The accessibility bus listens on a socket under XDG_RUNTIME_DIR, else at
# one fixed path under the user's own home, which every session of the user
# shares: a test in another session beside this one would take that socket
# over, and a11y.py would reach a foreign bus, or none. Its own folder, told
# to the session bus first, which starts the accessibility bus.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
dbus-send --session --type=method_call --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:XDG_RUNTIME_DIR,$XDG_RUNTIME_DIR"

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
