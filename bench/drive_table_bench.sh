#!/bin/sh
# Times the drive table scan of qvrinst (entry B, headless) on a generated tree of 20,000
# directories and, in the same run, `find DIR -type d` on the same tree; prints both times
# (wall and processor), their ratios and the peak memory of each.
# Usage: bench/drive_table_bench.sh [BUILD_DIR]   (default: build beside bench/; ROUNDS=n
# for the number of turns of five runs each, the best of which counts; default 3)
set -eu

build_dir=${1:-$(dirname "$0")/../build}
rounds=${ROUNDS:-3}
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

# measure NAME COMMAND...: runs the command `batch` times in a row; keeps the best time of
# a run in such a batch, wall (ns) and processor (user + system, us), in NAME_ns and
# NAME_cpu, and the largest peak resident set size of a run (KB) in NAME_kb. A batch makes
# the processor time, which is counted in hundredths of a second, exact enough.
batch=5
scan_ns=0 scan_cpu=0 scan_kb=0 find_ns=0 find_cpu=0 find_kb=0
measure() {
  name=$1
  shift
  start=$(now_ns)
  /usr/bin/time -f "%U %S %M" -o "$work/usage" sh -c '
    n=$1; shift; i=0
    while [ "$i" -lt "$n" ]; do "$@" >/dev/null; i=$((i + 1)); done' sh "$batch" "$@"
  took=$(( ($(now_ns) - start) / batch ))
  set -- $(tail -n 1 "$work/usage")
  cpu=$(awk -v u="$1" -v s="$2" -v n="$batch" 'BEGIN { printf "%d", (u + s) * 1e6 / n }')
  kb=$3
  eval "best=\$${name}_ns best_cpu=\$${name}_cpu peak=\$${name}_kb"
  { [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; } && best=$took
  { [ "$best_cpu" -eq 0 ] || [ "$cpu" -lt "$best_cpu" ]; } && best_cpu=$cpu
  [ "$kb" -gt "$peak" ] && peak=$kb
  eval "${name}_ns=$best ${name}_cpu=$best_cpu ${name}_kb=$peak"
}

# The build lists every directory, the marking screen is left with Q (nothing marked, so
# nothing is asked or stored) and the main menu with D. The two take turns, so that a busy
# machine slows both alike. The scan runs inside drive C: a directory on no drive would be
# scanned as drive A as well.
cd "$work/tree"
i=0
while [ "$i" -lt "$rounds" ]; do
  measure scan "$qvrinst" --drive "C=$work/tree" --keys qd b
  measure find find "$work/tree" -type d
  i=$((i + 1))
done

if [ -e "$work/tree/QVRDRV.TBL" ]; then
  echo "drive_table_bench: QVRDRV.TBL was left behind" >&2
  exit 1
fi

awk -v dirs="$dirs" -v rounds="$rounds" -v batch="$batch" -v scan="$scan_ns" -v find="$find_ns" \
    -v scan_cpu="$scan_cpu" -v find_cpu="$find_cpu" -v scan_kb="$scan_kb" -v find_kb="$find_kb" '
function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
BEGIN {
  printf "directories: %d (per run, the best of %d turns of %d runs each)\n", dirs, rounds, batch
  printf "                 wall time   processor time   peak memory\n"
  printf "qvrinst b scan:  %7.3f s   %9.3f s     %6.1f MB\n", scan / 1e9, scan_cpu / 1e6, scan_kb / 1024
  printf "find -type d:    %7.3f s   %9.3f s     %6.1f MB\n", find / 1e9, find_cpu / 1e6, find_kb / 1024
  printf "the scan takes %s times as long as find (processor time: %s times)\n",
    ratio(scan, find), ratio(scan_cpu, find_cpu)
}'
