#!/usr/bin/env bash
# Builds the Debian package as make package does, with dpkg-buildpackage, and
# checks what it leaves: the package, its -dbgsym package, the .changes and
# the .buildinfo. Checks them with lintian, unpacks the package into a
# throw-away root and uses the programs from there, then installs it with
# dpkg into throw-away roots and databases of their own, to see that no
# changed word file is lost on installing the package again, on removing it
# and on upgrading, from an earlier package whose word file was Windows-1251
# and from the earlier layout, whose word file was beside the programs.
# Neither the machine's own files nor its package database are touched, and
# the machine's dpkg configuration does not count.
# Usage: deb_package.sh SOURCE-FOLDER
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

out=$work/out
mkdir "$work/home"
# The build as the sources have it: none of the caller's Debian build
# settings (DEB_BUILD_OPTIONS, DEB_CXXFLAGS_APPEND, SOURCE_DATE_EPOCH, ...)
# and no user configuration of dpkg's tools.
build_env=(env -u SOURCE_DATE_EPOCH)
for variable in $(compgen -e | grep '^DEB_'); do build_env+=(-u "$variable"); done
"${build_env[@]}" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" DEB_BUILD_OPTIONS=parallel=4 \
  "$source_dir/scripts/build-package" "$out" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; echo "FAIL: building the package"; exit 1; }
changelog=$source_dir/debian/changelog
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$out/rugoplet_${version}_$arch.deb
dbgsym=$out/rugoplet-dbgsym_${version}_$arch.deb
changes=$out/rugoplet_${version}_$arch.changes
check "the build leaves the package, -dbgsym, .changes and .buildinfo, and its copy of the sources" \
  test "$(cd "$out" && ls -A | tr '\n' ' ')" = "$(basename "$dbgsym") rugoplet_${version}_$arch.buildinfo \
$(basename "$changes") $(basename "$deb") source "
check "the .changes lists both packages" \
  test "$(sed -n 's/^Binary: //p' "$changes")" = "rugoplet rugoplet-dbgsym"
