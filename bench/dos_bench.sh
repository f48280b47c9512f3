#!/bin/sh
# Runs the DOS file services benchmark (bench/dos_bench.cpp) from a build directory.
# Usage: bench/dos_bench.sh [BUILD_DIR]   (default: build beside bench/). The trees are made
# under $TMPDIR (default /tmp); TMPDIR=/dev/shm leaves the disk out of the times.
set -eu
build_dir=${1:-$(dirname "$0")/../build}
[ -x "$build_dir/dos_bench" ] || { echo "dos_bench: not built in $build_dir" >&2; exit 2; }
"$build_dir/dos_bench"
