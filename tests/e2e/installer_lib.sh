# Steps of the tests that drive the real installer's windows under Xvfb:
# start it, find its windows by their Windows class, click controls where the
# skin's layout puts them at the test's scale, take screenshots. Sourced after
# lib.sh, with e2e_display and e2e_start done.

SKIN_ZIP=$TARN_BUILD_DIR/payload/skin.zip
WINDOW_PROBE=$TESTS_DIR/window_probe.exe
# A test of the 32-bit build looks through the 64-bit build's probe when
# there is one: it runs natively instead of under emulation, and a 64-bit
# program sees and drives a 32-bit one's windows on Windows too.
if is_32bit_build && [ -e "$TARN_BUILD_DIR/../x86_64/tests/window_probe.exe" ]; then
    WINDOW_PROBE=$(realpath "$TARN_BUILD_DIR/../x86_64/tests/window_probe.exe")
fi
MAIN_CLASS=TarnToolsInstaller
MAIN_LAYOUT=wnd_main_zh_CN.xml
BOX_CLASS=messagebox
BOX_LAYOUT=messagebox_zh_CN.xml
DPI=96

# The window probe serves the test's every look at its windows from one
# process (probe_start), since a start of a probe costs up to a second under
# the 32-bit build's emulation and the waits below ask many times a second.
# probe COMMAND ARGS...: one request (window_probe's commands, no tabs or line
# breaks in the arguments); prints the answer and returns the probe's code
# for it. Never from two shells at once: the answers would mix.
PROBE_SECONDS=30
probe() {
    local arg request line answer= got end=$'^\tend (-?[0-9]+)$'
    for arg; do
        [[ $arg != *[$'\t\n']* ]] || fail "a tab or line break in a window probe argument: '$arg'"
    done
    printf -v request '%s\t' "$@"
    printf '%s\n' "${request%$'\t'}" >&"$PROBE_TO"
    while :; do
        got=0
        IFS= read -r -t "$PROBE_SECONDS" line <&"$PROBE_FROM" || got=$?
        if [ "$got" != 0 ]; then
            ((got > 128)) && probe_lost "gave no answer in $PROBE_SECONDS s to: $*"
            probe_lost "ended (before answering: $*)"
        fi
        line=${line%$'\r'}
        if [[ $line =~ $end ]]; then
            printf '%s' "$answer"
            return "${BASH_REMATCH[1]}"
        fi
        answer+=$line$'\n'
    done
}

# probe_lost WHY: the probe cannot serve any more. A negative check such as
# "no window of this class" must not read that as an empty answer, so even
# from a command substitution the whole test ends.
probe_lost() {
    echo "FAIL: the window probe $1" >&2
    kill -0 "$PROBE_PID" 2>/dev/null || echo "(the probe process has exited)" >&2
    e2e_diagnose
    [ "$BASHPID" = "$$" ] || kill -s TERM "$$"
    exit 1
}

# probe_start: a new probe; the one before ends. Started again for each
# scale, so that it sees the same settings as the installers it looks at.
PROBE_PID=
probe_start() {
    probe_stop
    local dir=$E2E_DIR/window-probe
    mkdir -p "$dir"
    rm -f "$dir/in" "$dir/out"
    mkfifo "$dir/in" "$dir/out"
    PROBE_ERR=$dir/errors
    timeout 3000 "$TARN_WINE" "$WINDOW_PROBE" serve <"$dir/in" >"$dir/out" 2>>"$PROBE_ERR" &
    PROBE_PID=$!
    E2E_PIDS+=("$PROBE_PID")
    # Opened for reading and writing, the request pipe never blocks here and
    # never signals a write after the probe's end; the answer pipe is read
    # only, so the probe's end reads as the end of input at once.
    exec {PROBE_TO}<>"$dir/in" {PROBE_FROM}<"$dir/out"
    # The first look at the windows starts Wine's desktop process when none
    # runs, and that process takes over its starter's standard error and
    # lives as long as the probe: started by a program whose output a
    # command substitution reads, it would keep that reading for ever.
    probe windows TarnTestsNoClass >/dev/null || fail "the window probe did not start"
}

