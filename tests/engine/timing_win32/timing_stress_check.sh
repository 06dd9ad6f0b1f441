#!/usr/bin/env bash
# timing_stress_check.sh <wine-arch> <rounds> <timing test.exe>...
# The timer and render tests as a PC playing many channels runs them: the
# program pinned to two cores that four busy loops share with it. Each
# program runs its pool and render cases <rounds> times over; a crash, a
# hang (the bound) or a failed case fails the check.
set -u
arch=$1 rounds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
export KESTRIN_WINE_ARCH=$arch
. "$here/../../../tools/wine-env.sh"

# The first two CPUs this process may use: the allowed set need not hold 0
# and 1 (a CI job pinned elsewhere).
first_two_allowed_cpus() {
  local list ranges range first last cpu picked=()
  list=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
  IFS=, read -ra ranges <<<"$list"
  for range in "${ranges[@]}"; do
    first=${range%-*} last=${range#*-}
    for ((cpu = first; cpu <= last && ${#picked[@]} < 2; cpu++)); do
      picked+=("$cpu")
    done
  done
  (IFS=,; echo "${picked[*]}")
}
cores=$(first_two_allowed_cpus)
busy=()
stop_busy() {
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap stop_busy EXIT
for _ in 1 2 3 4; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done

# The cases that make and end pools and renders quickly, where a worker may
# not have started when its pool stops; the long paced cases stay in the
# programs' own runs.
cases='VideoTimerPool.*:VideoTimerTest.EntriesGoToTheWorkerWithFewestEntries:VideoTimerTest.NewEntryFiresOnTheFirstTick:TqVideoRenderTest.TickShowsTheNextPictureOrAsksForARedraw:TqVideoRenderTest.PictureLargerThanItsSlotIsNotShown:TqVideoRenderTest.DisplayRateAndPeriodRules:TqVideoRenderTest.CloseForgetsTheSinkAndTheVideoInfoCallback'
failed=0
for program in "$@"; do
  log=$(mktemp)
  timeout 120 taskset -c "$cores" "$kestrin_wine_loader" "$program" --gtest_brief=1 \
    --gtest_filter="$cases" --gtest_repeat="$rounds" >"$log" 2>&1
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "$(basename "$program"): exit code $rc after $(grep -c '^\[  PASSED  \]' "$log") of $rounds rounds," \
      "$(grep -c '^\[  FAILED  \]' "$log") failed cases"
    # A round that failed may be far above the last lines.
    grep -v ':fixme:' "$log" | grep -E -A 4 ': Failure$|^\[  FAILED  \]' | head -n 40
    grep -v ':fixme:' "$log" | tail -n 5
    failed=1
  fi
  rm -f "$log"
done
exit $failed
