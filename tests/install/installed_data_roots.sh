#!/usr/bin/env bash
# The installed program, started through its link on the bin path, in the
# three ways to a data root: the standard folder in a new home (its window's
# class is the one the desktop entry names, so the desktop matches the window
# to its entry), the folder named in the pointer file, and, with a portable
# marker in the program's own folder, LumenarData beside that folder (not
# beside the bin path's link).
set -u
root="$1"
. "$(dirname "$0")/../gui/lib/gui.sh"

app_program="$root/usr/bin/lumenar"
folder="$(dirname "$(readlink -f "$app_program")")"
marker="$folder/portable"
portable_root="$(dirname "$folder")/LumenarData"
# The installed tree is shared with the other tests: leave it as it was.
trap 'rm -f "$marker"; rm -rf "$portable_root"; cleanup' EXIT
[ ! -e "$marker" ] && [ ! -e "$portable_root" ] || fail "the installed tree holds a portable marker or LumenarData already"

# Starts the program, waits for its window and the factory editions in the
# data root $1, and ends it.
start_on() {
  local expected="$1"
  start_app
  win=$(app_window 20)
  window_class="$(xprop -id "$win" WM_CLASS)"
  [ -f "$expected/bibles/bible.en.web.ormax" ] || fail "no factory edition in $expected"
  cmp -s "$(installed_resources "$app_program")/content/bibles/bible.en.web.ormax" "$expected/bibles/bible.en.web.ormax" ||
    fail "the factory edition in $expected differs from the shipped one"
  kill "$app"
  wait_for_exit "$app" 20
}

start_on "$data_root"
# WM_CLASS(STRING) = "<instance>", "<class>": desktops match the entry's
# StartupWMClass against either.
desktop_class="$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/org.lumenar.Lumenar.desktop")"
case "$window_class" in
  *\"$desktop_class\"*) ;;
  *) fail "the window's class ($window_class) is not the desktop entry's $desktop_class" ;;
esac

elsewhere="$work/elsewhere/data"
mkdir -p "$(dirname "$elsewhere")"
printf '%s\n' "$elsewhere" >"$data_root/datapath.txt"
start_on "$elsewhere"

export HOME="$work/home-portable"
mkdir -p "$HOME"
touch "$marker"
start_on "$portable_root"
[ -e "$HOME/.local/share/lumenar" ] && fail "in portable mode the home's data folder was made"
echo "ok"
