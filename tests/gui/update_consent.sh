#!/usr/bin/env bash
# The update check's consent as a person meets it in the real program: a
# first start with empty preferences sends nothing and records itself; a
# start a week later asks, and sends nothing until the answer; "Yes" checks
# at once, and the newer version of the manifest opens the update dialog.
# Its "Visit download page" with a desktop open command that exits 1 (and
# no default handler) shows the failure dialog above it.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
start_download_server
publish_manifest

start_app
win=$(app_window 20)
# The start records itself once it has decided not to ask; a request, were
# it to go out, would go then.
recorded() { [ -f "$data_root/conf/settings.json" ] && [ "$(settings appUpdate.lastCheckSuccessMs)" != null ]; }
wait_until 20 "the first start did not record itself" recorded
[ -z "$(server_requests)" ] || fail "the first start sent: $(server_requests)"
read -r consent stamp <<<"$(settings appUpdate.checkConsent appUpdate.lastCheckSuccessMs)"
[ "$consent" = null ] || fail "the consent is $consent after the first start"
[ "$stamp" != null ] || fail "the first start did not record itself"
stop_app

# The desktop's open command, first on PATH: records its arguments, one a
# line, and fails.
mkdir -p "$work/bin"
printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done >>"%s"\nexit 1\n' "$work/open-command.log" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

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
expect_node "push button" "Yes" "the start a week later did not ask"
shot update-consent
[ -z "$(server_requests)" ] || fail "a request went out before the answer: $(server_requests)"
# Escape does not dismiss the question; then "Yes".
keys Escape
# Nothing is to happen: Escape has this long to answer, were it to.
sleep 0.5
[ "$(settings appUpdate.checkConsent)" = null ] || fail "Escape answered the consent question"
expect_node "push button" "Yes" "Escape closed the consent question"
click_node "push button" "Yes"
wait_for_request /latest.json "no check after Yes"
expect_node "push button" "Visit download page" "the update dialog did not open"
shot update-available
[ "$(settings appUpdate.checkConsent)" = '"enabled"' ] || fail "the consent is $(settings appUpdate.checkConsent)"

# The launcher waits for the open command and answers false; the fallback
# runs it once more, and the failure is shown.
click_node "push button" "Visit download page"
expect_node label "Could not check for updates: Could not open the download link." "no failure dialog"
expect_node "push button" "Visit download page" "the update dialog did not stay open below"
shot update-link-failed
expected="$server/download"
[ "$(cat "$work/open-command.log")" = "$expected"$'\n'"$expected" ] ||
  fail "the open command got: $(cat "$work/open-command.log")"
echo "ok"
