#!/usr/bin/env bash
# crash_dump_check.sh <wine-arch> <crash_probe.exe> <folder with the probe beside a faulting dbghelp.dll>
#                     <folder with the probe beside a dbghelp.dll that waits for another thread's handled fault>
# A fault writes "<exe>.dmp" (a minidump, "MDMP") and ends with code 1; a
# fault inside the dump writer ends the process with code 23; a fault that
# another thread meets and handles meanwhile is not the filter's.
set -u
arch=$1 probe=$2 faulting=$3 other_thread_fault=$4
here=$(cd "$(dirname "$0")" && pwd)
export KESTRIN_WINE_ARCH=$arch
. "$here/../../../tools/wine-env.sh"
failed=0

rm -f "$probe.dmp"
"$kestrin_wine_loader" "$probe" >"$probe.log" 2>&1
rc=$?
if [ "$rc" -ne 1 ]; then echo "fault: exit code $rc, expected 1"; failed=1; fi
if [ "$(head -c 4 "$probe.dmp" 2>/dev/null)" != "MDMP" ]; then echo "fault: no minidump at $probe.dmp"; failed=1; fi
grep -q "SEH Exception Caught,Code=c0000005" "$probe.log" || { echo "fault: not reported"; cat "$probe.log"; failed=1; }

second="$faulting/$(basename "$probe")"
WINEDLLOVERRIDES="dbghelp=n" "$kestrin_wine_loader" "$second" >"$second.log" 2>&1
rc=$?
if [ "$rc" -ne 23 ]; then echo "fault in the filter: exit code $rc, expected 23"; cat "$second.log"; failed=1; fi
grep -q "SEH:Must Exit Without Dump,Fatal Exception Count=2" "$second.log" ||
  { echo "fault in the filter: not reported"; failed=1; }

third="$other_thread_fault/$(basename "$probe")"
WINEDLLOVERRIDES="dbghelp=n" "$kestrin_wine_loader" "$third" >"$third.log" 2>&1
rc=$?
if [ "$rc" -ne 1 ]; then echo "another thread's handled fault: exit code $rc, expected 1"; cat "$third.log"; failed=1; fi
rm -f "$probe.dmp" "$second.dmp" "$third.dmp" # full-memory dumps are large
exit $failed
