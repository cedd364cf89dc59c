# The data drive is the fixed drive with the most free bytes, the first on a
# tie, never a removable or non-fixed one. Extra drive letters point at tmpfs
# mounts of known sizes; the hot-plug query, which fails on every drive under
# Wine, is answered by the helper's fake for the letters it is given.
source "$(dirname "$0")/lib.sh"
e2e_start

MOUNTS=()
drives_stop() {
    "$TARN_WINESERVER" -k >/dev/null 2>&1 || true
    "$TARN_WINESERVER" -w >/dev/null 2>&1 || true
    for mount in "${MOUNTS[@]}"; do umount "$mount" 2>/dev/null || umount -l "$mount" || true; done
    e2e_stop
}
trap drives_stop EXIT

# filesystem NAME SIZE: a folder of E2E_DIR backed by a tmpfs of SIZE.
filesystem() {
    mkdir -p "$E2E_DIR/$1"
    mount -t tmpfs -o "size=$2" tmpfs "$E2E_DIR/$1" ||
        fail "cannot mount a tmpfs (root needed): drives of known free space need one"
    MOUNTS+=("$E2E_DIR/$1")
}

# drive LETTER FOLDER: a fixed drive showing FOLDER's filesystem.
drive() {
    mkdir -p "$2"
    ln -sfn "$2" "$WINEPREFIX/dosdevices/$1:"
}

pick() {
    win "$TESTS_DIR/drive_probe.exe" pick "$@" | tr -d '\r'
}
default_dir() {
    win "$TESTS_DIR/drive_probe.exe" default "$@" | tr -d '\r'
}

filesystem small 8m
filesystem large 32m
filesystem huge 64m
drive d "$E2E_DIR/small"
drive e "$E2E_DIR/large/one"
drive f "$E2E_DIR/large/two"
drive g "$E2E_DIR/huge"
win reg add 'HKLM\Software\Wine\Drives' /v g: /t REG_SZ /d cdrom /f >/dev/null
# Drives are read when the server starts.
"$TARN_WINESERVER" -k >/dev/null 2>&1 || true
"$TARN_WINESERVER" -w >/dev/null 2>&1 || true
setsid "$TARN_WINESERVER" -p </dev/null >/dev/null 2>&1 &
win cmd /c exit >/dev/null 2>&1 || true

# C: and Z: (the disk) count as removable where the letters list them.
[ "$(pick CZ)" = 'drive=E:\' ] || fail "E: and F: tie, E: is listed first: $(pick CZ)"
[ "$(pick CEZ)" = 'drive=F:\' ] || fail "with E: removable: $(pick CEZ)"
[ "$(pick CEFZ)" = 'drive=D:\' ] || fail "only D: left: $(pick CEFZ)"
[ "$(default_dir CZ)" = 'dir=E:\TarnTools9\' ] || fail "default: $(default_dir CZ)"

# The system's own probe cannot open volumes under Wine: nothing is removable,
# and the disk behind C: and Z: outweighs every tmpfs.
real=$(pick)
[ "$real" = 'drive=C:\' ] || [ "$real" = 'drive=Z:\' ] || fail "system probe: $real"

# A full drive is never chosen; without any drive the roaming folder serves.
dd if=/dev/zero of="$E2E_DIR/small/fill" bs=64k 2>/dev/null || true
[ "$(pick CEFZ)" = 'drive=' ] || fail "a full drive was chosen: $(pick CEFZ)"
appdata=$(win cmd /c echo '%APPDATA%' | tr -d '\r')
[[ $appdata == C:\\* ]] || fail "no application-data folder: '$appdata'"
[ "$(default_dir CEFZ)" = "dir=$appdata\\TarnTools9\\" ] ||
    fail "default without a data drive: $(default_dir CEFZ)"
echo "ok"
