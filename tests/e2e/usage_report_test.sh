# The usage report as the log service sees it: each report is posted from a
# worker thread to a stand-in service on port 80 that decodes it on its own;
# an unanswered report holds the end of the process no longer than the wait
# bound, a missing service not at all. Also "source.dat" in two OEM code pages.
source "$(dirname "$0")/lib.sh"
e2e_start

PROBE=$TESTS_DIR/report_probe.exe
PEER=$TARN_SOURCE_DIR/tests/e2e/log_peer.py
KEY=$(sed -n 's/^TARN_REPORT_KEY:[A-Z]*=//p' "$TARN_BUILD_DIR/CMakeCache.txt")
[[ $KEY =~ ^[0-9A-Fa-f]{48}$ ]] || fail "no report key in the build's cache"
PEER_PID=

stop_peer() {
    [ -n "$PEER_PID" ] || return 0
    kill "$PEER_PID" 2>/dev/null || true
    wait "$PEER_PID" 2>/dev/null || true
    PEER_PID=
}
trap 'stop_peer; e2e_stop' EXIT

hex() {
    printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'
}

# A loopback address of this run's own: other tests may keep their own
# stand-ins on port 80 at the same time.
random_loopback() {
    echo "127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
}

# start_peer [--silent]: sets PEER_HOST and PEER_DIR.
start_peer() {
    local attempt
    for attempt in 1 2 3 4 5; do
        PEER_HOST=$(random_loopback)
        PEER_DIR=$E2E_DIR/peer-$attempt-$RANDOM
        python3 "$PEER" serve --host "$PEER_HOST" --key "$KEY" --out "$PEER_DIR" "$@" &
        PEER_PID=$!
        for _ in $(seq 100); do
            [ -e "$PEER_DIR/ready" ] && return 0
            kill -0 "$PEER_PID" 2>/dev/null || break
            sleep 0.1
        done
        stop_peer
    done
    fail "the stand-in log service did not start"
}

