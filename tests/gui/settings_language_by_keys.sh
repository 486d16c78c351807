#!/usr/bin/env bash
# The interface language switched to French and back with the keyboard
# alone: the palette opens Settings at General, Tab reaches the language
# radios, the arrows choose. After each choice the dialog reads in the new
# language (its title, rail, close button and rows, as a screen reader gets
# them), the focus stays on the radio chosen, so that the next arrow goes on
# from there, and settings.json holds the choice.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

prepare_tracker_start "$program"
start_on_tracker_tab

open_settings_by_keys "General"
press_until_focused Tab "radio button|System default"

# The radio chosen and the texts of the dialog in that language, from the
# accessibility tree: $1 the radio, $2 the stored locale, then role|name
# pairs that must be shown and, after "--", names that must be gone.
expect_language() {
  local radio="$1" locale="$2" pair
  shift 2
  wait_until 10 "settings.json does not hold ui.locale $locale" setting_is ui.locale "\"$locale\""
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    expect_node "${1%%|*}" "${1#*|}" "after choosing $radio, no ${1%%|*} '${1#*|}' is shown"
    shift
  done
  [ $# -gt 0 ] && shift
  for pair in "$@"; do
    a11y gone "${pair%%|*}" "${pair#*|}" 5 || fail "after choosing $radio, ${pair%%|*} '${pair#*|}' is still shown"
  done
  # Relabelling the page in place keeps the focus; a rebuilt page would
  # have dropped it, and the dialog would have taken it back.
  focus_is "radio button|$radio" || fail "after choosing $radio the focus is on '$(focused_node)'"
}

press_and_expect_focus Down "radio button|English"
expect_language "English" "en" "dialog|Settings" "radio button|English"
press_and_expect_focus Down "radio button|Français"
expect_language "Français" "fr" \
  "dialog|Paramètres" "label|Paramètres" "push button|Fermer" "toggle button|Général" "toggle button|Thème" \
  "label|Langue" "radio button|Langue du système" "radio button|Nouvel onglet" \
  "toggle button|Utiliser la barre de titre système" -- \
  "label|Settings" "push button|Close" "toggle button|General" "label|Language"
# The language's own name stays as it is written in that language.
expect_node "radio button" "English"

press_and_expect_focus Up "radio button|English"
expect_language "English" "en" \
  "dialog|Settings" "label|Settings" "push button|Close" "toggle button|General" "toggle button|Theme" \
  "label|Language" "radio button|System default" "radio button|New tab" "toggle button|Use system title bar" -- \
  "label|Paramètres" "push button|Fermer" "toggle button|Général" "label|Langue"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
