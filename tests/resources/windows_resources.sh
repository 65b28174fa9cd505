#!/usr/bin/env bash
# Compiles the Windows resources with MinGW's windres and reads them back,
# or reads them back from a built rugoplet.exe: the version block's fields
# and the icon's four images.
# Usage: windows_resources.sh RESOURCES-FOLDER | windows_resources.sh --exe RUGOPLET.EXE
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windres=x86_64-w64-mingw32-windres
if [[ $1 == --exe ]]; then
  "$windres" -J coff -i "$2" -O rc -o "$work/back.rc" || { echo "FAIL: cannot read back $2"; exit 1; }
else
  folder=$1
  "$windres" --preprocessor=cpp -I "$folder" -i "$folder/rugoplet.rc" -O res -o "$work/r.res" ||
    { echo "FAIL: windres cannot compile rugoplet.rc"; exit 1; }
  "$windres" -i "$work/r.res" -O rc -o "$work/back.rc" || { echo "FAIL: cannot read back"; exit 1; }
fi

passed=0
failed=0
expect() {
  if grep -qF -- "$1" "$work/back.rc"; then
    passed=$((passed + 1))
  else
    echo "FAIL: missing: $1"
    failed=$((failed + 1))
  fi
}
expect 'LANGUAGE 25, 1'
expect ' FILEVERSION 1, 1, 0, 0'
expect ' PRODUCTVERSION 1, 1, 0, 0'
expect 'BLOCK "041904E3"'
expect 'VALUE "FileVersion", "1.1.0.0"'
expect 'VALUE "ProductVersion", "1.1.0.0"'
# "Ругоплет" in UTF-16.
expect 'VALUE "ProductName", L"\x0420\x0443\x0433\x043e\x043f\x043b\x0435\x0442"'
for empty in FileDescription InternalName LegalTrademarks Comments; do
  expect "VALUE \"$empty\", \"\""
done
expect 'VALUE "Translation", 0x419, 1251'
# The icon: 32 x 32 in 16 colours, 256 colours and 24-bit colour, 64 x 64 in 256.
expect '0, 1, 4,	 /* Has 4 elements.  */'
expect '"\040\040\020\000", 1, 4,'
expect '"\040\040\000\000", 1, 8,'
expect '"\040\040\000\000", 1, 24,'
expect '"\100\100\000\000", 1, 8,'
echo "$passed passed, $failed failed"
((failed == 0))
