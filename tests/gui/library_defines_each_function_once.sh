#!/usr/bin/env bash
# The GUI tests share one library (lib/, entered through lib/gui.sh): each
# of its functions is defined once, no test defines one of those names
# again (bash keeps the last definition, silently), and a test sources the
# library's entry and nothing else. $1 names another folder of tests to
# check than this script's own.
set -u
here="$(cd "${1:-$(dirname "$0")}" && pwd)"
problems=()

# "name file:line" for each function defined in the files given.
definitions() {
  awk '
    match($0, /^[ \t]*(function[ \t]+)?[A-Za-z_][A-Za-z0-9_]*[ \t]*\(\)/) {
      name = substr($0, RSTART, RLENGTH)
      sub(/^[ \t]*(function[ \t]+)?/, "", name)
      sub(/[ \t]*\(\)$/, "", name)
      print name, FILENAME ":" FNR
    }' "$@"
}

library=$(definitions "$here"/lib/*.sh | sed "s|$here/||")
while read -r name; do
  problems+=("$name is defined more than once in the library: $(echo "$library" | awk -v n="$name" '$1 == n { printf "%s ", $2 }')")
done < <(echo "$library" | awk '{ print $1 }' | sort | uniq -d)

scripts=()
for script in "$here"/*.sh; do
  case "$(basename "$script")" in
    library_defines_each_function_once.sh | library_check_finds_repeats.sh) ;;
    *) scripts+=("$script") ;;
  esac
done
while read -r name place; do
  echo "$library" | awk -v n="$name" '$1 == n { found = 1 } END { exit !found }' &&
    problems+=("$place defines $name, which the library defines")
done < <(definitions "${scripts[@]}" | sed "s|$here/||")

entry='. "$(dirname "$0")/lib/gui.sh"'
for script in "${scripts[@]}"; do
  while IFS=: read -r line text; do
    [ "$(echo "$text" | sed 's/^[ \t]*//')" = "$entry" ] ||
      problems+=("$(basename "$script"):$line sources something other than the library's entry: $text")
  done < <(grep -nE '^[ \t]*(\.|source)[ \t]' "$script")
done
for part in "$here"/lib/*.sh; do
  [ "$part" = "$here/lib/gui.sh" ] && continue
  grep -qE '^[ \t]*(\.|source)[ \t]' "$part" &&
    problems+=("lib/$(basename "$part") sources another file; only lib/gui.sh loads the parts")
done

if [ "${#problems[@]}" -gt 0 ]; then
  printf 'FAIL: %s\n' "${problems[@]}"
  exit 1
fi
echo "ok"
