# The kit's windows as a screen reader sees them, through Wine's oleacc from
# another process (tests/helpers/screen_reader.cpp): the kit's in-window unit
# tests on a display; each of the five real layouts at 96, 144 and 192 DPI
# (names, roles, states and screen locations against the window's own
# layout, default actions raising the same notifications as clicks); and the
# real installer read at the three scales, its agreement window opened and
# closed, and a whole installation done by default actions alone.
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display 1600x1100
e2e_start
source "$(dirname "$0")/installer_lib.sh"

READER=$TESTS_DIR/screen_reader.exe
VIEWER=$TESTS_DIR/skin_viewer.exe

out=$(WIN_TIMEOUT=120 win "$TESTS_DIR/tarn_unit_tests.exe" --gtest_filter='KitAccessible.*' 2>&1 |
    tr -d '\r')
grep -q '^\[  PASSED  \] 2 tests' <<<"$out" || fail "accessible window unit tests: $out"
! grep -q SKIPPED <<<"$out" || fail "accessible window unit tests skipped on a display: $out"

# read_tree WINDOW: TREE holds the reader's lines for the window.
read_tree() {
    TREE=$(win "$READER" tree "$1" | tr -d '\r') || true
    [[ $TREE == self\ 0\ client* ]] || fail "no client object for $1: $TREE"
}

# expect_child NAME ROLE STATE L T R B: the first child of TREE named NAME
# has that role, state words and screen rectangle.
expect_child() {
    local line
    line=$(awk -F'|' -v name="$1" '$1 ~ /^child / && $2 == name { print $1; exit }' <<<"$TREE")
    [ -n "$line" ] || fail "no child named '$1' in: $TREE"
    local kind id role state left top width height
    read -r kind id role state left top width height <<<"$line"
    [ "$role $state" = "$2 $3" ] || fail "'$1' is '$role $state', expected '$2 $3'"
    [ "$left $top $((left + width)) $((top + height))" = "$4 $5 $6 $7" ] ||
        fail "'$1' at $left $top $((left + width)) $((top + height)), expected $4 $5 $6 $7 (DPI $DPI)"
}

# reader_do WINDOW NAME: the default action of the child named NAME.
reader_do() {
    local said
    said=$(win "$READER" do "$1" "$2" | tr -d '\r') || true
    [[ $said == did\ * ]] || fail "default action of '$2' in $1: $said"
}

# The viewer as a coprocess, window at 100,100, answering commands.
viewer_start() {
    coproc VIEWER_PROC { win "$VIEWER" "$(winpath "$SKIN_ZIP")" "$@" --at 100,100 2>&1; }
    local line
    read -r -t 30 line <&"${VIEWER_PROC[0]}" || fail "the viewer did not start for $*"
    [ "${line%$'\r'}" = ready ] || fail "the viewer said: $line"
}
NOTES=
ask() {
    echo "$1" >&"${VIEWER_PROC[1]}"
    ANSWER=
    local line
    while read -r -t 20 line <&"${VIEWER_PROC[0]}"; do
        line=${line%$'\r'}
        [ "$line" = done ] && return 0
        if [[ $line == notify\ * ]]; then NOTES+="$line"$'\n'; else ANSWER+="$line"$'\n'; fi
    done
    fail "no answer to '$1'"
}
viewer_stop() {
    echo close >&"${VIEWER_PROC[1]}"
    exec {VIEWER_PROC[1]}>&-
    wait "$VIEWER_PROC_PID" || true
}
# at NAME: the screen rectangle of a viewer control from the last dump.
at() {
    local wx wy
    read -r wx wy _ <<<"$(awk '$1 == "window" { print $2, $3; exit }' <<<"$ANSWER")"
    awk -v name="$1" -v x="$wx" -v y="$wy" \
        '$1 == "control" && $2 == name { print $3 + x, $4 + y, $5 + x, $6 + y; exit }' <<<"$ANSWER"
}

