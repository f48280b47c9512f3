#!/bin/sh
# Times the drive table scan of qvrinst (entry B, headless) on a generated tree of 20,000
# directories and, in the same run, `find DIR -type d` on the same tree; prints both times,
# the ratio and the peak memory of each.
# Usage: bench/drive_table_bench.sh [BUILD_DIR]   (default: build beside bench/; RUNS=n for
# the number of runs of each, the best of which counts)
set -eu

build_dir=${1:-$(dirname "$0")/../build}
runs=${RUNS:-3}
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

# run NAME COMMAND...: runs the command RUNS times; leaves the best time (ns) in NAME_ns and
# the largest peak resident set size (KB) in NAME_kb.
run() {
  name=$1
  shift
  best=0
  peak=0
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(now_ns)
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
    took=$(($(now_ns) - start))
    kb=$(tail -n 1 "$work/rss")
    { [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; } && best=$took
    [ "$kb" -gt "$peak" ] && peak=$kb
    i=$((i + 1))
  done
  eval "${name}_ns=$best ${name}_kb=$peak"
}

# The build lists every directory, the marking screen is left with Q (nothing marked, so
# nothing is asked or stored) and the main menu with D.
cd "$work"
run scan "$qvrinst" --drive "C=$work/tree" --keys qd b
run find find "$work/tree" -type d

if [ -e "$work/tree/QVRDRV.TBL" ]; then
  echo "drive_table_bench: QVRDRV.TBL was left behind" >&2
  exit 1
fi

awk -v dirs="$dirs" -v scan="$scan_ns" -v find="$find_ns" -v scan_kb="$scan_kb" \
    -v find_kb="$find_kb" -v runs="$runs" 'BEGIN {
  printf "directories: %d (best of %d runs each)\n", dirs, runs
  printf "qvrinst b scan: %8.3f s  peak %6.1f MB\n", scan / 1e9, scan_kb / 1024
  printf "find -type d:   %8.3f s  peak %6.1f MB\n", find / 1e9, find_kb / 1024
  printf "the scan takes %.2f times as long as find\n", scan / find
}'
