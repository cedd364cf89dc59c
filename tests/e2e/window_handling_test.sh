# Moving, closing and sizing the installer's windows as a user would, under
# Xvfb with the real skin at 96, 144 and 192 DPI: each window drags by its
# caption area (the main window, the message box and the loading box by all
# of it, the page windows by their top 46 pixels), a press on a button or
# below a page window's caption moves nothing; the loading box refuses
# Alt+F4, its system menu's Close and WM_CLOSE from another process until
# its wait is over; the keyboard's Size command and a maximise change no
# window's size. Also runs the kit's keyboard window tests on the display.
source "$(dirname "$0")/lib.sh"
e2e_display 2400x1400
e2e_start
source "$(dirname "$0")/installer_lib.sh"
export TARN_BUILD_DIR

out=$(WIN_TIMEOUT=120 win "$TESTS_DIR/tarn_unit_tests.exe" --gtest_filter='KitKeys.*' 2>&1 |
    tr -d '\r')
grep -q '^\[  PASSED  \] 6 tests' <<<"$out" || fail "kit keyboard window tests: $out"
! grep -q SKIPPED <<<"$out" || fail "kit keyboard window tests skipped on a display: $out"

# start_driver NAME ARGS...: box_driver (or the skin viewer) in the
# background until it says ready.
start_driver() {
    DRIVER_OUT=$E2E_DIR/$1.out
    shift
    : >"$DRIVER_OUT"
    (WIN_TIMEOUT=120 win "$@" | stdbuf -oL tr -d '\r' >"$DRIVER_OUT") &
    DRIVER_PID=$!
    local limit
    limit=$(deadline 60)
    while in_time "$limit"; do
        grep -q '^ready$' "$DRIVER_OUT" && return 0
        grep -q '^no-' "$DRIVER_OUT" && break
        sleep 0.1
    done
    cat "$DRIVER_OUT"
    fail "$1 did not come up"
}

# drag CLASS X Y: presses at (X, Y) in screen pixels, moves by 60, 40 in
# steps and releases; sets MOVED to "DX DY", how far the window went.
drag() {
    local class=$1 x=$2 y=$3
    wait_window "$class"
    local l0=$WL t0=$WT
    xdotool mousemove "$x" "$y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for step in 1 2 3 4 5 6; do
        xdotool mousemove $((x + 10 * step)) $((y + 40 * step / 6))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.4
    wait_window "$class"
    MOVED="$((WL - l0)) $((WT - t0))"
}

# expect_drag CLASS X Y WANT WHAT: a drag from (X, Y) moved the window by
# WANT ("60 40" or "0 0").
expect_drag() {
    drag "$1" "$2" "$3"
    [ "$MOVED" = "$4" ] || fail "$5 at $dpi: moved by $MOVED, expected $4"
    echo "$5 at $dpi: moved by $MOVED"
}

size_of() {
    wait_window "$1"
    echo "$((WR - WL))x$((WB - WT))"
}

# no_resize CLASS: the system menu offers no Size (Alt+Space, "s"), and the
# Size command itself (as that menu item would send it), driven by the
# keyboard's arrows and Enter, or a maximise leave the size as it was.
no_resize() {
    local before
    before=$(size_of "$1")
    focus_window "$1"
    xdotool key --delay 200 alt+space s
    sleep 0.3
    xdotool key --delay 100 Escape Escape
    sleep 0.3
    [ "$(size_of "$1")" = "$before" ] || fail "$1 at $dpi: Alt+Space Size resized it"
    post_message "$1" 274 61440 || fail "posting SC_SIZE to $1"
    sleep 0.5
    focus_window "$1"
    xdotool key --delay 100 Right Right Right Down Down Return
    sleep 0.5
    [ "$(size_of "$1")" = "$before" ] || fail "$1 at $dpi: SC_SIZE and the arrows resized it"
    post_message "$1" 274 61488 || fail "posting SC_MAXIMIZE to $1"
    sleep 0.5
    [ "$(size_of "$1")" = "$before" ] || fail "$1 at $dpi: SC_MAXIMIZE resized it"
    echo "$1 at $dpi: still $before after Alt+Space Size, SC_SIZE with arrows and SC_MAXIMIZE"
}

scale() { echo $(($1 * dpi / 96)); }

