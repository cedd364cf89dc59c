# Folder links met while a folder tree is removed are removed as links:
# what they point to, elsewhere on the machine, stays. Wine shows a Linux
# symbolic link to a folder as a folder reparse point in a folder's
# listing, as Windows shows a junction; it cannot make junctions itself.
source "$(dirname "$0")/lib.sh"
e2e_start

drive_c=$WINEPREFIX/drive_c

# canary NAME: a folder outside every tree, with content to lose.
canary() {
    mkdir -p "$E2E_DIR/$1/inner"
    echo precious >"$E2E_DIR/$1/inner/letter.txt"
    echo "$E2E_DIR/$1"
}

canary_intact() {
    [ "$(cat "$E2E_DIR/$1/inner/letter.txt" 2>/dev/null)" = precious ] ||
        fail "$2: the link was followed and its target emptied"
}

# A link inside the tree.
old=$drive_c/OldTools
mkdir -p "$old/sub"
echo data >"$old/sub/file.txt"
ln -s "$(canary documents)" "$old/link to documents"
win "$TESTS_DIR/delete_tree.exe" 'C:\OldTools\' || fail "the helper failed"
canary_intact documents "link inside"
[ ! -e "$old/sub" ] || fail "the old installation was not removed"

# The folder given is itself a link: only the link may go (Wine, which
# follows it even when told not to, cannot remove it at all).
ln -s "$(canary pictures)" "$drive_c/LinkedTools"
win "$TESTS_DIR/delete_tree.exe" 'C:\LinkedTools' || fail "the helper failed"
canary_intact pictures "link given"

# A folder exchanged for a link after its folder was listed and before it
# is opened: the entry opened is not the one listed and is left alone.
swapped=$drive_c/SwappedTools
mkdir -p "$swapped/a" "$swapped/b/deeper"
echo a >"$swapped/a/file.txt"
echo b >"$swapped/b/deeper/file.txt"
target=$(canary music)
flag=$E2E_DIR/paused
win "$TESTS_DIR/delete_tree.exe" 'C:\SwappedTools' b "$(winpath "$flag")" &
helper=$!
for _ in $(seq 600); do
    [ -e "$flag" ] && break
    sleep 0.05
done
[ -e "$flag" ] || fail "the helper never reached the entry"
mv "$swapped/b" "$E2E_DIR/b-moved"
ln -s "$target" "$swapped/b"
rm "$flag"
wait "$helper" || fail "the helper failed"
canary_intact music "folder exchanged while deleting"
[ ! -e "$swapped/a" ] || fail "the rest of the tree was not removed"
[ -f "$E2E_DIR/b-moved/deeper/file.txt" ] || fail "the folder moved away was emptied"
echo ok
