#!/usr/bin/env bash
# The Theme page: choosing the custom preset stores it with its seed, and
# the window's colours follow at once (a pixel of the page list's tile).
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
preset_appearance
start_settings Theme
read -r x y w h <<<"$(a11y place "toggle button" "Theme" 10)"
[ -n "${h:-}" ] || fail "the page list has no Theme tile; shown: $(shown_nodes)"
shot settings-theme-before
# The selected tile's fill, left of its icon.
px=$((x + 4))
py=$((y + h / 2))
before=$(pixel_at "$px" "$py")
reveal "radio button" "Custom"
click_node "radio button" "Custom"
wait_setting theme.preset '"custom"'
seed=$(settings theme.customSeed)
[[ "$seed" =~ ^[0-9]+$ ]] || fail "the custom seed is $seed"
for _ in $(seq 1 25); do
  after=$(pixel_at "$px" "$py")
  [ "$after" != "$before" ] && break
  sleep 0.2
done
[ "$after" != "$before" ] || fail "the selected tile kept its colour $before"
shot settings-theme-custom
echo "ok"
