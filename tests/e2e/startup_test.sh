# A silent start installs and returns the default exit code; a second one
# finds the product registered and returns -101, but the debug privilege is
# enabled before that (and says so on the debugger output).
source "$(dirname "$0")/lib.sh"
e2e_start
# Windows, hidden or not, need a graphics driver: without a display, the null one.
win reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null

code=$(exit_of "$(winpath "$SETUP_EXE")" /s /nouninstall 700012)
[ "$code" = 0 ] || fail "exit code $code"

# This run ends with -101: only its output counts here.
debug_output=$( (WINEDEBUG=+debugstr win "$SETUP_EXE" /s || true) 2>&1 |
    tr -d '\r')
grep -q 'AdjustTokenPrivileges succed!' <<<"$debug_output" ||
    fail "no privilege line in the debugger output: $(grep -i adjust <<<"$debug_output")"
if grep -qE '(OpenProcessToken|LookupPrivilegeValue|AdjustTokenPrivileges) failed!' \
    <<<"$debug_output"; then
    fail "a privilege step failed"
fi
code=$(exit_of "$(winpath "$SETUP_EXE")" /s)
[ "$code" = -101 ] || fail "second silent run: exit code $code"
echo "ok"
