# Shared steps of the end-to-end tests: each test runs in its own copy of the
# template Wine prefix, with its own wineserver, removed when it ends.
set -eEuo pipefail
# A command that ends a test (or a background part of it) through errexit
# names itself: without this the test fails without a word of why.
trap 'e2e_errexit $? "${BASH_SOURCE[0]##*/}" "$LINENO" "$BASH_COMMAND"' ERR
source "$TARN_SOURCE_DIR/scripts/env.sh"
# A mount namespace of the test's own, for its layered prefix: the overlay
# then ends with the test's last process, however the test ends.
if [ -z "${TARN_E2E_MOUNTNS:-}" ]; then
    exec unshare --mount -- env TARN_E2E_MOUNTNS=1 bash "$0" "$@"
fi

TESTS_DIR=$TARN_BUILD_DIR/tests
SETUP_EXE=$TARN_BUILD_DIR/TarnToolsSetup.exe

fail() {
    echo "FAIL: $*" >&2
    # A check that fails inside a command substitution may be one the caller
    # tries in more than one way: the test's own shell tells the story.
    if [ "$BASHPID" = "$$" ]; then e2e_diagnose; fi
    exit 1
}

# e2e_errexit CODE FILE LINE COMMAND: the ERR trap.
e2e_errexit() {
    echo "errexit: $2 line $3: \"$4\" exited $1" >&2
    if [ "$BASHPID" = "$$" ]; then e2e_diagnose; fi
}

