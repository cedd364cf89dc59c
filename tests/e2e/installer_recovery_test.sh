# An installation ended half way (the installer killed while it extracts, as
# a crash or a power cut ends it): the next start of the installer, whether
# interactive or silent, undoes the unfinished installation before anything
# else, so the earlier version's files are back as they were.
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display
e2e_start
source "$(dirname "$0")/installer_lib.sh"

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
PROGRAMS="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/鹰隼助理"
USER_DIR=$(cd "$C/users" && ls -d */ | grep -v Public | head -1)
TEMP_DIR=$C/users/${USER_DIR%/}/Temp
WORK=$E2E_DIR/work
BIG_SETUP=$WORK/TarnToolsSetup.exe
mkdir -p "$WORK/big/zz"

# The installer with a payload large enough to be caught half way: the
# product's own files, changed, and 300 MB more.
7zz x -bso0 -bsp0 -o"$WORK/big" "$TARN_BUILD_DIR/payload/payload.7z"
find "$WORK/big" -type f -exec sh -c 'echo changed >>"$1"' _ {} \;
for i in $(seq -w 0 29); do head -c 10M /dev/zero >"$WORK/big/zz/b$i.bin"; done
(cd "$WORK/big" && 7zz a -t7z -m0=lzma2 -mx=1 -bso0 -bsp0 "$WORK/big.7z" '*')
win "$TESTS_DIR/worker_driver.exe" stamp "$(winpath "$SETUP_EXE")" "$(winpath "$WORK/big.7z")" \
    "$(winpath "$BIG_SETUP")" || fail "stamping the large payload"

# An earlier version's files in the program-files folder, with a file of
# the user's. It is not registered: a silent run leaves a registered
# installation alone.
code=$(WIN_TIMEOUT=120 exit_of "$(winpath "$SETUP_EXE")" /s)
[ "$code" = 0 ] || fail "the earlier installation: $code"
win reg delete 'HKCU\Software\TarnTools9_x64' /f >/dev/null
win reg delete 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x64' \
    /f >/dev/null
echo "the user's notes" >"$TARGET/notes.txt"
state() { machine_state "$TARGET" "$PROGRAMS" "$TEMP_DIR/resource.7z"; }
before=$(state)

# kill_half_way: a silent installation of the large payload, killed once it
# has written part of the payload.
kill_half_way() {
    WIN_TIMEOUT=240 win "$BIG_SETUP" /s >/dev/null 2>&1 &
    local runner=$! done=0
    for _ in $(seq 1200); do
        done=$(ls "$TARGET/zz" 2>/dev/null | grep -c '^b.*\.bin$' || true)
        [ "$done" -ge 3 ] && break
        sleep 0.1
    done
    # Only this test's installer: other tests run theirs beside it.
    local unix=$BIG_SETUP windows
    windows=$(winpath "$BIG_SETUP")
    pkill -KILL -f "${unix//./\\.}" || true
    windows=${windows//\\/\\\\}
    pkill -KILL -f "${windows//./\\.}" || true
    wait "$runner" || true
    [ "$done" -ge 3 ] || fail "the large installation never got under way"
    [ "$done" -lt 30 ] || fail "the large installation ended before it was killed"
    local mid
    mid=$(state)
    [ "$mid" != "$before" ] || fail "the killed installation had changed nothing"
}

# Started again with its window: undone before the window shows.
kill_half_way
setup_start
wait_window "$MAIN_CLASS" 60
same_state "$before" "$(state)" "interactive start after a killed installation"
main_click btn_close
[ "$(setup_exit 30)" = -107 ] || fail "closing the window before installing"

# Started again silently: undone, then installed normally.
kill_half_way
code=$(WIN_TIMEOUT=120 exit_of "$(winpath "$SETUP_EXE")" /s)
[ "$code" = 0 ] || fail "silent run after a killed installation: $code"
[ ! -e "$TARGET/zz" ] || fail "the killed installation's files stayed"
leftovers=$(find "$TARGET" -name '*.tarn-part' -o -name '~TarnSetupBackup*')
[ -z "$leftovers" ] || fail "temporary or backup files stayed: $leftovers"
[ "$(cat "$TARGET/notes.txt")" = "the user's notes" ] || fail "the user's file changed"
7zz x -bso0 -bsp0 -o"$WORK/sample" "$TARN_BUILD_DIR/payload/payload.7z"
diff -r -x notes.txt -x Uninstall.xml -x source.dat -x temp_userdata.txt -x libcrypto-1_1-x64.dll -x libssl-1_1-x64.dll \
    "$WORK/sample" "$TARGET" >/dev/null ||
    fail "the installation after recovery differs from the payload: $(diff -rq "$WORK/sample" "$TARGET" | head)"
[ -z "$(ls "$C/ProgramData" | grep TarnTools9Setup)" ] || fail "a work folder stayed"
echo ok
