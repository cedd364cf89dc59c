# Shared steps of the end-to-end tests: each test runs in its own copy of the
# template Wine prefix, with its own wineserver, removed when it ends.
set -euo pipefail
source "$TARN_SOURCE_DIR/scripts/env.sh"

TESTS_DIR=$TARN_BUILD_DIR/tests
SETUP_EXE=$TARN_BUILD_DIR/TarnToolsSetup.exe

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_stop() {
    "$TARN_WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$E2E_DIR"
}

e2e_start() {
    E2E_DIR=$(mktemp -d /tmp/tarn-e2e.XXXXXX)
    trap e2e_stop EXIT
    tarn_fresh_prefix "$E2E_DIR"
    # A persistent server: programs start in a tenth of a second, and
    # services stay alive between calls.
    setsid "$TARN_WINESERVER" -p </dev/null >/dev/null 2>&1 &
    timeout 60 "$TARN_WINE" cmd /c exit >/dev/null 2>&1 || true
}

# win PROGRAM ARGS...: a Windows program under Wine, never for ever.
win() {
    timeout "${WIN_TIMEOUT:-60}" "$TARN_WINE" "$@"
}

# The Windows form of a Linux path, for arguments Windows programs open.
winpath() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# exit_of PROGRAM ARGS...: prints the real exit code of a Windows program.
exit_of() {
    local out
    out=$(win "$TESTS_DIR/run_exit.exe" "$@" | tr -d '\r')
    [[ $out =~ exit=(-?[0-9]+) ]] || fail "no exit code from run_exit: $out"
    echo "${BASH_REMATCH[1]}"
}
