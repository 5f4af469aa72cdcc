#!/usr/bin/env bash
# Builds the Debian package with CPack, checks it with lintian, installs it with dpkg into
# a scratch root and runs both programs from there: axisprobe-replay on a docs scenario,
# axisprobe without a display.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
deb=$(ls "$work"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# lintian: no error and no warning (a warning that must stay gets an override with its reason
# in packaging/lintian-overrides).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/test installs it)"
lintian_rc=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_rc=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian finds errors or warnings in $(basename "$deb")"

# Every shared library the programs load directly comes from a package in Depends.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
dpkg-deb -x "$deb" "$work/unpacked"
owner_of() { # the package that holds a file, under its own name or the merged-/usr one
    local path=$1 alias
    case $path in /usr/*) alias=${path#/usr} ;; *) alias=/usr$path ;; esac
    { dpkg -S "$path" 2>/dev/null || dpkg -S "$alias" 2>/dev/null; } | sed -n '1s/[:,].*//p'
}
for program in "$work"/unpacked/usr/bin/*; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in $needed; do
        path=$(ldd "$program" | awk -v so="$library" '$1 == so { print $3 }')
        owner=$(owner_of "$path")
        [ -n "$owner" ] || fail "no installed package holds $library ($path)"
        [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] \
            || fail "$(basename "$program") loads $library from $owner, which Depends lacks"
    done
done

# Install with dpkg into an empty root of its own (the libraries are the host's, so the
# dependencies are not looked for there).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
not_root=()
[ "$(id -u)" -eq 0 ] || not_root=(--force-not-root)
dpkg --root="$root" "${not_root[@]}" --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    fail "dpkg could not install $(basename "$deb")"
}
[ "$(dpkg-query --root="$root" -W -f='${Status} ${Version}' axisprobe)" = "install ok installed $version" ] \
    || fail "dpkg does not list axisprobe $version as installed"

doc=usr/share/doc/axisprobe
for file in usr/bin/axisprobe usr/bin/axisprobe-replay \
    usr/share/applications/axisprobe.desktop \
    usr/share/icons/hicolor/scalable/apps/axisprobe.svg \
    usr/share/man/man1/axisprobe.1.gz usr/share/man/man1/axisprobe-replay.1.gz \
    $doc/copyright $doc/changelog.gz $doc/README.md.gz $doc/docs/pictures/monitor.png; do
    [ -e "$root/$file" ] || fail "the package lacks $file"
done
for page in axisprobe axisprobe-replay; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | head -n 1 | grep -q "\"AXISPROBE $version\"" \
        || fail "the manual page of $page does not show version $version"
done
zcat "$root/$doc/changelog.gz" | head -n 1 | grep -q "^axisprobe ($version) " \
    || fail "the changelog's latest entry is not $version"

for program in axisprobe axisprobe-replay; do
    shown=$("$root/usr/bin/$program" --version) || fail "$program --version failed"
    echo "$program --version: $shown"
    [ "$shown" = "$program $version" ] || fail "$program --version does not show $version"
done
replay=$root/usr/bin/axisprobe-replay
rc=0
"$replay" "$source/docs/scenarios/title.scn" --out "$work/out" || rc=$?
[ "$rc" -eq 3 ] || fail "axisprobe-replay exited with $rc, expected 3 (the scenario's end)"
grep -q "AXISPROBE" "$work/out/title.txt" || fail "the title snapshot lacks the title"
[ -s "$work/out/title.png" ] || fail "no title picture"
# The live program loads its libraries from there too; with no display it says so and ends
# with status 1, since it could not run.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$root/usr/bin/axisprobe" \
    </dev/null >"$work/live.txt" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "axisprobe without a display exited with $rc, not 1: $(cat "$work/live.txt")"
grep -q "requires a VGA adapter" "$work/live.txt" || fail "axisprobe without a display said: $(cat "$work/live.txt")"
echo "package $(basename "$deb") passes lintian, installs with dpkg; both programs ran from the scratch root"
