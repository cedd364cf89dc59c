# A folder link inside an old installation is removed as a link: what it
# points to, elsewhere on the machine, stays. Wine shows a Linux symbolic
# link to a folder as a folder reparse point, as Windows shows a junction.
source "$(dirname "$0")/lib.sh"
e2e_start

old=$WINEPREFIX/drive_c/OldTools
mkdir -p "$old/sub" "$E2E_DIR/documents/inner"
echo data >"$old/sub/file.txt"
echo precious >"$E2E_DIR/documents/inner/letter.txt"
ln -s "$E2E_DIR/documents" "$old/link to documents"

win "$TESTS_DIR/delete_tree.exe" 'C:\OldTools\' || fail "the helper failed"
[ -f "$E2E_DIR/documents/inner/letter.txt" ] || fail "the link was followed and its target emptied"
[ ! -e "$old/sub" ] || fail "the old installation was not removed"
echo ok
