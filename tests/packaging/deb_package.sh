#!/usr/bin/env bash
# Builds the Debian package as make package does, twice, in two folders of
# different names, and compares the two packages byte for byte. Checks the
# package with lintian, unpacks it into a throw-away root and uses the
# programs from there, then installs it with dpkg into throw-away roots and
# databases of their own, to see that a changed word file survives
# installing the package again and upgrading, from an earlier package whose
# word file was Windows-1251 and from the earlier layout.
# Neither the machine's own files nor its package database are touched.
# Usage: deb_package.sh SOURCE-FOLDER
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

# build_package NAME: the release build in $work/NAME, packed by cpack into
# $work/NAME/out.
build_package() {
  local build=$work/$1
  { cmake -S "$source_dir" --preset release -B "$build" &&
    cmake --build "$build" -j 4 &&
    (cd "$build" && cpack -G DEB -B "$build/out"); } >"$work/$1.log" 2>&1 ||
    { cat "$work/$1.log"; echo "FAIL: building the package in $build"; exit 1; }
}
build_package first
build_package second-build
deb=$(ls "$work"/first/out/*.deb)
version=$(dpkg-deb -f "$deb" Version)
check "two builds make the same package, byte for byte" \
  cmp "$deb" "$work/second-build/out/$(basename "$deb")"
# Every file's time in the package: the last commit's, or SOURCE_DATE_EPOCH.
file_times() {
  dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u
}
if epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
  check "the package's time stamps are the last commit's" \
    test "$(file_times "$deb")" = "$(TZ=UTC date -d "@$epoch" '+%F %T')"
fi
(cd "$work/first" && SOURCE_DATE_EPOCH=86400 cpack -G DEB -B "$work/epoch") >"$work/epoch.log" 2>&1
check "SOURCE_DATE_EPOCH sets the package's time stamps" \
  test "$(file_times "$work"/epoch/*.deb)" = "1970-01-02 00:00:00"

# lintian's word on the package, every tag but the informational ones.
lintian_clean() {
  lintian --pedantic --fail-on error,warning,pedantic "$deb" 2>&1 |
    grep -v '^running with root privileges' >"$work/lintian.log"
  local status=${PIPESTATUS[0]}
  cat "$work/lintian.log"
  ((status == 0)) && [[ ! -s "$work/lintian.log" ]]
}
check "lintian --pedantic reports nothing" lintian_clean
# The informational tags too: none about hardening, which the release
# build's flags give.
lintian --pedantic -I -E "$deb" >"$work/lintian-all.log" 2>&1
check "lintian -I reports no hardening tag" bash -c '! grep hardening "$1"' _ "$work/lintian-all.log"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
word_file=$root/etc/rugoplet/rugo.ini

check "rugo --version from the package" test "$("$root/usr/bin/rugo" --version | sed -n 1p)" = "rugo $version"
check "the word file is a configuration file" test "$(dpkg-deb -I "$deb" conffiles)" = /etc/rugoplet/rugo.ini
check "the word file is the sample as kept, UTF-8 with LF line ends" \
  cmp -s "$word_file" "$source_dir/data/rugo.ini"
check "the word file beside the programs links to it" \
  test "$(readlink "$root/usr/lib/rugoplet/rugo.ini")" = /etc/rugoplet/rugo.ini
check "rugo --check on the installed word file" "$root/usr/bin/rugo" --check --file "$word_file"
check "a phrase from the installed word file" test -n "$("$root/usr/bin/rugo" --seed 1 --file "$word_file")"
check "rugoplet linked from bin" test "$(readlink "$root/usr/bin/rugoplet")" = ../lib/rugoplet/rugoplet
check "desktop entry" test -f "$root/usr/share/applications/org.example.Rugoplet.desktop"
for size in 32 48 64 128 256; do
  check "icon ${size}x${size}" \
    test -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.Rugoplet.png"
done
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
check "rugo uses the system's C++ run-time library" grep -qx 'libstdc++.so.6' <<<"$(needed "$root/usr/lib/rugoplet/rugo")"
# The options that answer without a display.
answer() {
  local out status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/rugoplet" "$1") || status=$?
  ((status == 0)) && [[ ${out%%$'\n'*} == "$2" ]]
}
check "rugoplet --help answers without a display" answer --help "Usage: rugoplet [--help | --version]"
check "rugoplet --version answers without a display" answer --version "rugoplet $version"
check "manual page rugo(1)" test -f "$root/usr/share/man/man1/rugo.1.gz"
check "bash completion for rugo" test -f "$root/usr/share/bash-completion/completions/rugo"
check "manual page rugoplet(1)" test -f "$root/usr/share/man/man1/rugoplet.1.gz"
copyright=$root/usr/share/doc/rugoplet/copyright
check "copyright file with the project's licence" grep -qx "License: MIT" "$copyright"
check "copyright file with no licence but the project's" \
  test "$(grep -c '^License:' "$copyright")" -eq 2
check "rugo's Russian messages" test -s "$root/usr/share/locale/ru/LC_MESSAGES/rugo.mo"
changelog_version() {
  gzip -dc "$root/usr/share/doc/rugoplet/changelog.gz" >"$work/changelog"
  dpkg-parsechangelog -l "$work/changelog" -S Version
}
check "the changelog's latest entry is this version ($version)" test "$(changelog_version)" = "$version"
description=$(dpkg-deb -f "$deb" Description)
check "no description line starts with ';'" test -z "$(grep '^ *;' <<<"$description")"
depends=$(dpkg-deb -f "$deb" Depends)
check "run-time dependencies found by dpkg-shlibdeps ($depends)" grep -q "libqt6widgets6" <<<"$depends"
check "Qt's Russian translation recommended" test "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n

# dpkg with a root and a database in a folder of the work folder, running
# the maintainer scripts outside a chroot (they take the root from
# DPKG_ROOT). The libraries the package depends on are not in that database;
# no standard input, so that a question about the configuration file fails
# instead of waiting. dpkg still reads the machine's own configuration
# (/etc/dpkg/dpkg.cfg.d/ often holds force-confold on container images) and
# DPKG_FORCE: every answer to the configuration file question it could take
# from there is refused first, so that dpkg asks, or answers, exactly as each
# check says. Its messages, which the checks look for, are in English.
conffile_answers=(--refuse-confold --refuse-confnew --refuse-confdef --refuse-confmiss
  --refuse-confask)
sandbox_dpkg() {
  local sandbox=$1
  shift
  mkdir -p "$sandbox/var/lib/dpkg/info" "$sandbox/var/lib/dpkg/updates"
  touch "$sandbox/var/lib/dpkg/status"
  env -u DPKG_FORCE LC_ALL=C PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$sandbox" --log="$work/dpkg.log" \
    "${conffile_answers[@]}" --force-not-root --force-script-chrootless --force-depends "$@" \
    </dev/null >"$work/dpkg.out" 2>&1 ||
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

# The package as dpkg-deb -R unpacks it, with its control files, in
# $work/NAME: what the earlier packages below are made from.
raw_package() {
  dpkg-deb -R "$deb" "$work/$1"
  sed -i 's/^Version: .*/Version: 1.0.0.0/' "$work/$1/DEBIAN/control"
}
# pack NAME: $work/NAME.deb of $work/NAME, its md5sums made anew.
pack() {
  (cd "$work/$1" && find usr etc -type f -exec md5sum {} + 2>/dev/null >DEBIAN/md5sums)
  dpkg-deb --root-owner-group -b "$work/$1" "$work/$1.deb" >/dev/null
}
# The sample as earlier packages had it: Windows-1251 with CRLF line ends.
windows_sample=$work/first/data/windows/rugo.ini
check "the Windows form of the sample is made" test -s "$windows_sample"

