# What scripts/bench-stall runs: the window never keeps a caller waiting
# while a large payload installs. Thousands of small files (each one an item
# with its own progress step) and some large ones are installed
# interactively by the real installer, while a probe sends the main window
# WM_NULL every 10 ms and times each answer; one wait over 50 ms is a
# failure. The idle window is probed first for the same figures: when it
# already answers late the machine itself is too loaded to judge the
# installer, and the failure says so.
source "$(dirname "$0")/lib.sh"
e2e_private_network
e2e_display
e2e_start
source "$(dirname "$0")/installer_lib.sh"
use_dpi 96

C=$WINEPREFIX/drive_c
TARGET="$C/Program Files/TarnTools9"
LIMIT_MS=50
WORK=$E2E_DIR/work
mkdir -p "$WORK/product"
cp -r "$TARN_BUILD_DIR/sample-product/." "$WORK/product/"
python3 - "$WORK/product" <<'PY'
import os, random, sys

out = sys.argv[1]
rng = random.Random(160)
words = ["".join(rng.choice("abcdefghij") for _ in range(rng.randint(2, 9))) for _ in range(800)]
for n in range(3000):
    folder = os.path.join(out, "scripts", "%02d" % (n % 40))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "s%04d.txt" % n), "w") as f:
        f.write(" ".join(rng.choice(words) for _ in range(rng.randint(50, 600))))
os.makedirs(os.path.join(out, "media"), exist_ok=True)
for n in range(12):
    with open(os.path.join(out, "media", "m%02d.bin" % n), "wb") as f:
        f.write(rng.randbytes(3 << 20))
PY
(cd "$WORK/product" && 7zz a -t7z -m0=lzma2 -mx=1 -mf=BCJ -ms=on -bso0 -bsp0 "$WORK/large.7z" '*')
win "$TESTS_DIR/worker_driver.exe" stamp "$(winpath "$SETUP_EXE")" "$(winpath "$WORK/large.7z")" \
    "$(winpath "$WORK/TarnToolsSetup.exe")" || fail "stamping the large payload"
SETUP_EXE=$WORK/TarnToolsSetup.exe
PEER=$E2E_DIR/peer
log_peer_start "$PEER"

# figures OUT: "PROBES LONGEST OVER" from a probe's output.
figures() {
    local out
    out=$(tr -d '\r' <"$1")
    [[ $out =~ probes=([0-9]+)\ longest_ms=([0-9.]+)\ over=([0-9]+) ]] ||
        fail "no figures from the probe: $out"
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]}"
}

setup_start
wait_window "$MAIN_CLASS" 60
sleep 1
main_click check_agree@box
win "$TESTS_DIR/stall_probe.exe" "$MAIN_CLASS" 3 "$LIMIT_MS" >"$E2E_DIR/idle.out" 2>&1 || true
read -r idle_probes idle_longest idle_over <<<"$(figures "$E2E_DIR/idle.out")"
tarn_log "idle window: $idle_probes probes, longest wait $idle_longest ms"
STOP=$E2E_DIR/probe-stop
PROBE_OUT=$E2E_DIR/probe.out
WIN_TIMEOUT=400 win "$TESTS_DIR/stall_probe.exe" "$MAIN_CLASS" 380 "$LIMIT_MS" "$(winpath "$STOP")" \
    >"$PROBE_OUT" 2>&1 &
probe=$!
# The probe has found the window and waits on its idle answers first.
sleep 1
started=$(date +%s.%N)
main_click btn_start
wait_for_file "$PEER/report-1.json" 300 || fail "no report of the installation"
touch "$STOP"
wait "$probe" || true
seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')
[ -f "$TARGET/Uninstall.xml" ] && [ -f "$TARGET/scripts/39/s2999.txt" ] ||
    fail "the large payload was not installed"
read -r probes longest over <<<"$(figures "$PROBE_OUT")"
tarn_log "installation ${seconds} s: $probes probes, longest wait $longest ms (limit $LIMIT_MS ms)"
# At least one probe per 200 ms of the installation, else it did not watch.
awk -v p="$probes" -v s="$seconds" 'BEGIN {exit !(p >= s * 5)}' ||
    fail "the probe answered too seldom to watch the installation: $(cat "$PROBE_OUT")"
[ "$idle_over" = 0 ] || fail "the machine is too loaded to judge: the idle window already" \
    "kept the probe waiting $idle_longest ms; while installing $longest ms, $over times over" \
    "$LIMIT_MS ms"
[ "$over" = 0 ] || fail "the window kept the probe waiting over $LIMIT_MS ms: $(cat "$PROBE_OUT")"

main_click btn_close tab_main_view=2
[ "$(setup_exit)" = 0 ] || fail "closed on the finished page: $(cat "$SETUP_OUT")"
echo ok
