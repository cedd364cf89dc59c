#!/usr/bin/env bash
# Packs the small archives the extraction tests read, next to the folders
# they were packed from, so the tests can compare what they extract with
# the originals: make_extract_fixtures.sh SEVEN_ZIP OUT_DIR
set -euo pipefail
seven_zip=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$out.new
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Packed as the build packs the payload, with every time stored.
pack() { # ARCHIVE FOLDER [7z options...]
    local archive=$1 folder=$2
    shift 2
    (cd "$folder" && "$seven_zip" a -t7z -bso0 -bsp0 "$@" "$work/$archive" '*')
}
payload_options=(-m0=lzma2 -mx=7 -mf=BCJ -ms=on -mtm=on -mta=on -mtc=on)

# flip ARCHIVE OFFSET: inverts one byte in place.
flip() {
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "\\$(printf '%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# must_fail_test ARCHIVE: 7-Zip itself must find the archive damaged, or the
# fixture would not test what it claims to.
must_fail_test() {
    if "$seven_zip" t -bso0 -bse0 -bsp0 -pwrong "$1" >/dev/null 2>&1; then
        echo "$1 should not pass 7-Zip's own test" >&2
        exit 1
    fi
}

# A small product: nested folders, Chinese names, an empty folder, an empty
# file, a read-only file and a file larger than one piece of decoded data.
mkdir -p tree/bin tree/a/b/c tree/插件 tree/empty
for i in $(seq 1 200); do echo "TarnTools line $i"; done >tree/readme.txt
echo "插件说明" >tree/插件/说明.txt
echo deep >tree/a/b/c/deep.txt
: >tree/zero.bin
echo "keep me" >tree/readonly.txt
seq 1 250000 | sed 's/^/\x00\xe8code /' >tree/bin/app.exe
find tree -type f -exec touch -m -d '2021-03-04 05:06:07.1234567 UTC' {} +
# An access time in the future: reading the file to pack it then leaves it
# as it is on a relatime mount.
find tree -type f -exec touch -a -d '2099-01-02 03:04:05 UTC' {} +
chmod 444 tree/readonly.txt
pack tree.7z tree "${payload_options[@]}"

# 120 items: 20 folders of 5 files.
for d in $(seq -w 0 19); do
    mkdir -p "items120/d$d"
    for f in 1 2 3 4 5; do echo "$d/$f" >"items120/d$d/f$f.txt"; done
done
pack items120.7z items120 "${payload_options[@]}"

mkdir -p plain
for i in $(seq 1 300); do echo "plain text line $i"; done >plain/data.txt
# Stored, not compressed: a flipped byte of the file's data then reaches
# the reader intact and only its checksum tells.
pack crc.7z plain -m0=Copy
flip crc.7z 132
must_fail_test crc.7z

cp tree.7z damaged.7z
flip damaged.7z $(($(stat -c %s tree.7z) / 3))
must_fail_test damaged.7z

head -c $(($(stat -c %s tree.7z) / 2)) tree.7z >truncated.7z
: >empty.7z
echo "no archive at all" >notarchive.7z
pack encrypted.7z plain -m0=lzma2 -pTarnSecret
pack encrypted-names.7z plain -m0=lzma2 -mhe=on -pTarnSecret

# Names Windows would not keep: a device among good items, two names that
# differ only in case, and a name that loses its trailing dot. Linux keeps
# them all, so 7-Zip packs them as they are.
mkdir -p device/bin
echo "good" >device/readme.txt
echo "good" >device/bin/app.txt
echo "a device" >device/bin/nul.txt
pack device.7z device -m0=lzma2
mkdir -p samecase
echo "first" >samecase/Readme.txt
echo "other" >samecase/other.txt
echo "second" >samecase/readme.txt
pack samecase.7z samecase -m0=lzma2
mkdir -p dotted
echo "good" >dotted/readme.txt
echo "stripped" >dotted/notes.
pack dotted.7z dotted -m0=lzma2

# Several solid blocks of about 1 MiB, as the build packs a large payload
# in blocks that decode on threads of their own; items without data (empty
# folders, an empty file) come before them in 7-Zip's order.
mkdir -p blocks/sub/deeper blocks/emptydir
for i in $(seq -w 1 12); do
    seq $((10#$i * 1000)) $((10#$i * 1000 + 20000)) | sed "s/^/block line $i /" >"blocks/f$i.txt"
done
: >blocks/zero.txt
for i in 1 2 3; do seq 1 20000 | sed "s/^/sub $i /" >"blocks/sub/deeper/s$i.dat"; done
pack blocks.7z blocks -m0=lzma2 -mx=7 -mf=BCJ -ms=1m
# Every item's block in archive order (-1: no data), as 7-Zip lists them.
"$seven_zip" l -slt blocks.7z |
    awk '/^Path = /{p=substr($0,8)} /^Block = /{b=substr($0,9); if(b=="")b=-1; print b, p}' \
        >blocks-layout.txt
if [ "$(cut -d' ' -f1 blocks-layout.txt | sort -un | tail -1)" -lt 3 ]; then
    echo "blocks.7z should hold several blocks" >&2
    exit 1
fi

# The last block damaged: its thread fails while others may be ahead.
cp blocks.7z blocks-damaged.7z
data_end=$((32 + $("$seven_zip" l -slt blocks.7z | awk '/^Packed Size = [0-9]/{s+=$4} END{print s}')))
flip blocks-damaged.7z $((data_end - 300))
must_fail_test blocks-damaged.7z

# An archive whose dictionary no installer process can have.
pack huge-dictionary.7z plain -m0=lzma2 -mhc=off
python3 "$here/widen_dictionary.py" huge-dictionary.7z

rm -rf "$out"
mv "$work" "$out"
