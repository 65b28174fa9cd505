#!/usr/bin/env bash
# Unpacks the Windows zip into a folder with a Cyrillic name and reads it
# back: exactly the files the program needs, stripped, every DLL that a
# binary imports either beside it or part of Windows, every shipped DLL used,
# the licence texts, the readme and the programs' manifests; checks that the
# programs are the optimised build's; then uses rugo.exe from there under
# Wine.
# Usage: windows_package.sh ZIP WINE-RUN WINE-PREFIX BUILD-FOLDER
# BUILD-FOLDER is the build the zip was made from.
set -uo pipefail
zip=$1
wine_run=$2
wine_prefix=$3
build=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

folder="$work/Программы для взрослых"
mkdir "$folder"
(cd "$folder" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip"; exit 1; }
name=$(basename "$zip" .zip)
check "the zip holds one folder, $name" test "$(ls "$folder")" = "$name"
app="$folder/$name"
# The 32-bit zip has the 32-bit compiler's run-time and Wine's 32-bit DLLs.
case "$name" in
  *-win32) triplet=i686-w64-mingw32 gcc_runtime=libgcc_s_dw2-1.dll system=i386-linux-gnu/wine/i386-windows ;;
  *) triplet=x86_64-w64-mingw32 gcc_runtime=libgcc_s_seh-1.dll system=x86_64-linux-gnu/wine/x86_64-windows ;;
esac

binaries=$(cd "$app" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sed 's|^\./||' | sort)
expected_binaries=$(printf '%s\n' Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll "$gcc_runtime" \
  libstdc++-6.dll libwinpthread-1.dll platforms/qwindows.dll rugo.exe rugoplet.exe \
  styles/qwindowsvistastyle.dll | sort)
check "the programs and DLLs are exactly: $(echo $expected_binaries)" \
  test "$binaries" = "$expected_binaries"
check "the sample word file beside the programs" test -s "$app/rugo.ini"
check "the sample word file in Windows-1251, not UTF-8" \
  bash -c '! iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1' _ "$app/rugo.ini"
check "the sample word file with CRLF line ends" \
  test "$(grep -c $'\r$' "$app/rugo.ini")" = "$(wc -l <"$app/rugo.ini")"
check "Qt's Russian translation in translations/" test -s "$app/translations/qtbase_ru.qm"
check "the program's own licence, LICENSE.txt with CRLF ends" \
  cmp -s "$app/LICENSE.txt" <(sed 's/$/\r/' "$(dirname "$0")/../../LICENSE")
# The readme as Notepad of a Russian Windows reads it: Windows-1251, CRLF.
readme="$app/readme.txt"
check "readme.txt is Windows-1251 text" iconv -f WINDOWS-1251 -t UTF-8 -o /dev/null "$readme"
check "readme.txt is not UTF-8" bash -c '! iconv -f UTF-8 -t UTF-8 -o /dev/null "$1" 2>/dev/null' _ "$readme"
check "every line of readme.txt ends with CRLF" \
  test "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" -a "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" = 0d0a
readme_text=$(iconv -f WINDOWS-1251 -t UTF-8 "$readme" 2>/dev/null | tr -d '\r')
for words in "Ругоплет" "18" "rugo.ini" "rugo.exe --check"; do
  check "readme.txt speaks of '$words'" grep -qF -- "$words" <<<"$readme_text"
done
manual="$app/rugo.txt"
check "rugo.txt is Windows-1251 text" iconv -f WINDOWS-1251 -t UTF-8 -o /dev/null "$manual"
check "every line of rugo.txt ends with CRLF" \
  test "$(grep -c $'\r$' "$manual")" -eq "$(wc -l <"$manual")" -a -s "$manual"
manual_text=$(iconv -f WINDOWS-1251 -t UTF-8 "$manual" 2>/dev/null | tr -d '\r')
for words in "RUGO(1)" "ПАРАМЕТРЫ" "--check" "rugo.ini"; do
  check "rugo.txt speaks of '$words'" grep -qF -- "$words" <<<"$manual_text"
done
check "rugo.txt is plain text, with no overstrikes or escapes" \
  bash -c '! grep -q "$(printf "[\b\033]")" "$1"' _ "$manual"
for licence in Qt/LGPL-3.0-only.txt Qt/GPL-3.0-only.txt Qt/3rdparty/harfbuzz-ng/COPYING.txt \
  MinGW/gcc-runtime.txt MinGW/mingw-w64-runtime.txt MinGW/GPL-3.txt; do
  check "licence text licenses/$licence" test -s "$app/licenses/$licence"
done
check "the run-time licence carries its exception" \
  grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$app/licenses/MinGW/gcc-runtime.txt"
check "licences of Qt and MinGW alone" bash -c 'test -z "$(ls "$1" | grep -vx "Qt\|MinGW")"' _ \
  "$app/licenses"
