# Sourced by the Wine scripts with KESTRIN_WINE_ARCH set to win32 or win64:
# one hermetic prefix per architecture inside its build tree, no debug
# chatter, a pinned time zone so that local-time code answers the same
# everywhere.
kestrin_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "${KESTRIN_WINE_ARCH:-win32}" in
  win32) kestrin_wine_loader=/usr/lib/wine/wine ;;
  win64) kestrin_wine_loader=/usr/lib/wine/wine64 ;;
  *) echo "unknown Wine architecture '$KESTRIN_WINE_ARCH'" >&2; return 2 ;;
esac
export WINEARCH=${KESTRIN_WINE_ARCH:-win32}
export WINELOADER=$kestrin_wine_loader
export WINEPREFIX=${KESTRIN_WINEPREFIX:-$kestrin_root/build/$WINEARCH/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export TZ=${KESTRIN_TZ:-Asia/Shanghai}
kestrin_harness_dir=$kestrin_root/build/harness
# Also called after a harness start: the display taken when this file was
# sourced may be that of a harness an earlier run left behind, which the
# start has just replaced.
kestrin_use_harness_display() {
  if [ -f "$kestrin_harness_dir/display" ]; then
    DISPLAY=$(cat "$kestrin_harness_dir/display")
    export DISPLAY
  fi
}
if [ -z "${DISPLAY:-}" ]; then
  kestrin_use_harness_display
fi
if [ -f "$kestrin_harness_dir/pulse-server" ]; then
  PULSE_SERVER=$(cat "$kestrin_harness_dir/pulse-server")
  export PULSE_SERVER
fi

# Whether this machine runs i386 code at all (some kernels have IA-32
# emulation off, and then 32-bit Wine cannot start).
kestrin_can_run_i386() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

# Whether i386 code runs here only through a user-mode emulator registered
# with the kernel (qemu's binfmt entry for 32-bit x86 ELF). The programs work
# there, but a page fault reaches Wine as an illegal instruction and every
# process runs many times slower, so the Windows tests do not run there.
kestrin_i386_is_emulated() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    [ -f "$entry" ] || continue
    grep -qx enabled "$entry" 2>/dev/null || continue
    grep -q '^magic 7f454c460101010000000000000000000[23]000300' "$entry" 2>/dev/null && return 0
  done
  return 1
}