PEER=$E2E_DIR/peer
log_peer_start "$PEER"
# The installation comes last, so the earlier runs meet a machine without the product.
read -r -a scales <<<"$(e2e_scales 144 192 96 | tr '\n' ' ')"
for dpi in "${scales[@]}"; do
    use_dpi "$dpi"
    # The five layouts in the kit alone: names that the layouts carry.
    viewer_start wnd_main_zh_CN.xml
    ask dump
    read_tree title:wnd_main_zh_CN.xml
    expect_child 立即安装 pushbutton unavailable $(at btn_start)
    expect_child 同意 checkbutton focusable $(at check_agree)
    expect_child 关闭 pushbutton focusable $(at btn_close)
    expect_child 《用户许可协议》 link focusable,linked $(at btn_liscense)
    expect_child 《隐私政策》 link focusable,linked $(at btn_privacy)
    expect_child 开始使用 pushbutton invisible $(at btn_run)
    grep -q '^child [0-9]* progressbar invisible .*|0%|$' <<<"$TREE" ||
        fail "no hidden progress bar at 0 %: $TREE"
    reader_do title:wnd_main_zh_CN.xml 同意
    for _ in $(seq 30); do
        [[ $NOTES == *"selectchanged check_agree"* ]] && break
        sleep 0.1
        ask dump
    done
    [[ $NOTES == *$'notify click check_agree\nnotify selectchanged check_agree'* ]] ||
        fail "the default action of 同意 did not click it: $NOTES"
    read_tree title:wnd_main_zh_CN.xml
    expect_child 同意 checkbutton focusable,checked $(at check_agree)
    viewer_stop

    viewer_start messagebox_zh_CN.xml
    ask "settext btn_ok 确定"
    ask "settext txt_tips1 安装错误，请退出重试！"
    ask "show options_lyt"
    ask "show check_1"
    ask "show check_2"
    ask "settext check_1 卸载旧版后再安装"
    ask "settext check_2 不卸载旧版，直接安装"
    ask dump
    read_tree title:messagebox_zh_CN.xml
    expect_child 确定 pushbutton focusable $(at btn_ok)
    expect_child 关闭 pushbutton focusable $(at btn_close)
    expect_child 安装错误，请退出重试！ statictext - $(at txt_tips1)
    expect_child 卸载旧版后再安装 radiobutton focusable,checked $(at check_1)
    expect_child 不卸载旧版，直接安装 radiobutton focusable $(at check_2)
    NOTES=
    reader_do title:messagebox_zh_CN.xml 不卸载旧版，直接安装
    for _ in $(seq 30); do
        [[ $NOTES == *"selectchanged check_2"* ]] && break
        sleep 0.1
        ask dump
    done
    read_tree title:messagebox_zh_CN.xml
    expect_child 卸载旧版后再安装 radiobutton focusable $(at check_1)
    expect_child 不卸载旧版，直接安装 radiobutton focusable,checked $(at check_2)
    viewer_stop

    viewer_start loadingbox.xml
    ask "settext txt_info 正在卸载"
    ask dump
    read_tree title:loadingbox.xml
    expect_child 正在卸载 statictext - $(at txt_info)
    grep -q '^child [0-9]* pushbutton unavailable ' <<<"$TREE" ||
        fail "the loading box's close button is not listed as unavailable: $TREE"
    viewer_stop

    for page in agreement:用户许可协议 privacy:隐私政策; do
        viewer_start "wnd_${page%%:*}_zh_CN.xml"
        ask dump
        read_tree "title:wnd_${page%%:*}_zh_CN.xml"
        expect_child "${page#*:}" statictext - $(at label_title)
        expect_child 关闭 pushbutton focusable $(at btn_close)
        viewer_stop
    done

    # The installer itself: names from the language bundle where the skin has
    # none, locations where the skin puts the controls at this scale.
    setup_start
    wait_window "$MAIN_CLASS"
    sleep 1
    read_tree "class:$MAIN_CLASS"
    control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" btn_start
    expect_child 立即安装 pushbutton unavailable $CL $CT $CR $CB
    control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" check_agree
    expect_child 同意 checkbutton focusable $CL $CT $CR $CB
    control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" btn_more
    expect_child 更多选项 link focusable,linked $CL $CT $CR $CB
    grep -q '^child [0-9]* checkbutton focusable .*|更多选项||Check$' <<<"$TREE" ||
        fail "the arrow beside 更多选项 has no name: $TREE"
    grep -q '^child [0-9]* text invisible .*|程序安装到|C:\\Program Files.*TarnTools9.*|Focus$' <<<"$TREE" ||
        fail "no edit named 程序安装到 with the proposed folder: $TREE"
    grep -q '^child [0-9]* graphic - .*|鹰隼助理||$' <<<"$TREE" || fail "no named logo: $TREE"
    # The agreement window, opened and closed by default actions.
    reader_do "class:$MAIN_CLASS" 《用户许可协议》
    wait_window wnd_user_argment
    read_tree class:wnd_user_argment
    control_rect wnd_user_argment wnd_agreement_zh_CN.xml label_title
    expect_child 用户许可协议 statictext - $CL $CT $CR $CB
    control_rect wnd_user_argment wnd_agreement_zh_CN.xml btn_close
    expect_child 关闭 pushbutton focusable $CL $CT $CR $CB
    reader_do class:wnd_user_argment 关闭
    wait_no_window wnd_user_argment || fail "the agreement window stayed after its close button's action"
    if [ "$dpi" != "${scales[-1]}" ]; then
        reader_do "class:$MAIN_CLASS" 关闭
        [ "$(setup_exit)" = -107 ] || fail "closed by its default action: $(cat "$SETUP_OUT")"
        continue
    fi
    # A whole installation by default actions alone.
    reader_do "class:$MAIN_CLASS" 同意
    sleep 0.5
    read_tree "class:$MAIN_CLASS"
    control_rect "$MAIN_CLASS" "$MAIN_LAYOUT" btn_start
    expect_child 立即安装 pushbutton focusable $CL $CT $CR $CB
    reader_do "class:$MAIN_CLASS" 立即安装
    said=$(win "$READER" wait "class:$MAIN_CLASS" 开始使用 120 | tr -d '\r') || true
    [[ $said == found* ]] || fail "the finished page did not come: $said"
    [ -f "$WINEPREFIX/drive_c/Program Files/TarnTools9/TarnLauncher.exe" ] || fail "not installed"
    reader_do "class:$MAIN_CLASS" 开始使用
    [ "$(setup_exit 60)" = 0 ] || fail "start using by its default action: $(cat "$SETUP_OUT")"
done
echo ok
