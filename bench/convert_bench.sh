#!/bin/sh
# Times qvrconv on a generated old phone directory of 1,000,000 entries and, in the same run,
# a plain cp of the same file, and prints entries per second beside both times.
# Usage: bench/convert_bench.sh [BUILD_DIR]   (default: build beside bench/; RECORDS=n to change
# the number of entries)
set -eu

build_dir=${1:-$(dirname "$0")/../build}
records=${RECORDS:-1000000}
qvrconv=$(cd "$build_dir" && pwd)/qvrconv
[ -x "$qvrconv" ] || { echo "convert_bench: no qvrconv in $build_dir (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/SUPP"

# 81-byte entries: name 25, number 15, speed 5, D, E, F, init string 20, 8 unused, H 2, I, 2
# unused. The fields vary from entry to entry so that every number rule is exercised.
LC_ALL=C awk -v n="$records" 'BEGIN {
  for (i = 1; i <= n; i++)
    printf "%-25s%-15s%5s%s%d%d%-20s%-8s%-2s%d%-2s", "  BBS " i, "555-" (i % 10000),
      (i % 3 == 0 ? "$" sprintf("%X", i % 4096) : 300 * (i % 9)), "D", i % 10, (i * 7) % 10,
      "ATZ " (i % 1000), "", (i % 5 == 0 ? "-1" : i % 100), i % 10, ""
}' >"$work/SUPP/QVR.P"

old_bytes=$(wc -c <"$work/SUPP/QVR.P")
if [ "$old_bytes" -ne $((records * 81)) ]; then
  echo "convert_bench: generated $old_bytes bytes, expected $((records * 81))" >&2
  exit 1
fi

now_ns() { date +%s%N; }

# Both read the same file, which the generator has just left in the page cache.
start=$(now_ns)
(cd "$work" && "$qvrconv" >/dev/null)
conv_ns=$(($(now_ns) - start))

start=$(now_ns)
cp "$work/SUPP/QVR.P" "$work/SUPP/COPY.P"
cp_ns=$(($(now_ns) - start))

new_bytes=$(wc -c <"$work/SUPP/QVRHST.FON")
if [ "$new_bytes" -ne $((records * 98)) ]; then
  echo "convert_bench: SUPP\\QVRHST.FON has $new_bytes bytes, expected $((records * 98))" >&2
  exit 1
fi

awk -v n="$records" -v ob="$old_bytes" -v nb="$new_bytes" -v conv="$conv_ns" -v cp="$cp_ns" 'BEGIN {
  printf "entries: %d (%d bytes read, %d bytes written)\n", n, ob, nb
  printf "qvrconv: %8.3f s  %12.0f entries/s\n", conv / 1e9, n / (conv / 1e9)
  printf "cp:      %8.3f s  %12.0f entries/s\n", cp / 1e9, n / (cp / 1e9)
  printf "qvrconv takes %.1f times as long as cp\n", conv / cp
}'
