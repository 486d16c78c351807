#!/usr/bin/env bash
# A settings file kept with one's dotfiles, linked into the data folder:
# after a move of the data folder the relaunched program runs on those
# settings (its interface in French, as they say), from a file of the new
# folder's own; the link and the dotfile stay, and later changes go to the
# new folder.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
mkdir -p "$work/dotfiles" "$data_root/conf"
echo '{"ui.locale": "fr", "tour.workspaceIntroSeen": true}' >"$work/dotfiles/lumenar.json"
ln -s "$work/dotfiles/lumenar.json" "$data_root/conf/settings.json"
moved="$work/moved data"
LUMENAR_TEST_MOVE_DATA_TO="$moved" start_app
wait_for_relaunch "$app"

title=""
for _ in $(seq 1 50); do
  title=$(xdotool getwindowname "$win")
  [ "$title" = "Recherche — Lumenar" ] && break
  sleep 0.2
done
[ "$title" = "Recherche — Lumenar" ] || fail "the relaunched window is titled '$title', not in French"
[ -f "$moved/conf/settings.json" ] && [ ! -L "$moved/conf/settings.json" ] ||
  fail "the new folder has no settings file of its own: $(ls -l "$moved/conf" 2>&1)"
[ "$(readlink "$data_root/conf/settings.json")" = "$work/dotfiles/lumenar.json" ] || fail "the link was not left in place"
grep -q '"ui.locale": "fr"' "$work/dotfiles/lumenar.json" || fail "the dotfile changed: $(cat "$work/dotfiles/lumenar.json")"

xdotool windowmove --sync "$win" 210 160
for _ in $(seq 1 40); do
  grep -q '"window.x": 210' "$moved/conf/settings.json" && break
  sleep 0.1
done
grep -q '"window.x": 210' "$moved/conf/settings.json" || fail "the new folder's settings got no window frame"
grep -q '"window.x": 210' "$work/dotfiles/lumenar.json" && fail "the moved program still writes to the dotfile"
echo "ok"
