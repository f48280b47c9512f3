#!/usr/bin/env bash
# Times qvrconv on a generated old phone directory of 1,000,000 entries against its plain-tool
# twin, cp of the same file, and prints conversion / cp as a ratio, with the read rate, the
# processor time and the peak memory of each. Both run ROUNDS times by turns, each on fresh
# output files after a sync, so that neither pays for the other's dirty pages. The ratio is
# the median of the rounds' own ratios, each of two runs side by side under the same load; on
# a busy machine the rounds scatter, and the processor times hold steadier.
# Usage: bench/convert_bench.sh [BUILD_DIR]   (default: build beside bench/; RECORDS=n entries,
# ROUNDS=n rounds, default 7)
set -euo pipefail

build_dir=${1:-$(dirname "$0")/../build}
records=${RECORDS:-1000000}
rounds=${ROUNDS:-7}
qvrconv=$(cd "$build_dir" && pwd)/qvrconv
[ -x "$qvrconv" ] || { echo "convert_bench: no qvrconv in $build_dir (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/measure.bash"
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

# Runs a command in the work directory on fresh output files; see measure_in.
measure() {
  rm -f "$work/SUPP/QVRHST.FON" "$work/SUPP/COPY.P"
  measure_in "$work" "$@"
}

for ((round = 0; round < rounds; round++)); do
  measure "$qvrconv" >>"$work/conv.runs"
  new_bytes=$(wc -c <"$work/SUPP/QVRHST.FON")
  if [ "$new_bytes" -ne $((records * 98)) ]; then
    echo "convert_bench: SUPP\\QVRHST.FON has $new_bytes bytes, expected $((records * 98))" >&2
    exit 1
  fi
  measure cp SUPP/QVR.P SUPP/COPY.P >>"$work/cp.runs"
done

# Each line: conversion wall, user, system, peak, then the same for cp.
paste -d' ' "$work/conv.runs" "$work/cp.runs" | LC_ALL=C awk -f "$(dirname "$0")/ratio_report.awk" \
  -v title="convert: $records entries, $old_bytes bytes read, $((records * 98)) written" \
  -v bytes="$old_bytes" -v unit=MB -v tool=qvrconv -v twin=cp -v ratio="conversion / cp" \
  -v peak="${gnu_time:+1}"
