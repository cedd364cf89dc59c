# Silent runs ("/s") of the real installer, one machine after another: a
# second instance, a fresh installation with its report, a run over the
# registered installation, a damaged payload, a target drive with too little
# room, and a user-data folder that cannot be proposed.
source "$(dirname "$0")/lib.sh"
e2e_private_network
MOUNTS=()
silent_end() {
    "$TARN_WINESERVER" -k >/dev/null 2>&1 || true
    "$TARN_WINESERVER" -w >/dev/null 2>&1 || true
    for mount in "${MOUNTS[@]}"; do umount "$mount" 2>/dev/null || umount -l "$mount" || true; done
    e2e_end
}
# Windows always has a desktop; under Wine without a display the hidden main
# window does not live until the installation ends.
e2e_display
e2e_start
trap silent_end EXIT

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
PEER=$E2E_DIR/peer
NAME=鹰隼助理
log_peer_start "$PEER"

reports() { find "$PEER" -name 'report-*.json' | wc -l; }
# field N NAME: a member of the N-th report as JSON text.
field() {
    python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[sys.argv[2]]))' \
        "$PEER/report-$1.json" "$2"
}
silent() { # [SETUP]: the exit code of a silent run
    WIN_TIMEOUT=120 exit_of "$(winpath "${1:-$SETUP_EXE}")" /s
}
registered() { win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath >/dev/null 2>&1; }
unregister() { win reg delete 'HKCU\Software\TarnTools9_x64' /f >/dev/null 2>&1 || true; }
restart_server() { # drive letters and types are read when the server starts
    "$TARN_WINESERVER" -k >/dev/null 2>&1 || true
    "$TARN_WINESERVER" -w >/dev/null 2>&1 || true
    setsid "$TARN_WINESERVER" -p </dev/null >/dev/null 2>&1 &
    win cmd /c exit >/dev/null 2>&1 || true
}

# Another installer holds the instance mutex: -102 at once.
coproc HOLDER { win "$TESTS_DIR/hold_mutex.exe" TarnToolsInstaller; }
read -r -t 30 line <&"${HOLDER[0]}" || fail "the mutex holder did not start"
code=$(silent)
exec {HOLDER[1]}>&-
wait "$HOLDER_PID" || true
[ "$code" = -102 ] || fail "second instance: $code"
[ ! -e "$TARGET" ] || fail "a second instance installed"

# An unregistered copy of the product's files, one of its programs running
# from there: the installation ends it before extracting over it. The sample
# program is 64-bit, so a 32-bit installer must find it by its image path.
AIRPLAY='C:\Program Files\TarnTools9\TarnAirPlay.exe'
mkdir -p "$TARGET"
cp "$TARN_BUILD_DIR/sample-product/TarnAirPlay.exe" "$TARGET/"
WIN_TIMEOUT=240 win "$TESTS_DIR/run_exit.exe" "$AIRPLAY" >"$E2E_DIR/airplay.out" 2>&1 &
for _ in $(seq 50); do
    [[ $(win "$TESTS_DIR/process_probe.exe" find TarnAirPlay.exe "$AIRPLAY") == found=1* ]] && break
    sleep 0.2
done

# A fresh machine: installed, registered, linked, reported, and no window
# ever shown: the X server is asked for the installer's window all along.
SHOWN=$E2E_DIR/shown
(while :; do
    xdotool search --onlyvisible --name "${NAME}安装程序" >>"$SHOWN" 2>/dev/null || true
    sleep 0.05
done) &
watcher=$!
start=$(date +%s)
code=$(silent)
kill "$watcher"
[ "$code" = 0 ] || fail "fresh silent run: $code"
[ ! -s "$SHOWN" ] || fail "the silent run showed its window: $(sort -u "$SHOWN")"
for _ in $(seq 50); do grep -q '^exit=' "$E2E_DIR/airplay.out" && break; sleep 0.2; done
grep -q '^exit=-1 ' "$E2E_DIR/airplay.out" ||
    fail "the running program was not ended: $(cat "$E2E_DIR/airplay.out")"
tarn_log "fresh silent installation: $(($(date +%s) - start)) s"
for file in TarnTools.exe TarnLauncher.exe Uninstall.exe Uninstall.xml source.dat "插件/说明.txt"; do
    [ -f "$TARGET/$file" ] || fail "$file not installed: $(ls "$TARGET" 2>&1)"
done
win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath | grep -qF 'C:\Program Files\TarnTools9\' ||
    fail "not registered"
[ -f "$C/users/Public/Desktop/$NAME.lnk" ] || fail "no desktop shortcut: $(ls "$C/users/Public/Desktop")"
[ -f "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/$NAME/$NAME.lnk" ] ||
    fail "no program-menu shortcut"