# send HOST OUTCOME SUCCESS RESULT [SOURCE]: the probe's output.
send() {
    local source=()
    [ $# -ge 5 ] && source=("$(hex "$5")")
    win "$PROBE" send "$1" "$2" "$3" "$4" "${source[@]}" | tr -d '\r'
}

field() { # NAME OUTPUT
    sed -n "s/^$1=//p" <<<"$2"
}

# The report the probe's machine sends, for the given members.
expected_report() { # OPTTYPE PCCID RETCODE SUCCESS
    printf '{"buildver":"","instname":"report_probe.exe","ios":"","isDownloader":"0",'
    printf '"menuid":10087,"model":"","opttype":%s,"pccid":"%s","pcclient ":73,' "$1" "$2"
    printf '"pcguid":"%s","pcos":"10.0_0_64","pcvs":"9.21.010","retcode":%s,' "$GUID" "$3"
    printf '"sernum":"","success":"%s","type":2,"udid":""}\n' "$4"
}

# The report path may not pull a DLL that a planted copy could replace.
imports=$(x86_64-w64-mingw32-objdump -p "$PROBE" | sed -n 's/.*DLL Name: //p')
if grep -qiE '^(wininet|crypt32|bcrypt)\.dll$' <<<"$imports"; then
    fail "the report path imports: $imports"
fi

GUID=$(win "$TESTS_DIR/identity_probe.exe" | tr -d '\r' | sed -n 's/^guid=//p')
[ -n "$GUID" ] || fail "no machine identifier"

# Reports: success, a failed extraction with a Chinese source code, a
# failed payload copy of a silent run.
start_peer
out=$(send "$PEER_HOST" 0 1 0)
[ "$(field waited "$out")" = 1 ] && [ "$(field sent "$out")" = 1 ] || fail "first report: $out"
out=$(send "$PEER_HOST" 1 0 -3 "鹰隼123")
[ "$(field sent "$out")" = 1 ] || fail "second report: $out"
out=$(send "$PEER_HOST" 2 0 -1 "888888")
[ "$(field sent "$out")" = 1 ] || fail "third report: $out"

for n in 1 2 3; do
    [ -e "$PEER_DIR/report-$n.json" ] || fail "report $n: $(cat "$PEER_DIR/report-$n.error" 2>&1)"
done
cmp "$PEER_DIR/report-1.json" <(expected_report 0 700011 0 1) ||
    fail "report 1: $(cat "$PEER_DIR/report-1.json")"
cmp "$PEER_DIR/report-2.json" <(expected_report 1 "鹰隼123" -3 0) ||
    fail "report 2: $(cat "$PEER_DIR/report-2.json")"
cmp "$PEER_DIR/report-3.json" <(expected_report 2 888888 -1 0) ||
    fail "report 3: $(cat "$PEER_DIR/report-3.json")"

python3 - "$PEER_DIR" "$PEER_HOST" "$GUID" <<'PY' || fail "the reports as received"
import json, re, sys
folder, host, guid = sys.argv[1:]
for n in (1, 2, 3):
    request = json.load(open(f"{folder}/request-{n}.json"))
    assert request["method"] == "POST", request
    assert request["target"] == "/log/info/uploadLog.go?type=2", request
    headers = {name.lower(): value for name, value in request["headers"]}
    assert headers["user-agent"] == "TarnHTTP 5.0", headers
    assert headers["accept"] == "*/*", headers
    assert headers["content-type"] == "text/plain", headers
    assert headers["host"] == host, headers
    assert int(headers["content-length"]) == len(request["body"]), headers
    assert re.fullmatch(r"(?:[A-Za-z0-9]|%[0-9A-F]{2})+", request["body"]), request["body"]
    members = json.loads(open(f"{folder}/report-{n}.json", "rb").read(),
                         object_pairs_hook=lambda pairs: pairs)
    keys = [key for key, _ in members]
    assert keys == sorted(keys, key=lambda k: k.encode()) and len(keys) == 17, keys
    values = dict(members)
    for key in ("menuid", "opttype", "pcclient ", "retcode", "type"):
        assert type(values[key]) is int, (key, values[key])
    for key in ("buildver", "ios", "model", "sernum", "udid"):
        assert values[key] == "", (key, values[key])
    assert values["isDownloader"] == "0" and values["pcguid"] == guid, values
print("requests ok")
PY
stop_peer

# Bodies the probe encodes with the build's key decrypt with the openssl
# tool to the text and its padding.
for text in "The quick brown fox jump" "" "12345678" "鹰隼助理" $'a\x01b\n'; do
    body=$(win "$PROBE" encode "$(hex "$text")" | tr -d '\r')
    [[ $body =~ ^([A-Za-z0-9]|%[0-9A-F]{2})+$ ]] || fail "body of '$text': $body"
    base64_text=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))' "$body")
    bytes=$(printf '%s' "$text" | wc -c)
    padding=$((8 - bytes % 8))
    [ ${#base64_text} = $(((bytes + padding + 2) / 3 * 4)) ] || fail "Base64 length of '$text'"
    got=$(printf '%s' "$base64_text" | base64 -d |
        openssl enc -des-ede3 -K "$KEY" -nopad -d | od -An -v -tx1 | tr -d ' \n')
    want=$(hex "$text")$(for _ in $(seq "$padding"); do printf '%02x' "$padding"; done)
    [ "$got" = "$want" ] || fail "'$text' decrypts to $got"
    decoded=$(printf '%s' "$body" | python3 "$PEER" decode --key "$KEY" | od -An -v -tx1 | tr -d ' \n')
    [ "$decoded" = "$(hex "$text")" ] || fail "the stand-in decodes '$text' otherwise"
done
body=$(win "$PROBE" encode "$(hex "The quick brown fox jump")" | tr -d '\r')
[ "$(python3 -c 'import sys, urllib.parse; print(len(urllib.parse.unquote(sys.argv[1])))' "$body")" = 44 ] ||
    fail "24 bytes do not give 44 Base64 characters"

# A service that takes the report but never answers: the wait gives up
# after its 5 seconds, and the process ends.
start_peer --silent
start=$(date +%s%N)
out=$(send "$PEER_HOST" 0 1 0)
elapsed=$((($(date +%s%N) - start) / 1000000))
stop_peer
[ "$(field waited "$out")" = 0 ] || fail "the unanswered report was not waited for: $out"
ms=$(field ms "$out")
[ "$ms" -ge 4900 ] && [ "$ms" -le 6000 ] || fail "waited $ms ms for the unanswered report"
[ "$elapsed" -lt 15000 ] || fail "the process took $elapsed ms to end"
[ -e "$PEER_DIR/report-1.json" ] || fail "the unanswered report never arrived"

# No service at all: the refused connection ends the report at once.
out=$(send "$(random_loopback)" 0 1 0)
[ "$(field waited "$out")" = 1 ] && [ "$(field sent "$out")" = 0 ] || fail "no service: $out"
[ "$(field ms "$out")" -lt 3000 ] || fail "no service, still waited: $out"

# "source.dat" in the OEM code page: 437 by default, 936 in a Chinese locale.
source_dat() { # CODE [ENV...]
    local code=$1 dir=$E2E_DIR/install-$RANDOM
    shift
    mkdir "$dir"
    env "$@" timeout 60 "$TARN_WINE" "$PROBE" source "$(winpath "$dir")\\" "$(hex "$code")" |
        tr -d '\r' >"$dir.out"
    SOURCE_OUT=$(cat "$dir.out")
    SOURCE_DAT=$dir/source.dat
}
source_dat "caf$(printf '\xc3\xa9')700011"
[ "$SOURCE_OUT" = oemcp=437 ] || fail "default code page: $SOURCE_OUT"
[ "$(od -An -v -tx1 "$SOURCE_DAT" | tr -d ' \n')" = "63616682373030303131" ] ||
    fail "source.dat in 437: $(od -An -tx1 "$SOURCE_DAT")"
source_dat "鹰隼700011" LC_ALL=zh_CN.UTF-8
[ "$SOURCE_OUT" = oemcp=936 ] || fail "Chinese code page: $SOURCE_OUT"
[ "$(od -An -v -tx1 "$SOURCE_DAT" | tr -d ' \n')" = "d3a5f6c0373030303131" ] ||
    fail "source.dat in 936: $(od -An -tx1 "$SOURCE_DAT")"
source_dat ""
[ "$SOURCE_OUT" = oemcp=437 ] || fail "empty source code: $SOURCE_OUT"
[ ! -e "$SOURCE_DAT" ] || fail "an empty source code wrote source.dat"
echo "ok"
