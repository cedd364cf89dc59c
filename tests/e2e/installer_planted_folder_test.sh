# "AppPath" as any program of the user can write it: the system folder (with
# the product's program running from there), the user's profile, a drive
# root, a network path. A silent run answers -101 and touches nothing; an
# interactive run proposes and installs into the default folder as if
# nothing were registered, and ends nothing in the planted folder.
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display
e2e_start
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
SYSTEM=$C/windows/system32
PROFILE=$(cd "$C/users" && ls -d */ | grep -v Public | head -1)
PROFILE=${PROFILE%/}
PEER=$E2E_DIR/peer
log_peer_start "$PEER"
reports() { find "$PEER" -name 'report-*.json' | wc -l; }

# The product's program in the system folder, running: nothing may end it.
cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$SYSTEM/TarnTools.exe"
cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$C/users/$PROFILE/TarnTools.exe"
echo "the user's letter" >"$C/users/$PROFILE/Documents/letter.txt"
PLANTED='C:\windows\system32\TarnTools.exe'
# The 32-bit build's runner sees SysWOW64 under that name, where there is no
# such program; Sysnative is the real system folder to a 32-bit program.
started=$PLANTED
is_32bit_build && started='C:\windows\Sysnative\TarnTools.exe'
WIN_TIMEOUT=600 win "$TESTS_DIR/run_exit.exe" "$started" >"$E2E_DIR/planted.out" 2>&1 &
planted_pid=$(wait_running "$PLANTED" 30)
still_running() {
    ! grep -q '^exit=' "$E2E_DIR/planted.out" && [ "$(program_pids "$PLANTED")" = "$planted_pid" ]
}
still_running || fail "the planted program ended at once: $(cat "$E2E_DIR/planted.out")"
canaries() {
    python3 "$TARN_SOURCE_DIR/tests/e2e/machine_state.py" "$SYSTEM" "$C/users/$PROFILE/Documents" \
        "$C/users/$PROFILE/TarnTools.exe"
}

for plant in 'C:\windows\system32\' "C:\\users\\$PROFILE\\" 'C:\' '\\server\share\TarnTools9\'; do
    tarn_log "AppPath $plant"
    win reg add 'HKCU\Software\TarnTools9_x64' /v AppPath /d "$plant" /f >/dev/null
    before=$(canaries)

    code=$(WIN_TIMEOUT=120 exit_of "$(winpath "$SETUP_EXE")" /s)
    [ "$code" = -101 ] || fail "silent run over $plant: $code"

    reported=$(reports)
    setup_start
    wait_window "$MAIN_CLASS"
    sleep 1
    main_click check_agree@box
    main_click btn_start
    wait_for_file "$PEER/report-$((reported + 1)).json" 120 ||
        fail "the installation beside $plant did not end"
    sleep 1
    main_click btn_close tab_main_view=2
    [ "$(setup_exit 60)" = 0 ] || fail "interactive run beside $plant: $(cat "$SETUP_OUT")"
    [ -f "$TARGET/TarnLauncher.exe" ] || fail "not installed into the default folder beside $plant"
    win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath | tr -d '\r' |
        grep -qF 'C:\Program Files\TarnTools9\' || fail "registered elsewhere beside $plant"

    still_running || fail "the program in the system folder was ended ($plant)"
    same_state "$before" "$(canaries)" "AppPath $plant"
    rm -rf "$TARGET"
done
echo ok
