#!/usr/bin/env bash
# With a conf/ that holds only the tour's seen flag, "Application settings" in the app menu opens the
# settings dialog at its General page.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"

make_app_bundle "$program"
# A search tab would show option chips labelled as the page's rows.
tour_seen workspace.defaultTabKind '"tracker"'
LUMENAR_TEST_REPORT_WIDGETS="app-menu-product-name|Application settings|settings-rail-general|settings-general-pane|Settings" \
  start_app
win=$(app_window 30)
click_widget app-menu-product-name
click_widget "Application settings"
widget_box settings-rail-general >/dev/null
widget_box settings-general-pane >/dev/null
widget_box Settings >/dev/null
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
