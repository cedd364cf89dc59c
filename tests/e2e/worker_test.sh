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

programs="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/鹰隼助理"

# hold PATH: keeps the Windows file PATH open, as a running program holds its
# own files, until release.
hold() {
    coproc HOLDER { win "$TESTS_DIR/hold_file.exe" "$1"; }
    read -r -t 30 line <&"${HOLDER[0]}" || fail "the file holder did not start on $1"
}
release() {
    exec {HOLDER[1]}>&-
    wait "$HOLDER_PID" || true
}

# An earlier installation, registered, with its links and a file of the
# user's; some files read-only or hidden, as an installation may leave them.
mkdir -p "$WORK/old" "$WORK/lastbad" "$WORK/big"
for i in $(seq -w 0 119); do echo "old item $i" >"$WORK/old/f$i.txt"; done
echo "only in the old version" >"$WORK/old/only-old.txt"
pack old "$WORK/old"
for i in $(seq -w 0 119); do echo "new item $i" >"$WORK/lastbad/f$i.txt"; done
(cd "$WORK/lastbad" && 7zz a -t7z -m0=Copy -ms=off -bso0 -bsp0 "$WORK/lastbad.7z" '*')
at=$(grep -obUa 'new item 119' "$WORK/lastbad.7z" | head -1 | cut -d: -f1)
printf '\x5a' | dd of="$WORK/lastbad.7z" bs=1 seek=$((at + 4)) conv=notrunc status=none
for i in $(seq -w 0 29); do head -c 10M /dev/zero >"$WORK/big/b$i.bin"; done
pack big "$WORK/big"
# A payload in several solid blocks, as the build packs a large one, each
# decoded on a thread of its own; the same with its last block damaged;
# and one that asks for a dictionary (4 GiB) no process can have.
mkdir -p "$WORK/blocks/deep/er" "$WORK/blocks/empty"
for i in $(seq -w 1 12); do
    seq $((10#$i * 1000)) $((10#$i * 1000 + 20000)) | sed "s/^/block line $i /" >"$WORK/blocks/f$i.txt"
done
for i in 1 2 3; do seq 1 20000 | sed "s/^/deep $i /" >"$WORK/blocks/deep/er/s$i.dat"; done
: >"$WORK/blocks/zero.txt"
(cd "$WORK/blocks" && 7zz a -t7z -m0=lzma2 -mx=7 -mf=BCJ -ms=1m -bso0 -bsp0 "$WORK/blocks.7z" '*')
[ "$(7zz l -slt "$WORK/blocks.7z" | sed -n 's/^Blocks = //p')" -ge 4 ] || fail "blocks.7z is not in blocks"
cp "$WORK/blocks.7z" "$WORK/blocksbad.7z"
data_end=$((32 + $(7zz l -slt "$WORK/blocks.7z" | awk '/^Packed Size = [0-9]/{s+=$4} END{print s}')))
printf '\x5a' | dd of="$WORK/blocksbad.7z" bs=1 seek=$((data_end - 300)) conv=notrunc status=none
(cd "$WORK/lastbad" && 7zz a -t7z -m0=lzma2 -mhc=off -bso0 -bsp0 "$WORK/hugedict.7z" '*')
python3 "$TARN_SOURCE_DIR/tests/install/widen_dictionary.py" "$WORK/hugedict.7z"
for name in old lastbad big blocks blocksbad hugedict; do stamp "$name"; done
out=$(install old 'C:\Held\')
[ "$(result "$out")" = 0 ] || fail "the earlier installation: $out"
win attrib +r 'C:\Held\f010.txt' >/dev/null
win attrib +h 'C:\Held\f020.txt' >/dev/null
echo "the user's notes" >"$C/Held/notes.txt"
touch -d '2021-03-04 05:06:07' "$C/Held/f030.txt"
state() { machine_state "$C/Held" "$C/New" "$programs" "$TEMP_DIR/resource.7z"; }
before=$(state)
[[ $before == *"$C/Held/Uninstall.xml"* && $before == *"鹰隼助理.lnk"* ]] ||
    fail "the earlier installation is incomplete: $before"

# Each failure, wherever it strikes, leaves the earlier installation as it
# was: its files byte for byte with their times and attributes, its
# manifest, links and registry values; no temporary, backup or journal file.
expect_rollback() { # NAME RESULT OUT
    [ "$(result "$3")" = "$2" ] || fail "$1: result $(result "$3"), expected $2: $3"
    same_state "$before" "$(state)" "$1"
}
# What the user's own programs can put in the temporary folder does not
# steer the installation: the payload copy is made in the installer's own
# folder, which only administrators can write.
mkdir -p "$TEMP_DIR/resource.7z"
out=$(install many 'C:\Held\')
[ "$(result "$out")" = 0 ] || fail "a folder planted at the old copy's name: $out"
rmdir "$TEMP_DIR/resource.7z"
out=$(install old 'C:\Held\')
[ "$(result "$out")" = 0 ] || fail "the earlier installation again: $out"
win attrib +r 'C:\Held\f010.txt' >/dev/null
win attrib +h 'C:\Held\f020.txt' >/dev/null
touch -d '2021-03-04 05:06:07' "$C/Held/f030.txt"
before=$(state)
# The disk where the journal goes is full: without its journal nothing
# could be undone, so nothing is changed, and no work folder stays. The
# machine's program data (where the work folder is made, beside the
# programs menu) moves to a small file system, filled up, for this. The
# payload itself is read from the installer's image and needs no room.
mkdir -p "$WORK/random" "$WORK/programdata"
head -c 12M /dev/urandom >"$WORK/random/noise.bin"
pack random "$WORK/random"
stamp random
cp -a "$C/ProgramData/." "$WORK/programdata/"
used=$(du -sm "$WORK/programdata" | cut -f1)
mount -t tmpfs -o size=$((used + 4))m tmpfs "$C/ProgramData" || fail "cannot mount a small file system"
cp -a "$WORK/programdata/." "$C/ProgramData/"
head -c $(((used + 4) << 20)) /dev/zero >"$C/ProgramData/filler" 2>/dev/null || true
out=$(install random 'C:\Held\') || out="the driver failed"
left=$(cd "$C/ProgramData" && ls -d TarnTools9Setup-* 2>/dev/null || true)
full=$(state)
umount "$C/ProgramData"
[ -z "$left" ] || fail "a work folder stayed on the full disk: $left"
[ "$(result "$out")" = -3 ] || fail "disk full: result $(result "$out"), expected -3: $out"
same_state "$before" "$full" "disk full"
# A checksum error in the last item, after every other item was written.
expect_rollback "damaged last item" -3 "$(install lastbad 'C:\Held\')"
# The last block damaged, while the other threads' items may already be on
# disk ahead of their turn: all of them go.
expect_rollback "damaged last block" -3 "$(install blocksbad 'C:\Held\')"
# A dictionary that cannot be had fails before anything is written.
expect_rollback "dictionary too large" -3 "$(install hugedict 'C:\Held\')"
# A file in the middle of the payload held open by another program.
hold 'C:\Held\f060.txt'
out=$(install many 'C:\Held\')
release
expect_rollback "held file" -3 "$out"
# The earlier manifest held open: the new one cannot take its place.
hold 'C:\Held\Uninstall.xml'
out=$(install many 'C:\Held\')
release
expect_rollback "manifest in use" -4 "$out"
# Cancelled while extracting.
out=$(install big 'C:\Held\' --cancel-at 8)
expect_rollback "cancelled" -6 "$out"
# Moving to a new folder whose extraction fails: the earlier folder still
# stands and is still registered; the new folder is gone again.
expect_rollback "move that fails" -3 "$(install lastbad 'C:\New\' --old 'C:\Held\')"
# A folder of the earlier installation on the way to an item is a link to a
# folder elsewhere (Wine lists a Linux link as Windows lists a junction):
# nothing is written or set aside through it, and the installation fails.
mkdir -p "$WORK/linked/sub" "$E2E_DIR/canary"
echo "new item" >"$WORK/linked/sub/f000.txt"
echo "new top" >"$WORK/linked/f001.txt"
pack linked "$WORK/linked"
stamp linked
echo precious >"$E2E_DIR/canary/f000.txt"
canary() { (cd "$E2E_DIR/canary" && ls -lA --time-style=full-iso && md5sum ./*); }
canary_before=$(canary)
ln -s "$E2E_DIR/canary" "$C/Held/sub"
held_before=$before
before=$(state)
expect_rollback "link on the way" -3 "$(install linked 'C:\Held\')"
[ "$(canary)" = "$canary_before" ] || fail "the extraction went through the link: $(canary)"
rm "$C/Held/sub"
before=$held_before
# The installation folder itself a link: refused before anything is made.
ln -s "$E2E_DIR/canary" "$C/Linked"
[ "$(result "$(install linked 'C:\Linked\')")" = -3 ] || fail "installed through a linked folder"
[ "$(canary)" = "$canary_before" ] || fail "the installation went into the link: $(canary)"
rm "$C/Linked"
same_state "$before" "$(state)" "links"

# Damaged payloads fail the installation.
for name in flipped truncated nothing; do
    out=$(install "$name" "C:\\Broken $name\\")
    [ "$(result "$out")" = -3 ] || fail "$name payload: $out"
    [ ! -e "$C/Broken $name" ] || fail "$name payload left its folder: $(ls -A "$C/Broken $name")"
done
win reg query 'HKCU\Software\TarnTools9_x64' /v AppPath | grep -qF 'C:\Held\' ||
    fail "a damaged payload changed the registration"

# An empty archive: no per-item progress.
out=$(install empty 'C:\Empty\')
[ "$(result "$out")" = 0 ] || fail "empty payload: $out"
[ "$(progress "$out")" = "0 5 10 15 100 " ] || fail "empty payload progress: $(progress "$out")"

# 120 items: half a point each, 65 after the last; the window hears of each
# whole percent once.
out=$(install many 'C:\Many\')
[ "$(result "$out")" = 0 ] || fail "120 items: $out"
expected="0 5 $(seq -s ' ' 6 65) 70 75 100 "
[ "$(progress "$out")" = "$expected" ] || fail "120 items progress: $(progress "$out")"

# Progress the window is told of: whole percentages, each once and rising,
# from the start to the extraction's end at 65 and on to 100.
rising_progress() {
    awk -v list="$1" 'BEGIN {
        n = split(list, v, " ")
        if (v[1] != 0 || v[2] != 5 || v[n - 3] != 65 || v[n] != 100) exit 1
        for (i = 2; i <= n; i++) if (v[i] <= v[i - 1] || v[i] != int(v[i])) exit 1
    }'
}

# Several blocks decoded at once: the same tree, progress in order, and the
# manifest's files in archive order.
out=$(install blocks 'C:\Blocks\')
[ "$(result "$out")" = 0 ] || fail "blocks payload: $out"
# (The installation adds files of its own beside the payload's.)
wrong=$(diff -rq "$WORK/blocks" "$C/Blocks" 2>&1 | grep -v "^Only in $C/Blocks: " || true)
[ -z "$wrong" ] || fail "the blocks payload was extracted wrongly: $wrong"
listed=$(7zz l -slt "$WORK/blocks.7z" |
    awk '/^Path = /{p=substr($0,8)} /^Attributes = / && $3 !~ /D/{gsub("/", "\\", p); print "C:\\Blocks\\" p}')
manifest_files() { tr -d '\r' <"$1" | sed -n 's/.*<File path="\([^"]*\)".*/\1/p'; }
manifest=$(manifest_files "$C/Blocks/Uninstall.xml" | grep -Fx -f <(echo "$listed"))
[ "$manifest" = "$listed" ] || fail "the manifest's files are not in archive order: $manifest"
rising_progress "$(progress "$out")" || fail "blocks progress: $(progress "$out")"

# The sample product over an earlier installation of it.
target="$C/Program Files/TarnTools9"
mkdir -p "$target"
echo "kept" >"$target/user-notes.txt"
echo "stale" >"$target/setting.cfg"
out=$(install sample 'C:\Program Files\TarnTools9\')
[ "$(result "$out")" = 0 ] || fail "sample payload: $out"
rising_progress "$(progress "$out")" || fail "sample progress: $(progress "$out")"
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
[ -f "$programs/鹰隼助理.lnk" ] || fail "no program-menu shortcut: $(ls "$programs" 2>&1)"
# The uninstall entry cannot be written (last: it stays locked). The product
# key, written just before it, and the links return to the sample product's.
win "$TESTS_DIR/registry_probe.exe" lock >/dev/null || fail "the uninstall entry was not locked"
before=$(state)
expect_rollback "uninstall entry locked" -5 "$(install many 'C:\Held\')"
echo ok
