#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a staging folder and runs
# axisprobe-replay from there on a docs scenario.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"

for file in usr/bin/axisprobe usr/bin/axisprobe-replay \
    usr/share/applications/axisprobe.desktop \
    usr/share/icons/hicolor/scalable/apps/axisprobe.svg \
    usr/share/man/man1/axisprobe.1 usr/share/man/man1/axisprobe-replay.1; do
    [ -e "$work/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
dpkg-deb -f "$deb" Package Depends

rc=0
"$work/root/usr/bin/axisprobe-replay" "$source/docs/scenarios/title.scn" --out "$work/out" || rc=$?
[ "$rc" -eq 3 ] || { echo "axisprobe-replay exited with $rc, expected 3 (the scenario's end)" >&2; exit 1; }
grep -q "AXISPROBE" "$work/out/title.txt" || { echo "the title snapshot lacks the title" >&2; exit 1; }
[ -s "$work/out/title.png" ] || { echo "no title picture" >&2; exit 1; }
echo "package $(basename "$deb") installs; axisprobe-replay ran from the staging folder"
