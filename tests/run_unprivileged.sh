#!/usr/bin/env bash
# Runs a test program as an ordinary user, so that file permissions hold:
# as root it copies the program to a folder anyone can read and runs it as
# nobody; otherwise it runs it as it is.
# Usage: run_unprivileged.sh PROGRAM [ARGS...]
set -euo pipefail
program=$1
shift
if [[ $(id -u) -ne 0 ]]; then
  exec "$program" "$@"
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
cp "$program" "$folder/"
cd "$folder"
HOME=$folder XDG_RUNTIME_DIR= setpriv --reuid=65534 --regid=65534 --clear-groups -- \
  "$folder/$(basename "$program")" "$@"
