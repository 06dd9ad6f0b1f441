#!/usr/bin/env bash
# render_output_check.sh <wine-arch> <render_output_probe.exe> <work-dir>
# Checks from outside Wine what the renders put out: the colour bars of the
# GDI render in a screenshot of the X display (exact RGB inside the bars and
# at the windows' edges, at the picture's size, enlarged and shrunk), and
# sound from wave-out on the monitor of the harness's null sink.
set -u
arch=$1 probe=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
export KESTRIN_WINE_ARCH=$arch
. "$here/../../../tools/wine-env.sh"
mkdir -p "$work"
failed=0

# The Z: drive of a Wine prefix is the Unix root.
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

check_bars() {
  local ready="$work/bars.ready" done="$work/bars.done" shot="$work/bars.ppm"
  rm -f "$ready" "$done" "$shot"
  "$kestrin_wine_loader" "$probe" bars "$(windows_path "$ready")" "$(windows_path "$done")" &
  local probe_pid=$!
  for _ in $(seq 300); do [ -s "$ready" ] && break; sleep 0.1; done
  if [ ! -s "$ready" ]; then
    echo "bars: the probe did not show its window"
    touch "$done"; wait "$probe_pid"; return 1
  fi
  sleep 0.5
  xwd -root -silent -display "$DISPLAY" | convert xwd:- "$shot"
  touch "$done"
  wait "$probe_pid"
  python3 "$here/screenshot_bars.py" "$shot" "$ready"
}

check_tone() {
  local recording="$work/tone.raw"
  rm -f "$recording"
  parec -d kestrin_null.monitor --raw --format=s16le --rate=48000 --channels=1 >"$recording" &
  local recorder_pid=$!
  sleep 0.3
  "$kestrin_wine_loader" "$probe" tone
  local played=$?
  kill "$recorder_pid"; wait "$recorder_pid" 2>/dev/null
  [ "$played" -eq 0 ] || { echo "tone: the probe could not play"; return 1; }
  python3 "$here/recording_level.py" "$recording"
}

check_bars || failed=1
check_tone || failed=1
exit $failed
