# The agreement and privacy windows of the real installer, opened by their
# links on the first page, under Wine, which embeds no browser engine: each
# shows the text the installer carries instead of a blank page, at 100, 150
# and 200 %. The agreement is scrolled to its end by End and by PgDn
# repeated, and back by Home; where the view stands is read from the screen:
# the scroll bar's thumb against its track, and the text's pixels.
source "$(dirname "$0")/lib.sh"
e2e_private_network
# Room for the agreement window at 200 % (1600 x 960).
e2e_display 1700x1100
e2e_start
source "$(dirname "$0")/installer_lib.sh"
log_peer_start "$E2E_DIR/peer"
PAGE_CLASS=wnd_user_argment

# view_state: "DARK THUMB_TOP THUMB_BOTTOM TRACK_TOP TRACK_BOTTOM SIGNATURE" of
# the text view at CL CT CR CB on the screen now (rows from the view's top): how many pixels of the
# text area are dark, the thumb's first and last rows (-1 without one) in
# the bar's middle column, the track's ends, and a hash of the text area.
view_state() {
    # Only the view's region: a whole screen at 200 % is slow to read back.
    import -window root -crop "$((CR - CL))x$((CB - CT))+$CL+$CT" +repage "$E2E_DIR/now.png" \
        2>/dev/null || fail "no screenshot"
    /usr/bin/python3 - "$E2E_DIR/now.png" "$DPI" <<'PY'
import hashlib, sys
from PIL import Image
view = Image.open(sys.argv[1]).convert("RGB")
dpi = int(sys.argv[2])
s = lambda n: n * dpi // 96
width, height = view.size
# The layout's insets: 24 left, 8 top, 10 right, 16 bottom; the bar 8 wide.
text = view.crop((s(24), s(8), width - s(10) - s(8), height - s(16)))
dark = sum(text.convert("L").histogram()[:150])
x = width - s(10) - s(4)
track_top, track_bottom = s(8), height - s(16) - 1
thumb = [y for y in range(track_top, track_bottom + 1)
         if all(abs(a - b) <= 6 for a, b in zip(view.getpixel((x, y)), (0xB4, 0xBD, 0xCA)))]
first, last = (thumb[0], thumb[-1]) if thumb else (-1, -1)
print(dark, first, last, track_top, track_bottom, hashlib.sha1(text.tobytes()).hexdigest())
PY
}

# open_page LINK LAYOUT VIEW: the page window opened by its link, at its
# layout size, and CL CT CR CB set to its text view once that shows text.
open_page() {
    main_click "$1"
    local size want="$((800 * DPI / 96))x$((480 * DPI / 96))" limit
    limit=$(deadline 20)
    while :; do
        wait_window "$PAGE_CLASS" 20
        size="$((WR - WL))x$((WB - WT))"
        [ "$size" != "$want" ] && in_time "$limit" || break
        sleep 0.25
    done
    [ "$size" = "$want" ] || fail "$3 window at $DPI: $size"
    control_rect "$PAGE_CLASS" "$2" "$3" "+$3" "-${3%_text}_browser"
    # No engine: the text shows at once; at most after the bounded wait.
    for _ in $(seq 30); do
        read -r DARK TTOP TBOT KTOP KBOT SIG <<<"$(view_state)"
        [ -n "$SIG" ] || fail "the screen could not be read"
        [ "$DARK" -gt 500 ] && return 0
        sleep 0.5
    done
    fail "$3 shows no text at $DPI ($DARK dark pixels)"
}

close_page() {
    click "$PAGE_CLASS" "$1" btn_close
    wait_no_window "$PAGE_CLASS" 10 || fail "the page window did not close at $DPI"
    sleep 1
}

# key KEY: one key to the page window, then the state it leaves.
key() {
    xdotool key "$1"
    sleep 0.3
    read -r DARK TTOP TBOT KTOP KBOT SIG <<<"$(view_state)"
    [ -n "$SIG" ] || fail "the screen could not be read"
}

for dpi in $(e2e_scales 96 144 192); do
    use_dpi "$dpi"
    setup_start
    wait_window "$MAIN_CLASS" 30
    sleep 1

    open_page btn_liscense wnd_agreement_zh_CN.xml agreement_text
    # At the top, with a bar: the text is longer than the window.
    [ "$TTOP" -ge 0 ] || fail "no scroll bar thumb at $dpi"
    [ "$TTOP" -le $((KTOP + 2)) ] || fail "thumb not at the top at $dpi: $TTOP, track $KTOP"
    [ "$TBOT" -lt $((KBOT - 10)) ] || fail "thumb fills the track at $dpi"
    top_sig=$SIG
    shot agreement-text

    focus_window "$PAGE_CLASS"
    key End
    [ "$TBOT" -ge $((KBOT - 2)) ] || fail "End left the thumb at $TTOP-$TBOT of $KTOP-$KBOT at $dpi"
    [ "$SIG" != "$top_sig" ] || fail "End did not move the text at $dpi"
    end_sig=$SIG
    shot agreement-text-end
    # Already at the end: PgDn changes nothing.
    key Next
    [ "$SIG" = "$end_sig" ] || fail "PgDn moved past the end at $dpi"
    key Home
    [ "$SIG" = "$top_sig" ] || fail "Home did not bring the top back at $dpi"
    [ "$TTOP" -le $((KTOP + 2)) ] || fail "Home left the thumb at $TTOP at $dpi"

    # PgDn repeated reaches the same end, over more than one page.
    presses=0
    while [ "$TBOT" -lt $((KBOT - 2)) ] && [ "$presses" -lt 30 ]; do
        before=$SIG
        key Next
        presses=$((presses + 1))
        [ "$SIG" != "$before" ] || fail "PgDn did not move the text at $dpi (press $presses)"
    done
    [ "$presses" -ge 2 ] || fail "the agreement fits in $presses pages at $dpi"
    [ "$SIG" = "$end_sig" ] || fail "PgDn ended elsewhere than End at $dpi"
    close_page wnd_agreement_zh_CN.xml

    open_page btn_privacy wnd_privacy_zh_CN.xml privacy_text
    shot privacy-text
    close_page wnd_privacy_zh_CN.xml

    main_click btn_close
    code=$(setup_exit)
    [ "$code" = -107 ] || fail "closed on the first page at $dpi: $(cat "$SETUP_OUT")"
done
echo ok
