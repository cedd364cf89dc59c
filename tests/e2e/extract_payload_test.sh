# The installer's own payload, extracted by our code under Wine through a
# held handle, gives the same tree as 7-Zip gives on Linux; a damaged copy
# of it fails with a non-zero result.
source "$(dirname "$0")/lib.sh"
e2e_start

payload=$TARN_BUILD_DIR/payload/payload.7z
out=$(win "$TESTS_DIR/extract_payload.exe" "$(winpath "$payload")" 'C:\Program Files\TarnTools9' |
    tr -d '\r') || fail "the extraction failed: $out"
[[ $out == *"result=0 "* && $out == *"progress=65.000 "* ]] || fail "unexpected outcome: $out"

mkdir "$E2E_DIR/reference"
7zz x -bso0 -bsp0 -o"$E2E_DIR/reference" "$payload"
diff -r "$E2E_DIR/reference" "$WINEPREFIX/drive_c/Program Files/TarnTools9" ||
    fail "the extracted tree differs from 7-Zip's"
count=$(7zz l -slt "$payload" | grep -c '^Path = ' || true)
[[ $out == *"files=$(find "$E2E_DIR/reference" -type f | wc -l) "* ]] || fail "files miscounted: $out"
[ $((count - 1)) = $(($(find "$E2E_DIR/reference" -mindepth 1 | wc -l))) ] ||
    fail "7-Zip lists $((count - 1)) items, the tree has others"

cp "$payload" "$E2E_DIR/damaged.7z"
size=$(stat -c %s "$payload")
printf '\xff\x00\xff\x00' | dd of="$E2E_DIR/damaged.7z" bs=1 seek=$((size / 2)) conv=notrunc status=none
code=$(exit_of "$TESTS_DIR/extract_payload.exe" "$(winpath "$E2E_DIR/damaged.7z")" 'C:\damaged')
[ "$code" != 0 ] || fail "a damaged payload extracted without failure"

# A folder on the way to an item that is a link to a folder elsewhere stops
# the extraction (LinkOnTheWay, 13), whether the archive lists the folder
# as an item of its own or only the file inside it.
mkdir -p "$E2E_DIR/linked/sub/deep" "$E2E_DIR/canary/deep"
echo new >"$E2E_DIR/linked/sub/deep/letter.txt"
(cd "$E2E_DIR/linked" && 7zz a -bso0 -bsp0 "$E2E_DIR/with-folders.7z" '*' &&
    7zz a -bso0 -bsp0 "$E2E_DIR/file-only.7z" sub/deep/letter.txt)
7zz l -slt "$E2E_DIR/file-only.7z" | grep -q '^Path = sub$' && fail "the fixture lists its folder"
echo precious >"$E2E_DIR/canary/deep/letter.txt"
for archive in with-folders file-only; do
    mkdir -p "$WINEPREFIX/drive_c/Linked"
    ln -sfn "$E2E_DIR/canary" "$WINEPREFIX/drive_c/Linked/sub"
    out=$(win "$TESTS_DIR/extract_payload.exe" "$(winpath "$E2E_DIR/$archive.7z")" 'C:\Linked' |
        tr -d '\r') || true
    [[ $out == *"result=13 "* ]] || fail "$archive: not stopped at the link: $out"
    [ "$(cat "$E2E_DIR/canary/deep/letter.txt")" = precious ] ||
        fail "$archive: the extraction wrote through the link"
    [ "$(ls -A "$E2E_DIR/canary/deep")" = letter.txt ] || fail "$archive: a file was left in the link"
done
echo ok
