#!/usr/bin/env bash
# ui_screens_check.sh <wine-arch> <kestrin_ui_harness.exe> <skins.table> <work-dir> <shard> <shards>
# Runs every <shards>-th scene of the harness, from the <shard>-th (1-based),
# under Wine and checks each phase from outside: a screenshot of the X
# display (xwd) whose pixels the phase's probes name. The screenshots stay in
# <work-dir> as PNG files for a look; the shards share it, each clearing only
# its own scenes' files.
set -u
arch=$1 harness=$2 table=$3 work=$4 shard=$5 shards=$6
here=$(cd "$(dirname "$0")" && pwd)
export KESTRIN_WINE_ARCH=$arch
. "$here/../../../tools/wine-env.sh"
mkdir -p "$work"
failed=0

# The Z: drive of a Wine prefix is the Unix root.
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

run_scene() {
  local scene=$1 image=${2:-} n=0 rc
  local args=("$scene" "$(windows_path "$work")")
  rm -f "$work/$scene".log "$work/$scene"-[0-9]* "$work/$scene"-disk.img
  if [ -n "$image" ]; then
    args+=("$(windows_path "$image")")
    export KESTRIN_DISK_IMAGES="$(windows_path "$image")"
  fi
  "$kestrin_wine_loader" "$harness" "${args[@]}" >"$work/$scene.log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [ -f "$work/$scene-$n.probes" ]; then
      xwd -root -silent -display "$DISPLAY" | convert xwd:- "$work/$scene-$n.ppm"
      convert "$work/$scene-$n.ppm" "$work/$scene-$n.png"
      touch "$work/$scene-$n.shot"
      n=$((n + 1))
    else
      sleep 0.1
    fi
  done
  wait "$pid"
  rc=$?
  grep -v ':fixme:' "$work/$scene.log"
  if [ "$rc" -ne 0 ]; then
    echo "$scene: the harness ended with $rc"
    failed=1
  fi
  python3 "$here/ui_screens.py" "$table" "$work" "$scene" "$n" || failed=1
  rm -f "$work/$scene"-[0-9]*.ppm "$work/$scene"-disk.img
}

# The harness names its scenes; a scene that needs one gets a disk image of
# its own. A file, not a pipe: Wine's helper processes may hold a pipe open.
list="$work/scenes-$shard.txt"
"$kestrin_wine_loader" "$harness" --list >"$list" 2>/dev/null
mapfile -t scenes < <(tr -d '\r' <"$list")
if [ "${#scenes[@]}" -eq 0 ]; then
  echo "the harness listed no scenes"
  exit 1
fi
for index in "${!scenes[@]}"; do
  [ $((index % shards + 1)) -eq "$shard" ] || continue
  read -r scene needs <<<"${scenes[$index]}"
  if [ "$needs" = image ]; then
    run_scene "$scene" "$work/$scene-disk.img"
  else
    run_scene "$scene"
  fi
done
exit $failed
