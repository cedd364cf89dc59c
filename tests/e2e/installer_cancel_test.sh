# Closing the installer while it installs, at 100 %: Alt+F4 asks whether to
# cancel and declining carries on; the system menu's Close, confirmed, cancels
# with -109 and leaves the earlier installation exactly as it was; a plain
# WM_CLOSE asks too, and declined, the installation completes (0). The Windows
# session ending during an installation (Wine's own "wineboot --end-session",
# which sends WM_QUERYENDSESSION and WM_ENDSESSION to every top-level window)
# cancels it with -109 and the machine as it was. Without a display no window
# can be made: a silent run then still installs for real and says so, an
# interactive one ends with -107; with Wine's null display driver windows
# exist and a silent run installs. A usage report that never leaves does not
# keep the process.
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display
e2e_start
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
PEER=$E2E_DIR/peer
log_peer_start "$PEER"
SMALL=$SETUP_EXE

# Many small files make an installation that lasts long enough to be closed
# and asked about twice while it runs, about twice as long as that takes:
# the 32-bit build's every process (the test's probes too) is emulated, so
# fewer files last as long there.
BULK_FILES=8000
if is_32bit_build; then BULK_FILES=9000; fi
# Not in a folder named "work": the recovery test ends its installer by a
# pattern on that path, which would end this one's too when both run.
WORK=$E2E_DIR/larger
mkdir -p "$WORK/product/bulk"
cp -r "$TARN_BUILD_DIR/sample-product/." "$WORK/product/"
head -c $((BULK_FILES * 1024)) /dev/urandom | (cd "$WORK/product/bulk" && split -b 1024 -a 5 - part)
(cd "$WORK/product" && 7zz a -t7z -m0=lzma2 -mx=1 -mf=BCJ -ms=on -bso0 -bsp0 "$WORK/bulk.7z" '*')
win "$TESTS_DIR/worker_driver.exe" stamp "$(winpath "$SMALL")" "$(winpath "$WORK/bulk.7z")" \
    "$(winpath "$WORK/TarnToolsSetup.exe")" || fail "stamping the larger payload"
BIG=$WORK/TarnToolsSetup.exe

reports() { find "$PEER" -name 'report-*.json' | wc -l; }
# report_field N NAME: a member of the N-th report as JSON text.
report_field() {
    python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[sys.argv[2]]))' \
        "$PEER/report-$1.json" "$2"
}
# Files come and go under temporary names while the installation runs, so
# find may meet one that has gone.
bulk_count() { { find "$TARGET/bulk" -type f 2>/dev/null || true; } | wc -l; }
# written_count: the larger payload's files written since start_big began;
# extraction sets the archive's times, so the change time tells.
written_count() {
    { find "$TARGET/bulk" -type f -cnewer "$E2E_DIR/started" 2>/dev/null || true; } | wc -l
}
setup_running() { ! grep -q '^exit=' "$SETUP_OUT" 2>/dev/null; }
registered() { win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath >/dev/null 2>&1; }
unregister() { win reg delete 'HKCU\Software\TarnTools9_x64' /f >/dev/null 2>&1 || true; }

USER_DIR=$(cd "$C/users" && ls -d */ | grep -v Public | head -1)
TEMP_DIR=$C/users/${USER_DIR%/}/Temp
state() {
    machine_state "$TARGET" "$C/ProgramData/Microsoft/Windows/Start Menu/Programs" \
        "$C/users/Public/Desktop" "$TEMP_DIR/resource.7z"
}

# The sample product records no user-data folder, so that the start checks
# would stop at the bad-user-data box; the installation present records one
# as the product would.
record_data_folder() {
    printf '[Network]\r\npath=C:/Users/Public/TarnTools9/\r\n' >"$TARGET/setting.cfg"
}

