# Counted checks for the test scripts, sourced by them: `check WHAT COMMAND...`
# runs the command and counts it as passed or failed, naming WHAT when it
# fails; `checks_done` prints the counts and fails if any check did.
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}
checks_done() {
  echo "$passed passed, $failed failed"
  ((failed == 0))
}
