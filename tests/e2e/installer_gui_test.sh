# The installer driven by clicks as a user would at 100 %: closed on its
# first page (-107); then agreed, started, watched while the progress moves,
# and left through "start using" on the finished page, which starts the
# product and leaves the desktop shortcut (0).
source "$(dirname "$0")/lib.sh"
e2e_display 81
e2e_start
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
PEER=$E2E_DIR/peer
log_peer_start "$PEER"

# Closed on the first page: nothing installed, -107.
setup_start
wait_window "$MAIN_CLASS"
[ "$(main_size)" = 640x400 ] || fail "main window: $(main_size)"
sleep 1
shot page0
main_click btn_close
[ "$(setup_exit)" = -107 ] || fail "closed on the first page: $(cat "$SETUP_OUT")"
[ ! -e "$TARGET" ] || fail "closing on the first page installed"

# The start button does nothing until the terms are agreed to.
setup_start
wait_window "$MAIN_CLASS"
sleep 1
main_click btn_start
sleep 1
[ ! -e "$TARGET" ] || fail "the start button worked before the terms were agreed to"
main_click check_agree@box
shot page0-agreed
main_click btn_start

# While it installs, the bar and its percentage change; the pictures of that
# row are told apart by their signatures.
control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" label_install_percent
percent_box="$((CR - CL))x$((CB - CT + 20))+$CL+$((CT - 20))"
declare -A seen=()
for n in $(seq 60); do
    signature=$(import -window root -crop "$percent_box" png:- 2>/dev/null | identify -format '%#' -)
    seen[$signature]=1
    [ "$n" = 2 ] && shot installing
    win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath >/dev/null 2>&1 && break
    sleep 0.1
done
[ "${#seen[@]}" -ge 2 ] || fail "the progress row never changed while installing"
wait_for_file "$PEER/report-1.json" 20 || fail "no report of the installation"
sleep 1
shot finished
[ -f "$TARGET/TarnLauncher.exe" ] || fail "not installed"

# "Start using": the launcher starts the product; the shortcut is made.
main_click btn_run
[ "$(setup_exit)" = 0 ] || fail "start using: $(cat "$SETUP_OUT")"
[ -f "$C/users/Public/Desktop/鹰隼助理.lnk" ] || fail "no desktop shortcut"
running=
for _ in $(seq 50); do
    running=$(win "$TESTS_DIR/process_probe.exe" find TarnTools.exe \
        'C:\Program Files\TarnTools9\TarnTools.exe' | tr -d '\r')
    [[ $running == found=1* ]] && break
    sleep 0.2
done
[[ $running == found=1* ]] || fail "the product did not start: $running"
python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); sys.exit(r["success"] != "1" or r["opttype"] != 0)' \
    "$PEER/report-1.json" || fail "report: $(cat "$PEER/report-1.json")"
echo ok
