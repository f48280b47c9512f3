# Shared by the benchmarks that time a tool beside its plain-tool twin; sourced, not run.
# Needs $work, the benchmark's scratch directory.
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || gnu_time=""

# measure_in DIR COMMAND...: runs the command in DIR after a sync, so that it pays for no
# earlier run's dirty pages; prints its wall time and its processor time (user + system) in
# seconds and its peak memory in kilobytes (0 without GNU time). The caller clears the
# command's output first.
measure_in() {
  local dir=$1 TIMEFORMAT='%3R %3U %3S' times
  shift
  rm -f "$work/peak"
  sync
  if [ -n "$gnu_time" ]; then
    times=$( { time (cd "$dir" && "$gnu_time" -o "$work/peak" -f %M "$@" >/dev/null); } 2>&1 )
  else
    times=$( { time (cd "$dir" && "$@" >/dev/null); } 2>&1 )
  fi
  echo "$times $(cat "$work/peak" 2>/dev/null || echo 0)"
}
