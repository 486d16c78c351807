# Reading what a person or an assistive tool gets: the accessibility tree
# (a11y.py: what is shown, its texts, states and places, as a screen reader
# sees it), the window's title, the screen's pixels, the settings file, and
# the failures that name what was expected.

# The interpreter with the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0).
a11y_python=/usr/bin/python3
a11y() { "$a11y_python" "$gui_tests/a11y.py" "$@"; }

# The shown nodes as "role|name" pairs, for failure messages.
shown_nodes() { a11y dump | cut -d'|' -f1,2 | tr '\n' ';'; }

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

# "role|name" of the node that has the keyboard focus (empty when none has).
focused_node() { a11y focused | head -n 1 | cut -d'|' -f1,2; }
focus_is() { [ "$(focused_node)" = "$1" ]; }
focus_is_not() { [ "$(focused_node)" != "$1" ]; }

# The names, in every language of the interface, of the controls that
# expect_usable_by_keys leaves out, one a line.
kept_out_of_tab_order() {
  awk -F'\t' '$1 ~ /^(captionMinimize|captionMaximize|captionRestore|captionClose|tabCloseTooltip|tabStripScrollLeft|tabStripScrollRight)$/ { print $2 }' \
    "$source_root"/app/l10n/messages/app_shell/*.tsv | sort -u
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

# The text of message $1 in the interface language the test sets
# (ui_language, English by default), from the program's message tables.
message() {
  awk -F'\t' -v k="$1" '$1 == k { print $2; exit }' \
    "$source_root"/app/l10n/messages/*/"${ui_language:-en}.tsv"
}

# Whether settings.json holds the JSON text $2 at key $1.
setting_is() { [ -f "$data_root/conf/settings.json" ] && [ "$(settings "$1")" = "$2" ]; }

# Waits up to $3 seconds (default 10) for settings key $1 to hold the JSON
# text $2.
wait_setting() {
  local i
  for ((i = 0; i < ${3:-10} * 5; i++)); do
    setting_is "$1" "$2" && return 0
    sleep 0.2
  done
  fail "$1 is $(settings "$1" 2>/dev/null), not $2"
}

# The screen's pixels, as a checksum.
screen_sum() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }

# Window $1's pixels as a checksum once it shows more than one colour
# (something is drawn in it); nothing before.
drawn_sum() {
  local colours
  colours=$(import -window "$1" -format '%k' info: 2>/dev/null)
  [ "${colours:-0}" -gt 1 ] && import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum
}

# Waits for the window to show what its first frame drew: a person acts
# once the window is there to see.
window_drawn() { [ -n "$(drawn_sum "$win")" ]; }
wait_drawn() { wait_until 30 "the window never showed a drawing" window_drawn; }

# The colour "r,g,b" of the screen at x $1, y $2.
pixel_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1,\2,\3/p' | head -n 1
}

# The sum of the red, green and blue of the window's pixel at $1 $2 (its
# own coordinates).
brightness_at() {
  import -window "$win" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | awk '{print $1 + $2 + $3}'
}

# With LUMENAR_SHOTS set to a folder, a picture of the screen as $1.png,
# taken once the screen has stopped changing (a layer's entrance, a resize),
# or after 5 s when it does not (a blinking caret). Without it, nothing: the
# tests do not wait for a picture nobody takes.
shot() {
  [ -n "${LUMENAR_SHOTS:-}" ] || return 0
  mkdir -p "$LUMENAR_SHOTS"
  settled 5 screen_sum >/dev/null
  import -window root "$LUMENAR_SHOTS/$1${LUMENAR_SHOT_APPEARANCE:+-$LUMENAR_SHOT_APPEARANCE}.png"
}