wait_for_file "$PEER/report-1.json" 10 || fail "no report: $(ls "$PEER")"
[ "$(field 1 success)" = '"1"' ] || fail "report success: $(cat "$PEER/report-1.json")"
[ "$(field 1 retcode)" = 0 ] || fail "report retcode: $(cat "$PEER/report-1.json")"
# A silent run never looks for earlier generations.
[ "$(field 1 opttype)" = 2 ] || fail "report opttype: $(cat "$PEER/report-1.json")"
[ "$(field 1 pccid)" = '"700011"' ] || fail "report source: $(cat "$PEER/report-1.json")"
# Windows 10 on 64 bits, as a 32-bit installer must see it too.
[ "$(field 1 pcos)" = '"10.0_0_64"' ] || fail "report system: $(cat "$PEER/report-1.json")"
# The uninstall entry lives in the 32-bit view, from either build.
uninstall='Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x64'
uninstall_command=$(win reg query 'HKLM\Software\Wow6432Node\'"$uninstall" /v UninstallString 2>/dev/null) ||
    fail "no uninstall entry in the 32-bit view"
grep -qF '"C:\Program Files\TarnTools9\Uninstall.exe"' <<<"$uninstall_command" ||
    fail "the uninstall command is not the quoted uninstaller: $uninstall_command"
if win reg query 'HKLM\Software\'"$uninstall" >/dev/null 2>&1; then
    fail "the uninstall entry is in the 64-bit view"
fi

# Over the registered installation: -101 and nothing touched.
rm "$TARGET/TarnLauncher.exe"
code=$(silent)
[ "$code" = -101 ] || fail "silent run over an installation: $code"
[ ! -e "$TARGET/TarnLauncher.exe" ] || fail "a run over a registered installation installed"
sleep 1
[ "$(reports)" = 1 ] || fail "a run over a registered installation reported"

# A payload that fails its check: -105, and the failure is reported.
unregister
rm -rf "$TARGET"
WORK=$E2E_DIR/work
mkdir -p "$WORK"
cp "$TARN_BUILD_DIR/payload/payload.7z" "$WORK/flipped.7z"
size=$(stat -c %s "$WORK/flipped.7z")
printf '\x5a' | dd of="$WORK/flipped.7z" bs=1 seek=$((size / 2)) conv=notrunc status=none
win "$TESTS_DIR/worker_driver.exe" stamp "$(winpath "$SETUP_EXE")" "$(winpath "$WORK/flipped.7z")" \
    "$(winpath "$WORK/TarnToolsSetup.exe")" || fail "stamping the damaged payload"
code=$(silent "$WORK/TarnToolsSetup.exe")
[ "$code" = -105 ] || fail "damaged payload: $code"
registered && fail "a damaged payload was registered"
wait_for_file "$PEER/report-2.json" 10 || fail "no report of the failure"
[ "$(field 2 success)" = '"0"' ] || fail "failure report: $(cat "$PEER/report-2.json")"
[ "$(field 2 retcode)" = -3 ] || fail "failure report: $(cat "$PEER/report-2.json")"

# The program-files folder on an 8 MB drive: -103 before anything is copied.
rm -rf "$TARGET"
mkdir -p "$E2E_DIR/small"
mount -t tmpfs -o size=8m tmpfs "$E2E_DIR/small" || fail "cannot mount a tmpfs (root needed)"
MOUNTS+=("$E2E_DIR/small")
# The shell gives no program-files folder that does not exist.
mkdir -p "$E2E_DIR/small/Program Files" "$E2E_DIR/small/Program Files (x86)"
ln -sfn "$E2E_DIR/small" "$WINEPREFIX/dosdevices/d:"
# A 32-bit process reads its program-files folder from the 32-bit view, where
# it is "Program Files (x86)"; the proposal maps that back to the 64-bit
# folder on the same drive.
if is_32bit_build; then
    current='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion'
    programs='D:\Program Files (x86)'
    restore='C:\Program Files (x86)'
else
    current='HKLM\Software\Microsoft\Windows\CurrentVersion'
    programs='D:\Program Files'
    restore='C:\Program Files'
fi
win reg add "$current" /v ProgramFilesDir /d "$programs" /f >/dev/null
restart_server
code=$(silent)
[ "$code" = -103 ] || fail "small drive: $code"
[ -z "$(ls "$E2E_DIR/small/Program Files/TarnTools9" 2>/dev/null)" ] ||
    fail "something was installed on the small drive"
registered && fail "the small drive was registered"
win reg add "$current" /v ProgramFilesDir /d "$restore" /f >/dev/null

# No fixed drive to propose, and a roaming folder the shell cannot give: the
# proposed user-data folder is no drive path at all, and the run ends with
# -107.
for drive in c: d: z:; do
    win reg add 'HKLM\Software\Wine\Drives' /v "$drive" /d network /f >/dev/null
done
folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
win reg add "$folders" /v AppData /t REG_EXPAND_SZ /d 'C:\Da|ta' /f >/dev/null
restart_server
code=$(silent)
[ "$code" = -107 ] || fail "no usable user-data folder: $code"
[ ! -e "$TARGET/TarnTools.exe" ] || fail "installed without a user-data folder"
registered && fail "registered without a user-data folder"
echo ok
