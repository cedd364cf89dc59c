# The main window's unit tests skip without a display; here, on Xvfb, they
# must really run.
source "$(dirname "$0")/lib.sh"
e2e_display
e2e_start

out=$(WIN_TIMEOUT=120 win "$TESTS_DIR/tarn_unit_tests.exe" --gtest_filter='MainWindow.*' 2>&1 |
    tr -d '\r')
grep -q '^\[  PASSED  \] 10 tests' <<<"$out" || fail "main window unit tests: $out"
! grep -q SKIPPED <<<"$out" || fail "main window unit tests skipped on a display: $out"
echo "ok"
