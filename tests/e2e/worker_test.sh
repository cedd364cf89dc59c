# Whole installations by the install worker, driven with real tasks and a
# message-only window that records every message the worker posts.
source "$(dirname "$0")/lib.sh"
e2e_start

C=$WINEPREFIX/drive_c
USER_DIR=$(cd "$C/users" && ls -d */ | grep -v Public | head -1)
TEMP_DIR=$C/users/${USER_DIR%/}/Temp
DRIVER=$TESTS_DIR/worker_driver.exe
WORK=$E2E_DIR/work
mkdir -p "$WORK"

pack() { # NAME FOLDER: NAME.7z as the build packs a payload
    (cd "$2" && 7zz a -t7z -m0=lzma2 -mx=7 -mf=BCJ -ms=on -bso0 -bsp0 "$WORK/$1.7z" '*')
}
stamp() { # NAME: a module carrying WORK/NAME.7z as its payload
    win "$DRIVER" stamp "$(winpath "$TESTS_DIR/tarn_planted.dll")" "$(winpath "$WORK/$1.7z")" \
        "$(winpath "$WORK/$1.dll")" || fail "stamping $1"
}
install() { # NAME FOLDER [options]: the worker's messages, one per line
    local name=$1 folder=$2
    shift 2
    WIN_TIMEOUT=120 win "$DRIVER" run "$(winpath "$WORK/$name.dll")" "$folder" "$@" | tr -d '\r' ||
        fail "the worker driver ended abnormally (status $?) on $name"
}
progress() { sed -n 's/^progress //p' <<<"$1" | tr '\n' ' '; }
result() { sed -n 's/^done result=//p' <<<"$1"; }
registered() { win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath >/dev/null 2>&1; }

# Fixture payloads.
mkdir -p "$WORK/empty" "$WORK/many"
for i in $(seq -w 0 119); do echo "item $i" >"$WORK/many/f$i.txt"; done
pack empty "$WORK/empty"
pack many "$WORK/many"
cp "$TARN_BUILD_DIR/payload/payload.7z" "$WORK/sample.7z"
head -c -40 "$WORK/sample.7z" >"$WORK/truncated.7z"
cp "$WORK/sample.7z" "$WORK/flipped.7z"
size=$(stat -c %s "$WORK/flipped.7z")
printf '\x5a' | dd of="$WORK/flipped.7z" bs=1 seek=$((size / 2)) conv=notrunc status=none
for name in empty many sample truncated flipped; do stamp "$name"; done
# Windows cannot store a resource of no bytes (that request deletes it): a
# module without the payload resource gives the same empty payload copy.
cp "$TESTS_DIR/tarn_planted.dll" "$WORK/nothing.dll"

# A file of the installation folder held open by a program: the extraction
# stops there, what came before stays, and nothing is registered.
mkdir -p "$C/Held"
echo "in use" >"$C/Held/f060.txt"
coproc HOLDER { win "$TESTS_DIR/hold_file.exe" 'C:\Held\f060.txt'; }
read -r -t 30 line <&"${HOLDER[0]}" || fail "the file holder did not start"
out=$(install many 'C:\Held\')
exec {HOLDER[1]}>&-
wait "$HOLDER_PID" || true
[ "$(result "$out")" = -3 ] || fail "held file: $out"
[ -f "$C/Held/f059.txt" ] || fail "items before the held file were not kept"
[ ! -e "$C/Held/f061.txt" ] || fail "the extraction went on past the held file"
[ ! -e "$C/Held/Uninstall.xml" ] || fail "a manifest was written after a failure"
registered && fail "a failed installation was registered"

# Damaged payloads fail the installation.
for name in flipped truncated nothing; do
    out=$(install "$name" "C:\\Broken $name\\")
    [ "$(result "$out")" = -3 ] || fail "$name payload: $out"
    [ ! -e "$C/Broken $name/Uninstall.xml" ] || fail "$name payload wrote a manifest"
done
registered && fail "a damaged payload was registered"

# The payload copy cannot be created: a folder stands in its way.
rm -f "$TEMP_DIR/resource.7z"
mkdir -p "$TEMP_DIR/resource.7z"
out=$(install empty 'C:\NoCopy\')
rmdir "$TEMP_DIR/resource.7z"
[ "$(result "$out")" = -1 ] || fail "payload copy: $out"
[ "$(progress "$out")" = "0 " ] || fail "progress after a failed copy: $(progress "$out")"

# An empty archive: no per-item progress.
out=$(install empty 'C:\Empty\')
[ "$(result "$out")" = 0 ] || fail "empty payload: $out"
[ "$(progress "$out")" = "0 5 10 15 100 " ] || fail "empty payload progress: $(progress "$out")"

# 120 items: half a point each, 65 after the last.
out=$(install many 'C:\Many\')
[ "$(result "$out")" = 0 ] || fail "120 items: $out"
expected="0 5 $(for k in $(seq 1 120); do echo -n "$((5 + k / 2)) "; done)70 75 100 "
[ "$(progress "$out")" = "$expected" ] || fail "120 items progress: $(progress "$out")"

# The sample product over an earlier installation of it.
target="$C/Program Files/TarnTools9"
mkdir -p "$target"
echo "kept" >"$target/user-notes.txt"
echo "stale" >"$target/setting.cfg"
out=$(install sample 'C:\Program Files\TarnTools9\')
[ "$(result "$out")" = 0 ] || fail "sample payload: $out"
items=$(7zz l -slt "$WORK/sample.7z" | grep -c '^Path = ' || true)
items=$((items - 1))
[ "$(progress "$out" | wc -w)" = $((items + 5)) ] || fail "one progress message per item expected"
[[ "$(progress "$out")" == "0 5 "*" 65 70 75 100 " ]] || fail "sample progress: $(progress "$out")"
cmp -s "$target/setting.cfg" "$TARN_BUILD_DIR/sample-product/setting.cfg" ||
    fail "an existing file was not replaced"
[ "$(cat "$target/user-notes.txt")" = kept ] || fail "a file outside the payload was touched"
grep -q 'user-notes' "$target/Uninstall.xml" && fail "the manifest lists a file it did not extract"
grep -q 'path="C:\\Program Files\\TarnTools9\\TarnTools.exe" />' "$target/Uninstall.xml" ||
    fail "the manifest lacks TarnTools.exe"
[ "$(cat "$target/source.dat")" = 700011 ] || fail "source.dat: $(cat "$target/source.dat")"
[ ! -e "$TEMP_DIR/resource.7z" ] || fail "the payload copy was not deleted"
win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath | grep -qF 'C:\Program Files\TarnTools9\' ||
    fail "not registered"
programs="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/鹰隼助理"
[ -f "$programs/鹰隼助理.lnk" ] || fail "no program-menu shortcut: $(ls "$programs" 2>&1)"
echo ok
