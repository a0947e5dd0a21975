# Sourced by test scripts. check NAME EXPECTED ACTUAL: counts in $passed
# and $failed, and prints what was expected and seen when they differ.
passed=0 failed=0
check() {
  if [[ $2 == "$3" ]]; then
    passed=$((passed + 1))
    echo "ok   $1"
  else
    failed=$((failed + 1))
    echo "FAIL $1"
    echo "     expected: $2"
    echo "     actual:   $3"
  fi
}