# Upgrades from a package whose word file was the same configuration file in
# Windows-1251: an unchanged one becomes the UTF-8 sample; for a changed one
# dpkg asks, and keeps it unless told otherwise.
raw_package windows-1251
cp "$windows_sample" "$work/windows-1251/etc/rugoplet/rugo.ini"
pack windows-1251
for change in unchanged changed; do
  sandbox=$work/from-1251-$change
  installed=$sandbox/etc/rugoplet/rugo.ini
  check "dpkg -i of the package with a Windows-1251 word file ($change)" \
    sandbox_dpkg "$sandbox" -i "$work/windows-1251.deb"
  if [[ $change == unchanged ]]; then
    check "upgrade from a Windows-1251 word file (unchanged)" sandbox_dpkg "$sandbox" -i "$deb"
    check "upgrade from a Windows-1251 word file: the UTF-8 sample (unchanged)" \
      cmp -s "$installed" "$source_dir/data/rugo.ini"
    check "upgrade from a Windows-1251 word file: nothing left aside (unchanged)" \
      test -z "$(find "$sandbox/etc/rugoplet" -name 'rugo.ini?*')"
  else
    cp "$work/own.ini" "$installed"
    sandbox_dpkg "$sandbox" -i "$deb" >/dev/null
    check "upgrade from a changed Windows-1251 word file: dpkg asks" \
      grep -q "Configuration file '/etc/rugoplet/rugo.ini'" "$work/dpkg.out"
    check "upgrade from a changed Windows-1251 word file: dpkg's default answer" \
      sandbox_dpkg "$sandbox" --force-confdef --configure rugoplet
    check "upgrade from a changed Windows-1251 word file: the user's file is kept" \
      cmp -s "$installed" "$work/own.ini"
    check "upgrade from a changed Windows-1251 word file: the new sample beside it" \
      cmp -s "$installed.dpkg-dist" "$source_dir/data/rugo.ini"
  fi
