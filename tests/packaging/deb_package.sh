#!/usr/bin/env bash
# Makes the Debian package from a build folder, checks it with lintian,
# unpacks it into a throw-away root and uses the terminal tool from there,
# then installs it with dpkg into throw-away roots and databases of their
# own, to see that a changed word file survives installing the package again
# and upgrading from the earlier layout.
# Neither the machine's own files nor its package database are touched.
# Usage: deb_package.sh BUILD-FOLDER
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/*.deb)
version=$(dpkg-deb -f "$deb" Version)

# lintian's word on the package, every tag but the informational ones.
lintian_clean() {
  lintian --pedantic --fail-on error,warning,pedantic "$deb" 2>&1 |
    grep -v '^running with root privileges' >"$work/lintian.log"
  local status=${PIPESTATUS[0]}
  cat "$work/lintian.log"
  ((status == 0)) && [[ ! -s "$work/lintian.log" ]]
}
check "lintian --pedantic reports nothing" lintian_clean

dpkg-deb -x "$deb" "$work/root"
root=$work/root
word_file=$root/etc/rugoplet/rugo.ini

check "rugo --version from the package" test "$("$root/usr/bin/rugo" --version | sed -n 1p)" = "rugo $version"
check "the word file is a configuration file" test "$(dpkg-deb -I "$deb" conffiles)" = /etc/rugoplet/rugo.ini
check "the word file is the sample" cmp -s "$word_file" "$source_dir/data/rugo.ini"
check "the word file beside the programs links to it" \
  test "$(readlink "$root/usr/lib/rugoplet/rugo.ini")" = /etc/rugoplet/rugo.ini
check "rugo --check on the installed word file" "$root/usr/bin/rugo" --check --file "$word_file"
check "a phrase from the installed word file" test -n "$("$root/usr/bin/rugo" --seed 1 --file "$word_file")"
check "rugoplet linked from bin" test "$(readlink "$root/usr/bin/rugoplet")" = ../lib/rugoplet/rugoplet
check "desktop entry" test -f "$root/usr/share/applications/org.example.Rugoplet.desktop"
check "icons" test -f "$root/usr/share/icons/hicolor/256x256/apps/org.example.Rugoplet.png"
check "manual page rugo(1)" test -f "$root/usr/share/man/man1/rugo.1.gz"
check "bash completion for rugo" test -f "$root/usr/share/bash-completion/completions/rugo"
check "manual page rugoplet(1)" test -f "$root/usr/share/man/man1/rugoplet.1.gz"
check "copyright file with the project's licence" grep -qx "License: MIT" "$root/usr/share/doc/rugoplet/copyright"
changelog_version() {
  gzip -dc "$root/usr/share/doc/rugoplet/changelog.gz" >"$work/changelog"
  dpkg-parsechangelog -l "$work/changelog" -S Version
}
check "the changelog's latest entry is this version ($version)" test "$(changelog_version)" = "$version"
description=$(dpkg-deb -f "$deb" Description)
check "no description line starts with ';'" test -z "$(grep '^ *;' <<<"$description")"
depends=$(dpkg-deb -f "$deb" Depends)
check "run-time dependencies found by dpkg-shlibdeps ($depends)" grep -q "libqt6widgets6" <<<"$depends"

# dpkg with a root and a database in a folder of the work folder, running
# the maintainer scripts outside a chroot (they take the root from
# DPKG_ROOT). The libraries the package depends on are not in that database;
# no standard input, so that a question about the configuration file fails
# instead of waiting.
sandbox_dpkg() {
  local sandbox=$1
  shift
  mkdir -p "$sandbox/var/lib/dpkg/info" "$sandbox/var/lib/dpkg/updates"
  touch "$sandbox/var/lib/dpkg/status"
  PATH=$PATH:/usr/sbin:/sbin dpkg --root="$sandbox" --log="$work/dpkg.log" --force-not-root \
    --force-script-chrootless --force-depends "$@" </dev/null >"$work/dpkg.out" 2>&1 ||
    { cat "$work/dpkg.out"; return 1; }
}
printf '[config]\r\ncount=1\r\n\r\n[1]\r\nname=Своё\r\ncount=1\r\n' >"$work/own.ini"

sandbox=$work/reinstall
installed=$sandbox/etc/rugoplet/rugo.ini
check "dpkg -i into a throw-away root" sandbox_dpkg "$sandbox" -i "$deb"
check "the word file installed" cmp -s "$installed" "$source_dir/data/rugo.ini"
cp "$work/own.ini" "$installed"
check "dpkg -i of the same package again" sandbox_dpkg "$sandbox" -i "$deb"
check "the changed word file survives dpkg -i" cmp -s "$installed" "$work/own.ini"
check "dpkg -r" sandbox_dpkg "$sandbox" -r rugoplet
check "the changed word file survives removal" cmp -s "$installed" "$work/own.ini"
check "the program is gone after removal" test ! -e "$sandbox/usr/lib/rugoplet/rugo"
check "dpkg --purge" sandbox_dpkg "$sandbox" --purge rugoplet
check "the word file is gone after purging" test ! -e "$installed"

# Upgrades from a package of the earlier layout: the word file a plain file
# of the package beside the programs, no configuration file.
old=$work/old-layout
cp -a "$root" "$old"
rm -r "$old/etc" "$old/usr/lib/rugoplet/rugo.ini"
cp "$source_dir/data/rugo.ini" "$old/usr/lib/rugoplet/rugo.ini"
mkdir "$old/DEBIAN"
dpkg-deb -f "$deb" >"$old/DEBIAN/control"
(cd "$old" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$old" "$work/old-layout.deb" >/dev/null
for change in changed unchanged; do
  sandbox=$work/upgrade-$change
  check "dpkg -i of the earlier layout ($change)" sandbox_dpkg "$sandbox" -i "$work/old-layout.deb"
  expected=$source_dir/data/rugo.ini
  if [[ $change == changed ]]; then
    cp "$work/own.ini" "$sandbox/usr/lib/rugoplet/rugo.ini"
    expected=$work/own.ini
  fi
  check "upgrade from the earlier layout ($change)" sandbox_dpkg "$sandbox" -i "$deb"
  check "upgrade from the earlier layout: the word file ($change)" \
    cmp -s "$sandbox/etc/rugoplet/rugo.ini" "$expected"
  check "upgrade from the earlier layout: the link beside the programs ($change)" \
    test "$(readlink "$sandbox/usr/lib/rugoplet/rugo.ini")" = /etc/rugoplet/rugo.ini
  check "upgrade from the earlier layout: nothing left aside ($change)" \
    test -z "$(find "$sandbox/etc/rugoplet" -name 'rugo.ini?*')"
  check "dpkg -i again after the upgrade ($change)" sandbox_dpkg "$sandbox" -i "$deb"
  check "dpkg -i again after the upgrade: the word file ($change)" \
    cmp -s "$sandbox/etc/rugoplet/rugo.ini" "$expected"
done

checks_done