# probe_stop: ends the probe probe_start started, if any.
probe_stop() {
    [ -n "$PROBE_PID" ] || return 0
    kill "$PROBE_PID" 2>/dev/null || true
    # Its number may soon be another process's: the test's end must not
    # signal it again.
    local pid kept=()
    for pid in "${E2E_PIDS[@]}"; do [ "$pid" = "$PROBE_PID" ] || kept+=("$pid"); done
    E2E_PIDS=("${kept[@]}")
    exec {PROBE_TO}>&- {PROBE_FROM}<&-
    PROBE_PID=
}

# post_message CLASS MESSAGE WPARAM: posts MESSAGE to the first visible
# window of CLASS; false when there is none.
post_message() {
    probe post "$@" >/dev/null
}

# use_dpi DPI: the scale of the installers started from now on.
use_dpi() {
    DPI=$1
    e2e_dpi "$DPI"
    probe_start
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
    local limit
    limit=$(deadline "${1:-30}")
    while ! grep -q '^exit=' "$SETUP_OUT" 2>/dev/null && in_time "$limit"; do
        sleep 0.1
    done
    tr -d '\r' <"$SETUP_OUT" | sed -n 's/^exit=\(-\{0,1\}[0-9]*\).*/\1/p'
}

# windows CLASS: the visible top-level windows of that class, one
# "L T R B" line each; with ENABLED_ONLY=1 only those that take input.
windows() {
    local answer line shown= rect='(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)'
    answer=$(probe windows "$1") || fail "the window probe could not list class $1: $answer"
    while IFS= read -r line; do
        [[ $line =~ \ visible=1\ rect=$rect\ .*\ enabled=([01])$ ]] || continue
        [ "${ENABLED_ONLY:-0}" = 0 ] || [ "${BASH_REMATCH[5]}" = 1 ] || continue
        shown+="${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"$'\n'
    done <<<"$answer"
    printf '%s' "$shown"
}

# A window counts as in place once the probe has seen the same rectangle for
# this long: a box shows before it is scaled and centred.
STILL_SECONDS=0.5

# wait_window CLASS [SECONDS]: sets WL WT WR WB to the screen rectangle of
# the first visible window of CLASS once it has stopped moving; fails when
# none shows.
wait_window() {
    local limit found last= still=
    limit=$(deadline "${2:-20}")
    while :; do
        found=$(windows "$1")
        found=${found%%$'\n'*}
        if [ -z "$found" ] || [ "$found" != "$last" ]; then
            still=$(deadline "$STILL_SECONDS" exact)
        elif ! in_time "$still"; then
            read -r WL WT WR WB <<<"$found"
            return 0
        fi
        last=$found
        in_time "$limit" || break
        sleep 0.1
    done
    fail "no visible${ENABLED_ONLY:+, enabled} window of class $1 that stays in place for" \
        "$STILL_SECONDS s within ${2:-20} s (last seen: ${last:-none})"
}

# wait_no_window CLASS [SECONDS]: true once no window of CLASS is visible.
wait_no_window() {
    local limit shown
    limit=$(deadline "${2:-20}")
    while :; do
        shown=$(windows "$1")
        [ -z "$shown" ] && return 0
        in_time "$limit" || return 1
        sleep 0.1
    done
}

# control_rect CLASS LAYOUT NAME [+SHOWN...]: sets CL CT CR CB to the screen
# rectangle of control NAME in the window of CLASS, laid out by the skin at
# the window's present size and the test's scale.
control_rect() {
    local class=$1 layout=$2 name=$3 out
    shift 3
    # A window disabled by a box that has just closed takes no clicks until
    # its owner's modal loop has ended.
    ENABLED_ONLY=1 wait_window "$class"
    local width=$(((WR - WL) * 96 / DPI)) height=$(((WB - WT) * 96 / DPI))
    out=$(probe layout "$(winpath "$SKIN_ZIP")" "$layout" "$DPI" "$width" "$height" "$@" "$name") ||
        true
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

probe_start