# start_big: the larger installer agreed to and started by clicks; returns
# once it extracts into the installation folder.
start_big() {
    touch "$E2E_DIR/started"
    # As setup_start, with more time: a loaded machine slows these many-fold.
    SETUP_OUT=$E2E_DIR/setup-$RANDOM.out
    WIN_TIMEOUT=1200 win "$TESTS_DIR/run_exit.exe" "$(winpath "$BIG")" >"$SETUP_OUT" 2>&1 &
    wait_window "$MAIN_CLASS" 30
    main_click check_agree@box
    main_click btn_start
    local limit
    limit=$(deadline 180)
    while in_time "$limit"; do
        [ "$(written_count)" -gt 0 ] && return 0
        sleep 0.1
    done
    fail "the installation did not start extracting within 180 s"
}

# alt_f4_main: Alt+F4 to the main window once a click on its progress bar,
# which takes no input, has made it the active window; again when no
# question shows (a loaded machine has lost the keys), and fails when none
# ever does.
alt_f4_main() {
    local try limit
    for try in 1 2 3; do
        main_click pro_install tab_main_view=1
        xdotool key alt+F4
        limit=$(deadline 10)
        while in_time "$limit"; do
            [ -n "$(windows "$BOX_CLASS")" ] && return 0
            sleep 0.2
        done
        setup_running || fail "Alt+F4 ended the installer: $(cat "$SETUP_OUT")"
        tarn_log "no question after Alt+F4, try $try"
    done
    fail "Alt+F4 never asked"
}

# still_installing WHAT: fails when the installation is over before WHAT.
still_installing() {
    setup_running || fail "the installer ended before $1: $(cat "$SETUP_OUT")"
    [ "$(written_count)" -lt "$BULK_FILES" ] || fail "the installation was over before $1"
}

# An earlier installation, which a cancelled one must leave as it was.
tarn_log "earlier installation"
code=$(WIN_TIMEOUT=120 exit_of "$(winpath "$SMALL")" /s)
[ "$code" = 0 ] || fail "earlier installation: $code"
record_data_folder
before=$(state)
grep -q 'AppPath' <<<"$before" || fail "the earlier installation is not registered"

# Alt+F4 while installing asks; declining carries on.
tarn_log "closing while installing"
start_big
still_installing "Alt+F4"
alt_f4_main
wait_window "$BOX_CLASS" 20
sleep 0.5
shot cancel-question
box_click btn_no
wait_no_window "$BOX_CLASS" 10 || fail "the question stayed after declining"
written=$(written_count)
sleep 1
[ -n "$(windows "$MAIN_CLASS")" ] || fail "declining closed the window"
[ "$(written_count)" -gt "$written" ] || fail "the installation stopped after declining"

# The system menu's Close, confirmed: cancelled, rolled back, -109.
still_installing "the system menu's Close"
reported=$(reports)
post_message "$MAIN_CLASS" 274 61536 || fail "no main window to close"
wait_window "$BOX_CLASS" 20
sleep 0.5
box_click btn_ok
wait_no_window "$BOX_CLASS" 10 || fail "the question stayed after confirming"
shot cancelling
tarn_log "cancelled after $(written_count) of $BULK_FILES files"
[ "$(setup_exit 900)" = -109 ] || fail "confirmed cancel: $(cat "$SETUP_OUT")"
tarn_log "rolled back: $(cat "$SETUP_OUT")"
same_state "$before" "$(state)" "the confirmed cancel"
wait_for_file "$PEER/report-$((reported + 1)).json" 10 || fail "no report of the cancelled run"
[ "$(report_field $((reported + 1)) success)" = '"0"' ] ||
    fail "the cancelled run reported success: $(cat "$PEER/report-$((reported + 1)).json")"

# Declined (the question asked by a plain WM_CLOSE), the installation
# completes; the finished page's close gives 0.
tarn_log "declined to the end"
record_data_folder
start_big
still_installing "Alt+F4"
reported=$(reports)
post_message "$MAIN_CLASS" 16 0 || fail "no main window to close"
wait_window "$BOX_CLASS" 20
box_click btn_no
wait_for_file "$PEER/report-$((reported + 1)).json" 900 || fail "the declined installation did not end"
[ "$(report_field $((reported + 1)) success)" = '"1"' ] ||
    fail "the declined installation failed: $(cat "$PEER/report-$((reported + 1)).json")"
