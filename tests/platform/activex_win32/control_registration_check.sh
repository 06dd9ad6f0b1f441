#!/usr/bin/env bash
# control_registration_check.sh <wine-arch> <control.ocx>
# regsvr32 of the video-window control answers 0 and writes its class,
# ProgID and type library keys; regsvr32 /u answers 0 and removes them.
# The control is registered again at the end, for the tests that host it.
set -u
export KESTRIN_WINE_ARCH=$1
ocx=$2
. "$(dirname "$0")/../../../tools/wine-env.sh"
wine() { "$kestrin_wine_loader" "$@"; }
clsid='{56405723-8E20-404C-B2DA-3CFE65D9D1A3}'
libid='{B096913E-A005-4F6E-B6DF-F8D3F6958DE5}'
windows_ocx="Z:${ocx//\//\\}"
failed=0

# key|value name (empty: the default value)|expected data
expected_entries() {
  cat <<TABLE
CLSID\\$clsid||Casement Video Window
CLSID\\$clsid\\InprocServer32||$windows_ocx
CLSID\\$clsid\\InprocServer32|ThreadingModel|Apartment
CLSID\\$clsid\\ProgID||Casement.VideoWindow.1
CLSID\\$clsid\\Control||
CLSID\\$clsid\\MiscStatus\\1||131473
CLSID\\$clsid\\TypeLib||$libid
CLSID\\$clsid\\Version||1.0
Casement.VideoWindow.1\\CLSID||$clsid
TypeLib\\$libid\\1.0||Casement video window control
TABLE
}

# The data of one value, or "<missing>".
read_value() {
  local key=$1 name=$2 out
  if [ -n "$name" ]; then
    out=$(wine reg query "HKCR\\$key" /v "$name" 2>/dev/null) || { echo "<missing>"; return; }
  else
    out=$(wine reg query "HKCR\\$key" /ve 2>/dev/null) || { echo "<missing>"; return; }
  fi
  echo "$out" | tr -d '\r' | sed -nE 's/^ +[^ ].*REG_SZ( +(.*))?$/\2/p' | head -n 1
}

wine regsvr32 /s "$windows_ocx"
rc=$?
[ "$rc" -eq 0 ] || { echo "regsvr32 answered $rc"; failed=1; }
while IFS='|' read -r key name want; do
  got=$(read_value "$key" "$name")
  [ "$got" = "$want" ] || { echo "HKCR\\$key [$name]: '$got', expected '$want'"; failed=1; }
done < <(expected_entries)

wine regsvr32 /s /u "$windows_ocx"
rc=$?
[ "$rc" -eq 0 ] || { echo "regsvr32 /u answered $rc"; failed=1; }
for key in "CLSID\\$clsid" "Casement.VideoWindow.1" "TypeLib\\$libid\\1.0"; do
  if wine reg query "HKCR\\$key" >/dev/null 2>&1; then
    echo "HKCR\\$key is still there after regsvr32 /u"
    failed=1
  fi
done

wine regsvr32 /s "$windows_ocx" || { echo "registering again failed"; failed=1; }
[ "$failed" -eq 0 ] && echo "registration round trip: ok"
exit $failed
