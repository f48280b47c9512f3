#!/usr/bin/env bash
# Times a plain installation (qvrinst headless, a key script) of a package whose ten members
# total 200 MiB against cp of the master file (the same bytes), and prints installation / cp
# as a ratio, with the processor time and the peak memory of each. Both run ROUNDS times by
# turns, each on fresh output after a sync, so that neither pays for the other's dirty pages;
# the ratio is the median of the rounds' own ratios. The members lie behind the 260-byte
# member table, so their bytes start off the page boundaries that cp's whole-file copy starts
# on.
# Usage: bench/install_bench.sh [BUILD_DIR]   (MEMBER_MIB=n per member, ROUNDS=n, default 7)
set -euo pipefail

build_dir=${1:-$(dirname "$0")/../build}
member_mib=${MEMBER_MIB:-20}
rounds=${ROUNDS:-7}
# How the drive table build after the extraction is answered: the list quit without a mark.
drive_table_keys='q'
bin=$(cd "$build_dir" && pwd)
for program in qvrinst qvrtool; do
  [ -x "$bin/$program" ] || { echo "install_bench: no $program in $build_dir (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/measure.bash"
mkdir -p "$work/members" "$work/c/PKG"
for i in 0 1 2 3 4 5 6 7 8 9; do
  head -c "$((member_mib * 1048576))" /dev/urandom >"$work/members/MEMBER$i.DAT"
done
"$bin/qvrtool" pack "$work/c/PKG/QUIVER_R.HST" "$work/members"/MEMBER*.DAT >/dev/null
rm -rf "$work/members"
# The installer copies itself beside the members; a small file keeps that out of the figures.
echo "installer" >"$work/c/PKG/QVRINST.EXE"
master_bytes=$(wc -c <"$work/c/PKG/QUIVER_R.HST")
member_bytes=$((10 * member_mib * 1048576))

# Runs a command in the package directory on fresh output; see measure_in.
measure() {
  rm -rf "$work/c/QVR" "$work/copy"
  measure_in "$work/c/PKG" "$@"
}

for ((round = 0; round < rounds; round++)); do
  measure "$bin/qvrinst" --drive "C=$work/c" --keys "ync:\\qvr{Enter}y$drive_table_keys{Enter}" a \
    >>"$work/install.runs"
  installed=$(cat "$work/c/QVR"/MEMBER*.DAT | wc -c)
  if [ "$installed" -ne "$member_bytes" ]; then
    echo "install_bench: $installed bytes installed, expected $member_bytes" >&2
    exit 1
  fi
  measure cp QUIVER_R.HST "$work/copy" >>"$work/cp.runs"
done

# Each line: installation wall, user, system, peak, then the same for cp.
paste -d' ' "$work/install.runs" "$work/cp.runs" | LC_ALL=C awk -f "$(dirname "$0")/ratio_report.awk" \
  -v title="install: 10 members, $master_bytes bytes in QUIVER_R.HST" -v bytes="$master_bytes" \
  -v unit=MiB -v tool="qvrinst plain installation" -v twin="cp of the master file" \
  -v ratio="installation / cp" -v peak="${gnu_time:+1}"
