#!/usr/bin/env bash
# The download server answers with JSON that no double can hold a number
# of: a catalog with a module size of 2222E2000000000 and a release manifest
# with such a number beside its version. The modules page shows its usual
# catalog banner and lists the catalog once the server mends it and Retry is
# pressed; "Check for updates" in the About box (both reached from the app
# menu) shows its usual failure,
# which names the manifest and not the JSON decoder. With LUMENAR_SHOTS set,
# pictures of the banner and of the failure.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
preset_appearance
start_download_server
digest=$(printf '0%.0s' $(seq 1 64))
cat >"$work/served/modules/index.json" <<EOF
{"schema": 2, "modules": [{"id": "bible:fr.test", "type": "bible", "file": "fr.test.ormax.gz",
 "sha256": "$digest", "name": "Bible de test", "version": "2", "minAppVersion": "1.0.0",
 "installName": "fr.test.ormax", "bytes": 2222E2000000000}]}
EOF
echo '{"version": "1.2.0", "url": "https://lumenar.test/download", "size": 2222E2000000000}' >"$work/served/latest.json"

start_settings "Manage modules"
wait_for_request /modules/index.json "the catalog was not fetched"
expect_node label "Could not load the online module catalog." "the unreadable catalog showed no banner"
a11y names label 1 | grep -q "Bible de test" && fail "a module of the unreadable catalog is listed"
shot unreadable-catalog
publish_catalog
click_node "push button" "Retry"
expect_node label "Bible de test" "the mended catalog was not listed after Retry"
a11y gone label "Could not load the online module catalog." 10 || fail "the banner stayed after the catalog read"
stop_app

start_app
win=$(app_window 20)
choose_in_app_menu "About"
click_node "push button" "Check for updates"
wait_for_request /latest.json "no check was sent"
shown=$(expect_label_starting "Could not check for updates: " "no failure dialog")
[ "$shown" = "Could not check for updates: Invalid update manifest JSON" ] ||
  fail "the failure reads '$shown'; shown: $(shown_nodes)"
shot unreadable-manifest
echo "ok"