for dpi in $(e2e_scales 96 144 192); do
    use_dpi "$dpi"

    # The main window's layout in the kit's viewer: dragged anywhere but on
    # a control.
    coproc VIEWER { WIN_TIMEOUT=120 win "$TESTS_DIR/skin_viewer.exe" "$(winpath "$SKIN_ZIP")" \
        "$MAIN_LAYOUT" --at 100,100 2>&1; }
    read -r -t 60 line <&"${VIEWER[0]}" || fail "the viewer did not start"
    wait_window TarnSkinViewer 30
    expect_drag TarnSkinViewer $((WL + $(scale 320))) $((WT + $(scale 200))) "60 40" "main window"
    expect_drag TarnSkinViewer $((WL + $(scale 8))) $((WB - $(scale 8))) "60 40" \
        "main window by its bottom-left corner"
    # btn_start (disabled as loaded) and btn_close: a press there is theirs.
    expect_drag TarnSkinViewer $((WL + $(scale 612))) $((WT + $(scale 26))) "0 0" \
        "main window from btn_close"
    no_resize TarnSkinViewer
    echo close >&"${VIEWER[1]}"
    wait "$VIEWER_PID" 2>/dev/null || true

    start_driver message "$TESTS_DIR/box_driver.exe" message warning
    wait_window "$BOX_CLASS"
    expect_drag "$BOX_CLASS" $((WL + $(scale 240))) $((WT + $(scale 80))) "60 40" "message box"
    expect_drag "$BOX_CLASS" $((WL + $(scale 10))) $((WT + $(scale 10))) "60 40" \
        "message box by its corner"
    no_resize "$BOX_CLASS"
    # Still a box that answers: btn_ok closes it.
    read -r bl bt br bb <<<"$(sed -n 's/^rect btn_ok //p' "$DRIVER_OUT")"
    [ -n "$bl" ] || fail "no btn_ok in the message box"
    xdotool mousemove $(((bl + br) / 2 + 60 + 60)) $(((bt + bb) / 2 + 80)) click 1
    wait "$DRIVER_PID" || true
    grep -qx 'answer=6' "$DRIVER_OUT" || fail "message box at $dpi: $(cat "$DRIVER_OUT")"

    for page in agreement privacy; do
        start_driver "$page" "$TESTS_DIR/box_driver.exe" "$page"
        wait_window wnd_user_argment
        expect_drag wnd_user_argment $((WL + $(scale 400))) $((WT + $(scale 20))) "60 40" \
            "$page window by its header"
        expect_drag wnd_user_argment $((WL + $(scale 400))) $((WT + $(scale 45))) "60 40" \
            "$page window by its caption's last row"
        expect_drag wnd_user_argment $((WL + $(scale 400))) $((WT + $(scale 47))) "0 0" \
            "$page window just below its caption"
        expect_drag wnd_user_argment $((WL + $(scale 400))) $((WT + $(scale 300))) "0 0" \
            "$page window by its page"
        no_resize wnd_user_argment
        post_message wnd_user_argment 16 0 || fail "posting WM_CLOSE to the $page window"
        wait "$DRIVER_PID" || true
        grep -qx closed "$DRIVER_OUT" || fail "$page window at $dpi: $(cat "$DRIVER_OUT")"
    done

    # The loading box, told to finish after 90 s (the probes are slow on a
    # loaded machine) or once the checks are done: nothing closes it before.
    finish=$E2E_DIR/finish-loading-$dpi
    start_driver loading "$TESTS_DIR/box_driver.exe" loading 90000 "$(winpath "$finish")"
    wait_window loadingbox
    expect_drag loadingbox $((WL + $(scale 240))) $((WT + $(scale 100))) "60 40" "loading box"
    no_resize loadingbox
    focus_window loadingbox
    xdotool key alt+F4
    sleep 0.5
    # The system menu's Close, chosen from the menu by the keyboard.
    focus_window loadingbox
    xdotool key --delay 200 alt+space c
    sleep 0.5
    xdotool key Escape
    post_message loadingbox 16 0 || fail "posting WM_CLOSE"
    post_message loadingbox 274 61536 || fail "posting SC_CLOSE"
    sleep 1
    [ -n "$(windows loadingbox)" ] || fail "the loading box closed before its wait was over at $dpi"
    grep -q '^closed=' "$DRIVER_OUT" && fail "the loading box ended early at $dpi"
    echo "loading box at $dpi: still open after Alt+F4, the menu's Close, WM_CLOSE and SC_CLOSE"
    touch "$finish"
    wait "$DRIVER_PID" || true
    grep -qx 'closed=0' "$DRIVER_OUT" || fail "loading box at $dpi: $(cat "$DRIVER_OUT")"
done
echo ok
