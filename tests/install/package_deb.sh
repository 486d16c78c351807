#!/usr/bin/env bash
# scripts/package, once, in a build folder of its own: it makes the Debian
# package and lintian finds no error in it (the script fails otherwise). The
# package is the program's version, holds the installed tree under /usr, and
# depends on run-time libraries only, computed from what the program links,
# with the ones it opens itself (libcurl, the SVG loader) added.
set -u
source_dir="$1" build="$2" version="$3"
shift 3

fail() {
  echo "FAIL: $*"
  exit 1
}

deb="$(LUMENAR_PACKAGE_BUILD_DIR="$build" "$source_dir/scripts/package" "$@" 2>"$build.log")" ||
  { tail -n 40 "$build.log"; fail "scripts/package failed"; }
grep -E '^[EW]: ' "$build.log"
case "$(basename "$deb")" in lumenar_"$version"_*.deb) ;; *) fail "the package is named $(basename "$deb")" ;; esac

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumenar ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), the program's $version"
depends="$(field Depends)"
for needed in libc6 libgtk-3-0 libgtkmm-3.0-1v5 libglib2.0-0 libicu libyaml-0-2 libcmark libcurl4 librsvg2-common; do
  [[ ", $depends" == *", $needed"* ]] || fail "the package does not depend on $needed: $depends"
done
[[ "$depends" == *-dev* ]] && fail "the package depends on a development package: $depends"

contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for path in ./usr/bin/lumenar ./usr/share/applications/org.lumenar.Lumenar.desktop \
            ./usr/share/metainfo/org.lumenar.Lumenar.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/org.lumenar.Lumenar.png \
            ./usr/share/doc/lumenar/copyright ./usr/share/doc/lumenar/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package holds no $path"
done
for part in lumenar lib/libapp.so content/bibles/bible.en.kjv.ormax data/assets/graphics/lumenar_app_icon.png; do
  grep -qE "^\./usr/lib/(.+/)?lumenar/$part\$" <<<"$contents" || fail "the package's program folder holds no $part"
done
echo "ok"
