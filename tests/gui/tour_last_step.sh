#!/usr/bin/env bash
# The tour's last step in a low window (800 x 560), walked through with the
# pointer as a person does: "Next", the highlighted "+", "Next". The settings
# dialog opens at General and its page scrolls to "Default tab when app
# starts": the whole section inside the page, its top at 0.3 of the page's
# height, the card beside it rather than over it. With LUMENAR_SHOTS set, a
# picture of that step.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/shell_drive.sh"

# Whether the check $2 holds within $1 seconds.
holds_within() {
  local i
  for ((i = 0; i < $1 * 5; i++)); do
    "$2" && return 0
    sleep 0.2
  done
  "$2"
}

make_app_bundle "$program"
mkdir -p "$data_root/conf"
echo '{"window.x": 40.0, "window.y": 40.0, "window.width": 800.0, "window.height": 560.0}' \
  >"$data_root/conf/settings.json"
export LUMENAR_TEST_REPORT_WIDGETS="tour-card|tour-next|newTabButton|settings-general-page|startupTabSetting|This is the main menu|Open a new tab|Three modes|Tab on startup"
start_app
win=$(app_window 20)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 560 ] || fail "the window is $WIDTH x $HEIGHT"

widget_box "This is the main menu" >/dev/null
click_widget tour-next
# The card moves below the new-tab button once the spotlight is on it; the
# spotlight then lets the click through to the button.
card_below_new_tab() {
  local bx by bw bh cx cy cw ch
  read -r bx by bw bh <<<"$(widget_box_now newTabButton)"
  read -r cx cy cw ch <<<"$(widget_box_now tour-card)"
  [ -n "${bh:-}" ] && [ -n "${ch:-}" ] && [ "$cy" -gt $((by + bh + 40)) ] &&
    [ "$cx" -le $((bx + bw / 2)) ] && [ $((cx + cw)) -ge $((bx + bw / 2)) ]
}
widget_box "Open a new tab" >/dev/null
holds_within 20 card_below_new_tab ||
  fail "the card is not below the new-tab button: card $(widget_box_now tour-card), button $(widget_box_now newTabButton)"
click_widget newTabButton
widget_box "Three modes" >/dev/null
click_widget tour-next
widget_box "Tab on startup" >/dev/null

# The scrolled state: the section inside the page, its top 0.3 of the way
# down (within 3 pixels).
placed() {
  local px py pw ph sx sy sw sh cx cy cw ch want
  read -r px py pw ph <<<"$(widget_box_now settings-general-page)"
  read -r sx sy sw sh <<<"$(widget_box_now startupTabSetting)"
  read -r cx cy cw ch <<<"$(widget_box_now tour-card)"
  [ -n "${ph:-}" ] && [ -n "${sh:-}" ] && [ -n "${ch:-}" ] || return 1
  want=$((py + ph * 3 / 10))
  [ "$sy" -ge "$py" ] && [ $((sy + sh)) -le $((py + ph)) ] || return 1
  [ $((sy - want)) -le 3 ] && [ $((want - sy)) -le 3 ] || return 1
  # The card stands above the section, clear of it.
  [ $((cy + ch)) -le "$sy" ]
}
holds_within 20 placed || fail "page $(widget_box_now settings-general-page), section $(widget_box_now startupTabSetting), card $(widget_box_now tour-card)"
# And it stays there, once the scroll's last frame has landed.
first="$(steady_box startupTabSetting)"
placed || fail "the section left its place as the scroll ended: section $first"
for ((i = 0; i < 5; i++)); do
  sleep 0.2
  [ "$(widget_box_now startupTabSetting)" = "$first" ] || fail "the section moved on: $first, then $(widget_box_now startupTabSetting)"
done
shot tour-last-step
echo "ok"
