#!/usr/bin/env bash
# The command palette opens the settings dialog at the page its row names:
# Ctrl+K, "theme", Enter shows the Theme page.
set -u
program="$1"
. "$(dirname "$0")/settings_common.sh"

make_app_bundle "$program"
# A search tab would show option chips labelled as the page's rows.
tour_seen workspace.defaultTabKind '"tracker"'
LUMENAR_TEST_REPORT_WIDGETS="app-menu-product-name|settings-rail-theme|settings-theme-pane|Settings|palette-card|\
palette-row-settings.theme" start_app
win=$(app_window 30)
widget_box app-menu-product-name >/dev/null
xdotool windowfocus --sync "$win" key ctrl+k
widget_box palette-card >/dev/null
xdotool windowfocus --sync "$win" type --delay 60 "theme"
widget_box palette-row-settings.theme >/dev/null
xdotool windowfocus --sync "$win" key Return
widget_box settings-theme-pane >/dev/null
widget_box Settings >/dev/null
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
