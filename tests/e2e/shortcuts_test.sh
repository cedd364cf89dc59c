# Shortcuts in this machine's real special folders: the start-menu folder
# with its two links, the common desktop link that replaces the user's own
# copy, and the removal of earlier generations' links and menu folders.
source "$(dirname "$0")/lib.sh"
e2e_start

drive=$WINEPREFIX/drive_c
profile=$drive/users/$(whoami)
programs="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
public_desktop=$drive/users/Public/Desktop
own_desktop=$profile/Desktop
own_programs="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
quick_launch="$profile/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch"
install_dir='C:\Program Files\TarnTools9\'
name=鹰隼助理

mkdir -p "$drive/Program Files/TarnTools9"
touch "$drive/Program Files/TarnTools9/TarnLauncher.exe" "$drive/Program Files/TarnTools9/Uninstall.exe"

# Texts come from the installer's own bundles: Chinese unless BUNDLE=1.
probe() {
    win "$TESTS_DIR/shortcut_probe.exe" "${BUNDLE:-0}" "$(winpath "$SETUP_EXE")" "$@" | tr -d '\r'
}

# expect_link FILE TARGET: the shell reads the link back with the launcher's
# folder as working folder, no description and a normal window.
expect_link() {
    local file=$1 target=$2 fields
    [ -f "$file" ] || fail "no link $file"
    fields=$(probe read "$(winpath "$file")")
    grep -qxF 'loaded=1' <<<"$fields" || fail "$file does not load: $fields"
    grep -qxF "target=$target" <<<"$fields" || fail "$file: $fields"
    grep -qxF "workdir=$install_dir" <<<"$fields" || fail "$file: $fields"
    grep -qxF 'description=' <<<"$fields" || fail "$file: $fields"
    # Wine's GetShowCmd answers 1 after any load; the header says what was saved.
    [ "$(od -An -t d4 -j 60 -N 4 "$file" | tr -d ' ')" = 1 ] || fail "$file: show command"
}

# The start-menu folder exists with a stale file of the launcher link's name.
mkdir -p "$programs/$name"
echo stale >"$programs/$name/$name.lnk"
probe menu "$install_dir"
expect_link "$programs/$name/$name.lnk" "${install_dir}TarnLauncher.exe"
expect_link "$programs/$name/卸载$name.lnk" "${install_dir}Uninstall.exe"
[ "$(ls "$programs/$name" | wc -l)" = 2 ] || fail "menu folder holds: $(ls "$programs/$name")"

# The user's own desktop copy stays until the common link is made.
cp "$programs/$name/$name.lnk" "$own_desktop/$name.lnk"
probe desktop "$install_dir" 2 0
probe desktop "$install_dir" 1 1
[ -e "$public_desktop/$name.lnk" ] && fail "desktop link made without the finish page and box"
[ -f "$own_desktop/$name.lnk" ] || fail "the user's own link went without a replacement"
probe desktop "$install_dir" 2 1
expect_link "$public_desktop/$name.lnk" "${install_dir}TarnLauncher.exe"
[ -e "$own_desktop/$name.lnk" ] && fail "the user's duplicate desktop link stayed"

# Earlier generations, as they left their links behind.
link=$programs/$name/$name.lnk
plant() {
    mkdir -p "$(dirname "$1")"
    cp "$link" "$1"
}
for base in "${name}8.0(32位)" "${name}8.0(64位)" "${name}7.0"; do
    plant "$public_desktop/$base.lnk"
done
plant "$programs/${name}8.0/x86/${name}8.0(32位).lnk"
plant "$programs/${name}8.0/x86/卸载${name}8.0(32位).lnk"
echo notes >"$programs/${name}8.0/x86/readme.txt"
plant "$programs/${name}8.0/x64/${name}8.0(64位).lnk"
plant "$programs/${name}8.0/x64/卸载${name}8.0(64位).lnk"
plant "$programs/${name}7.0/${name}7.0.lnk"
plant "$programs/${name}7.0/卸载${name}7.0.lnk"
plant "$own_programs/${name}8.0/x64/${name}8.0(64位).lnk"
plant "$own_programs/${name}7.0/卸载${name}7.0.lnk"
plant "$quick_launch/${name}8.0(64位).lnk"
plant "$quick_launch/${name}7.0.lnk"
plant "$quick_launch/other.lnk"

probe remove "${name}8.0(32位)" "${name}8.0\\x86"
probe remove "${name}8.0(64位)" "${name}8.0\\x64"
probe remove "${name}7.0"

for base in "${name}8.0(32位)" "${name}8.0(64位)" "${name}7.0"; do
    [ -e "$public_desktop/$base.lnk" ] && fail "desktop link $base stayed"
    [ -e "$quick_launch/$base.lnk" ] && fail "quick-launch link $base stayed"
done
[ -f "$public_desktop/$name.lnk" ] || fail "the current desktop link went"
[ -f "$quick_launch/other.lnk" ] || fail "an unrelated quick-launch link went"

# A menu folder still holding other files stays, with only those files.
[ "$(ls "$programs/${name}8.0/x86")" = readme.txt ] ||
    fail "x86 folder holds: $(ls "$programs/${name}8.0/x86")"
[ -e "$programs/${name}8.0/x64" ] && fail "the x64 menu folder stayed"
[ -e "$programs/${name}7.0" ] && fail "the 7.0 menu folder stayed"
[ -e "$own_programs/${name}8.0/x64" ] && fail "the user's x64 menu folder stayed"
[ -e "$own_programs/${name}7.0" ] && fail "the user's 7.0 menu folder stayed"
# Only the named subfolder goes; the 8.0 parent stays even when empty.
[ -d "$own_programs/${name}8.0" ] || fail "the user's 8.0 parent folder went"
[ -z "$(ls "$own_programs/${name}8.0")" ] || fail "user 8.0 folder: $(ls "$own_programs/${name}8.0")"
# The current product's links are never removed.
[ "$(ls "$programs/$name" | wc -l)" = 2 ] || fail "the current menu folder changed"

# With the English bundle the uninstaller's link is "Uninstall" + the name.
BUNDLE=1 probe menu "$install_dir"
expect_link "$programs/$name/Uninstall$name.lnk" "${install_dir}Uninstall.exe"

# Wine's firewall stores nothing; this only shows the COM path runs through.
grep -qx 'firewall=1' <<<"$(probe firewall "${install_dir}TarnAirPlay.exe" TarnAirPlay)" ||
    fail "the firewall objects did not answer"
echo "ok"
