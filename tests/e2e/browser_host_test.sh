# The system web browser embedded by the kit's host in a real window under
# Xvfb. Wine creates the control and activates it in place, but with mshtml
# switched off (and no Gecko engine) no document ever loads: what is checked
# is creation, placement, showing and hiding, and a clean release.
source "$(dirname "$0")/lib.sh"

xvfb_start
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null || true; e2e_stop' EXIT
e2e_start
trap 'kill "$xvfb" 2>/dev/null || true; e2e_stop' EXIT

page="$E2E_DIR/page.html"
echo '<html><body><p>licence</p></body></html>' >"$page"
out=$(WIN_TIMEOUT=60 win "$TESTS_DIR/browser_probe.exe" "file:///$(winpath "$page")" | tr -d '\r')
echo "$out"

expect() {
    grep -qx "$1" <<<"$out" || fail "expected '$1'"
}
expect "window=1"
expect "create=0x00000000"
expect "browser=1"
expect "embedded-window=1"
expect "embedded-parent=1"
expect "embedded-rect=10,20,790,460"
expect "moved-rect=0,0,400,300"
expect "hidden=1"
expect "shown=1"
expect "navigate=0x00000000"
expect "destroyed=1"
expect "embedded-window-gone=1"
expect "done"
echo "ok"
