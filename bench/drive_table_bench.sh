#!/bin/sh
# Times the drive table scan of qvrinst (entry B, headless) on a generated tree of 20,000
# directories and, in the same run, `find DIR -type d` on the same tree; prints both times
# (wall and processor), their ratios and the peak memory of each.
# Usage: bench/drive_table_bench.sh [BUILD_DIR]   (default: build beside bench/; RUNS=n for
# the number of runs of each, the best of which counts; default 5)
set -eu

build_dir=${1:-$(dirname "$0")/../build}
runs=${RUNS:-5}
qvrinst=$(cd "$build_dir" && pwd)/qvrinst
[ -x "$qvrinst" ] || { echo "drive_table_bench: no qvrinst in $build_dir (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "drive_table_bench: needs /usr/bin/time for the peak memory" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/tree"

# 20 x 20 x 49 leaves under 20 + 400 inner directories: 20,020 directories below the root,
# every path short enough to be entered in the table.
(cd "$work/tree" && LC_ALL=C awk 'BEGIN {
  for (a = 1; a <= 20; a++) for (b = 1; b <= 20; b++) for (c = 1; c <= 49; c++)
    printf "DIR%02d/SUB%02d/LEAF%02d\n", a, b, c
}' | xargs mkdir -p)
dirs=$(find "$work/tree" -type d | wc -l)

now_ns() { date +%s%N; }

# measure NAME COMMAND...: runs the command once; keeps the best wall time (ns) and the best
# processor time (user + system, ms) in NAME_ns and NAME_cpu, the largest peak resident set
# size (KB) in NAME_kb.
scan_ns=0 scan_cpu=0 scan_kb=0 find_ns=0 find_cpu=0 find_kb=0
measure() {
  name=$1
  shift
  start=$(now_ns)
  /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >/dev/null
  took=$(($(now_ns) - start))
  set -- $(tail -n 1 "$work/usage")
  cpu=$(awk -v u="$1" -v s="$2" 'BEGIN { printf "%d", (u + s) * 1000 }')
  kb=$3
  eval "best=\$${name}_ns best_cpu=\$${name}_cpu peak=\$${name}_kb"
  { [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; } && best=$took
  { [ "$best_cpu" -eq 0 ] || [ "$cpu" -lt "$best_cpu" ]; } && best_cpu=$cpu
  [ "$kb" -gt "$peak" ] && peak=$kb
  eval "${name}_ns=$best ${name}_cpu=$best_cpu ${name}_kb=$peak"
}

# The build lists every directory, the marking screen is left with Q (nothing marked, so
# nothing is asked or stored) and the main menu with D. The two take turns, so that a busy
# machine slows both alike.
cd "$work"
i=0
while [ "$i" -lt "$runs" ]; do
  measure scan "$qvrinst" --drive "C=$work/tree" --keys qd b
  measure find find "$work/tree" -type d
  i=$((i + 1))
done

if [ -e "$work/tree/QVRDRV.TBL" ]; then
  echo "drive_table_bench: QVRDRV.TBL was left behind" >&2
  exit 1
fi

awk -v dirs="$dirs" -v runs="$runs" -v scan="$scan_ns" -v find="$find_ns" \
    -v scan_cpu="$scan_cpu" -v find_cpu="$find_cpu" -v scan_kb="$scan_kb" -v find_kb="$find_kb" '
function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
BEGIN {
  printf "directories: %d (best of %d runs each)\n", dirs, runs
  printf "                 wall time   processor time   peak memory\n"
  printf "qvrinst b scan:  %7.3f s   %9.3f s     %6.1f MB\n", scan / 1e9, scan_cpu / 1e3, scan_kb / 1024
  printf "find -type d:    %7.3f s   %9.3f s     %6.1f MB\n", find / 1e9, find_cpu / 1e3, find_kb / 1024
  printf "the scan takes %s times as long as find (processor time: %s times)\n",
    ratio(scan, find), ratio(scan_cpu, find_cpu)
}'
