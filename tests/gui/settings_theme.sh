#!/usr/bin/env bash
# The Theme page: choosing the custom preset stores it with its seed, and
# the window's colours follow at once (a pixel of the dialog's rail).
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"

make_app_bundle "$program"
preset_appearance
start_settings theme settings-rail-theme settings-theme-pane "Custom"
read -r x y w h <<<"$(widget_box settings-rail-theme)"
shot settings-theme-before
# The selected tile's fill, left of its icon.
px=$((x + 4))
py=$((y + h / 2))
before=$(pixel_at "$px" "$py")
click_widget "Custom"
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
