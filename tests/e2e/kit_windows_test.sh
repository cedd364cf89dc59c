# The window kit on a real display: the five layouts of the skin at 96, 144
# and 192 DPI (client sizes, scaled images, a screenshot of each), mouse
# states and clicks through X, typing into an edit, Chinese text and the
# layered drop shadow. Screenshots go to $TARN_BUILD_DIR/screenshots/kit/.
source "$(dirname "$0")/lib.sh"
e2e_start

SKIN_ZIP=$TARN_BUILD_DIR/payload/skin.zip
VIEWER=$TESTS_DIR/skin_viewer.exe
SHOTS=$TARN_BUILD_DIR/screenshots/kit
WORK=$E2E_DIR/kit
mkdir -p "$SHOTS" "$WORK"
[ -f "$SKIN_ZIP" ] || fail "no skin zip at $SKIN_ZIP"

# A display of our own, with a compositor so that per-pixel alpha shows.
xvfb_start 1600x1000
xvfb_pid=$XVFB_PID
xcompmgr >/dev/null 2>&1 &
compositor_pid=$!
kit_stop() {
    kill "$compositor_pid" "$xvfb_pid" 2>/dev/null || true
    e2e_stop
}
trap kit_stop EXIT

# The window unit tests skip without a display; here they must really run.
out=$(WIN_TIMEOUT=120 win "$TESTS_DIR/tarn_unit_tests.exe" --gtest_filter='KitWindow.*' 2>&1 |
    tr -d '\r')
grep -q '^\[  PASSED  \] 4 tests' <<<"$out" || fail "kit window unit tests: $out"
! grep -q SKIPPED <<<"$out" || fail "kit window unit tests skipped on a display: $out"

# The layouts name "微软雅黑"; Wine has no such font.
for face in '微软雅黑' 'Microsoft YaHei'; do
    win reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
        /d 'WenQuanYi Zen Hei' /f >/dev/null 2>&1 || fail "font replacement not set"
done

# viewer_start LAYOUT [ARGS...]: the viewer as a coprocess, window at 100,100.
viewer_start() {
    coproc VIEWER_PROC { win "$VIEWER" "$(winpath "$SKIN_ZIP")" "$@" --at 100,100 2>&1; }
    local line
    read -r -t 30 line <&"${VIEWER_PROC[0]}" || fail "the viewer did not start for $*"
    [ "${line%$'\r'}" = ready ] || fail "the viewer said: $line"
}

# ask COMMAND: sends one command; ANSWER holds the lines up to "done", and
# NOTES every notification seen so far.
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

# wait_note TEXT: waits for a notification line.
wait_note() {
    for _ in $(seq 30); do
        [[ $NOTES == *"$1"* ]] && return 0
        ask dump
        sleep 0.1
    done
    fail "no notification '$1'; saw: $NOTES"
}

viewer_stop() {
    echo close >&"${VIEWER_PROC[1]}"
    exec {VIEWER_PROC[1]}>&-
    wait "$VIEWER_PROC_PID" || true
}

# field KEY N: the Nth word after KEY in ANSWER (words counted from 1).
field() {
    awk -v key="$1" -v n="$2" '$1 == key { print $(n + 1); exit }' <<<"$ANSWER"
}

# rect NAME: "left top right bottom" of a control in client pixels.
rect() {
    awk -v name="$1" '$1 == "control" && $2 == name { print $3, $4, $5, $6; exit }' <<<"$ANSWER"
}

shot() {
    import -window root "$WORK/screen.png"
}

# crop OUT X Y W H: a region of the last screenshot in screen pixels.
crop() {
    convert "$WORK/screen.png" -crop "$4x$5+$2+$3" +repage "$1"
}

# differ A B: how many pixels differ.
differ() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) }'
}

# control_crop OUT NAME: a control's region of a fresh screenshot.
control_crop() {
    ask dump
    local l t r b
    read -r l t r b <<<"$(rect "$2")"
    [ -n "$l" ] || fail "no control $2"
    shot
    crop "$1" $((wx + l)) $((wy + t)) $((r - l)) $((b - t))
}

