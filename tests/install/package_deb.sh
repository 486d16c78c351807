#!/usr/bin/env bash
# scripts/package, twice, in two build folders of their own whose paths
# differ: each build passes lintian --pedantic with no error or warning and
# hardening-check (the script fails otherwise), and the two give the same
# bytes, package and debugging symbols alike. The package is the program's
# version, compressed with xz, holds the installed tree under /usr with the
# Debian documents and the compressed manual page, and depends on run-time
# packages only: those computed from what the program links, with the ones
# it opens itself (libcurl, the SVG loader) and the certificate authorities
# its HTTPS checks against.
set -u
source_dir="$1" build="$2" version="$3"
shift 3

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$build"
mkdir -p "$build"
# One time for both builds, even if a commit lands between them.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  export SOURCE_DATE_EPOCH="$(git -C "$source_dir" log -1 --format=%ct)"
fi
# Builds in folder $1 with the further arguments; the package's path goes to $1.path.
package_in() {
  local folder="$1"
  shift
  LUMENAR_PACKAGE_BUILD_DIR="$folder" "$source_dir/scripts/package" "$@" >"$folder.path" 2>"$folder.log" ||
    { tail -n 60 "$folder.log"; fail "scripts/package failed in $folder"; }
}
package_in "$build/first" "$@"
package_in "$build/second-build-elsewhere" "$@"
deb="$(cat "$build/first.path")"
grep -E '^[EWIP]: ' "$build/first.log"
case "$(basename "$deb")" in lumenar_"$version"_*.deb) ;; *) fail "the package is named $(basename "$deb")" ;; esac

for name in "$(basename "$deb")" "$(basename "$deb" | sed 's/^lumenar_/lumenar-dbgsym_/')"; do
  [ -f "$build/second-build-elsewhere/$name" ] || fail "the second build made no $name"
  first_sum="$(sha256sum <"$build/first/$name")" second_sum="$(sha256sum <"$build/second-build-elsewhere/$name")"
  echo "$name: ${first_sum%% *} and ${second_sum%% *}"
  if [ "$first_sum" != "$second_sum" ]; then
    mkdir -p "$build/a" "$build/b"
    dpkg-deb -R "$build/first/$name" "$build/a" && dpkg-deb -R "$build/second-build-elsewhere/$name" "$build/b"
    diff -rq "$build/a" "$build/b"
    fail "the two builds of $name differ"
  fi
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumenar ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), the program's $version"
depends="$(field Depends)"
for needed in libc6 libgtk-3-0 libgtkmm-3.0-1v5 libglib2.0-0 libicu libyaml-0-2 libcmark libcurl4 librsvg2-common \
              ca-certificates; do
  [[ ", $depends" == *", $needed"* ]] || fail "the package does not depend on $needed: $depends"
done
[[ "$depends" == *-dev* ]] && fail "the package depends on a development package: $depends"
ar t "$deb" | grep -qx data.tar.xz || fail "the package's data is not compressed with xz: $(ar t "$deb" | tr '\n' ' ')"

contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for path in ./usr/bin/lumenar ./usr/share/applications/org.lumenar.Lumenar.desktop \
            ./usr/share/metainfo/org.lumenar.Lumenar.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/org.lumenar.Lumenar.png \
            ./usr/share/man/man1/lumenar.1.gz \
            ./usr/share/doc/lumenar/copyright ./usr/share/doc/lumenar/changelog.gz \
            ./usr/share/lumenar/content/bibles/bible.en.kjv.ormax \
            ./usr/share/lumenar/data/assets/graphics/lumenar_app_icon.png ./usr/share/lumenar/app_icon.png; do
  grep -qxF "$path" <<<"$contents" || fail "the package holds no $path"
done
for part in lumenar lib/libapp.so; do
  grep -qE "^\./usr/lib/[^/]+/lumenar/$part\$" <<<"$contents" || fail "the package's program folder holds no $part"
done
beside="$(grep -E '^\./usr/lib/[^/]+/lumenar/.' <<<"$contents" | grep -vE '/lumenar/(lumenar|lib/|lib/libapp\.so)$')"
[ -z "$beside" ] || fail "the program's folder holds more than the program and its library: $beside"
echo "ok"
