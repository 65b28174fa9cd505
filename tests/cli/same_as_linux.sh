#!/usr/bin/env bash
# rugo.exe under Wine against the Linux rugo on the sample word file: the
# same size list, and the same phrases of a seed in every size. Then a copy
# of rugo.exe and the word file in a folder named in Cyrillic: the word file
# is found beside the executable, by --file and as the operand, and a missing
# one is named in the error as it was given. Last, rugo.exe with a Russian
# display language (Wine 8 takes it from LC_MESSAGES): Russian as the
# Linux rugo's in ru_RU.UTF-8, the reasons of the system included.
# Usage: same_as_linux.sh LINUX_RUGO SAMPLE_WORD_FILE WINE_RUN PREFIX RUGO_EXE
set -euo pipefail
linux=$1 sample=$2 wine_run=$3 prefix=$4 exe=$5
# Wine turns the arguments into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

windows() { "$wine_run" "$prefix" "$@"; }
# A Linux path as a Windows user would give it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Compares the output of two runs: WHAT FILE_EXPECTED FILE_GOT. Windows
# writes the same text with CRLF line ends.
same() {
  sed 's/$/\r/' "$2" >"$2.crlf"
  if cmp -s "$2.crlf" "$3"; then
    echo "ok: $1"
  else
    echo "FAILED: $1"
    diff "$2.crlf" "$3" | head -n 10 || true
    failed=1
  fi
}

"$linux" --list --file "$sample" >"$work/list.linux"
windows "$exe" --list --file "$(windows_path "$sample")" >"$work/list.windows"
same "the size list" "$work/list.linux" "$work/list.windows"
sizes=$(wc -l <"$work/list.linux")
if ((sizes == 0)); then
  echo "FAILED: the sample word file offers no size"
  exit 1
fi
for seed in 1700000000 4294967295; do
  for ((size = 0; size <= sizes; ++size)); do
    args=(--seed "$seed" --size "$size" --count 40)
    "$linux" --file "$sample" "${args[@]}" >"$work/phrases.linux"
    windows "$exe" --file "$(windows_path "$sample")" "${args[@]}" >"$work/phrases.windows"
    same "seed $seed, size $size" "$work/phrases.linux" "$work/phrases.windows"
  done
done

folder="$work/Слова для ругани"
mkdir "$folder"
cp "$exe" "$folder/rugo.exe"
cp "$sample" "$folder/rugo.ini"
(cd "$work" && windows "$folder/rugo.exe" --list) >"$work/list.beside"
same "the word file beside rugo.exe in a Cyrillic folder" "$work/list.linux" "$work/list.beside"
windows "$exe" --list --file "$(windows_path "$folder/rugo.ini")" >"$work/list.file"
same "--file in a Cyrillic folder" "$work/list.linux" "$work/list.file"
windows "$exe" -l "$(windows_path "$folder/rugo.ini")" >"$work/list.operand"
same "the word file as the operand in a Cyrillic folder" "$work/list.linux" "$work/list.operand"
missing=$(windows_path "$folder/нет.ini")
status=0
windows "$exe" --file "$missing" >/dev/null 2>"$work/missing.got" || status=$?
printf "rugo: cannot read word file '%s': No such file or directory\n" "$missing" >"$work/missing.expected"
same "a missing word file named in the error" "$work/missing.expected" "$work/missing.got"
if ((status != 2)); then
  echo "FAILED: a missing word file gives status $status, not 2"
  failed=1
fi

# Runs ARGS... of both rugos in Russian and compares their standard error
# (and output, for --version): WHAT ARGS...
russian() {
  local what=$1
  shift
  LC_ALL=ru_RU.UTF-8 "$linux" "$@" >"$work/ru.linux" 2>&1 || true
  LC_ALL=ru_RU.UTF-8 windows "$exe" "$@" >"$work/ru.windows" 2>&1 || true
  same "in Russian: $what" "$work/ru.linux" "$work/ru.windows"
}
russian "an unknown option" --bogus
russian "an ambiguous option" --s 2
russian "a value that is no number" -n x
russian "two word files" a.ini b.ini
russian "--version" --version
status=0
LC_ALL=ru_RU.UTF-8 windows "$exe" --file "$missing" >/dev/null 2>"$work/missing.got" || status=$?
printf "rugo: не удаётся прочитать файл с матом '%s': Нет такого файла или каталога\n" "$missing" \
  >"$work/missing.expected"
same "in Russian: a missing word file" "$work/missing.expected" "$work/missing.got"
LC_ALL=ru_RU.UTF-8 windows "$exe" --help >"$work/help.got"
{
  echo "Использование: rugo [ПАРАМЕТР]... [ФАЙЛ]"
  echo "Формат файла с матом описан в rugo.txt рядом с rugo.exe."
} >"$work/help.expected"
sed -n '1p;$p' "$work/help.got" >"$work/help.ends"
sed 's/$/\r/' "$work/help.expected" | cmp -s - "$work/help.ends" && echo "ok: --help in Russian" ||
  { echo "FAILED: --help in Russian"; cat "$work/help.got"; failed=1; }
exit "$failed"
