#!/usr/bin/env bash
# With an empty conf/ the program opens the settings dialog through the
# workspace's settings opener (the test hook stands in for the app menu) and
# stays up; showing the pages writes no preference.
set -u
program="$1"
# Also brings the report of where named widgets lie (widget_box).
. "$(dirname "$0")/settings_common.sh"

make_app_bundle "$program"
for page in general theme typographicProfiles copyProfiles modules; do
  LUMENAR_TEST_OPEN_SETTINGS="$page" LUMENAR_TEST_REPORT_WIDGETS=settings-pane start_app
  win=$(app_window 30)
  widget_box settings-pane >/dev/null
  kill -0 "$app" 2>/dev/null || fail "the program ended with the $page page open"
  if grep -q "lumenar:" "$work/app.log"; then fail "the $page page reported a problem"; fi
  if [ -f "$data_root/conf/settings.json" ]; then
    written=$(settings search.defaultIgnoreAccents theme.preset ui.locale)
    [ "$written" = "null null null" ] || fail "opening the $page page wrote $written"
  fi
  stop_app
done
echo "ok"
