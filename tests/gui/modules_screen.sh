#!/usr/bin/env bash
# The modules page in the real program, reached through the settings
# opener: it fetches the local catalog over HTTPS (verified against the
# test's own authority) and lists its modules beside the installed ones.
# With LUMENAR_SHOTS set, pictures of the table and, in a narrow window, of
# the stacked rows.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/update_common.sh"

make_app_bundle "$program"
preset_appearance
start_download_server
publish_catalog

LUMENAR_TEST_OPEN_SCREEN=modules start_app
win=$(app_window 20)
for i in $(seq 1 75); do
  server_requests | grep -q '/modules/index.json' && break
  sleep 0.2
done
server_requests | grep -q 'GET /modules/index.json' || fail "the catalog was not fetched; requests: $(server_requests)"
sleep 2
shot modules-table
xdotool windowsize "$win" 520 700
sleep 2
shot modules-stacked
server_requests | grep -q '/latest.json' && fail "the modules page asked for the release manifest"
echo "ok"
