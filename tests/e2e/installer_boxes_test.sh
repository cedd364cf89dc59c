# The install-start checks as the user meets them at 100 %: a target on a
# drive with too little room gives the low-space box and installs nothing;
# the product running from the installation folder gives the running-product
# box, where declining leaves it running and confirming ends it; an empty
# user-data folder gives the bad-user-data box.
source "$(dirname "$0")/lib.sh"
e2e_private_network
MOUNTS=()
boxes_end() {
    "$TARN_WINESERVER" -k >/dev/null 2>&1 || true
    "$TARN_WINESERVER" -w >/dev/null 2>&1 || true
    for mount in "${MOUNTS[@]}"; do umount "$mount" 2>/dev/null || umount -l "$mount" || true; done
    e2e_end
}
e2e_display
e2e_start
trap boxes_end EXIT
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
PEER=$E2E_DIR/peer
log_peer_start "$PEER"

# An 8 MB drive D:, read when the server starts.
mkdir -p "$E2E_DIR/small"
mount -t tmpfs -o size=8m tmpfs "$E2E_DIR/small" || fail "cannot mount a tmpfs (root needed)"
MOUNTS+=("$E2E_DIR/small")
ln -sfn "$E2E_DIR/small" "$WINEPREFIX/dosdevices/d:"
"$TARN_WINESERVER" -k >/dev/null 2>&1 || true
"$TARN_WINESERVER" -w >/dev/null 2>&1 || true
setsid "$TARN_WINESERVER" -p </dev/null >/dev/null 2>&1 &
win cmd /c exit >/dev/null 2>&1 || true
# The window probe ended with the server it was started under.
probe_start

setup_start
wait_window "$MAIN_CLASS" 30
main_click option_more
main_type edit_installpath 'D:\Apps'
main_click check_agree@box
main_click btn_start
wait_window "$BOX_CLASS" 20
sleep 0.5
shot low-space
box_click btn_ok
wait_no_window "$BOX_CLASS" 10 || fail "the low-space box stayed"
[ -z "$(find "$E2E_DIR/small" -type f)" ] || fail "files went to the small drive"
main_click btn_close
[ "$(setup_exit)" = -107 ] || fail "closed after the low-space box: $(cat "$SETUP_OUT")"

# An installation whose product is running.
code=$(WIN_TIMEOUT=120 exit_of "$(winpath "$SETUP_EXE")" /s)
[ "$code" = 0 ] || fail "silent installation: $code"
wait_for_file "$PEER/report-1.json" 10 || fail "no report of the silent installation"
PRODUCT_OUT=$E2E_DIR/product.out
WIN_TIMEOUT=240 win "$TESTS_DIR/run_exit.exe" 'C:\Program Files\TarnTools9\TarnTools.exe' \
    >"$PRODUCT_OUT" 2>&1 &
found=
for _ in $(seq 50); do
    found=$(win "$TESTS_DIR/process_probe.exe" find TarnTools.exe \
        'C:\Program Files\TarnTools9\TarnTools.exe' | tr -d '\r')
    [[ $found == found=1* ]] && break
    sleep 0.2
done
[[ $found == found=1* ]] || fail "the product did not start: $found"

setup_start
wait_window "$MAIN_CLASS" 30
main_click check_agree@box
main_click btn_start
wait_window "$BOX_CLASS" 20
sleep 0.5
shot running-product
box_click btn_no
wait_no_window "$BOX_CLASS" 10 || fail "the running-product box stayed after declining"
sleep 1
grep -q '^exit=' "$PRODUCT_OUT" && fail "declining ended the product: $(cat "$PRODUCT_OUT")"
[ ! -e "$PEER/report-2.json" ] || fail "declining installed"

# Confirming ends the product. The sample product records no user-data
# folder ("path=" in its settings), so the proposal is empty and the next
# check stops at the bad-user-data box; with a folder typed in, it installs.
main_click btn_start
wait_window "$BOX_CLASS" 20
box_click btn_ok
for _ in $(seq 25); do grep -q '^exit=' "$PRODUCT_OUT" && break; sleep 0.2; done
grep -q '^exit=-1 ' "$PRODUCT_OUT" || fail "the product was not ended: $(cat "$PRODUCT_OUT")"
wait_window "$BOX_CLASS" 20
sleep 0.5
shot bad-user-data
box_click btn_ok
wait_no_window "$BOX_CLASS" 10 || fail "the bad-user-data box stayed"
[ ! -e "$PEER/report-2.json" ] || fail "installed without a user-data folder"
main_click option_more
main_type edit_datapath 'C:\UserData'
main_click btn_start
wait_for_file "$PEER/report-2.json" 30 || fail "no installation after confirming"
sleep 1
shot finished-over-running
main_click btn_close
[ "$(setup_exit)" = 0 ] || fail "closed on the finished page: $(cat "$SETUP_OUT")"
[ -f "$C/users/Public/Desktop/鹰隼助理.lnk" ] || fail "no desktop shortcut after closing"
echo ok
