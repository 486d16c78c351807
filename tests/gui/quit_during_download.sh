#!/usr/bin/env bash
# Quitting while a module download is in flight: the server answers the
# edition's file with a few bytes and then nothing, so the transfer is still
# running when the settings dialog is closed and "Quit" is chosen in the app
# menu. The program ends promptly with status 0 (no crash in its exit
# clean-up, no sanitizer report) and installs nothing.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
preset_appearance
start_download_server
publish_catalog
# The edition's file is served from the stalling path.
python3 - "$work/served/modules/index.json" <<'PY'
import json, sys
path = sys.argv[1]
catalog = json.load(open(path))
for module in catalog["modules"]:
    if module["type"] == "bible":
        module["file"] = "stall/" + module["file"]
json.dump(catalog, open(path, "w"))
PY

start_settings "Manage modules"
wait_for_request /modules/index.json "the catalog was not fetched"
expect_node label "Bible de test"
click_node "push button" "Install"
wait_for_request /modules/stall/ "the edition's file was not asked for"
# The settings dialog closed by its key, then the program quit from its menu.
xdotool key --clearmodifiers Escape
a11y gone dialog "$(message settingsDialogTitle)" 10 || fail "Escape left the settings dialog open"
choose_in_app_menu "$(message appMenuQuit)"
wait_for_exit "$app" 30
[ "$status" != timeout ] || fail "the program did not end while its download stalled"
[ "$status" = 0 ] || fail "the program ended with status $status while its download stalled"
grep -qE 'ERROR: (Address|Leak|Undefined|Thread)Sanitizer|runtime error:' "$work/app.log" &&
  fail "a sanitizer report after quitting during a download"
[ -e "$data_root/bibles/fr.test.ormax" ] && fail "the stalled edition was installed"
echo "ok"
