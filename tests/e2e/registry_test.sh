# The registration as reg.exe sees it: the product key per user, the
# uninstall entry in the 32-bit view only, and earlier generations' keys
# read and deleted without touching their neighbours.
source "$(dirname "$0")/lib.sh"
e2e_start

probe() { win "$TESTS_DIR/registry_probe.exe" "$@" | tr -d '\r'; }
# reg.exe writes the console code page; with a Chinese locale that is GBK.
query() {
    local out
    out=$(LC_ALL=zh_CN.UTF-8 win reg query "$@" 2>/dev/null) || return 1
    iconv -f GBK -t UTF-8 <<<"$out" | tr -d '\r'
}
expect_value() { # KEY NAME VALUE
    query "$1" /v "$2" | grep -qF "$2    REG_SZ    $3" || fail "$1 $2: $(query "$1" /v "$2")"
}

folder='C:\Program Files\TarnTools9\'
[ "$(probe write "$folder")" = "app=1 uninstall=1" ] || fail "writing the registration"
expect_value 'HKCU\Software\TarnTools9_x64' AppPath "$folder"
expect_value 'HKCU\Software\TarnTools9_x64' Version 9.21.010
entry='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x64'
expect_value "$entry" DisplayIcon "${folder}TarnLauncher.exe"
expect_value "$entry" DisplayName 鹰隼助理
expect_value "$entry" DisplayVersion 9.21.010
expect_value "$entry" Publisher 鹰隼软件有限公司
expect_value "$entry" UninstallString "\"${folder}Uninstall.exe\""
[ "$(query "$entry" | grep -c REG_)" = 6 ] || fail "the entry holds other values: $(query "$entry")"

# Under a folder with spaces, starting the entry's command as the control
# panel does runs the uninstaller, not a program planted at the first space.
# Unquoted, as it once was, the planted one ran: the fixture shows the fault.
spaced='C:\My Tools\TarnTools9\'
drive_c=$WINEPREFIX/drive_c
# The program that ran; what it printed itself is left out.
ran() { probe start | grep '^ran='; }
mkdir -p "$drive_c/My Tools/TarnTools9"
cp "$TESTS_DIR/run_exit.exe" "$drive_c/My Tools/TarnTools9/Uninstall.exe"
cp "$TESTS_DIR/run_exit.exe" "$drive_c/My.exe"
win reg add "$entry" /v UninstallString /t REG_SZ /d "${spaced}Uninstall.exe" /f >/dev/null
[ "$(ran)" = 'ran=C:\My.exe' ] || fail "an unquoted command did not start the planted program"
[ "$(probe write "$spaced")" = "app=1 uninstall=1" ] || fail "writing the registration with spaces"
expect_value "$entry" UninstallString "\"${spaced}Uninstall.exe\""
expect_value "$entry" DisplayIcon "${spaced}TarnLauncher.exe"
[ "$(ran)" = 'ran=C:\My Tools\TarnTools9\Uninstall.exe' ] ||
    fail "the uninstall command started another program: $(ran)"
if query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools9_x64' >/dev/null; then
    fail "the uninstall entry leaked into the 64-bit view"
fi

# Earlier generations, as another program might have left them.
win reg add 'HKCU\Software\TarnTools7' /v AppPath /t REG_EXPAND_SZ /d 'D:\gen7\' /f >/dev/null
win reg add 'HKCU\Software\TarnTools8\x64' /v AppPath /t REG_SZ /d 'D:\gen8 x64\' /f >/dev/null
win reg add 'HKCU\Software\TarnTools8\x86' /v AppPath /t REG_SZ /d 'D:\gen8 x86\' /f >/dev/null
win reg add 'HKCU\Software\TarnTools8' /v Keep /t REG_SZ /d yes /f >/dev/null
long='D:\'$(printf 'p%.0s' $(seq 257))
win reg add 'HKCU\Software\TarnToolsLong' /v AppPath /t REG_SZ /d "$long" /f >/dev/null
win reg add 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools8_x86' \
    /v DisplayName /t REG_SZ /d old /f >/dev/null
[ "$(probe read 'TarnTools8\x86')" = 'AppPath=[D:\gen8 x86\]' ] || fail "reading generation 8"
[ "$(probe read TarnTools7)" = 'AppPath=[]' ] || fail "an expandable string was taken as a path"
[ "$(probe read TarnToolsLong)" = 'AppPath=[]' ] || fail "a 260-character path was read"

[ "$(probe delete TarnTools8_x86 'TarnTools8\x86')" = "entry=1 key=1" ] || fail "deleting"
query 'HKCU\Software\TarnTools8\x86' >/dev/null && fail "the x86 key is still there"
query 'HKCU\Software\TarnTools8\x64' >/dev/null || fail "the x64 sibling went too"
query 'HKCU\Software\TarnTools8' /v Keep >/dev/null || fail "the parent went too"
query 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\TarnTools8_x86' \
    >/dev/null && fail "the uninstall entry of generation 8 is still there"
[ "$(probe delete TarnTools8_x86 'TarnTools8\x86')" = "entry=1 key=1" ] ||
    fail "deleting what is gone should succeed"
echo ok
