# While another process holds the mutex "TarnToolsInstaller", the installer
# ends at once with -102; once it is released, the installer runs (silently).
source "$(dirname "$0")/lib.sh"
e2e_start
# Windows, hidden or not, need a graphics driver: without a display, the null one.
win reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null

coproc HOLDER { win "$TESTS_DIR/hold_mutex.exe" TarnToolsInstaller; }
read -r -t 30 line <&"${HOLDER[0]}" || fail "the mutex holder did not start"
[ "${line%$'\r'}" = held ] || fail "the mutex holder said: $line"

out=$(win "$TESTS_DIR/run_exit.exe" "$(winpath "$SETUP_EXE")" /s | tr -d '\r')
[[ $out =~ exit=-102\ ms=([0-9]+) ]] || fail "second instance: $out"
[ "${BASH_REMATCH[1]}" -lt 3000 ] || fail "second instance took ${BASH_REMATCH[1]} ms"

exec {HOLDER[1]}>&-
wait "$HOLDER_PID" || fail "the mutex holder failed"

code=$(exit_of "$(winpath "$SETUP_EXE")" /s)
[ "$code" = 0 ] || fail "after the holder ended the installer returned $code"
echo "ok"
