# The product's programs are found and ended by file name and path, under
# Wine's real process list: a copy of the same program started from another
# folder, or from a subfolder, is left running. Run with the probes of both
# builds: the sample program is always 64-bit.
source "$(dirname "$0")/lib.sh"
e2e_start

SAMPLE=$TARN_BUILD_DIR/sample-product
ROOT=$WINEPREFIX/drive_c/tarn
mkdir -p "$ROOT/a/sub" "$ROOT/b"
for folder in a a/sub b; do cp "$SAMPLE/TarnTools.exe" "$ROOT/$folder/"; done
# The probe itself runs from the folder it clears, as an installer started
# from the installation folder would.
cp "$TESTS_DIR/process_probe.exe" "$ROOT/a/"
A='C:\tarn\a\TarnTools.exe'
SUB='C:\tarn\a\sub\TarnTools.exe'
B='C:\tarn\b\TarnTools.exe'

probe() {
    win "$TESTS_DIR/process_probe.exe" "$@" | tr -d '\r'
}

# start TAG PROGRAM: runs PROGRAM in the background; its exit code arrives in
# $E2E_DIR/TAG.out when it ends.
start() {
    WIN_TIMEOUT=240 win "$TESTS_DIR/run_exit.exe" "$2" >"$E2E_DIR/$1.out" 2>&1 &
}

# pid_of NAME PATH: the process id FindRunningProgram reports, waiting up to
# twenty seconds for the program to appear (a start of the 32-bit build's
# run_exit alone takes most of a second under emulation).
pid_of() {
    local out limit
    limit=$(deadline 20)
    while :; do
        out=$(probe find "$1" "$2")
        [[ $out =~ ^found=1\ pid=([0-9]+)$ ]] && {
            echo "${BASH_REMATCH[1]}"
            return
        }
        in_time "$limit" || break
        sleep 0.2
    done
    fail "$2 never found: $out"
}

pids() { program_pids "$@"; }

# wait_pids PATH COUNT: the processes running PATH, "N,M", once there are
# COUNT of them.
wait_pids() {
    local list limit
    limit=$(deadline 20)
    while :; do
        list=$(pids "$1")
        [ "$(count_of "$list")" = "$2" ] && break
        in_time "$limit" || fail "$1: running as '$list', not as $2 processes"
        sleep 0.2
    done
    echo "$list"
}

count_of() {
    local -a items
    IFS=, read -r -a items <<<"$1"
    echo "${#items[@]}"
}

# exit_seen TAG: the exit code of a program started with start, once it
# ended (up to ten seconds).
exit_seen() {
    local limit
    limit=$(deadline 10)
    while ! grep -q '^exit=' "$E2E_DIR/$1.out" 2>/dev/null && in_time "$limit"; do
        sleep 0.2
    done
    sed -n 's/^exit=\(-\{0,1\}[0-9]*\).*/\1/p' "$E2E_DIR/$1.out"
}

still_running() {
    [ -z "$(sed -n '/^exit=/p' "$E2E_DIR/$1.out")" ]
}

start a "$A"
start b "$B"
pid_a=$(pid_of TarnTools.exe "$A")
pid_b=$(pid_of TarnTools.exe "$B")
[ "$pid_a" != "$pid_b" ] || fail "both folders report process $pid_a"

# Name and path match regardless of letter case.
[ "$(probe find TARNTOOLS.EXE 'c:\TARN\A\tarntools.exe')" = "found=1 pid=$pid_a" ] ||
    fail "not found in other capitals"
[ "$(probe find TarnTools.exe 'C:\tarn\c\TarnTools.exe')" = "found=0 pid=0" ] ||
    fail "found in a folder it does not run from"
[ "$(probe find updater.exe 'C:\tarn\a\updater.exe')" = "found=0 pid=0" ] ||
    fail "found under another name"

# Without the image-path query nothing is found, and ending reports success
# without ending anything.
[ "$(probe find-unbound TarnTools.exe "$A")" = "found=0 pid=0" ] || fail "found without the query"
[ "$(probe terminate-unbound TarnTools.exe "$A")" = "result=1" ] || fail "unbound terminate"

# A refused termination returns at once instead of waiting on the process.
out=$(WIN_TIMEOUT=30 probe refused TarnTools.exe "$A") || fail "refused termination hung: $out"
[[ $out =~ ^result=0\ ms=([0-9]+)$ ]] || fail "refused termination: $out"
((BASH_REMATCH[1] < 2000)) || fail "refused termination waited: $out"
[ "$(pids "$A")" = "$pid_a" ] || fail "ended although its termination was refused"
sleep 0.5
still_running a || fail "ended although its termination was refused"

[ "$(probe terminate tarntools.exe "$A")" = "result=1" ] || fail "terminate"
[ "$(exit_seen a)" = -1 ] || fail "a ended with: $(cat "$E2E_DIR/a.out")"
still_running b || fail "the copy in another folder was ended"
[ "$(pids "$B")" = "$pid_b" ] || fail "the copy in another folder was ended: $(pids "$B")"
[ "$(probe find TarnTools.exe "$A")" = "found=0 pid=0" ] || fail "still found after its end"
[ "$(probe terminate TarnTools.exe "$A")" = "result=1" ] || fail "terminate of nothing"

# Two processes from one file: one call ends exactly one of them. Both are
# seen running first: a copy that has not started yet would pass for one
# left running.
start a1 "$A"
start a2 "$A"
both=$(wait_pids "$A" 2)
[ "$(probe terminate TarnTools.exe "$A")" = "result=1" ] || fail "terminate one of two"
# The call waits for the end: the list is final at once.
left=$(pids "$A")
[ "$(count_of "$left")" = 1 ] && [[ ,$both, == *,$left,* ]] ||
    fail "of the two copies ($both), $left still run"
# Its runner reports the end; the other's never does while it runs.
limit=$(deadline 10)
while :; do
    ended=0
    for tag in a1 a2; do still_running $tag || ended=$((ended + 1)); done
    [ $ended = 0 ] && in_time "$limit" || break
    sleep 0.2
done
[ $ended = 1 ] || fail "$ended of two copies ended"
[ "$(pid_of TarnTools.exe "$A")" = "$left" ] || fail "the copy left is not the one found"

# Folder clearing: the programs directly in the folder, whatever capitals
# the folder is given in, and never the caller itself. The probe decides by
# each process's image path, which a 32-bit probe reads of the 64-bit sample
# program too (it gets no module list of it).
start sub "$SUB"
pid_of TarnTools.exe "$SUB" >/dev/null
[ "$(probe folder-unbound 'C:\tarn\a')" = "result=1" ] || fail "unbound folder clearing"
# Clearing waits for each end: the list is final at once.
[ "$(pids "$A")" = "$left" ] || fail "unbound folder clearing ended $left: $(pids "$A")"
pid_of TarnTools.exe "$A" >/dev/null

out=$(win 'C:\tarn\a\process_probe.exe' folder 'C:\TARN\A' | tr -d '\r') || true
[ "$out" = "result=1" ] || fail "the caller did not survive clearing its own folder: '$out'"
[ "$(probe find TarnTools.exe "$A")" = "found=0 pid=0" ] || fail "a program of the folder survived"
for tag in a1 a2; do
    code=$(exit_seen $tag)
    [ "$code" = -1 ] || fail "$tag ended with '$code'"
done
still_running sub || fail "the subfolder's program was ended"
[ -n "$(pids "$SUB")" ] || fail "the subfolder's program was ended"
still_running b || fail "the other folder's program was ended"
[ "$(pids "$B")" = "$pid_b" ] || fail "the other folder's program was ended"
echo "ok"
