#!/usr/bin/env bash
# The modules page in the real program, reached as a person does (the app
# menu's "Application settings", then "Manage modules" in the dialog's page
# list): it fetches the local catalog over HTTPS (verified against the
# test's own authority) and lists its modules beside the installed ones.
# An install whose file does not match the catalog's hash fails with the
# failure dialog and leaves nothing in the data folder; the start has
# swept what installs of an ended run had left. With LUMENAR_SHOTS
# set, pictures of the table, of the failure and, in a narrow window, of the
# stacked rows.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
preset_appearance
start_download_server
publish_catalog

# Installs of a run that was ended in their middle, two hours ago.
mkdir -p "$data_root/cache"
for left in module-download-1734000000000000-a1B2c3.gz module-install-1734000000000000-a1B2c3.ormax; do
  echo "half" >"$data_root/cache/$left"
  touch -d '2 hours ago' "$data_root/cache/$left"
done

start_settings "Manage modules"
left=$(find "$data_root/cache" -name 'module-*')
[ -z "$left" ] || fail "the start left what ended installs had left: $left"
wait_for_request /modules/index.json "the catalog was not fetched"
# A row per catalog module, each with its Install button.
expect_node label "Bible de test"
expect_node label "Noms de test"
[ "$(a11y dump | awk -F'|' '$1 == "push button" && $7 == "Install"' | wc -l)" = 2 ] ||
  fail "not two Install buttons; shown: $(shown_nodes)"
shot modules-table

# The edition's file changes on the server after the catalog was read: its
# hash no longer matches.
cp "$work/served/modules/fr.test.ormax.gz" "$work/published.gz"
echo "not the published file" | gzip >"$work/served/modules/fr.test.ormax.gz"
click_node "push button" "Install"
expect_node label "Module action failed" "the failed install showed no failure dialog"
expect_node label "This action could not be completed. Check your connection and try again."
shot modules-install-failed
[ -e "$data_root/bibles/fr.test.ormax" ] && fail "the edition that failed its check was installed"
leftovers=$(find "$data_root" -name 'module-*')
[ -z "$leftovers" ] || fail "the failed install left $leftovers"
click_node "push button" "OK"
a11y gone label "Module action failed" 5 || fail "OK did not close the failure dialog"

# The published file back, the install goes through and the row offers the
# removal instead.
cp "$work/published.gz" "$work/served/modules/fr.test.ormax.gz"
click_node "push button" "Install"
expect_node "push button" "Remove" "the installed edition's row offers no removal"
[ -f "$data_root/bibles/fr.test.ormax" ] || fail "the edition was not installed: $(ls "$data_root/bibles")"
shot modules-installed
# Only for the picture; shot waits for the narrow layout to settle.
[ -n "${LUMENAR_SHOTS:-}" ] && xdotool windowsize "$win" 520 700
shot modules-stacked
server_requests | grep -q '/latest.json' && fail "the modules page asked for the release manifest"
echo "ok"
