#!/usr/bin/env bash
# A front matter that opens, then holds one quoted value 10 MB long that never
# ends, and one of 100 MB (a hole after the same start), lie in bibles/ beside
# the factory editions. A query typed as soon as the window is shown reaches
# the search tab and finds verses of the sound editions, and the banner of
# files that could not be loaded names both files.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_search_bundle_with_bibles "$program"
open_value='---
ormax:
  type: bible
  version: 1.0
bible:
  abbr: zz.hostile
title: "'
ten="$data_root/bibles/bible.zz.unclosed-10mb.ormax"
hundred="$data_root/bibles/bible.zz.unclosed-100mb.ormax"
{ printf '%s' "$open_value"; head -c $((10 << 20)) /dev/zero | tr '\0' a; } >"$ten"
printf '%s' "$open_value" >"$hundred"
truncate -s 100M "$hundred"
preset_settings
start_search_app

search_finds_verses_at_once

labels=$(a11y names label 10)
for file in "$ten" "$hundred"; do
  grep -qF "Failed to classify ormax at \"$file\"" <<<"$labels" || fail "no text names $file; labels: $labels"
done
echo "ok"
