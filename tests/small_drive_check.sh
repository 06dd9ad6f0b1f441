#!/usr/bin/env bash
# small_drive_check.sh SMALL_DRIVE_TOOL: the mount of tools/small-drive where
# the machine lacks something, each row in a folder of its own with a PATH
# of its own: the tools the script uses and, in place of the system's mount
# tools, stand-ins that answer as the row's machine would. Nothing is
# mounted. Ends 1 with the rows that went wrong.
set -uo pipefail
tool=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# stand_in DIR NAME EXIT [WORDS]: a command that prints WORDS to stderr and
# ends with EXIT.
stand_in() {
  printf '#!/bin/sh\n[ -z "%s" ] || echo "%s" >&2\nexit %s\n' "$4" "$4" "$3" >"$1/$2"
  chmod +x "$1/$2"
}

# row WHAT EXPECTED_EXIT SAYS NOT_SAYS STAND_INS...: each stand-in is
# NAME=EXIT[:WORDS]; id's words go to stdout (the user's number). A tool
# without a stand-in here is missing from the row's machine.
row() {
  local what=$1 expected=$2 says=$3 not_says=$4 dir=$scratch/$1 spec name rest code words out status
  shift 4
  mkdir -p "$dir/bin"
  for name in bash mkdir truncate rm; do
    ln -s "$(command -v "$name")" "$dir/bin/$name"
  done
  for spec in "$@"; do
    name=${spec%%=*} rest=${spec#*=} code=${rest%%:*} words=
    [ "$rest" = "$code" ] || words=${rest#*:}
    if [ "$name" = id ]; then
      printf '#!/bin/sh\necho %s\n' "$words" >"$dir/bin/id"
      chmod +x "$dir/bin/id"
    else
      stand_in "$dir/bin" "$name" "$code" "$words"
    fi
  done
  out=$(PATH=$dir/bin "$tool" mount "$dir/drive" 64K 2>&1)
  status=$?
  if [ "$status" -ne "$expected" ] || ! grep -qF -- "$says" <<<"$out" ||
    { [ -n "$not_says" ] && grep -qF -- "$not_says" <<<"$out"; }; then
    echo "FAILED $what: ended $status (expected $expected), said: $out"
    failures=$((failures + 1))
  else
    echo "ok $what"
  fi
}

not_mounted=mountpoint=1
refused_mount="mount=32:mount: permission denied"

# A drive that a run as root left mounted, which this user cannot unmount:
# the mount step fails with umount's words, not a skip that leaves the rows
# a drive they cannot empty.
row stale_drive 1 "must be superuser to unmount" "" mountpoint=0 \
  "umount=32:umount: the drive: must be superuser to unmount."
# Where the mount is refused, the skip names what the machine lacks.
row not_root 77 "lacks root" "loop device" $not_mounted id=0:1000 mkfs.ext2=0 losetup=0 "$refused_mount"
row no_loop_device 77 "lacks a free loop device" "root" $not_mounted id=0:0 mkfs.ext2=0 \
  "losetup=1:losetup: cannot find an unused loop device" "$refused_mount"
row no_mkfs 77 "lacks mkfs.ext2" "root" $not_mounted id=0:0 losetup=0 mount=0
# Root without the right to mount (a container's): mount's own words.
row mount_refused 77 "the mount was refused" "lacks" $not_mounted id=0:0 mkfs.ext2=0 losetup=0 "$refused_mount"
row mounts 0 "" "" $not_mounted id=0:0 mkfs.ext2=0 losetup=0 mount=0

[ "$failures" -eq 0 ]
