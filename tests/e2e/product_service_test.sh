# The stop request reaches a real "TarnToolsService" registered with the
# service manager; a missing service counts as stopped, a stopped one refuses.
source "$(dirname "$0")/lib.sh"
e2e_start

mkdir -p "$WINEPREFIX/drive_c/tarn/svc"
cp "$TARN_BUILD_DIR/sample-product/TarnToolsService.exe" "$WINEPREFIX/drive_c/tarn/svc/"

stop() {
    win "$TESTS_DIR/process_probe.exe" service | tr -d '\r'
}

# wait_state STATE: until the service manager reports the service in STATE.
wait_state() {
    local out
    for _ in $(seq 50); do
        out=$(win sc query TarnToolsService | tr -d '\r')
        grep -q "STATE.*$1" <<<"$out" && return
        sleep 0.2
    done
    fail "service never reached $1: $out"
}

[ "$(stop)" = "result=0" ] || fail "a missing service is not taken for stopped"

win sc create TarnToolsService binpath= 'C:\tarn\svc\TarnToolsService.exe' start= demand >/dev/null ||
    fail "sc create"
[ "$(stop)" = "result=-1" ] || fail "an installed, stopped service accepted the stop request"

win sc start TarnToolsService >/dev/null || fail "sc start"
wait_state RUNNING
[ "$(stop)" = "result=0" ] || fail "the running service refused the stop request"
wait_state STOPPED
[ "$(stop)" = "result=-1" ] || fail "the stopped service accepted another stop request"

win sc delete TarnToolsService >/dev/null || fail "sc delete"
[ "$(stop)" = "result=0" ] || fail "a deleted service is not taken for stopped"
echo "ok"
