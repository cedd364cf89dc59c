# "/nouninstall" with generations 8.0 (64-bit) and 7.0 registered: the
# worker installs, registers, then removes both (folders, programs, links,
# keys) and puts both generations' user data into the new installation,
# generation 8's item where both have one, never data an ordinary program
# planted in the user's temporary folder. Then generations whose folder
# cannot be removed stay registered, and data an earlier run left staged is
# restored.
source "$(dirname "$0")/lib.sh"
e2e_start

C=$WINEPREFIX/drive_c
DRIVER=$TESTS_DIR/worker_driver.exe
NAME=鹰隼助理
PROGRAMS="$C/ProgramData/Microsoft/Windows/Start Menu/Programs"
DESKTOP=$C/users/Public/Desktop
GEN8="$C/Program Files/TarnTools8"
GEN7=$C/TarnTools7
UNINSTALL='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'

mkdir -p "$GEN8/cache" "$GEN8/files/PrintTemplate" "$GEN7" "$PROGRAMS/${NAME}8.0/x64" "$DESKTOP"
cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$GEN8/"
cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$GEN7/"
echo "generation 8 database" >"$GEN8/data.db"
echo "binds" >"$GEN8/cache/binds.cfg"
echo "template" >"$GEN8/files/PrintTemplate/label.txt"
printf '[Flash]\r\ncachepath=D:\\cache8\r\n' >"$GEN8/setting.cfg"
echo "generation 7 database" >"$GEN7/data.db"
echo "generation 7 certificates" >"$GEN7/ipaCertificate.lst"
echo link >"$PROGRAMS/${NAME}8.0/x64/${NAME}8.0(64位).lnk"
echo link >"$DESKTOP/${NAME}8.0(64位).lnk"
echo link >"$DESKTOP/${NAME}7.0.lnk"
win reg add 'HKCU\Software\TarnTools8\x64' /v AppPath /d 'C:\Program Files\TarnTools8\' /f >/dev/null
win reg add 'HKCU\Software\TarnTools7' /v AppPath /d 'C:\TarnTools7\' /f >/dev/null
win reg add "$UNINSTALL\\TarnTools8_x64" /v DisplayName /d old8 /f >/dev/null
win reg add "$UNINSTALL\\TarnTools7" /v DisplayName /d old7 /f >/dev/null
# What any program of the user can write: the staging folder's old place.
TEMP_DIR=$(ls -d "$C"/users/*/Temp | grep -v Public | head -1)
mkdir -p "$TEMP_DIR/TarnToolV9"
echo "planted database" >"$TEMP_DIR/TarnToolV9/data.db"
printf '[Flash]\r\ncachepath=C:\\planted\r\n' >"$TEMP_DIR/TarnToolV9/setting.cfg"
no_staging_left() { # WHEN
    local left
    left=$(cd "$C/ProgramData" && ls -d TarnTools9Setup-* 2>/dev/null || true)
    [ -z "$left" ] || fail "$1: a private folder stayed: $left"
    win reg query 'HKLM\SOFTWARE\TarnTools9Setup' /reg:64 >/dev/null 2>&1 &&
        fail "$1: the private folders' record stayed"
    return 0
}

WIN_TIMEOUT=240 win "$TESTS_DIR/run_exit.exe" 'C:\Program Files\TarnTools8\TarnTools.exe' \
    >"$E2E_DIR/gen8.out" 2>&1 &
wait_running 'C:\Program Files\TarnTools8\TarnTools.exe' >/dev/null

win "$DRIVER" stamp "$(winpath "$TESTS_DIR/tarn_planted.dll")" \
    "$(winpath "$TARN_BUILD_DIR/payload/payload.7z")" "$(winpath "$E2E_DIR/sample.dll")" ||
    fail "stamping the payload"
out=$(WIN_TIMEOUT=120 win "$DRIVER" run "$(winpath "$E2E_DIR/sample.dll")" \
    'C:\Program Files\TarnTools9\' --nouninstall --outcome 1 \
    --gen 'V8x64=C:\Program Files\TarnTools8\' --gen 'V7=C:\TarnTools7\' | tr -d '\r')
grep -qx 'done result=0' <<<"$out" || fail "installation: $out"

for _ in $(seq 25); do grep -q '^exit=' "$E2E_DIR/gen8.out" && break; sleep 0.2; done
grep -q '^exit=-1 ' "$E2E_DIR/gen8.out" || fail "generation 8 kept running: $(cat "$E2E_DIR/gen8.out")"
[ ! -e "$GEN8" ] || fail "generation 8's folder stayed: $(find "$GEN8")"
[ ! -e "$GEN7" ] || fail "generation 7's folder stayed"
[ ! -e "$PROGRAMS/${NAME}8.0/x64" ] || fail "generation 8's menu folder stayed"
[ ! -e "$DESKTOP/${NAME}8.0(64位).lnk" ] || fail "generation 8's desktop link stayed"
[ ! -e "$DESKTOP/${NAME}7.0.lnk" ] || fail "generation 7's desktop link stayed"
for key in 'HKCU\Software\TarnTools8\x64' 'HKCU\Software\TarnTools7' "$UNINSTALL\\TarnTools8_x64" \
    "$UNINSTALL\\TarnTools7"; do
    win reg query "$key" >/dev/null 2>&1 && fail "$key stayed"
done
win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath >/dev/null || fail "not registered"

new="$C/Program Files/TarnTools9"
[ "$(cat "$new/data.db")" = "generation 8 database" ] || fail "user data: $(cat "$new/data.db")"
[ "$(cat "$new/cache/binds.cfg")" = binds ] || fail "cache item not restored"
[ "$(cat "$new/files/PrintTemplate/label.txt")" = template ] || fail "template not restored"
grep -q 'cachepath=D:\\cache8' "$new/setting.cfg" || fail "setting not carried: $(cat "$new/setting.cfg")"
[ "$(cat "$new/ipaCertificate.lst")" = "generation 7 certificates" ] ||
    fail "generation 7's data was lost"
no_staging_left "after the restore"
[ "$(cat "$TEMP_DIR/TarnToolV9/data.db")" = "planted database" ] ||
    fail "the planted folder was changed"

# A generation whose folder is not the product's (the guard refuses it), and
# one whose folder holds the new installation: neither folder is deleted,
# and both stay registered, so that their own uninstallers still work.
mkdir -p "$C/NotProduct" "$C/Outer"
echo "a stranger's file" >"$C/NotProduct/data.db"
cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$C/Outer/"
win reg add 'HKCU\Software\TarnTools8\x86' /v AppPath /d 'C:\NotProduct\' /f >/dev/null
win reg add 'HKCU\Software\TarnTools7' /v AppPath /d 'C:\Outer\' /f >/dev/null
win reg add "$UNINSTALL\\TarnTools8_x86" /v DisplayName /d old8 /f >/dev/null
win reg add "$UNINSTALL\\TarnTools7" /v DisplayName /d old7 /f >/dev/null
out=$(WIN_TIMEOUT=120 win "$DRIVER" run "$(winpath "$E2E_DIR/sample.dll")" 'C:\Outer\TarnTools9\' \
    --nouninstall --outcome 1 --gen 'V8x86=C:\NotProduct\' --gen 'V7=C:\Outer\' | tr -d '\r')
grep -qx 'done result=0' <<<"$out" || fail "installation beside refused generations: $out"
[ "$(cat "$C/NotProduct/data.db")" = "a stranger's file" ] || fail "a refused folder was touched"
[ -f "$C/Outer/TarnTools9/TarnTools.exe" ] || fail "the new installation was deleted with its parent"
[ -f "$C/Outer/TarnTools.exe" ] || fail "the folder holding the new installation was deleted"
for key in 'HKCU\Software\TarnTools8\x86' 'HKCU\Software\TarnTools7' "$UNINSTALL\\TarnTools8_x86" \
    "$UNINSTALL\\TarnTools7"; do
    win reg query "$key" >/dev/null 2>&1 || fail "$key of a generation left in place was deleted"
done

# Data an earlier, unsuccessful run staged (in its private folder, recorded
# where only administrators write) is restored by the next successful one,
# and then no longer kept.
staging='TarnTools9Setup-{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}'
mkdir -p "$C/ProgramData/$staging/TarnToolV9"
echo "left staged" >"$C/ProgramData/$staging/TarnToolV9/data.db"
win reg add 'HKLM\SOFTWARE\TarnTools9Setup' /v StagingFolder /d "C:\\ProgramData\\$staging\\" \
    /reg:64 /f >/dev/null
out=$(WIN_TIMEOUT=120 win "$DRIVER" run "$(winpath "$E2E_DIR/sample.dll")" 'C:\Fresh\' |
    tr -d '\r')
grep -qx 'done result=0' <<<"$out" || fail "installation after a failed run: $out"
[ "$(cat "$C/Fresh/data.db")" = "left staged" ] || fail "data left staged was not restored"
no_staging_left "after restoring what an earlier run left"
echo ok