declare -A expected_size=(
    [wnd_main_zh_CN.xml]="640 400" [messagebox_zh_CN.xml]="480 178"
    [loadingbox.xml]="480 140" [wnd_agreement_zh_CN.xml]="800 480"
    [wnd_privacy_zh_CN.xml]="800 480")

for dpi in $(e2e_scales 96 144 192); do
    win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 || fail "LogPixels not set"
    for layout in wnd_main_zh_CN.xml messagebox_zh_CN.xml loadingbox.xml \
        wnd_agreement_zh_CN.xml wnd_privacy_zh_CN.xml; do
        # No --dpi: the viewer takes the primary monitor's DPI as Wine reports it.
        viewer_start "$layout"
        ask dump
        [ "$(field dpi 1)" = "$dpi" ] || fail "$layout: Wine reported DPI $(field dpi 1), set $dpi"
        read -r w100 h100 <<<"${expected_size[$layout]}"
        want="$((w100 * dpi / 96)) $((h100 * dpi / 96))"
        got="$(field client 1) $(field client 2)"
        [ "$got" = "$want" ] || fail "$layout at $dpi: client $got, expected $want"
        wx=$(field window 1)
        wy=$(field window 2)
        if [ "$layout" = wnd_main_zh_CN.xml ]; then
            case $dpi in
                96) image=bg_main.png ;;
                144) image=bg_main@150.png ;;
                192) image=bg_main@200.png ;;
            esac
            grep -q "^bkimage background_label $image\$" <<<"$ANSWER" ||
                fail "main window at $dpi did not draw $image: $(grep bkimage <<<"$ANSWER")"
            read -r l t r b <<<"$(rect btn_start)"
            want_start="$((239 * dpi / 96)) $((279 * dpi / 96)) $((401 * dpi / 96)) $((317 * dpi / 96))"
            [ "$l $t $r $b" = "$want_start" ] || fail "btn_start at $dpi: $l $t $r $b"
        fi
        sleep 0.3
        shot
        margin=$((12 * dpi / 96 + 8))
        read -r cw ch <<<"$got"
        crop "$SHOTS/${layout%.xml}_$dpi.png" $((wx - margin)) $((wy - margin)) \
            $((cw + 2 * margin)) $((ch + 2 * margin))
        # The shadow darkens the screen just outside the window, not far away.
        crop "$WORK/near.png" $((wx - 3)) $((wy + ch / 2)) 1 1
        crop "$WORK/far.png" $((wx - margin - 20)) $((wy + ch / 2)) 1 1
        [ "$(differ "$WORK/near.png" "$WORK/far.png")" = 1 ] ||
            fail "$layout at $dpi: no drop shadow beside the window"
        viewer_stop
    done
done

# Interaction on the main window at 96 DPI.
win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
viewer_start wnd_main_zh_CN.xml
ask dump
wx=$(field window 1)
wy=$(field window 2)
xdotool mousemove 5 5
sleep 0.3

# Hovering and pressing change a button's pixels; releasing over it clicks.
read -r l t r b <<<"$(rect btn_close)"
cx=$((wx + (l + r) / 2))
cy=$((wy + (t + b) / 2))
control_crop "$WORK/close_normal.png" btn_close
crop "$WORK/tip_before.png" $((cx + 12)) $((cy + 20)) 30 16
xdotool mousemove "$cx" "$cy"
sleep 0.4
control_crop "$WORK/close_hot.png" btn_close
# Resting on it shows its tooltip ("关闭") below-right of the pointer.
sleep 0.8
shot
crop "$WORK/tip_after.png" $((cx + 12)) $((cy + 20)) 30 16
[ "$(differ "$WORK/tip_before.png" "$WORK/tip_after.png")" -gt 20 ] || fail "no tooltip on btn_close"
crop "$SHOTS/tooltip_btn_close.png" $((cx - 40)) $((cy - 20)) 120 70
xdotool mousedown 1
sleep 0.4
control_crop "$WORK/close_pushed.png" btn_close
xdotool mouseup 1
wait_note "notify click btn_close"
[ "$(differ "$WORK/close_normal.png" "$WORK/close_hot.png")" -gt 20 ] ||
    fail "hovering btn_close changed nothing"
