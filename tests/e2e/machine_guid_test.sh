# The machine identifier is made once, kept in the 32-bit registry view of
# HKLM, and read back unchanged by every later run.
source "$(dirname "$0")/lib.sh"
e2e_start

probe() {
    win "$TESTS_DIR/identity_probe.exe" | tr -d '\r'
}
first=$(probe)
second=$(probe)
guid=$(sed -n 's/^guid=//p' <<<"$first")
[[ $guid =~ ^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}$ ]] ||
    fail "identifier in the wrong form: '$guid'"
[ "$(sed -n 's/^guid=//p' <<<"$second")" = "$guid" ] || fail "second run: $second"

stored=$(win reg query 'HKLM\Software\Wow6432Node\TarnTool' /v GUID | tr -d '\r')
grep -q "GUID[[:space:]]*REG_SZ[[:space:]]*$guid" <<<"$stored" || fail "32-bit view holds: $stored"
if win reg query 'HKLM\Software\TarnTool' /v GUID >/dev/null 2>&1; then
    fail "the identifier leaked into the 64-bit view"
fi

grep -qx 'version=10.0' <<<"$first" || fail "version: $first"
grep -qx 'server=0' <<<"$first" || fail "server flag: $first"
grep -qx 'is64=1' <<<"$first" || fail "64-bit: $first"
echo "ok"
