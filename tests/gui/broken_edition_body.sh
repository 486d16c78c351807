#!/usr/bin/env bash
# An edition whose front matter reads but whose body is broken lies in
# bibles/ beside the factory editions. Bodies other than the first tab's are
# read once the first results are in: a query typed as soon as the window is
# shown finds verses of the sound editions, and the banner of files that could
# not be loaded then names the broken file.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_search_bundle_with_bibles "$program"
broken="$data_root/bibles/bible.zz.broken.ormax"
printf -- '---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: zz.broken\n  language: en\n---\n1:1:1 In the beginning.\n1:1:2 \303\050\n' >"$broken"
preset_settings
start_search_app

search_finds_verses_at_once

deadline=$((SECONDS + 30))
until a11y names label 1 | grep -qF "Failed to load Bible at \"$broken\""; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no text names $broken; labels: $(a11y names label 1)"
  sleep 0.2
done
echo "ok"
