# Generations 7.0 and 8.0 (64-bit) registered, the installer started by
# clicks at 100 %: the option box asks what to do with them. The first option
# removes them behind the loading box, confirms with the success box and
# installs (outcome 1 in the report); the second installs beside them and
# removes nothing (outcome 2).
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display
e2e_start
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
NAME=鹰隼助理
PROGRAMS="$C/ProgramData/Microsoft/Windows/Start Menu/Programs"
DESKTOP=$C/users/Public/Desktop
GEN8="$C/Program Files/TarnTools8"
GEN7=$C/TarnTools7
UNINSTALL='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
KEYS=('HKCU\Software\TarnTools8\x64' 'HKCU\Software\TarnTools7' "$UNINSTALL\\TarnTools8_x64"
    "$UNINSTALL\\TarnTools7")
PEER=$E2E_DIR/peer
log_peer_start "$PEER"

plant() {
    mkdir -p "$GEN8" "$GEN7" "$PROGRAMS/${NAME}8.0/x64" "$DESKTOP"
    cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$GEN8/"
    cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$GEN7/"
    echo "generation 8 database" >"$GEN8/data.db"
    echo link >"$PROGRAMS/${NAME}8.0/x64/${NAME}8.0(64位).lnk"
    echo link >"$DESKTOP/${NAME}8.0(64位).lnk"
    echo link >"$DESKTOP/${NAME}7.0.lnk"
    win reg add 'HKCU\Software\TarnTools8\x64' /v AppPath /d 'C:\Program Files\TarnTools8\' /f >/dev/null
    win reg add 'HKCU\Software\TarnTools7' /v AppPath /d 'C:\TarnTools7\' /f >/dev/null
    win reg add "$UNINSTALL\\TarnTools8_x64" /v DisplayName /d old8 /f >/dev/null
    win reg add "$UNINSTALL\\TarnTools7" /v DisplayName /d old7 /f >/dev/null
}
# outcome N: the earlier-generation outcome of the N-th report.
outcome() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["opttype"])' \
        "$PEER/report-$1.json"
}
# ask: starts the installer, agrees and starts; the option box shows.
ask() {
    setup_start
    wait_window "$MAIN_CLASS" 30
    main_click check_agree@box
    main_click btn_start
    wait_window "$BOX_CLASS" 20
    sleep 0.5
}

# First option: removed first, then installed.
plant
ask
shot option-box
box_click btn_ok "${OPTION_BOX[@]}"
# The box lives as long as the removal, a few seconds: one sighting is proof
# enough that it showed.
seen=
limit=$(deadline 30)
while in_time "$limit"; do
    if [ -n "$(windows loadingbox)" ]; then
        seen=1
        shot loading-box
        break
    fi
    sleep 0.1
done
[ -n "$seen" ] || fail "no loading box while the earlier generations were removed"
wait_no_window loadingbox 20 || fail "the loading box stayed"
wait_window "$BOX_CLASS" 10
sleep 0.5
shot removed
box_click btn_ok
wait_for_file "$PEER/report-1.json" 30 || fail "no installation after the removal"
[ "$(outcome 1)" = 1 ] || fail "outcome after removing: $(cat "$PEER/report-1.json")"
[ ! -e "$GEN8" ] || fail "generation 8's folder stayed: $(find "$GEN8")"
[ ! -e "$GEN7" ] || fail "generation 7's folder stayed"
[ ! -e "$PROGRAMS/${NAME}8.0/x64" ] || fail "generation 8's menu folder stayed"
[ ! -e "$DESKTOP/${NAME}8.0(64位).lnk" ] || fail "generation 8's desktop link stayed"
[ ! -e "$DESKTOP/${NAME}7.0.lnk" ] || fail "generation 7's desktop link stayed"
for key in "${KEYS[@]}"; do
    win reg query "$key" >/dev/null 2>&1 && fail "$key stayed"
done
sleep 1
main_click btn_close
[ "$(setup_exit)" = 0 ] || fail "closed on the finished page: $(cat "$SETUP_OUT")"

# Second option: installed beside them, nothing of theirs removed. The
# installation now present records its user-data folder as the product
# would, in its escaped form.
printf '[Network]\r\npath=C:/Users/Public/TarnTools9/\r\n' >"$C/Program Files/TarnTools9/setting.cfg"
plant
ask
box_click check_2@box "${OPTION_BOX[@]}"
shot option-box-second
box_click btn_ok "${OPTION_BOX[@]}"
wait_for_file "$PEER/report-2.json" 30 || fail "no installation with the second option"
[ "$(outcome 2)" = 2 ] || fail "outcome when keeping: $(cat "$PEER/report-2.json")"
[ "$(cat "$GEN8/data.db")" = "generation 8 database" ] || fail "generation 8 was touched"
[ -f "$GEN7/TarnTools.exe" ] || fail "generation 7 was touched"
[ -f "$DESKTOP/${NAME}7.0.lnk" ] || fail "generation 7's desktop link went"
for key in "${KEYS[@]}"; do
    win reg query "$key" >/dev/null 2>&1 || fail "$key went"
done
sleep 1
main_click btn_close
[ "$(setup_exit)" = 0 ] || fail "closed on the finished page: $(cat "$SETUP_OUT")"
echo ok
