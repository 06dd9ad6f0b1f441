#!/usr/bin/env bash
# kestrin_end_to_end_check.sh <wine-arch> <kestrin_end_to_end_test.exe> <work-dir> <png>
# Runs the end-to-end test under Wine and serves its screenshot request
# from outside: the X display (xwd) cut to the rectangle the test names.
# The shot becomes <png> (the README's picture of the main window) only when
# it shows every part the request names painted; else the check fails and
# the shot stays in <work-dir>.
set -u
arch=$1 program=$2 work=$3 png=$4
here=$(cd "$(dirname "$0")" && pwd)
export KESTRIN_WINE_ARCH=$arch
. "$here/../../../tools/wine-env.sh"
rm -rf "$work"
mkdir -p "$work"
# A file, not a pipe: Wine's helper processes may hold a pipe open.
"$kestrin_wine_loader" "$program" "Z:${work//\//\\}" >"$work/test.log" 2>&1 &
pid=$!
painted=1
while kill -0 "$pid" 2>/dev/null; do
  if [ -f "$work/shot.request" ]; then
    read -r x y w h <"$work/shot.request"
    xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$work/main-window.png"
    mv "$work/shot.request" "$work/shot.parts"
    touch "$work/shot.done"
    if python3 "$here/painted_parts.py" "$work/main-window.png" "$work/shot.parts"; then
      cp "$work/main-window.png" "$png"
    else
      echo "the window was not painted: its screenshot is $work/main-window.png; $png is left as it was"
      painted=0
    fi
  fi
  sleep 0.1
done
wait "$pid"
rc=$?
grep -v ':fixme:' "$work/test.log"
[ "$painted" = 1 ] || rc=1
exit "$rc"
