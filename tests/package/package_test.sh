#!/usr/bin/env bash
# Builds the Debian package with CPack from the build folder, checks what it holds, validates its
# desktop entry and AppStream metainfo (offline), unpacks it into a folder of its own and runs the
# programs from there. Needs no network.
#   package_test.sh BUILD_DIR DESIGN VERSION
set -euo pipefail
build=$(realpath "$1")
design=$(realpath "$2")
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb=$(ls "$work"/out/tavorin_*.deb)
[ "$(basename "$deb")" = "tavorin_${version}_amd64.deb" ] || fail "the package is $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sort >"$work/contents"
cat >"$work/expected" <<LIST
./usr/bin/tavorin
./usr/bin/tavorin-cli
./usr/share/applications/org.tavorin.Tavorin.desktop
./usr/share/icons/hicolor/scalable/apps/org.tavorin.Tavorin.svg
./usr/share/man/man1/tavorin-cli.1
./usr/share/man/man1/tavorin.1
./usr/share/metainfo/org.tavorin.Tavorin.metainfo.xml
./usr/share/tavorin/web/app.js
./usr/share/tavorin/web/engine-worker.js
./usr/share/tavorin/web/engineclient.js
./usr/share/tavorin/web/icon.svg
./usr/share/tavorin/web/index.html
./usr/share/tavorin/web/keep.js
./usr/share/tavorin/web/loom.js
./usr/share/tavorin/web/manifest.webmanifest
./usr/share/tavorin/web/qrcode.js
./usr/share/tavorin/web/rugview.js
./usr/share/tavorin/web/service-worker.js
./usr/share/tavorin/web/share.js
./usr/share/tavorin/web/style.css
./usr/share/tavorin/web/tavorin.js
./usr/share/tavorin/web/tavorin.wasm
LIST
diff -u "$work/expected" "$work/contents" || fail "the package holds other files"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6gui6 libqt6widgets6 fonts-liberation2; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.tavorin.Tavorin.desktop" ||
    fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.tavorin.Tavorin.metainfo.xml" ||
    fail "the metainfo is not valid"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.tavorin.Tavorin.metainfo.xml" ||
    fail "the metainfo does not state version $version"
MANWIDTH=80 man -l "$root/usr/share/man/man1/tavorin-cli.1" 2>/dev/null | grep -q "EXIT STATUS" ||
    fail "the manual page of tavorin-cli has no exit status"

[ "$("$root/usr/bin/tavorin-cli" --version)" = "tavorin-cli $version" ] || fail "wrong version"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tavorin" --version | grep -qx "tavorin $version" ||
    fail "tavorin does not say its version"
"$root/usr/bin/tavorin-cli" render --design "$design" --out "$work/rug.png"
[ "$(head -c 4 "$work/rug.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no PNG rendered"

# The page served from where the package puts it, not from the build.
"$root/usr/bin/tavorin-cli" serve --port 0 >"$work/serve.out" &
served=$!
for _ in $(seq 50); do
    grep -q '^Serving' "$work/serve.out" && break
    sleep 0.1
done
address=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/serve.out") || fail "serve said no address"
echo "<!-- as packaged -->" >>"$root/usr/share/tavorin/web/index.html"
curl -sf "$address" | grep -q "as packaged" || fail "serve does not answer the packaged page"
kill "$served"
echo "1 passed, 0 failed"
