# Sourced by the Wine scripts: one hermetic 32-bit prefix inside the build
# tree, no debug chatter, a pinned time zone so local-time code answers the
# same everywhere.
kestrin_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export KESTRIN_WIN32_BUILD=${KESTRIN_WIN32_BUILD:-$kestrin_root/build/win32}
export WINEPREFIX=${KESTRIN_WINEPREFIX:-$KESTRIN_WIN32_BUILD/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export TZ=${KESTRIN_TZ:-Asia/Shanghai}
kestrin_harness_dir=$KESTRIN_WIN32_BUILD/harness
if [ -z "${DISPLAY:-}" ] && [ -f "$kestrin_harness_dir/display" ]; then
  DISPLAY=$(cat "$kestrin_harness_dir/display")
  export DISPLAY
fi
if [ -f "$kestrin_harness_dir/pulse-server" ]; then
  PULSE_SERVER=$(cat "$kestrin_harness_dir/pulse-server")
  export PULSE_SERVER
fi
