#!/usr/bin/env bash
# The fuzz targets of fuzz/: builds them with clang in their own build directory, then
#   fuzz/run.sh fuzz BUILD_DIR SECONDS   runs each for SECONDS, growing a working corpus in
#                                        BUILD_DIR/corpus/NAME; findings go to BUILD_DIR/findings
#   fuzz/run.sh regress BUILD_DIR        runs each over its seed corpus for a fixed number of
#                                        inputs (seconds); skipped when clang or libFuzzer is missing
# Fails when a target crashes, hangs, leaks or hits undefined behaviour.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:?usage: fuzz/run.sh fuzz|regress BUILD_DIR [SECONDS]}
build=${2:?build directory}
seconds=${3:-60}
regress_runs=3000
jobs=${JOBS:-2}

# clang with the libFuzzer runtime: a one-line fuzz target must link.
have_libfuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
  local status=0
  clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1 || status=1
  rm -rf "$probe"
  return $status
}

if ! have_libfuzzer; then
  if [[ $mode == regress ]]; then
    echo "fuzz regression skipped: no clang++ with the libFuzzer runtime"
    exit 0
  fi
  echo "fuzz: needs clang++ with the libFuzzer runtime (Debian: clang libclang-rt-dev)" >&2
  exit 1
fi

# Ninja where the host has it, chosen when the directory is first made: cmake refuses another
# generator for a directory it has set up.
generator=()
[[ ! -f $build/CMakeCache.txt ]] && command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_FUZZ=ON -DQVR_WERROR=ON >/dev/null
mapfile -t targets < <(cd fuzz && ls -- *.cpp | sed 's/\.cpp$//')
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# The targets make and remove files on every input: a memory file system keeps that fast.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=()
for name in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$name"
  options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  [[ -f fuzz/$name.dict ]] && options+=("-dict=fuzz/$name.dict")
  mkdir -p "$build/findings"
  options+=("-artifact_prefix=$build/findings/$name-")
  if [[ $mode == regress ]]; then
    work=$(mktemp -d)
    log="$build/fuzz-$name.log"
    if "$program" "${options[@]}" -seed=1 -runs=$regress_runs "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
      echo "fuzz regression $name: $(grep -o 'Done [0-9]* runs.*' "$log")"
    else
      echo "fuzz regression $name FAILED (log: $log)"
      tail -n 30 "$log"
      failed+=("$name")
    fi
    rm -rf "$work"
  else
    mkdir -p "$build/corpus/$name"
    echo "== fuzz_$name for ${seconds}s"
    set +e
    "$program" "${options[@]}" -max_total_time="$seconds" "$build/corpus/$name" \
      "fuzz/corpus/$name" 2>&1 | tee "$build/fuzz-$name.log" | grep --line-buffered -E 'INITED|DONE|^stat::|ERROR|SUMMARY'
    status=${PIPESTATUS[0]}
    set -e
    ((status == 0)) || failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]} (inputs in $build/findings)" >&2
  exit 1
fi
