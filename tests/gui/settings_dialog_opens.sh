#!/usr/bin/env bash
# With an empty conf/ (the first-run tour closed first, as a person would
# close it) the settings dialog opens from the app menu and shows each of
# its pages by its tile in the page list, and the program stays up; showing
# the pages writes no preference.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
# A local server without a catalog: the modules page lists nothing, whatever
# the machine's network.
start_download_server
# Each page by its tile, and a control or heading that only it shows.
pages=("General|label|Language" "Theme|radio button|Light" "Typographic profiles|push button|New"
  "Copy profiles|push button|New" "Manage modules|label|No modules found.")
for entry in "${pages[@]}"; do
  IFS='|' read -r page role name <<<"$entry"
  start_app
  win=$(app_window 30)
  expect_node label "This is the main menu" "the first-run tour did not show"
  click_node "push button" "Close"
  a11y gone label "This is the main menu" 10 || fail "Close left the tour shown"
  open_settings "$page"
  expect_node "$role" "$name" "the $page page shows no $role '$name'"
  kill -0 "$app" 2>/dev/null || fail "the program ended with the $page page open"
  if grep -q "lumenar:" "$work/app.log"; then fail "the $page page reported a problem"; fi
  # The closed tour's texts and buttons leave the screen reader's view: had
  # they answered no states, its cache would keep them and warn at each sweep.
  if grep -q "Atk-CRITICAL" "$work/app.log"; then fail "the accessibility bridge was handed no states"; fi
  if [ -f "$data_root/conf/settings.json" ]; then
    written=$(settings search.defaultIgnoreAccents theme.preset ui.locale)
    [ "$written" = "null null null" ] || fail "opening the $page page wrote $written"
  fi
  stop_app
  rm -rf "$data_root/conf"
done
echo "ok"
