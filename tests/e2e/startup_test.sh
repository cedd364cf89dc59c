# A plain start: the debug privilege is enabled (and says so on the debugger
# output), and the process returns the default exit code.
source "$(dirname "$0")/lib.sh"
e2e_start

debug_output=$(WINEDEBUG=+debugstr win "$SETUP_EXE" 2>&1 | tr -d '\r')
grep -q 'AdjustTokenPrivileges succed!' <<<"$debug_output" ||
    fail "no privilege line in the debugger output: $(grep -i adjust <<<"$debug_output")"
if grep -qE '(OpenProcessToken|LookupPrivilegeValue|AdjustTokenPrivileges) failed!' \
    <<<"$debug_output"; then
    fail "a privilege step failed"
fi

code=$(exit_of "$(winpath "$SETUP_EXE")" /nouninstall 700012)
[ "$code" = 0 ] || fail "exit code $code"
echo "ok"
