#!/bin/sh
# Builds the Debian package from a build tree and checks what a user would
# get from it:  package.sh <build-dir> [cpack]
# Every file in its place with its mode, the dependencies the program needs
# at run time, the desktop entry, icons and metainfo pointing at each other,
# and no lintian errors.
set -eu

build=$(readlink -f "$1")
cpack=${2:-cpack}
id=io.github.tiraluk.Tiraluk
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
errors=0
fail() {
    echo "FAIL: $*" >&2
    errors=$((errors + 1))
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
set -- "$tmp"/out/tiraluk_*.deb
[ -f "$1" ] || { echo "FAIL: cpack made no tiraluk_*.deb" >&2; exit 1; }
deb=$1
echo "package: $(basename "$deb")"

# Path, type and mode of every entry ("d755 ./usr/" ...), and its owner.
dpkg-deb -c "$deb" | awk '{
    kind = substr($1, 1, 1); perm = substr($1, 2)
    mode = 0
    for (i = 1; i <= 9; i++) {
        c = substr(perm, i, 1)
        if (c != "-") mode += 2 ^ (9 - i)
    }
    printf "%s%o %s %s\n", kind, mode, $2, $6
}' >"$tmp/listing"

expect() {  # expect <type+mode> <path>
    grep -qx -e "$1 root/root ./$2" "$tmp/listing" || fail "missing or wrong: $1 $2 (have: $(grep " ./$2\$" "$tmp/listing" || echo nothing))"
}
expect -755 usr/games/tiraluk
expect -755 usr/games/tiraluk-launcher
expect -644 usr/share/tiraluk/Tiraluk.hlp
expect -644 usr/share/tiraluk/Tiraluk_en.hlp
expect -644 usr/share/applications/$id.desktop
expect -644 usr/share/metainfo/$id.metainfo.xml
for size in 32 48 64 128 256; do
    expect -644 usr/share/icons/hicolor/${size}x${size}/apps/$id.png
done
expect -644 usr/share/doc/tiraluk/copyright
expect -644 usr/share/doc/tiraluk/changelog.gz
expect -644 usr/share/man/man6/tiraluk.6.gz

# Nothing else: no stray build files, no world-writable entry, all root's.
expected_files=15
files=$(grep -c '^-' "$tmp/listing")
[ "$files" -eq "$expected_files" ] || { fail "$files files in the package, expected $expected_files"; grep '^-' "$tmp/listing" >&2; }
grep -v ' root/root ' "$tmp/listing" | sed 's/^/not root: /' | grep . >&2 && fail "files not owned by root"
grep -Ev '^(d755|-755|-644) ' "$tmp/listing" | sed 's/^/odd mode: /' | grep . >&2 && fail "files with odd modes"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libsdl2-mixer-2.0-0 qt6-qpa-plugins; do
    echo "$depends" | grep -q "\\b$dep\\b" || fail "Depends lacks $dep: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
file -b "$root/usr/games/tiraluk" | grep -q 'ELF.*stripped' && ! file -b "$root/usr/games/tiraluk" | grep -q 'not stripped' ||
    fail "the program is not a stripped ELF file"

# The desktop entry, icons and metainfo must name each other.
desktop=$root/usr/share/applications/$id.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/games/$exec_name" ] || fail "Exec=$exec_name is not a program of the package"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon= is not $id"
for size in 32 48 64 128 256; do
    file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x${size} icon is not a $size x $size PNG"
done
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable is not $id.desktop"
grep -q '<release version="1.05"' "$metainfo" || fail "metainfo has no release 1.05"

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
fi
if command -v lintian >/dev/null 2>&1; then
    lintian --tag-display-limit 0 -I "$deb" >"$tmp/lintian.log" 2>&1 || true
    grep -v 'running with root privileges' "$tmp/lintian.log" || true
    if grep -q '^E: ' "$tmp/lintian.log"; then
        fail "lintian reports errors"
    fi
else
    echo "lintian not installed: not run"
fi

[ "$errors" -eq 0 ] || exit 1
echo "package test passed"
