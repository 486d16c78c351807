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

# Clicks the centre of the shown node with that role and name, waiting
# up to 20 s for it (a loaded machine can take that long to show it).
click_node() {
  local at
  at=$(a11y find "$1" "$2" 20) || fail "no $1 '$2' is shown; shown: $(shown_nodes)"
  xdotool mousemove $at click 1
}

# Waits up to 20 s for a shown node with that role and name; fails with $3
# (or a message naming the node) when none comes.
expect_node() {
  a11y find "$1" "$2" 20 >/dev/null || fail "${3:-no $1 '$2' is shown}; shown: $(shown_nodes)"
}

# Waits up to $3 seconds (default 20) for a shown label that starts with
# $1 and prints the first such; fails with $2 when none comes.
expect_label_starting() {
  local prefix="$1" deadline=$((SECONDS + ${3:-20})) line
  while :; do
    line=$(a11y names label 1 | awk -v p="$prefix" 'index($0, p) == 1 { print; exit }')
    [ -n "$line" ] && { echo "$line"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || fail "$2; shown: $(shown_nodes)"
    sleep 0.2
  done
}

# Presses Tab with the key command $1 (the test's own: it knows its window)
# until the node with role $2 and name $3 has the keyboard focus, each press
# once the focus has moved, at most $4 presses (default 30).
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

# The names, in every language of the interface, of the controls that
# expect_usable_by_keys leaves out, one a line.
kept_out_of_tab_order() {
  awk -F'\t' '$1 ~ /^(captionMinimize|captionMaximize|captionRestore|captionClose|tabCloseTooltip|tabStripScrollLeft|tabStripScrollRight)$/ { print $2 }' \
    "$(dirname "${BASH_SOURCE[0]}")"/../../app/l10n/messages/app_shell/*.tsv | sort -u
}

# Fails, listing what it found, unless the screen shown can be used with the
# keyboard alone and a screen reader: every control a person can operate
# named, reached by Tab (or by the arrows within its group) and looking
# different while it has the focus (a11y.py audit). $1 names the screen in
# the message; further arguments name controls to leave out. The window's
# caption buttons are left out (the toolkit's own take no focus either), and
# so are the tab strip's close and scroll buttons: Control+W closes a tab,
# Control+Tab and Control+Page Up or Down reach and show it.
expect_usable_by_keys() {
  local screen="$1" problems kept=()
  shift
  mapfile -t kept < <(kept_out_of_tab_order)
  problems=$(a11y audit 80 "${kept[@]}" "$@") ||
    fail "$screen cannot be used with the keyboard alone and a screen reader:
$problems"
}
