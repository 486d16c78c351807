#!/usr/bin/env bash
# Runs the program with the probe library, which drives every channel and
# plugin, then closes the window through the window manager.
set -u
program="$1"
probe="$2"
. "$(dirname "$0")/lib/gui.sh"

make_bundle "$program" "$probe"
# No desktop handlers: the launcher falls back to xdg-open, a fake one here
# that records its arguments.
mkdir -p "$work/bin" "$work/share" "$work/home-share" "$work/config"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$work/xdg-open.args"
SH
chmod +x "$work/bin/xdg-open"
# Content types still resolve (the icon is sniffed as PNG).
[ -d /usr/share/mime ] && ln -s /usr/share/mime "$work/share/mime"

PATH="$work/bin:$PATH" XDG_DATA_DIRS="$work/share" XDG_DATA_HOME="$work/home-share" \
  XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config" \
  "$work/bundle/lumenar" --probe-arg 'two words' >"$work/probe.log" 2>"$work/stderr.log" &
pid=$!
started+=("$pid")
wait_for_exit "$pid" 20
[ "$status" = 0 ] || fail "the program ended with status $status"

expect() {
  grep -qxF -- "$1" "$work/probe.log" || fail "the probe did not print: $1"
}
expect "args=--probe-arg two words"
grep -qE '^layout=.+' "$work/probe.log" || fail "no layout"
grep -q '^layout=none$' "$work/probe.log" && fail "the layout channel gave no answer"
expect "layout-event=close,minimize,maximize:"
expect "display=yes"
expect "icon=done"
expect "resized"
expect "bounds=100,80 900x600"
expect "title=Probe — Lumenar"
expect "maximized=false"
expect "refused=unsupported_url"
expect "launched=true"
expect "close-event 100,80 900x600"
grep -q "Error loading icon" "$work/stderr.log" && fail "the icon did not load"

[ -f "$work/xdg-open.args" ] || fail "xdg-open was not run"
printf '1\nhttps://example.org/a;b$(id)&c=`id`|x\n' >"$work/expected.args"
cmp -s "$work/expected.args" "$work/xdg-open.args" || fail "xdg-open got: $(cat "$work/xdg-open.args")"
echo "ok"
