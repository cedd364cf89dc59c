# Every window of the first page at 100, 150 and 200 %: the main window and
# its options panel (which grows the window by 88 scaled pixels and shrinks it
# back), the bad-target box for a relative folder, the agreement and privacy
# windows, and the folder dialog of the browse button; closed on the first
# page each run ends with -107.
source "$(dirname "$0")/lib.sh"
e2e_private_network
# Room for the main window with its options at 200 %.
e2e_display 1600x1100
e2e_start
source "$(dirname "$0")/installer_lib.sh"
log_peer_start "$E2E_DIR/peer"
TARGET="$WINEPREFIX/drive_c/Program Files/TarnTools9"

# A web window opened from the main window, shown and closed by its button.
web_window() { # BUTTON LAYOUT NAME
    main_click "$1"
    local size want="$((800 * DPI / 96))x$((480 * DPI / 96))" limit
    limit=$(deadline 20)
    while :; do
        wait_window wnd_user_argment 20
        size="$((WR - WL))x$((WB - WT))"
        [ "$size" != "$want" ] && in_time "$limit" || break
        sleep 0.25
    done
    [ "$size" = "$want" ] || fail "$3 window at $DPI: $size"
    sleep 1
    shot "$3"
    click wnd_user_argment "$2" btn_close
    wait_no_window wnd_user_argment 10 || fail "the $3 window did not close"
    # The owner comes back to life once the modal loop has ended.
    sleep 1
}

#     DPI  main      with options
for row in "96 640x400 640x488" "144 960x600 960x732" "192 1280x800 1280x976"; do
    read -r dpi closed open <<<"$row"
    [ -n "$(e2e_scales "$dpi")" ] || continue
    use_dpi "$dpi"
    setup_start
    wait_window "$MAIN_CLASS" 30
    [ "$(main_size)" = "$closed" ] || fail "main window at $dpi: $(main_size)"
    sleep 1
    shot page0

    main_click option_more
    [ "$(main_size)" = "$open" ] || fail "options open at $dpi: $(main_size)"
    shot options
    main_click option_more
    [ "$(main_size)" = "$closed" ] || fail "options closed at $dpi: $(main_size)"
    main_click btn_more
    [ "$(main_size)" = "$open" ] || fail "options opened by its label at $dpi: $(main_size)"

    # The browse button's folder dialog, cancelled.
    main_click btn_browseinstpath +ver_userdefine
    wait_window '#32770' 20
    sleep 0.5
    shot browse
    focus_window '#32770'
    xdotool key Escape
    wait_no_window '#32770' 10 || fail "the folder dialog stayed at $dpi"

    # A relative folder: the bad-target box, and nothing installed.
    main_type edit_installpath Apps
    main_click check_agree@box
    main_click btn_start
    wait_window "$BOX_CLASS" 20
    [ "$((WR - WL))x$((WB - WT))" = "$((480 * dpi / 96))x$((178 * dpi / 96))" ] ||
        fail "message box at $dpi: $((WR - WL))x$((WB - WT))"
    sleep 0.5
    shot bad-target
    box_click btn_ok
    wait_no_window "$BOX_CLASS" 10 || fail "the bad-target box stayed at $dpi"
    [ ! -e "$TARGET" ] || fail "a relative folder installed at $dpi"

    web_window btn_liscense wnd_agreement_zh_CN.xml agreement
    web_window btn_privacy wnd_privacy_zh_CN.xml privacy

    main_click btn_close
    code=$(setup_exit)
    [ "$code" = -107 ] || fail "closed on the first page at $dpi: $(cat "$SETUP_OUT")"
done
echo ok
