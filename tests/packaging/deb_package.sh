#!/usr/bin/env bash
# Makes the Debian package from a build folder, unpacks it into a throw-away
# root and uses the terminal tool from there.
# Usage: deb_package.sh BUILD-FOLDER
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root

check "rugo --version from the package" test "$("$root/usr/bin/rugo" --version)" = "rugo 1.1.0.0"
check "rugo --check on the installed word file" "$root/usr/bin/rugo" --check
check "the word file beside the programs" test -f "$root/usr/lib/rugoplet/rugo.ini"
check "rugoplet linked from bin" test "$(readlink "$root/usr/bin/rugoplet")" = ../lib/rugoplet/rugoplet
check "a phrase from the installed word file" test -n "$("$root/usr/bin/rugo" --seed 1)"
check "desktop entry" test -f "$root/usr/share/applications/org.example.Rugoplet.desktop"
check "icons" test -f "$root/usr/share/icons/hicolor/256x256/apps/org.example.Rugoplet.png"
check "manual page" test -f "$root/usr/share/man/man1/rugo.1"
check "bash completion for rugo" test -f "$root/usr/share/bash-completion/completions/rugo"
depends=$(dpkg-deb -f "$deb" Depends)
check "run-time dependencies found by dpkg-shlibdeps ($depends)" grep -q "libqt6widgets6" <<<"$depends"
echo "$passed passed, $failed failed"
((failed == 0))
