#!/usr/bin/env bash
# The assistant's keys on the real program, in a new home: F1 hands the user
# guide of the interface language to the URL launcher; Control+K opens the
# command palette, typing filters it and Enter runs the row (a new tab of the
# kind it names); Escape closes it, so the tab keys work again; Control+Shift+K
# opens the shortcuts sheet, which holds the tab keys until Escape closes it.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/shell_drive.sh"

make_app_bundle "$program"
mkdir -p "$data_root/conf"
echo '{"tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"
# With no desktop handler for web addresses (none in a new home on this
# system) the launcher falls back to xdg-open, a fake one here
# that notes the address it was given.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$work/xdg-open.args"
SH
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10

chord F1
for ((i = 0; i < 100; i++)); do
  [ -s "$work/xdg-open.args" ] && break
  sleep 0.1
done
[ "$(cat "$work/xdg-open.args" 2>/dev/null)" = "https://lumenar.org/en/docs" ] ||
  fail "F1 opened '$(cat "$work/xdg-open.args" 2>/dev/null)'"

# Typing filters the rows; Enter runs the one highlighted.
chord ctrl+k
sleep 1
type_text "tracker"
chord Return
expect_title "Tracker — Lumenar" 10
chord ctrl+k
sleep 1
type_text "new search"
chord Return
expect_title "Search — Lumenar" 10

# While the palette is open the tab keys wait; Escape closes it.
chord ctrl+k
sleep 1
chord ctrl+n
expect_title_stays "Search — Lumenar" 1
chord Escape
sleep 0.5
chord ctrl+n
expect_title "New tab — Lumenar" 10

# The sheet holds the tab keys too, until Escape.
chord ctrl+shift+k
sleep 1
chord ctrl+w
expect_title_stays "New tab — Lumenar" 1
chord Escape
sleep 0.5
chord ctrl+w
expect_title "Search — Lumenar" 10
echo "ok"
