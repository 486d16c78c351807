#!/usr/bin/env bash
# Installs the build as a distribution does (prefix /usr into a DESTDIR) and
# checks what the program and the desktop find there: the program on the bin
# path with its library beside it, through relative links that stay inside
# the tree, and its graphics, factory content and icon under share/lumenar;
# no path into the build tree; a desktop entry that starts the program by its
# absolute path and AppStream metadata that their validators accept, named
# after the application id, with the icon they name and the program's version
# as the newest release, which the Debian changelog and the manual page name
# too. The installed tree stays for the tests that start it.
set -u
build="$1" root="$2" version="$3" source_dir="$4"
id=org.lumenar.Lumenar

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$root"
mkdir -p "$(dirname "$root")"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || { cat "$root.log"; fail "cmake --install failed"; }

[ -L "$root/usr/bin/lumenar" ] || fail "usr/bin/lumenar is not a link"
while IFS= read -r link; do
  target="$(readlink "$link")"
  [ "${target#/}" = "$target" ] || fail "${link#$root} is an absolute link ($target): the tree would not work elsewhere"
  resolved="$(readlink -f "$link")"
  [ -e "$resolved" ] || fail "${link#$root} points at nothing ($target)"
  case "$resolved" in "$root"/*) ;; *) fail "${link#$root} leaves the installed tree ($resolved)" ;; esac
done < <(find "$root" -type l)

# What the program opens beside itself, in its folder as /proc/self/exe names it.
program="$(readlink -f "$root/usr/bin/lumenar")"
folder="$(dirname "$program")"
case "$folder" in "$root"/usr/lib/lumenar | "$root"/usr/lib/*/lumenar) ;; *) fail "the program lies in ${folder#$root}" ;; esac
[ "$(ls "$folder")" = "$(printf 'lib\nlumenar')" ] || fail "the program's folder holds $(ls "$folder" | tr '\n' ' ')"
[ "$(ls "$folder/lib")" = libapp.so ] || fail "the program's lib/ holds $(ls "$folder/lib" | tr '\n' ' ')"
resources="$root/usr/share/lumenar"
for part in app_icon.png data/assets/graphics/lumenar_app_icon.png data/assets/graphics/app_icon_hues/h000.png \
            content/bibles/bible.en.kjv.ormax content/conf/db.copyprofile.ormax; do
  [ -f "$resources/$part" ] || fail "share/lumenar holds no $part"
done
for file in "$program" "$folder/lib/libapp.so"; do
  runpath="$(readelf -d "$file" | grep -E 'RPATH|RUNPATH')" && fail "${file#$root} keeps a library path: $runpath"
  grep -qF "$build/bundle" "$file" && fail "${file#$root} names the build tree"
done

share="$root/usr/share"
desktop="$share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no desktop entry $id.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate reports: $report"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$id" ] || fail "the desktop entry's icon is '$(entry Icon)'"
[ "$(entry StartupWMClass)" = "$id" ] || fail "the desktop entry's window class is '$(entry StartupWMClass)'"
[ "$(entry Exec)" = /usr/bin/lumenar ] || fail "the desktop entry starts '$(entry Exec)', not /usr/bin/lumenar"
for lang in fr pt; do
  for key in Name Comment; do
    [ -n "$(entry "$key\[$lang\]")" ] || fail "the desktop entry has no $key[$lang]"
  done
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no hicolor icon $id.png at $size pixels"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null || fail "no scalable hicolor icon $id.svg"

metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo file $id.metainfo.xml"
report="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $report"
python3 - "$metainfo" "$id" "$version" <<'EOF' || exit 1
import sys
import xml.etree.ElementTree as ET
path, app_id, version = sys.argv[1:]
root = ET.parse(path).getroot()
def check(ok, what):
    if not ok:
        print("FAIL: metainfo: " + what)
        sys.exit(1)
check(root.findtext("id") == app_id, "its id is %r" % root.findtext("id"))
check(root.findtext("launchable") == app_id + ".desktop", "it launches %r" % root.findtext("launchable"))
releases = root.findall("releases/release")
check(releases and releases[0].get("version") == version,
      "its newest release is %r, the program is %s" % (releases[0].get("version") if releases else None, version))
check(root.find("screenshots/screenshot/image") is not None, "it shows no screenshot")
EOF

head -n 1 "$source_dir/debian/changelog" | grep -qF "lumenar ($version)" ||
  fail "debian/changelog's first entry is not $version: $(head -n 1 "$source_dir/debian/changelog")"
manual="$share/man/man1/lumenar.1"
[ -f "$manual" ] || fail "no manual page lumenar.1"
grep -qF "\"Lumenar $version\"" "$manual" || fail "the manual page names another version: $(head -n 1 "$manual")"
report="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)"
[ -z "$report" ] || fail "man reports: $report"
echo "ok"
