#!/usr/bin/env bash
# The update check's consent as a person meets it in the real program: a
# first start with empty preferences sends nothing and records itself; a
# start a week later asks, and sends nothing until the answer; "Yes" checks
# at once, and the newer version of the manifest opens the update dialog.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"
. "$(dirname "$0")/update_common.sh"

make_app_bundle "$program"
start_download_server
publish_manifest

start_app
win=$(app_window 20)
sleep 3
[ -z "$(server_requests)" ] || fail "the first start sent: $(server_requests)"
read -r consent stamp <<<"$(settings appUpdate.checkConsent appUpdate.lastCheckSuccessMs)"
[ "$consent" = null ] || fail "the consent is $consent after the first start"
[ "$stamp" != null ] || fail "the first start did not record itself"
kill "$app"
wait "$app" 2>/dev/null

# A week and a day later, the consent still unset.
python3 - "$data_root/conf/settings.json" <<'PY'
import json, sys, time
path = sys.argv[1]
s = json.load(open(path))
s["appUpdate.lastCheckSuccessMs"] = int(time.time() * 1000) - 8 * 24 * 3600 * 1000
json.dump(s, open(path, "w"))
PY
start_app
win=$(app_window 20)
sleep 3
shot update-consent
[ -z "$(server_requests)" ] || fail "a request went out before the answer: $(server_requests)"
# Escape does not dismiss the question; then "Yes", at the right end of the
# dialog centred in the 1280 x 720 window.
xdotool windowfocus --sync "$win" key Escape
sleep 0.5
[ "$(settings appUpdate.checkConsent)" = null ] || fail "Escape answered the consent question"
xdotool mousemove --window "$win" 828 395 click 1
for i in $(seq 1 50); do
  server_requests | grep -q '/latest.json' && break
  sleep 0.2
done
server_requests | grep -q 'GET /latest.json' || fail "no check after Yes; requests: $(server_requests)"
sleep 2
shot update-available
[ "$(settings appUpdate.checkConsent)" = '"enabled"' ] || fail "the consent is $(settings appUpdate.checkConsent)"
echo "ok"
