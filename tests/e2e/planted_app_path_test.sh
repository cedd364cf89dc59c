# "AppPath" values that point at a user profile or at the Windows folder,
# even with the product's program planted there and running, delete nothing
# and end nothing; a real earlier installation is ended and removed.
source "$(dirname "$0")/lib.sh"
e2e_start

C=$WINEPREFIX/drive_c
PROFILE=$(cd "$C/users" && ls -d */ | grep -v Public | head -1)
PROFILE=${PROFILE%/}
mkdir -p "$C/OldTarn/data"
echo doc >"$C/users/$PROFILE/Documents/letter.txt"
echo data >"$C/OldTarn/data/data.db"
for folder in "users/$PROFILE" windows OldTarn; do
    cp "$TARN_BUILD_DIR/sample-product/TarnTools.exe" "$C/$folder/TarnTools.exe"
done

start() { # TAG WINDOWS-PATH
    WIN_TIMEOUT=240 win "$TESTS_DIR/run_exit.exe" "$2" >"$E2E_DIR/$1.out" 2>&1 &
}
# running TAG: its runner has reported no end, and its process is the one
# seen when it started.
declare -A PATH_OF PIDS_OF
running() {
    ! grep -q '^exit=' "$E2E_DIR/$1.out" && [ "$(program_pids "${PATH_OF[$1]}")" = "${PIDS_OF[$1]}" ]
}
PATH_OF=([profile]="C:\\users\\$PROFILE\\TarnTools.exe" [windows]='C:\windows\TarnTools.exe'
    [old]='C:\OldTarn\TarnTools.exe')
for tag in profile windows old; do start "$tag" "${PATH_OF[$tag]}"; done
# All seen running first: one not started yet would pass for one left running.
for tag in profile windows old; do PIDS_OF[$tag]=$(wait_running "${PATH_OF[$tag]}"); done

win reg add 'HKCU\Software\TarnTools8\x64' /v AppPath /d "C:\\users\\$PROFILE\\" /f >/dev/null
win reg add 'HKCU\Software\TarnTools8\x86' /v AppPath /d 'C:\windows\' /f >/dev/null
win reg add 'HKCU\Software\TarnTools7' /v AppPath /d 'C:\OldTarn\' /f >/dev/null
clear() { win "$TESTS_DIR/clear_registered.exe" "$1" | tr -d '\r'; }

[[ $(clear 'TarnTools8\x64') == *cleared=0 ]] || fail "the user profile was cleared"
[[ $(clear 'TarnTools8\x86') == *cleared=0 ]] || fail "the Windows folder was cleared"
sleep 1
running profile || fail "the program in the user profile was ended"
running windows || fail "the program in the Windows folder was ended"
[ -f "$C/users/$PROFILE/Documents/letter.txt" ] || fail "the user's documents were deleted"
[ -f "$C/windows/system32/kernel32.dll" ] || fail "the Windows folder was emptied"

[[ $(clear TarnTools7) == *cleared=1 ]] || fail "the earlier installation was not cleared"
limit=$(deadline 10)
while running old && in_time "$limit"; do sleep 0.2; done
running old && fail "the earlier installation's program still runs"
grep -q '^exit=-1 ' "$E2E_DIR/old.out" || fail "ended with: $(cat "$E2E_DIR/old.out")"
[ ! -e "$C/OldTarn" ] || fail "the earlier installation's folder is still there"
echo ok
