#!/usr/bin/env bash
# Runs a test program with its address space, and its children's, limited to
# KIB kibibytes: smaller than a file a test can make, as a 32-bit program's is.
# Usage: run_limited.sh KIB PROGRAM [ARGS...]
set -euo pipefail
ulimit -v "$1"
shift
exec "$@"