# Every file's time in the package: the latest changelog entry's.
file_times() { dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time | awk '{print $4 " " $5}' | sort -u; }
entry_time=$(TZ=UTC date -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" '+%F %T')
check "the package's time stamps are the latest changelog entry's ($entry_time)" \
  test "$(TZ=UTC file_times "$deb")" = "$entry_time"

# lintian's word on the package and on the .changes, every tag but the
# informational ones; Debian's profile, no configuration of the machine's or
# the user's.
lintian=(lintian --no-cfg --profile debian)
lintian_clean() {
  "${lintian[@]}" --pedantic --fail-on error,warning,pedantic "$1" 2>&1 |
    grep -v '^running with root privileges' >"$work/lintian.log"
  local status=${PIPESTATUS[0]}
  cat "$work/lintian.log"
  ((status == 0)) && [[ ! -s "$work/lintian.log" ]]
}
check "lintian --pedantic reports nothing on the package" lintian_clean "$deb"
check "lintian --pedantic reports nothing on the .changes" lintian_clean "$changes"
# The informational tags too: none about hardening, which debian/rules asks
# for in full.
"${lintian[@]}" --pedantic -I -E "$deb" >"$work/lintian-all.log" 2>&1
check "lintian -I reports no hardening tag" bash -c '! grep hardening "$1"' _ "$work/lintian-all.log"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
word_file=$root/etc/rugoplet/rugo.ini

# The debugging symbols of both programs, by their build ids.
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: //p'; }
dpkg-deb -x "$dbgsym" "$work/dbgsym"
for program in rugo rugoplet; do
  id=$(build_id "$root/usr/lib/rugoplet/$program")
  check "the -dbgsym package has the debugging symbols of $program" \
    test -n "$id" -a -s "$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
done

for program in rugo rugoplet; do
  binary=$root/usr/lib/rugoplet/$program
  check "$program has read-only relocations and immediate binding" \
    bash -c 'readelf -lW "$1" | grep -q GNU_RELRO && readelf -dW "$1" | grep -q "FLAGS.* NOW"' _ "$binary"
  check "$program has the stack protector" bash -c 'readelf --dyn-syms -W "$1" | grep -q __stack_chk_fail' _ "$binary"
done
check "rugo --version from the package" test "$("$root/usr/games/rugo" --version | sed -n 1p)" = "rugo $version"
check "the word file is a configuration file" test "$(dpkg-deb -I "$deb" conffiles)" = /etc/rugoplet/rugo.ini
check "the word file is the sample as kept, UTF-8 with LF line ends" \
  cmp -s "$word_file" "$source_dir/data/rugo.ini"
check "the word file beside the programs links to it" \
  test "$(readlink "$root/usr/lib/rugoplet/rugo.ini")" = /etc/rugoplet/rugo.ini
check "rugo --check on the installed word file" "$root/usr/games/rugo" --check --file "$word_file"
check "a phrase from the installed word file" test -n "$("$root/usr/games/rugo" --seed 1 --file "$word_file")"
for program in rugo rugoplet; do
  check "$program linked from /usr/games" \
    test "$(readlink "$root/usr/games/$program")" = "../lib/rugoplet/$program"
done
check "nothing in /usr/bin" test ! -e "$root/usr/bin"
check "desktop entry" test -f "$root/usr/share/applications/org.example.Rugoplet.desktop"
check "metainfo" test -f "$root/usr/share/metainfo/org.example.Rugoplet.metainfo.xml"
for size in 32 48 64 128 256; do
  check "icon ${size}x${size}" \
    test -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.Rugoplet.png"
done
check "scalable icon" test -f "$root/usr/share/icons/hicolor/scalable/apps/org.example.Rugoplet.svg"
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
check "rugo uses the system's C++ run-time library" grep -qx 'libstdc++.so.6' <<<"$(needed "$root/usr/lib/rugoplet/rugo")"
# The options that answer without a display.
answer() {
  local out status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/games/rugoplet" "$1") || status=$?
  ((status == 0)) && [[ ${out%%$'\n'*} == "$2" ]]
}
check "rugoplet --help answers without a display" answer --help "Usage: rugoplet [--help | --version]"
check "rugoplet --version answers without a display" answer --version "rugoplet $version"
for page in rugo rugoplet; do
  check "manual page $page(1)" cmp -s <(gzip -dc "$root/usr/share/man/man1/$page.1.gz") \
    "$source_dir/$([[ $page == rugo ]] && echo cli || echo ui)/$page.1"
done
check "bash completion for rugo" \
  cmp -s "$root/usr/share/bash-completion/completions/rugo" "$source_dir/cli/rugo.bash"

# The copyright file: every licence with its text as its holder gives it.
copyright=$root/usr/share/doc/rugoplet/copyright
check "the copyright file is debian/copyright" cmp -s "$copyright" "$source_dir/debian/copyright"
# The text of the licence NAME in the Debian copyright file FILE, as plain
# text.
licence_text() {
  awk -v name="$1" '$0 == "License: " name { on = 1; next } on && /^ / { print; next } { on = 0 }' "$2" |
    sed 's/^ //; s/^\.$//; s/[ \t]*$//'
}
check "copyright file with the project's licence, as LICENSE has it" \
  cmp -s <(licence_text MIT "$copyright") <(sed '1,/^Copyright/d' "$source_dir/LICENSE" | sed '1{/^$/d}')
check "copyright file with the project's copyright" \
  grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$copyright"
check "copyright file with CLI11's copyright" grep -q "Copyright .*University of Cincinnati" "$copyright"
check "copyright file with CLI11's licence, as libcli11-dev has it" \
  cmp -s <(licence_text BSD-3-clause "$copyright") \
  <(licence_text BSD-3-clause /usr/share/doc/libcli11-dev/copyright)
check "copyright file with the metainfo's licence" grep -qx "License: CC0-1.0" "$copyright"
changelog_version() {
  gzip -dc "$root/usr/share/doc/rugoplet/changelog.gz" >"$work/changelog"
  dpkg-parsechangelog -l "$work/changelog" -S Version
}
check "the changelog's latest entry is this version ($version)" test "$(changelog_version)" = "$version"
description=$(dpkg-deb -f "$deb" Description)
check "no description line starts with ';'" test -z "$(grep '^ *;' <<<"$description")"
check "in the section games" test "$(dpkg-deb -f "$deb" Section)" = games
depends=$(dpkg-deb -f "$deb" Depends)
check "run-time dependencies found by dh_shlibdeps ($depends)" grep -q "libqt6widgets6" <<<"$depends"
check "the font the windows are drawn for is a dependency" grep -q "fonts-liberation" <<<"$depends"
check "Qt's Russian translation recommended" test "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n

# dpkg with a root and a database in a folder of the work folder, running
# the maintainer scripts outside a chroot (they take the root from
# DPKG_ROOT). The libraries the package depends on are not in that database.
# The machine's dpkg configuration is read all the same (dpkg.cfg.d/ may hold
# force-confold, say, or path-exclude): every setting that changes what the
# checks below see is given here, and the user's ~/.dpkg.cfg is out of the
# way. No standard input, so that a question about the configuration file
# fails instead of waiting; --force-confdef then takes dpkg's default answer.
# Its messages, which the checks look for, are in English.
own_dpkg_settings=(--no-force-confold --no-force-confnew --no-force-confdef --no-force-confmiss
  --no-force-confask --path-include='*')
sandbox_dpkg() {
  local sandbox=$1
  shift
  mkdir -p "$sandbox/var/lib/dpkg/info" "$sandbox/var/lib/dpkg/updates"
  touch "$sandbox/var/lib/dpkg/status"
  env -u DPKG_FORCE LC_ALL=C HOME="$work/home" PATH="$PATH:/usr/sbin:/sbin" \
    dpkg --root="$sandbox" --log="$work/dpkg.log" "${own_dpkg_settings[@]}" --force-not-root \
    --force-script-chrootless --force-depends "$@" </dev/null >"$work/dpkg.out" 2>&1 ||
    { cat "$work/dpkg.out"; return 1; }
}
asked() { grep -q "Configuration file '/etc/rugoplet/rugo.ini'" "$work/dpkg.out"; }
printf '[config]\r\ncount=1\r\n\r\n[1]\r\nname=Своё\r\ncount=1\r\n' >"$work/own.ini"
printf '[config]\r\ncount=1\r\n\r\n[1]\r\nname=Своё в /etc\r\ncount=1\r\n' >"$work/own-etc.ini"
sample=$source_dir/data/rugo.ini

sandbox=$work/reinstall
installed=$sandbox/etc/rugoplet/rugo.ini
check "dpkg -i into a throw-away root" sandbox_dpkg "$sandbox" -i "$deb"
check "the word file installed" cmp -s "$installed" "$sample"
cp "$work/own.ini" "$installed"
check "dpkg -i of the same package again" sandbox_dpkg "$sandbox" -i "$deb"
check "the changed word file survives dpkg -i" cmp -s "$installed" "$work/own.ini"
check "dpkg -i of the same package again asks nothing" bash -c '! grep -q "Configuration file" "$1"' _ "$work/dpkg.out"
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
windows_sample=$work/windows-sample.ini
cmake -DIN="$sample" -DOUT="$windows_sample" -DICONV="$(command -v iconv)" \
  -P "$source_dir/cmake/SampleWordFile.cmake"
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
      cmp -s "$installed" "$sample"
    check "upgrade from a Windows-1251 word file: nothing left aside (unchanged)" \
      test -z "$(find "$sandbox/etc/rugoplet" -name 'rugo.ini?*')"
  else
    cp "$work/own.ini" "$installed"
    sandbox_dpkg "$sandbox" -i "$deb" >/dev/null
    check "upgrade from a changed Windows-1251 word file: dpkg asks" asked
    check "upgrade from a changed Windows-1251 word file: dpkg's default answer" \
      sandbox_dpkg "$sandbox" --force-confdef --configure rugoplet
    check "upgrade from a changed Windows-1251 word file: the user's file is kept" \
      cmp -s "$installed" "$work/own.ini"
    check "upgrade from a changed Windows-1251 word file: the new sample beside it" \
      cmp -s "$installed.dpkg-dist" "$sample"
  fi
done

# A package of the earlier layout: the word file a plain file of the package
# beside the programs, in Windows-1251, no configuration file.
raw_package old-layout
rm -r "$work/old-layout/etc" "$work/old-layout/DEBIAN/conffiles" "$work/old-layout/usr/lib/rugoplet/rugo.ini"
cp "$windows_sample" "$work/old-layout/usr/lib/rugoplet/rugo.ini"
pack old-layout

# Upgrades from the earlier layout, one sandbox for each case:
#   name | what comes before the upgrade | /etc/rugoplet/rugo.ini after it |
#   what is set aside beside it (rugo.ini.SUFFIX=FILE) | whether dpkg asks
# The steps: "install" this package, "remove" it, "old" installs the earlier
# layout, "edit-old" and "edit-etc" change the word file beside the programs
# and in /etc at a time of their own (seconds since 1970).
old_layout_cases=(
  "unchanged|old|sample||no"
  "changed|old edit-old:own:2000000000|own|dpkg-dist=sample|yes"
  "edited after an install and removal|install remove old edit-old:own:2000000000|own||no"
  "both changed, the earlier layout's last|install edit-etc:own-etc:1900000000 remove old edit-old:own:2000000000|own|dpkg-old=own-etc|no"
  "both changed, /etc's last|install edit-etc:own-etc:2000000000 remove old edit-old:own:1900000000|own-etc|dpkg-old=own|no"
)
# The file that a name in the table stands for.
case_file() { [[ $1 == sample ]] && echo "$sample" || echo "$work/$1.ini"; }
# edit FILE CONTENT TIME
edit() { cp "$(case_file "$2")" "$1" && touch -d "@$3" "$1"; }
# run_steps SANDBOX STEPS
run_steps() {
  local step what content when
  for step in $2; do
    IFS=: read -r what content when <<<"$step"
    case $what in
      install) sandbox_dpkg "$1" -i "$deb" ;;
      remove) sandbox_dpkg "$1" -r rugoplet ;;
      old) sandbox_dpkg "$1" -i "$work/old-layout.deb" ;;
      edit-old) edit "$1/usr/lib/rugoplet/rugo.ini" "$content" "$when" ;;
      edit-etc) edit "$1/etc/rugoplet/rugo.ini" "$content" "$when" ;;
    esac || return 1
  done
}
n=0
for row in "${old_layout_cases[@]}"; do
  IFS='|' read -r name steps kept aside asks <<<"$row"
  sandbox=$work/upgrade-$((n += 1))
  check "upgrade from the earlier layout, $name: the steps before it" run_steps "$sandbox" "$steps"
  status=0
  sandbox_dpkg "$sandbox" -i "$deb" >/dev/null || status=$?
  if [[ $asks == yes ]]; then
    check "upgrade from the earlier layout, $name: dpkg asks" asked
    check "upgrade from the earlier layout, $name: dpkg's default answer" \
      sandbox_dpkg "$sandbox" --force-confdef --configure rugoplet
  else
    check "upgrade from the earlier layout, $name: installs without a question" test $status = 0
  fi
  check "upgrade from the earlier layout, $name: the word file" \
    cmp -s "$sandbox/etc/rugoplet/rugo.ini" "$(case_file "$kept")"
  check "upgrade from the earlier layout, $name: the link beside the programs" \
    test "$(readlink "$sandbox/usr/lib/rugoplet/rugo.ini")" = /etc/rugoplet/rugo.ini
  found=$(cd "$sandbox/etc/rugoplet" && find . -name 'rugo.ini?*' | sed 's|^\./rugo\.ini\.||')
  check "upgrade from the earlier layout, $name: set aside: '${aside:-nothing}' (found '$found')" \
    test "$found" = "${aside%%=*}"
  if [[ -n $aside ]]; then
    check "upgrade from the earlier layout, $name: rugo.ini.${aside%%=*} is ${aside#*=}" \
      cmp -s "$sandbox/etc/rugoplet/rugo.ini.${aside%%=*}" "$(case_file "${aside#*=}")"
  fi
  check "dpkg -i again after the upgrade, $name" sandbox_dpkg "$sandbox" -i "$deb"
  check "dpkg -i again after the upgrade, $name: the word file" \
    cmp -s "$sandbox/etc/rugoplet/rugo.ini" "$(case_file "$kept")"
  check "dpkg --purge after the upgrade, $name" sandbox_dpkg "$sandbox" --purge rugoplet
  check "dpkg --purge after the upgrade, $name: no word file left" test ! -e "$sandbox/etc/rugoplet"
done

# An upgrade from the earlier layout that fails after preinst: postrm
# abort-upgrade puts back what preinst moved, for each way preinst has of
# keeping two word files. The scripts are run as dpkg runs them.
dpkg-deb -e "$deb" "$work/control"
maintainer_script() {
  local sandbox=$1
  shift
  env DPKG_ROOT="$sandbox" DPKG_ADMINDIR="$sandbox/var/lib/dpkg" DPKG_MAINTSCRIPT_PACKAGE=rugoplet \
    sh "$@"
}
# The files of the word files' folders in SANDBOX, with their checksums and
# times.
word_files() {
  (cd "$1" && find etc usr/lib/rugoplet -type f -printf '%p %T@ ' -exec md5sum {} \; 2>/dev/null | sort)
}
abort_cases=(
  "only the earlier layout's changed|old edit-old:own:2000000000"
  "both changed, the earlier layout's last|install edit-etc:own-etc:1900000000 remove old edit-old:own:2000000000"
  "both changed, /etc's last|install edit-etc:own-etc:2000000000 remove old edit-old:own:1900000000"
)
for row in "${abort_cases[@]}"; do
  IFS='|' read -r name steps <<<"$row"
  sandbox=$work/abort-$((n += 1))
  check "preinst and postrm, $name: the steps before them" run_steps "$sandbox" "$steps"
  before=$(word_files "$sandbox")
  check "preinst upgrade, $name" maintainer_script "$sandbox" "$work/control/preinst" upgrade 1.0.0.0
  check "preinst upgrade, $name: changes the files" \
    test "$(word_files "$sandbox")" != "$before"
  check "postrm abort-upgrade, $name" \
    maintainer_script "$sandbox" "$work/control/postrm" abort-upgrade 1.1.0.0
  check "postrm abort-upgrade, $name: the files as they were" \
    test "$(word_files "$sandbox")" = "$before"
done

checks_done
