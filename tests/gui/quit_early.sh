#!/usr/bin/env bash
# Quitting in the first moments: the program is started on a data folder with
# the factory editions, so that it reads the catalog and the search index
# ahead on threads of its own, and is told to end 0, 50, 100 and 200 ms after
# its window first exists, while those reads still run: by "Quit" in the app
# menu ($2 = quit) or by a window manager's close request ($2 = close). Each
# time it ends with status 0 and no sanitizer report (in a sanitizer build a
# finding makes the status non-zero and prints the report).
set -u
program="$1"
how="$2"
. "$(dirname "$0")/lib/gui.sh"

# The factory editions in the data folder, read ahead at every start.
make_factory_bundle "$program"
mkdir -p "$data_root/bibles"
cp "$work/bundle/content/bibles/"*.ormax "$data_root/bibles/"
preset_appearance
tour_seen

# In a sanitizer build: full stacks for every allocation, so that a leak
# GLib makes on purpose while it is loaded is told apart by its stack
# (cmake/sanitizers/suppressions.txt) from one of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

now_ms() { date +%s%3N; }

# The program's window as soon as it exists, shown or not: its id.
first_window() {
  local id i
  for ((i = 0; i < 3000; i++)); do
    id=$(xdotool search --name "^$app_title_pattern\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}

quit_by_menu() { choose_in_app_menu "Quit"; }

for delay in 0 50 100 200; do
  : >"$work/app.log"
  start_app
  win=$(first_window) || fail "no window came (delay $delay)"
  found=$(now_ms)
  while [ $(($(now_ms) - found)) -lt "$delay" ]; do sleep 0.005; done
  case "$how" in
    close) python3 "$(dirname "$0")/wm_close.py" "$win" || fail "the close request could not be sent" ;;
    quit) quit_by_menu ;;
  esac
  wait_for_exit "$app" 60
  [ "$status" = 0 ] || fail "ended with status $status after a $how at $delay ms"
  grep -qE 'ERROR: (Address|Leak|Undefined|Thread)Sanitizer|runtime error:' "$work/app.log" &&
    fail "a sanitizer report after a $how at $delay ms"
  echo "$how at $delay ms: status 0"
done
echo "ok"
