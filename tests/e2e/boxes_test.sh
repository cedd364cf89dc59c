# The message box, option box, loading box and agreement/privacy windows as
# real windows under Xvfb, worked with the mouse and keyboard from outside:
# each button gives its answer, Alt+F4 answers 0, Enter and Escape do
# nothing, the ring turns, and the page windows open and close (Wine shows no
# page in them). Screenshots of every box at 96, 144 and 192 DPI are left in
# $TARN_BUILD_DIR/screenshots/boxes for a look.
source "$(dirname "$0")/lib.sh"

# Large enough for the 800 x 480 page window at 200 %.
xvfb_start 2000x1200
xvfb=$XVFB_PID
# The drop shadows are layered windows: black without a compositor.
xcompmgr >/dev/null 2>&1 &
compositor=$!
e2e_start
trap 'kill "$compositor" "$xvfb" 2>/dev/null || true; e2e_stop' EXIT

shots=$TARN_BUILD_DIR/screenshots/boxes
mkdir -p "$shots"
export TARN_BUILD_DIR

set_dpi() {
    win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# start_box NAME ARGS...: the driver in the background until it says ready.
start_box() {
    box=$1
    shift
    out="$E2E_DIR/$box.out"
    : >"$out"
    # The Chinese locale gives the skin's "微软雅黑" Chinese glyphs.
    (LC_ALL=zh_CN.UTF-8 WIN_TIMEOUT=60 win "$TESTS_DIR/box_driver.exe" "$@" |
        stdbuf -oL tr -d '\r' >"$out") &
    box_pid=$!
    # A minute: beside the other tests' installers a start can take long.
    for _ in $(seq 600); do
        grep -q '^ready$' "$out" && return 0
        grep -q '^no-' "$out" && break
        sleep 0.1
    done
    cat "$out"
    fail "$box: the box did not come up"
}

# rect NAME: "left top right bottom" of a shown control, in screen pixels.
rect() {
    local line
    line=$(grep "^rect $1 " "$out") || fail "$box: no rectangle for $1"
    echo "${line#rect $1 }"
}

click() {
    local l t r b
    read -r l t r b <<<"$(rect "$1")"
    xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
    sleep 0.2
    xdotool click 1
}

# finish ANSWER: the driver ends and reported ANSWER.
finish() {
    for _ in $(seq 100); do
        kill -0 "$box_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$box_pid" 2>/dev/null && fail "$box: still open, expected $1"
    wait "$box_pid" || true
    grep -qx "$1" "$out" || {
        cat "$out"
        fail "$box: expected $1"
    }
    echo "$box: $1"
}

still_open() {
    sleep 1
    kill -0 "$box_pid" 2>/dev/null || {
        cat "$out"
        fail "$box: closed by $1"
    }
    grep -q '^answer=' "$out" && fail "$box: answered $1"
    return 0
}

expect_line() {
    grep -qx "$1" "$out" || {
        cat "$out"
        fail "$box: expected '$1'"
    }
}

# shot NAME: the box's window with its shadow margin, as a PNG.
shot() {
    local l t r b margin=$(($2 * 12 / 96))
    read -r l t r b <<<"$(rect window)"
    import -window root -crop "$((r - l + 2 * margin))x$((b - t + 2 * margin))+$((l - margin))+$((t - margin))" \
        +repage "$shots/$1.png"
}

warning=(message warning)
question=(message question)

# Every answer by the mouse, and what the plan shows.
set_dpi 96
start_box warning "${warning[@]}"
expect_line "hidden btn_no"
expect_line "hidden label_no"
expect_line "hidden btn_link"
expect_line "bk txt_icon file='messagebox_icon_16x16.png' source='0,48,16,64'"
expect_line "text btn_ok 我知道了"
read -r l t r b <<<"$(rect txt_tips1)"
[ $((r - l)) = 392 ] && [ $((b - t)) = 44 ] || fail "txt_tips1 is $((r - l)) x $((b - t)), not 392 x 44"
click btn_ok
finish answer=6

start_box question "${question[@]}"
expect_line "bk txt_icon file='messagebox_icon_16x16.png' source='0,16,16,32'"
expect_line "text btn_no 取消"
expect_line "text btn_link 查看详情"
expect_line "text txt_tips2 继续安装将关闭正在运行的程序。"
click btn_no
finish answer=7

for pair in btn_close:8 btn_link:9; do
    start_box question "${question[@]}"
    click "${pair%:*}"
    finish "answer=${pair#*:}"
done

# One button text alone leaves both buttons as the layout has them.
start_box half message half
expect_line "text btn_ok "
expect_line "text btn_no "
click btn_close
finish answer=8

# Keys: Enter and Escape mean nothing, Alt+F4 is the system close.
start_box keys "${question[@]}"
click txt_tips1
xdotool key Return
still_open Enter
xdotool key Escape
still_open Escape
xdotool key alt+F4
finish answer=0

# The option box: the first option as loaded, then the second.
start_box option option
expect_line "hidden txt_tips2"
expect_line "text check_1 保留旧版本的用户数据"
click btn_ok
finish answer=10
start_box option option
click check_2
sleep 0.3
click btn_ok
finish answer=11

# The loading box turns its ring and goes when told to.
start_box loading loading 4000
ring_looks=$(grep -c '^ring ' "$out")
[ "$ring_looks" = 2 ] || fail "loading: $ring_looks looks at the ring"
[ "$(grep '^ring ' "$out" | sort -u | wc -l)" = 2 ] || fail "loading: the ring did not move: $(grep '^ring ' "$out")"
read -r l t r b <<<"$(rect ring_loading)"
frames=()
for i in 1 2 3 4; do
    import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$E2E_DIR/ring$i.png"
    frames+=("$(md5sum <"$E2E_DIR/ring$i.png" | cut -c1-32)")
    sleep 0.13
done
[ "$(printf '%s\n' "${frames[@]}" | sort -u | wc -l)" -ge 2 ] || fail "loading: the ring looks the same on screen"
finish closed=0

# The page windows open and close by their close button.
for page in agreement privacy; do
    start_box "$page" "$page"
    click btn_close
    finish closed
done

# A look at each box at the three scales.
for dpi in $(e2e_scales 96 144 192); do
    set_dpi "$dpi"
    start_box "warning-$dpi" "${warning[@]}"
    expect_line "dpi $dpi"
    shot "messagebox-warning-$dpi" "$dpi"
    click btn_ok
    finish answer=6
    start_box "error-$dpi" message error
    shot "messagebox-error-$dpi" "$dpi"
    click btn_close
    finish answer=8
    start_box "question-$dpi" "${question[@]}"
    shot "messagebox-question-$dpi" "$dpi"
    click btn_no
    finish answer=7
    start_box "option-$dpi" option
    shot "optionbox-$dpi" "$dpi"
    click btn_ok
    finish answer=10
    start_box "loading-$dpi" loading 1500
    shot "loadingbox-$dpi" "$dpi"
    finish closed=0
    start_box "agreement-$dpi" agreement
    shot "agreement-$dpi" "$dpi"
    click btn_close
    finish closed
done
echo "ok"
