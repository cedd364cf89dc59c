# Steps of the tests that drive the real installer's windows under Xvfb:
# start it, find its windows by their Windows class, click controls where the
# skin's layout puts them at the test's scale, take screenshots. Sourced after
# lib.sh, with e2e_display and e2e_start done.

SKIN_ZIP=$TARN_BUILD_DIR/payload/skin.zip
WINDOW_PROBE=$TESTS_DIR/window_probe.exe
MAIN_CLASS=TarnToolsInstaller
MAIN_LAYOUT=wnd_main_zh_CN.xml
BOX_CLASS=messagebox
BOX_LAYOUT=messagebox_zh_CN.xml
DPI=96

# use_dpi DPI: the scale of the installers started from now on.
use_dpi() {
    DPI=$1
    e2e_dpi "$DPI"
}

# setup_start ARGS...: the installer in the background; its exit code comes
# from setup_exit.
setup_start() {
    SETUP_OUT=$E2E_DIR/setup-$RANDOM.out
    WIN_TIMEOUT=240 win "$TESTS_DIR/run_exit.exe" "$(winpath "$SETUP_EXE")" "$@" >"$SETUP_OUT" 2>&1 &
    SETUP_RUNNER=$!
}

# setup_exit [SECONDS]: the exit code of the installer setup_start started,
# once it has ended.
setup_exit() {
    local tenths=$((${1:-30} * 10))
    for _ in $(seq "$tenths"); do
        grep -q '^exit=' "$SETUP_OUT" 2>/dev/null && break
        sleep 0.1
    done
    tr -d '\r' <"$SETUP_OUT" | sed -n 's/^exit=\(-\{0,1\}[0-9]*\).*/\1/p'
}

# windows CLASS: the visible top-level windows of that class, one
# "L T R B" line each.
windows() {
    win "$WINDOW_PROBE" windows "$1" | tr -d '\r' |
        sed -n 's/.* visible=1 rect=\(-\{0,1\}[0-9]*\),\([0-9-]*\),\([0-9-]*\),\([0-9-]*\) .*/\1 \2 \3 \4/p'
}

# wait_window CLASS [SECONDS]: sets WL WT WR WB to the screen rectangle of
# the first visible window of CLASS once it has stopped moving (a box shows
# before it is scaled and centred); fails when none shows.
wait_window() {
    local tenths=$((${2:-20} * 10)) found last=
    for _ in $(seq "$tenths"); do
        found=$(windows "$1" | head -1)
        if [ -n "$found" ] && [ "$found" = "$last" ]; then
            read -r WL WT WR WB <<<"$found"
            return 0
        fi
        last=$found
        sleep 0.1
    done
    fail "no visible window of class $1 that stays in place"
}

# wait_no_window CLASS [SECONDS]: true once no window of CLASS is visible.
wait_no_window() {
    local tenths=$((${2:-20} * 10))
    for _ in $(seq "$tenths"); do
        [ -z "$(windows "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

# control_rect CLASS LAYOUT NAME [+SHOWN...]: sets CL CT CR CB to the screen
# rectangle of control NAME in the window of CLASS, laid out by the skin at
# the window's present size and the test's scale.
control_rect() {
    local class=$1 layout=$2 name=$3 out
    shift 3
    wait_window "$class"
    local width=$(((WR - WL) * 96 / DPI)) height=$(((WB - WT) * 96 / DPI))
    out=$(win "$WINDOW_PROBE" layout "$(winpath "$SKIN_ZIP")" "$layout" "$DPI" "$width" "$height" \
        "$@" "$name" | tr -d '\r')
    [[ $out =~ ^$name=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)$ ]] ||
        fail "no place for $name in $layout: $out"
    [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[3]}" ] || fail "$name is not shown in $layout: $out"
    CL=$((WL + BASH_REMATCH[1]))
    CT=$((WT + BASH_REMATCH[2]))
    CR=$((WL + BASH_REMATCH[3]))
    CB=$((WT + BASH_REMATCH[4]))
}

# click CLASS LAYOUT NAME [+SHOWN|-HIDDEN...]: a left click in the middle of a control,
# or at its left end when it is a check box's box (a name ending in "@box").
click() {
    local class=$1 layout=$2 name=$3 x y
    shift 3
    control_rect "$class" "$layout" "${name%@box}" "$@"
    y=$(((CT + CB) / 2))
    if [[ $name == *@box ]]; then
        x=$((CL + (CB - CT) / 2))
    else
        x=$(((CL + CR) / 2))
    fi
    xdotool mousemove "$x" "$y" click 1
    sleep 0.3
}

# main_click NAME [+SHOWN...] and box_click NAME [+SHOWN|-HIDDEN...]: clicks
# in the main window and in the message box.
main_click() {
    local name=$1
    shift
    click "$MAIN_CLASS" "$MAIN_LAYOUT" "$name" "$@"
}
box_click() {
    local name=$1
    shift
    click "$BOX_CLASS" "$BOX_LAYOUT" "$name" "$@"
}

# The option box shows its two choices in place of the second line, and its
# first line, having no second, grows to two lines.
OPTION_BOX=(+options_lyt +check_1 +check_2 -txt_tips2 txt_tips1@392x44)

# focus_window CLASS: gives the X keyboard focus to the window of CLASS; with
# no window manager nothing else does.
focus_window() {
    local WINDOW X Y SCREEN
    wait_window "$1"
    xdotool mousemove $(((WL + WR) / 2)) $((WT + 5))
    eval "$(xdotool getmouselocation --shell)"
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
}

# main_type NAME TEXT: replaces the text of an edit in the options panel.
main_type() {
    focus_window "$MAIN_CLASS"
    main_click "$1" +ver_userdefine
    xdotool key End shift+Home Delete
    xdotool type --delay 20 "$2"
    sleep 0.3
}

# shot NAME: a screenshot of this scale's NAME under the build's screenshots.
shot() {
    screenshot "$TARN_BUILD_DIR/screenshots/installer/$DPI/$1.png"
}

# main_size: "WIDTHxHEIGHT" of the visible main window.
main_size() {
    wait_window "$MAIN_CLASS"
    echo "$((WR - WL))x$((WB - WT))"
}