# e2e_diagnose: what there is to see of a test that is failing, once: the
# exit code and output of the installer setup_start started last, and a
# screenshot of the test's display, kept under the build's screenshots.
e2e_diagnose() {
    [ -z "${E2E_DIAGNOSED:-}" ] || return 0
    E2E_DIAGNOSED=1
    if [ -n "${SETUP_OUT:-}" ] && [ -e "$SETUP_OUT" ]; then
        local code
        code=$(tr -d '\r' <"$SETUP_OUT" | sed -n 's/^exit=\(-\{0,1\}[0-9]*\).*/\1/p')
        echo "the installer's exit code: ${code:-none yet, it still runs}" >&2
        echo "its output ($SETUP_OUT):" >&2
        tr -d '\r' <"$SETUP_OUT" | sed 's/^/    /' >&2
    fi
    if [ -n "${PROBE_ERR:-}" ] && [ -s "$PROBE_ERR" ]; then
        echo "the window probe's errors:" >&2
        sed 's/^/    /' "$PROBE_ERR" >&2
    fi
    if [ -n "${XVFB_PID:-}" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        local name=${0##*/} shot
        shot=$TARN_BUILD_DIR/screenshots/failures/${name%.sh}-$(date +%Y%m%d-%H%M%S).png
        mkdir -p "${shot%/*}"
        if timeout 30 import -window root "$shot" 2>/dev/null; then
            echo "the screen at the failure: $shot" >&2
        else
            echo "no screenshot of $DISPLAY at the failure" >&2
        fi
    fi
}

# deadline SECONDS [exact]: the moment SECONDS (a decimal) from now, for
# in_time. Waits count time, not turns: a turn that starts a Wine process
# costs from a tenth of a second to a second, depending on the build and the
# machine's load. The seconds a test names are what it needs on a quiet
# machine; with both builds' tests side by side, the 32-bit ones under
# emulation, things take up to TARN_WAIT_SCALE (3) times as long, so a wait
# for something to happen gets that much more. "exact" keeps the figure, for
# a time that is itself the check.
deadline() {
    local now=${EPOCHREALTIME//[.,]/} whole=${1%.*} part=000000 scale=${TARN_WAIT_SCALE:-3}
    [[ $1 != *.* ]] || part=${1#*.}000000
    [ "${2:-}" != exact ] || scale=1
    echo $((now + (${whole:-0} * 1000000 + 10#${part:0:6}) * scale))
}

# in_time DEADLINE: true until DEADLINE has passed.
in_time() {
    local now=${EPOCHREALTIME//[.,]/}
    ((now < $1))
}

e2e_stop() {
    "$TARN_WINESERVER" -k >/dev/null 2>&1 || true
    tarn_remove_prefix_dir "$E2E_DIR"
}

e2e_start() {
    E2E_DIR=$(mktemp -d /tmp/tarn-e2e.XXXXXX)
    trap e2e_end EXIT
    tarn_layered_prefix "$E2E_DIR"
    # A persistent server: programs start in a tenth of a second, and
    # services stay alive between calls.
    setsid "$TARN_WINESERVER" -p </dev/null >/dev/null 2>&1 &
    timeout 60 "$TARN_WINE" cmd /c exit >/dev/null 2>&1 || true
}

# win PROGRAM ARGS...: a Windows program under Wine, never for ever. Wine
# under load now and then loses a start: the loader ends at once with an
# error before the program could run. A program of ours (named by its path)
# that fails within a second is marked "wine-start-lost:" in the test's
# output, the one failure for which scripts/run-tests runs a test again.
# The program's output is not copied on its way: the system processes that
# a program starts inherit its standard handles and outlive it, and would
# hold any copy open until the test's end.
win() {
    local code=0 started=${EPOCHREALTIME/./}
    timeout "${WIN_TIMEOUT:-60}" "$TARN_WINE" "$@" || code=$?
    if [ "$code" != 0 ] && [ "$code" != 124 ] && [ "$code" != 137 ] && [[ $1 == *[/\\]* ]] &&
        ((${EPOCHREALTIME/./} - started < 1000000)); then
        echo "wine-start-lost: ${1##*[/\\]} exited $code within a second" >&2
    fi
    return "$code"
}

# machine_state DIR...: what an installation may change, one line per item:
# the files and folders below each DIR (kind, size, time, permissions,
# Windows attributes, content hash) and the product's registry values, the
# uninstall entry in either view included, and the installer's own work
# folders and their record. Compare a run's before and after.
machine_state() {
    python3 "$TARN_SOURCE_DIR/tests/e2e/machine_state.py" "$@"
    echo "[work folders]"
    ls "$WINEPREFIX/drive_c/ProgramData" | grep '^TarnTools9Setup' || true
    local key
    for key in 'HKLM\Software\TarnTools9Setup' 'HKCU\Software\TarnTools9_x64' 'HKCU\Software\TarnTools9_x86' \
        'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x64' \
        'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x86' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x64' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x86'; do
        echo "[$key]"
        win reg query "$key" /s 2>/dev/null | tr -d '\r' | grep -v '^$' || echo absent
    done
}

# same_state BEFORE AFTER WHAT: fails with the difference when they differ.
same_state() {
    [ "$1" = "$2" ] || fail "$3: the machine changed: $(diff <(echo "$1") <(echo "$2") | head -20)"
}

# The Windows form of a Linux path, for arguments Windows programs open.
winpath() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# exit_of PROGRAM ARGS...: prints the real exit code of a Windows program.
exit_of() {
    local out
    out=$(win "$TESTS_DIR/run_exit.exe" "$@" | tr -d '\r')
    [[ $out =~ exit=(-?[0-9]+) ]] || fail "no exit code from run_exit: $out"
    echo "${BASH_REMATCH[1]}"
}

# xvfb_start [WIDTHxHEIGHT]: an Xvfb display of this test's own (1280 by 800
# unless given), ready when this returns; sets DISPLAY and XVFB_PID. The
# server claims the number itself (-displayfd), as a check of the lock files
# from here would let two tests started together pick the same display, and
# the one ending first would take the other's windows with it.
xvfb_start() {
    local out number=
    out=$(mktemp /tmp/tarn-xvfb.XXXXXX)
    Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp 3>"$out" >/dev/null 2>&1 &
    XVFB_PID=$!
    local limit
    limit=$(deadline 30)
    while in_time "$limit"; do
        # Only a whole line is the number.
        if read -r number <"$out" && [[ $number =~ ^[0-9]+$ ]]; then break; fi
        number=
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$out"
    [[ $number =~ ^[0-9]+$ ]] || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# e2e_display [WIDTHxHEIGHT]: xvfb_start, with a compositor so that layered
# windows show their alpha.
# Call it before e2e_start: Wine's desktop process takes the display it is
# started with. Both end with the test.
E2E_PIDS=()
e2e_display() {
    xvfb_start "${1:-}"
    E2E_PIDS+=("$XVFB_PID")
    xcompmgr >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    trap e2e_end EXIT
}

# Ends what e2e_display started, then the prefix.
e2e_end() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "${E2E_DIR:-}" ]; then e2e_stop; fi
}

# e2e_dpi DPI: the screen scale programs started from now on see, and the
# Chinese face the skin names drawn with a font that has its glyphs.
e2e_dpi() {
    win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    local face
    for face in 微软雅黑 'Microsoft YaHei'; do
        win reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d 'WenQuanYi Zen Hei' \
            /f >/dev/null
    done
}

# screenshot FILE: the whole display.
screenshot() {
    mkdir -p "$(dirname "$1")"
    import -window root "$1" 2>/dev/null || fail "no screenshot of $DISPLAY"
}

# e2e_private_network: runs the calling test again in a network namespace of
# its own that has only loopback, where the log host compiled into this
# build resolves to 127.0.0.1. So the shipped build, with its real log host,
# posts its report to the test's stand-in, and tests that each run a stand-in
# on port 80 do not wait for one another. Call it first.
e2e_private_network() {
    if [ -z "${TARN_E2E_NETNS:-}" ]; then
        exec unshare --net --mount -- env TARN_E2E_NETNS=1 bash "$0" "$@"
    fi
    tarn_map_log_host "$TARN_BUILD_DIR" || fail "the log host cannot be mapped"
}

# log_peer_start OUT: the stand-in log service on 127.0.0.1:80, where
# e2e_private_network sends the build's report, writing what it receives
# into OUT.
log_peer_start() {
    local out=$1 key
    [ -n "${TARN_E2E_NETNS:-}" ] || fail "log_peer_start needs e2e_private_network first"
    key=$(sed -n 's/^TARN_REPORT_KEY:[A-Z]*=//p' "$TARN_BUILD_DIR/CMakeCache.txt")
    python3 "$TARN_SOURCE_DIR/tests/e2e/log_peer.py" serve --host 127.0.0.1 --key "$key" \
        --out "$out" &
    LOG_PEER_PID=$!
    E2E_PIDS+=("$LOG_PEER_PID")
    local limit
    limit=$(deadline 10)
    while in_time "$limit"; do
        [ -e "$out/ready" ] && return 0
        kill -0 "$LOG_PEER_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "the stand-in log service could not listen on 127.0.0.1:80"
}

# The build under test, read off its installer's PE header: i686 for a
# 32-bit program (machine 0x14c), x86_64 otherwise.
pe_offset=$(od -An -tu4 -j60 -N4 "$SETUP_EXE" | tr -d ' ')
if [ "$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$SETUP_EXE" | tr -d ' ')" = 014c ]; then
    TARN_TARGET=i686
else
    TARN_TARGET=x86_64
fi
is_32bit_build() {
    [ "$TARN_TARGET" = i686 ]
}

# e2e_scales DPI...: the scales of a window test on this build, of the
# ones given and in their order. The 64-bit build, native under Wine, goes
# through them all; the shipped 32-bit build, where every program runs
# under emulation, through 192 alone: each behaviour is still seen on it,
# at the scale that doubles every length, and the scale arithmetic itself
# is the same code on both.
e2e_scales() {
    local dpi
    for dpi in "$@"; do
        if ! is_32bit_build || [ "$dpi" = 192 ]; then echo "$dpi"; fi
    done
}

# program_pids WINDOWS-PATH: the processes running that program file, "N,M"
# (empty when none), from the process probe's own process list.
program_pids() {
    local out
    out=$(win "$TESTS_DIR/process_probe.exe" pids "$1" | tr -d '\r')
    [[ $out =~ ^pids=([0-9,]*)$ ]] || fail "no process list: $out"
    echo "${BASH_REMATCH[1]}"
}

# wait_running WINDOWS-PATH [SECONDS]: the processes running that program
# file once there is one (within twenty seconds unless given). A check that
# something was left running means nothing before it was seen running.
wait_running() {
    local list limit
    limit=$(deadline "${2:-20}")
    while list=$(program_pids "$1") && [ -z "$list" ]; do
        in_time "$limit" || fail "$1 was not seen running within ${2:-20} s"
        sleep 0.2
    done
    [ -n "$list" ] || fail "no process list for $1"
    echo "$list"
}

# wait_for_file FILE [SECONDS]: true once FILE exists.
wait_for_file() {
    local limit
    limit=$(deadline "${2:-10}")
    while :; do
        [ -e "$1" ] && return 0
        in_time "$limit" || return 1
        sleep 0.1
    done
}