sleep 1
shot finished-after-declining
main_click btn_close
[ "$(setup_exit)" = 0 ] || fail "closed on the finished page: $(cat "$SETUP_OUT")"
[ "$(bulk_count)" = "$BULK_FILES" ] || fail "$(bulk_count) of $BULK_FILES files installed"

# The session ends while the same installation runs again over it.
tarn_log "the session ends"
record_data_folder
before=$(state)
start_big
still_installing "the end of the session"
WIN_TIMEOUT=900 win wineboot --end-session >/dev/null 2>&1 || true
[ "$(setup_exit 900)" = -109 ] || fail "session end: $(cat "$SETUP_OUT")"
same_state "$before" "$(state)" "the end of the session"

tarn_log "no display"
# No display: the window cannot be made. A silent run still installs, for
# real, and ends with 0; an interactive run installs nothing and ends -107.
unregister
rm -rf "$TARGET"
reported=$(reports)
code=$(unset DISPLAY && WIN_TIMEOUT=120 exit_of "$(winpath "$SMALL")" /s)
[ "$code" = 0 ] || fail "silent run without a display: $code"
registered || fail "the silent run without a display ended with 0 but registered nothing"
[ -f "$TARGET/TarnLauncher.exe" ] || fail "the silent run without a display installed no files"
wait_for_file "$PEER/report-$((reported + 1)).json" 10 || fail "no report without a display"
[ "$(report_field $((reported + 1)) success)" = '"1"' ] || fail "report without a display"
unregister
rm -rf "$TARGET"
code=$(unset DISPLAY && WIN_TIMEOUT=120 exit_of "$(winpath "$SMALL")")
[ "$code" = -107 ] || fail "interactive run without a display: $code"
[ ! -e "$TARGET" ] || fail "the interactive run without a display installed"
! registered || fail "the interactive run without a display registered"

tarn_log "null display driver"
# Wine's null display driver, read when the desktop starts: windows exist
# there, so the silent run installs.
win reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
"$TARN_WINESERVER" -k >/dev/null 2>&1 || true
"$TARN_WINESERVER" -w >/dev/null 2>&1 || true
setsid "$TARN_WINESERVER" -p </dev/null >/dev/null 2>&1 &
win cmd /c exit >/dev/null 2>&1 || true
code=$(WIN_TIMEOUT=120 exit_of "$(winpath "$SMALL")" /s)
[ "$code" = 0 ] || fail "silent run with the null driver: $code"
registered && [ -f "$TARGET/TarnLauncher.exe" ] ||
    fail "the silent run with the null driver ended with 0 but did not install"

# A log service that takes the report and never answers keeps the worker
# thread in WinINet: the process still ends, 5 s after the installation,
# with the installation's code.
tarn_log "a report that never leaves"
unregister
rm -rf "$TARGET"
kill "$LOG_PEER_PID"
wait "$LOG_PEER_PID" 2>/dev/null || true
key=$(sed -n 's/^TARN_REPORT_KEY:[A-Z]*=//p' "$TARN_BUILD_DIR/CMakeCache.txt")
python3 "$TARN_SOURCE_DIR/tests/e2e/log_peer.py" serve --host 127.0.0.1 --key "$key" \
    --out "$E2E_DIR/held" --silent &
E2E_PIDS+=($!)
wait_for_file "$E2E_DIR/held/ready" 10 || fail "the unanswering log service did not listen"
out=$(WIN_TIMEOUT=120 win "$TESTS_DIR/run_exit.exe" "$(winpath "$SMALL")" /s | tr -d '\r')
[[ $out =~ ^exit=(-?[0-9]+)\ ms=([0-9]+) ]] || fail "no exit code: $out"
[ "${BASH_REMATCH[1]}" = 0 ] || fail "with the report held: $out"
tarn_log "with the report held: $out"
[ "${BASH_REMATCH[2]}" -ge 5000 ] || fail "the process did not wait for its report: $out"
[ "${BASH_REMATCH[2]}" -lt 30000 ] || fail "the process waited too long for its report: $out"
[ -e "$E2E_DIR/held/report-1.json" ] || fail "the held report never arrived"
registered && [ -f "$TARGET/TarnLauncher.exe" ] || fail "not installed with the report held"
echo ok