# Windows opens a licence text in Notepad when it is a .txt file.
not_text=$(cd "$app/licenses" && find . -type f ! -name '*.txt' ! -name qt_attribution.json)
check "every licence text is a .txt file: ${not_text:-yes}" test -z "$not_text"
lf_ends=$(find "$app/LICENSE.txt" "$app/licenses" -type f -name '*.txt' -exec grep -lv $'\r$' {} +)
check "every licence text has CRLF line ends: ${lf_ends:-yes}" test -z "$lf_ends"
others=$(cd "$app" && find . -type f ! -path './licenses/*' ! -iname '*.exe' ! -iname '*.dll' \
  ! -name rugo.ini ! -name LICENSE.txt ! -name readme.txt ! -name rugo.txt ! -path './translations/*')
check "nothing else in the folder: ${others:-nothing}" test -z "$others"

# Windows' own DLLs, as Wine provides them.
system=/usr/lib/$system
objdump=$triplet-objdump
shipped=$(cd "$app" && ls -- *.dll | tr '[:upper:]' '[:lower:]')
imported_all=
for binary in $binaries; do
  sections=$("$objdump" -h "$app/$binary")
  check "$binary stripped of debugging sections" bash -c '! grep -q "\.debug" <<<"$1"' _ "$sections"
  check "$binary stripped of its symbol table" \
    test -z "$("$triplet-nm" "$app/$binary" 2>/dev/null)"
  imports=$("$objdump" -p "$app/$binary" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  for dll in $imports; do
    imported_all+="$dll"$'\n'
    # api-ms-win-* names are API sets, which Windows maps onto its own DLLs.
    if ! grep -qx "$dll" <<<"$shipped" && [[ ! -f $system/$dll && $dll != api-ms-win-* ]]; then
      echo "FAIL: $binary imports $dll, which is neither shipped nor part of Windows"
      failed=$((failed + 1))
    fi
  done
done
for dll in $shipped; do
  check "$dll is imported by a shipped binary" grep -qx "$dll" <<<"$imported_all"
done
check "rugoplet.exe is a GUI program" \
  grep -q "^Subsystem.*(Windows GUI)" <<<"$("$objdump" -p "$app/rugoplet.exe")"
# Both programs may use all the memory a 32-bit process can have on 64-bit
# Windows (4 GiB), not only 2 GiB.
for program in rugo.exe rugoplet.exe; do
  check "$program is large-address-aware" \
    grep -q "large address aware" <<<"$("$objdump" -p "$app/$program")"
done

# The programs are the optimised build's: that build is a release build,
# every one of its compilations optimised and without assertions, and the
# zip's programs are its own, stripped.
check "the zip's build is a release build" grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"
unoptimised=$(grep '"command"' "$build/compile_commands.json" |
  awk '/"command": "[^ ]*g\+\+/ && (!/ -O[23s] / || !/ -DNDEBUG /)' | head -n 3)
check "every compilation optimised, with NDEBUG: ${unoptimised:-yes}" test -z "$unoptimised"
# Stripping sets a time stamp of its own: the code is compared.
code() { "$triplet-objcopy" -O binary --only-section=.text "$1" "$2"; }
for program in rugo.exe:cli/rugo.exe rugoplet.exe:ui/rugoplet.exe; do
  code "$build/${program#*:}" "$work/built.text"
  code "$app/${program%%:*}" "$work/shipped.text"
  check "${program%%:*} holds the optimised build's code" cmp -s "$work/built.text" "$work/shipped.text"
done

# An application manifest in each program: Windows versions, DPI awareness.
for program in rugo.exe rugoplet.exe; do
  manifest=$("$triplet-windres" -J coff -i "$app/$program" -O rc 2>/dev/null |
    sed -n '/^1 24/,/^END/p')
  check "$program has a manifest" test -n "$manifest"
  # The manifest's bytes, as windres writes them back in an .rc.
  text=$(sed -n 's/^ *"\(.*\)",* *$/\1/p' <<<"$manifest" | tr -d '\n' | sed 's/\\n/ /g; s/""/"/g')
  check "$program's manifest names Windows 10 and 11" grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' <<<"$text"
  check "$program's manifest runs it as the user" grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$text"
done
rugoplet_manifest=$("$triplet-windres" -J coff -i "$app/rugoplet.exe" -O rc 2>/dev/null | tr -d '\n"')
check "rugoplet.exe's manifest is per-monitor DPI aware, as Qt makes it" grep -q 'PerMonitorV2' <<<"$rugoplet_manifest"

# The terminal tool finds the word file beside it in that folder.
phrases=$("$wine_run" "$wine_prefix" "$app/rugo.exe" --count 3 2>&1 | tr -d '\r')
check "rugo.exe makes phrases from its folder's rugo.ini ($phrases)" \
  test "$(grep -c . <<<"$phrases")" -eq 3
check "rugo.exe --check finds the sample word file clean" \
  "$wine_run" "$wine_prefix" "$app/rugo.exe" --check
echo "$(du -k "$zip" | cut -f1) kB zip, $(du -sk "$app" | cut -f1) kB unpacked"
checks_done
