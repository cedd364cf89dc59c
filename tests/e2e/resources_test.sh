# The installer carries exactly the payload, skin, bundles, icon and manifest
# it was built from, is linked statically, and its payload is one solid
# LZMA2 + BCJ archive of the 64-bit sample product.
source "$(dirname "$0")/lib.sh"
e2e_start

dump() { # TYPE ID FILE
    win "$TESTS_DIR/resource_dump.exe" "$(winpath "$SETUP_EXE")" "$1" "$2" "$(winpath "$3")" ||
        fail "resource $1 $2 is missing"
}
dump 7Z 101 "$E2E_DIR/payload.7z"
cmp "$E2E_DIR/payload.7z" "$TARN_BUILD_DIR/payload/payload.7z" || fail "payload differs"
dump ZIPRES 102 "$E2E_DIR/skin.zip"
cmp "$E2E_DIR/skin.zip" "$TARN_BUILD_DIR/payload/skin.zip" || fail "skin differs"
[ "$(head -c 2 "$E2E_DIR/skin.zip")" = PK ] || fail "the skin is no zip"
dump LANG 104 "$E2E_DIR/zh.xml"
cmp "$E2E_DIR/zh.xml" "$TARN_SOURCE_DIR/setup/Res/lang/zh_CN.xml" || fail "bundle 104 differs"
dump LANG 105 "$E2E_DIR/en.xml"
cmp "$E2E_DIR/en.xml" "$TARN_SOURCE_DIR/setup/Res/lang/en_US.xml" || fail "bundle 105 differs"
dump '#14' 103 "$E2E_DIR/icon.grp"
dump '#24' 1 "$E2E_DIR/manifest.xml"
grep -q 'level="requireAdministrator"' "$E2E_DIR/manifest.xml" || fail "manifest: no elevation"
grep -q '<dpiAware[^>]*>true<' "$E2E_DIR/manifest.xml" || fail "manifest: not DPI-aware"
grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$E2E_DIR/manifest.xml" ||
    fail "manifest: Windows 10 not declared"

KNOWN_DLLS=$(printf '%s\n' advapi32.dll combase.dll comdlg32.dll gdi32.dll imagehlp.dll \
    imm32.dll kernel32.dll msvcrt.dll normaliz.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll \
    sechost.dll setupapi.dll shell32.dll shlwapi.dll user32.dll wldap32.dll ws2_32.dll)

# No MinGW runtime DLL may be needed beside the installer, in either build.
for exe in "$SETUP_EXE" "$TARN_BUILD_DIR/../i686/TarnToolsSetup.exe"; do
    [ -e "$exe" ] || continue
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p')
    if grep -qiE 'libstdc|libgcc|libwinpthread|msvcp' <<<"$imports"; then
        fail "$exe needs a runtime DLL: $imports"
    fi
    # Imports are resolved before the program can restrict the DLL search, so
    # each must be a KnownDLL, which Windows only ever takes from System32.
    while read -r dll; do
        grep -qixF "$dll" <<<"$KNOWN_DLLS" || fail "$exe imports $dll, which a planted copy could replace"
    done <<<"$imports"
done
x86_64-w64-mingw32-objdump -f "$TARN_BUILD_DIR/../i686/TarnToolsSetup.exe" 2>/dev/null |
    grep -q 'file format pei-i386' || [ ! -e "$TARN_BUILD_DIR/../i686/TarnToolsSetup.exe" ] ||
    fail "the i686 installer is not a 32-bit program"

listing=$(7zz l -slt "$E2E_DIR/payload.7z")
grep -q '^Solid = +' <<<"$listing" || fail "payload is not solid"
grep -q '^Method = .*LZMA2' <<<"$listing" || fail "payload is not LZMA2"
grep -q '^Method = .*BCJ' <<<"$listing" || fail "payload has no BCJ filter"
mkdir "$E2E_DIR/product"
7zz x -bso0 -bsp0 -o"$E2E_DIR/product" "$E2E_DIR/payload.7z"
if [ -z "${TARN_PAYLOAD_IS_CUSTOM:-}" ]; then
    for f in TarnLauncher.exe TarnTools.exe TarnService.exe TarnToolsService.exe \
        TarnAirPlay.exe updater.exe Uninstall.exe libcrypto-1_1.dll libssl-1_1.dll \
        setting.cfg '插件/说明.txt' resources/skins/default/theme.txt; do
        [ -f "$E2E_DIR/product/$f" ] || fail "payload lacks $f"
    done
    x86_64-w64-mingw32-objdump -f "$E2E_DIR/product/TarnTools.exe" | grep -q 'pei-x86-64' ||
        fail "the sample product is not 64-bit"
fi
echo "ok"