[ "$(differ "$WORK/close_hot.png" "$WORK/close_pushed.png")" -gt 20 ] ||
    fail "pressing btn_close changed nothing"

# btn_start is disabled as loaded: a click raises nothing.
read -r l t r b <<<"$(rect btn_start)"
sx=$((wx + (l + r) / 2))
sy=$((wy + (t + b) / 2))
xdotool mousemove "$sx" "$sy" click 1
sleep 0.5
ask dump
[[ $NOTES != *"click btn_start"* ]] || fail "a disabled btn_start raised click"

# Ticking the box raises click and selectchanged and redraws it.
control_crop "$WORK/agree_before.png" check_agree
read -r l t r b <<<"$(rect check_agree)"
xdotool mousemove $((wx + l + 9)) $((wy + (t + b) / 2)) click 1
wait_note "notify selectchanged check_agree"
[[ $NOTES == *"notify click check_agree"* ]] || fail "no click before selectchanged: $NOTES"
xdotool mousemove 5 5
sleep 0.3
control_crop "$WORK/agree_after.png" check_agree
[ "$(differ "$WORK/agree_before.png" "$WORK/agree_after.png")" -gt 20 ] ||
    fail "ticking check_agree changed nothing"

# The main window enables btn_start on that notification; so does the test.
ask "enable btn_start"
xdotool mousemove "$sx" "$sy" click 1
wait_note "notify click btn_start"

# Chinese text: two different strings of the same length must differ from
# each other (boxes would not) and from no text at all.
for text in "" "鹰隼助理" "安装成功"; do
    ask "settext label_version1 $text"
    control_crop "$WORK/text_${#text}_${text:0:1}.png" label_version1
done
blank=$WORK/text_0_.png
first=$WORK/text_4_鹰.png
second=$WORK/text_4_安.png
[ "$(differ "$blank" "$first")" -gt 30 ] || fail "Chinese text drew nothing"
[ "$(differ "$first" "$second")" -gt 30 ] || fail "different Chinese texts look alike (boxes?)"
cp "$first" "$SHOTS/chinese_label.png"

# Typing into the installation folder edit; its text survives a change of scale.
ask "resize 640 488"
ask "show ver_userdefine"
ask "enable edit_installpath"
ask "writable edit_installpath"
ask 'settext edit_installpath C:\Program Files\TarnTools9\'
ask dump
read -r l t r b <<<"$(rect edit_installpath)"
[ "$l $t $r $b" = "100 410 554 440" ] || fail "edit_installpath at $l $t $r $b"
window_id=$(xdotool search --name wnd_main_zh_CN.xml | head -1)
[ -n "$window_id" ] || fail "no X window for the viewer"
xdotool mousemove $((wx + (l + r) / 2)) $((wy + (t + b) / 2)) click 1
sleep 0.3
xdotool windowfocus "$window_id" 2>/dev/null || true
xdotool key End
xdotool type --delay 50 "abc"
sleep 0.5
ask "text edit_installpath"
[ "$(field text 2)" = 'C:\Program' ] && [[ $ANSWER == *'TarnTools9\abc'* ]] ||
    fail "typing did not reach the edit: $ANSWER"
shot
crop "$SHOTS/wnd_main_options_96.png" $((wx - 20)) $((wy - 20)) 680 528
ask "dpi 144"
ask dump
[ "$(field client 1) $(field client 2)" = "960 732" ] ||
    fail "SetDPI 144 gave client $(field client 1) $(field client 2)"
ask "text edit_installpath"
[[ $ANSWER == *'TarnTools9\abc'* ]] || fail "the edit lost its text on SetDPI: $ANSWER"
sleep 0.3
shot
crop "$SHOTS/wnd_main_options_144.png" $((wx - 20)) $((wy - 20)) 1000 772
viewer_stop
echo "ok"
