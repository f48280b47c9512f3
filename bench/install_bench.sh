#!/bin/sh
# Times a plain installation (qvrinst headless, a key script) of a package whose ten members
# total 200 MiB and, in the same run, cp of the master file (the same bytes); prints both
# times and the ratio. Each is timed ROUNDS times (default 5) and the best time counts, so that
# a stray hiccup of the machine does not decide.
# Usage: bench/install_bench.sh [BUILD_DIR]   (MEMBER_MIB=n for another member size)
set -eu

build_dir=${1:-$(dirname "$0")/../build}
member_mib=${MEMBER_MIB:-20}
rounds=${ROUNDS:-5}
# How the drive table build after the extraction is answered.
drive_table_keys=''
bin=$(cd "$build_dir" && pwd)
for program in qvrinst qvrtool; do
  [ -x "$bin/$program" ] || { echo "install_bench: no $program in $build_dir (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/members" "$work/c/PKG"
for i in 0 1 2 3 4 5 6 7 8 9; do
  head -c "$((member_mib * 1048576))" /dev/urandom >"$work/members/MEMBER$i.DAT"
done
"$bin/qvrtool" pack "$work/c/PKG/QUIVER_R.HST" "$work/members"/MEMBER*.DAT >/dev/null
rm -rf "$work/members"
# The installer copies itself beside the members; a small file keeps that out of the figures.
echo "installer" >"$work/c/PKG/QVRINST.EXE"
master_bytes=$(wc -c <"$work/c/PKG/QUIVER_R.HST")

now_ns() { date +%s%N; }
best_install_ns=0
best_cp_ns=0
keep_best() { # NAME NS: keeps the smaller of the variable NAME and NS
  eval "current=\$$1"
  if [ "$current" -eq 0 ] || [ "$2" -lt "$current" ]; then eval "$1=$2"; fi
}

round=0
while [ "$round" -lt "$rounds" ]; do
  round=$((round + 1))
  rm -rf "$work/c/QVR" "$work/copy"
  start=$(now_ns)
  (cd "$work/c/PKG" && "$bin/qvrinst" --drive "C=$work/c" \
    --keys "ync:\\qvr{Enter}y$drive_table_keys{Enter}" a >/dev/null)
  keep_best best_install_ns $(($(now_ns) - start))

  start=$(now_ns)
  cp "$work/c/PKG/QUIVER_R.HST" "$work/copy"
  keep_best best_cp_ns $(($(now_ns) - start))
done

installed=$(cat "$work/c/QVR"/MEMBER*.DAT | wc -c)
if [ "$installed" -ne $((10 * member_mib * 1048576)) ]; then
  echo "install_bench: $installed bytes installed, expected $((10 * member_mib * 1048576))" >&2
  exit 1
fi

awk -v bytes="$master_bytes" -v inst="$best_install_ns" -v cp="$best_cp_ns" -v rounds="$rounds" 'BEGIN {
  printf "package: 10 members, %d bytes in QUIVER_R.HST (best of %d rounds)\n", bytes, rounds
  printf "qvrinst plain installation: %8.3f s  %8.1f MiB/s\n", inst / 1e9, bytes / 1048576 / (inst / 1e9)
  printf "cp of the master file:      %8.3f s  %8.1f MiB/s\n", cp / 1e9, bytes / 1048576 / (cp / 1e9)
  printf "the installation takes %.2f times as long as cp\n", inst / cp
}'
