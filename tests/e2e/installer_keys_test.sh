# The installer worked by the keyboard alone (Tab, Shift+Tab, Space, Enter
# and typing): the focus ring in the skin's accent colour at 192, 144 and
# 96 DPI, checked by its pixels and left as screenshots; Enter and Escape
# doing nothing before the keyboard moved the focus; then at the last scale the
# terms agreed, the folder panel opened and a folder typed, a box answered,
# the installation started, and the product started from the finished page.
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display 2000x1200
e2e_start
source "$(dirname "$0")/installer_lib.sh"

C=$WINEPREFIX/drive_c
PEER=$E2E_DIR/peer
log_peer_start "$PEER"
ACCENT=0E70AA

# keys KEY...: keystrokes to whatever window has the X focus.
keys() {
    xdotool key --delay 120 "$@"
    sleep 0.4
}

# ring_left NAME [+SHOWN...]: the colour (RRGGBB) of the pixel just left of
# control NAME of the main window, halfway down, on a fresh screenshot.
ring_left() {
    control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" "$@"
    import -window root "$E2E_DIR/ring.png" 2>/dev/null || fail "no screenshot"
    local hex
    hex=$(convert "$E2E_DIR/ring.png" -format "%[hex:u.p{$((CL - 1)),$(((CT + CB) / 2))}]" info:)
    echo "${hex:0:6}"
}

# ring_on NAME [+SHOWN...]: true once control NAME shows the focus ring; a
# loaded machine paints it, or even takes the keys, a while after they went.
ring_on() {
    local limit
    limit=$(deadline 5)
    while :; do
        [ "$(ring_left "$@")" = "$ACCENT" ] && return 0
        in_time "$limit" || return 1
        sleep 0.2
    done
}

read -r -a scales <<<"$(e2e_scales 192 144 96 | tr '\n' ' ')"
for dpi in "${scales[@]}"; do
    use_dpi "$dpi"
    setup_start
    wait_window "$MAIN_CLASS" 30
    focus_window "$MAIN_CLASS"
    sleep 1
    # No focus yet: no ring, and Enter and Escape mean nothing.
    [ "$(ring_left check_agree)" != "$ACCENT" ] || fail "a ring before any key at $dpi"
    keys Return Escape space
    sleep 1
    grep -q '^exit=' "$SETUP_OUT" && fail "Enter or Escape ended the installer at $dpi"
    [ -z "$(windows "$BOX_CLASS")" ] || fail "Enter or Escape opened a box at $dpi"
    # btn_close, then check_agree (btn_start is disabled until agreed).
    keys Tab Tab
    ring_on check_agree || fail "no focus ring on check_agree at $dpi"
    [ "$(ring_left btn_close)" != "$ACCENT" ] || fail "the ring stayed on btn_close at $dpi"
    shot focus-check_agree
    keys shift+Tab
    ring_on btn_close || fail "Shift+Tab did not go back to btn_close at $dpi"
    shot focus-btn_close
    echo "$dpi: the ring followed Tab and Shift+Tab"
    [ "$dpi" = "${scales[-1]}" ] && break
    keys alt+F4
    [ "$(setup_exit)" = 0 ] || fail "Alt+F4 on the first page at $dpi: $(cat "$SETUP_OUT")"
done

# At the last scale, from btn_close: agree with Space; the start button takes the
# focus once enabled.
keys Tab space
keys shift+Tab
ring_on btn_start || fail "btn_start did not take the focus once enabled"
# Forward to option_more (check_agree, btn_liscense, btn_privacy, btn_more,
# option_more) and open the folder panel with Space.
keys Tab Tab Tab Tab Tab space
sleep 0.5
[ "$(main_size)" = "$((640 * dpi / 96))x$((488 * dpi / 96))" ] ||
    fail "Space on option_more did not open the panel: $(main_size)"
# The edit takes part in the order: Tab puts the typing there.
keys Tab
keys End shift+Home Delete
xdotool type --delay 30 'Apps'
sleep 0.3
shot focus-edit_installpath
# Back to btn_start through the edit and the links: Enter starts; the
# relative folder gets the bad-target box, answered by the keyboard too.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
ring_on btn_start +ver_userdefine || fail "Shift+Tab did not reach btn_start"
echo "$dpi: agreed, panel opened and a folder typed by keys"
keys Return
wait_window "$BOX_CLASS" 20
focus_window "$BOX_CLASS"
sleep 0.5
keys Return Escape
[ -n "$(windows "$BOX_CLASS")" ] || fail "Enter or Escape answered the box without a focus"
# btn_close, then btn_ok (the warning box shows no other button).
keys Tab Tab
shot box-focus-btn_ok
keys Return
wait_no_window "$BOX_CLASS" 10 || fail "Enter on btn_ok left the box open"
[ -z "$(find "$C" -maxdepth 1 -name 'Apps*')" ] || fail "a relative folder installed"

# The real folder, typed, then the installation by Enter on btn_start.
focus_window "$MAIN_CLASS"
keys Tab Tab Tab Tab Tab Tab
keys End shift+Home Delete
xdotool type --delay 30 'C:\KeysApps'
sleep 0.3
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys Return
echo "$dpi: the bad-target box answered by keys"
wait_for_file "$PEER/report-1.json" 60 || fail "no report of the installation by keys"
sleep 1
launcher=$(find "$C/KeysApps" -name TarnLauncher.exe 2>/dev/null | head -1)
[ -n "$launcher" ] || fail "not installed into C:\\KeysApps"
# The finished page: Tab goes on from the hidden start button to btn_run.
focus_window "$MAIN_CLASS"
keys Tab
ring_on btn_run tab_main_view=2 +ver_userdefine ||
    ring_on btn_run tab_main_view=2 -ver_userdefine ||
    fail "Tab on the finished page did not reach btn_run"
shot focus-btn_run
keys Return
[ "$(setup_exit)" = 0 ] || fail "start using by Enter: $(cat "$SETUP_OUT")"
python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); sys.exit(r["success"] != "1")' \
    "$PEER/report-1.json" || fail "report: $(cat "$PEER/report-1.json")"
echo ok