done

# Upgrades from a package of the earlier layout: the word file a plain file
# of the package beside the programs, in Windows-1251, no configuration file.
raw_package old-layout
rm -r "$work/old-layout/etc" "$work/old-layout/DEBIAN/conffiles" "$work/old-layout/usr/lib/rugoplet/rugo.ini"
cp "$windows_sample" "$work/old-layout/usr/lib/rugoplet/rugo.ini"
pack old-layout
for change in changed unchanged; do
  sandbox=$work/upgrade-$change
  check "dpkg -i of the earlier layout ($change)" sandbox_dpkg "$sandbox" -i "$work/old-layout.deb"
  expected=$source_dir/data/rugo.ini
  options=()
  if [[ $change == changed ]]; then
    cp "$work/own.ini" "$sandbox/usr/lib/rugoplet/rugo.ini"
    expected=$work/own.ini
    # dpkg asks about the user's version; its default keeps it.
    options=(--force-confdef)
  fi
  check "upgrade from the earlier layout ($change)" sandbox_dpkg "$sandbox" "${options[@]}" -i "$deb"
  check "upgrade from the earlier layout: the word file ($change)" \
    cmp -s "$sandbox/etc/rugoplet/rugo.ini" "$expected"
  check "upgrade from the earlier layout: the link beside the programs ($change)" \
    test "$(readlink "$sandbox/usr/lib/rugoplet/rugo.ini")" = /etc/rugoplet/rugo.ini
  aside=$(cd "$sandbox/etc/rugoplet" && find . -name 'rugo.ini?*' | sed 's|^\./||')
  if [[ $change == changed ]]; then
    check "upgrade from the earlier layout: the new sample beside the user's file ($change)" \
      test "$aside" = rugo.ini.dpkg-dist
  else
    check "upgrade from the earlier layout: nothing left aside ($change)" test -z "$aside"
  fi
  check "dpkg -i again after the upgrade ($change)" sandbox_dpkg "$sandbox" -i "$deb"
  check "dpkg -i again after the upgrade: the word file ($change)" \
    cmp -s "$sandbox/etc/rugoplet/rugo.ini" "$expected"
done

checks_done
