# The installer driven by clicks as a user would at 100 %: closed on its
# first page (-107); then agreed, started, watched while the progress moves,
# and left through "start using" on the finished page, which starts the
# product and leaves the desktop shortcut (0).
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display
e2e_start
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
# The sample product alone installs in a blink: a copy of the installer
# carries it with 800 more files, so that the progress can be watched.
WORK=$E2E_DIR/work
mkdir -p "$WORK/product/bulk"
cp -r "$TARN_BUILD_DIR/sample-product/." "$WORK/product/"
head -c $((800 * 32768)) /dev/urandom | (cd "$WORK/product/bulk" && split -b 32768 -a 3 - part)
(cd "$WORK/product" && 7zz a -t7z -m0=lzma2 -mx=1 -mf=BCJ -ms=on -bso0 -bsp0 "$WORK/bulk.7z" '*')
win "$TESTS_DIR/worker_driver.exe" stamp "$(winpath "$SETUP_EXE")" "$(winpath "$WORK/bulk.7z")" \
    "$(winpath "$WORK/TarnToolsSetup.exe")" || fail "stamping the larger payload"
SETUP_EXE=$WORK/TarnToolsSetup.exe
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

# The start button does nothing until the terms are agreed to; then the
# installation runs.
setup_start
wait_window "$MAIN_CLASS"
sleep 1
main_click btn_start
sleep 1
[ ! -e "$TARGET" ] || fail "the start button worked before the terms were agreed to"
main_click check_agree@box
shot page0-agreed

# While it installs, the bar and its percentage change: pictures of that row,
# taken as fast as the display allows, are told apart by their signatures.
control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" label_install_percent tab_main_view=1
row_bottom=$CB
control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" pro_install tab_main_view=1
row="$((CR - CL))x$((row_bottom - CT))+$CL+$CT"
row_signature() { import -window root -crop "$row" png:- 2>/dev/null | identify -format '%#' -; }
before=$(row_signature)
mkdir -p "$E2E_DIR/frames"
main_click btn_start
(
    n=0
    while [ ! -e "$E2E_DIR/frames/stop" ] && [ $n -lt 200 ]; do
        n=$((n + 1))
        import -window root -crop "$row" "$E2E_DIR/frames/$n.png" 2>/dev/null || true
    done
) &
sampler=$!
sleep 0.3
shot installing
wait_for_file "$PEER/report-1.json" 30 || fail "no report of the installation"
sleep 1
touch "$E2E_DIR/frames/stop"
wait "$sampler" || true
shot finished
# The first page's and the finished page's pictures of the row do not count.
after=$(row_signature)
declare -A seen=()
for frame in "$E2E_DIR"/frames/*.png; do
    signature=$(identify -format '%#' "$frame")
    [ "$signature" = "$before" ] || [ "$signature" = "$after" ] || seen[$signature]=1
done
tarn_log "$(ls "$E2E_DIR/frames" | wc -l) pictures of the progress row, ${#seen[@]} while installing"
[ "${#seen[@]}" -ge 2 ] || fail "the progress row did not move while installing"
[ -f "$TARGET/TarnLauncher.exe" ] || fail "not installed"

# "Start using": the launcher starts the product; the shortcut is made.
main_click btn_run tab_main_view=2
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
