#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then each test executable whole.
# Usage: tools/run-tests.sh [ctest arguments...]   (build folder: $VORNA_BUILD_DIR, default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
bash "$root/tools/setup.sh"
# The fuzz build's path (clang, libFuzzer, the address and undefined-behaviour checks), kept compiling and
# running: one small target (fuzz_utf, over the core alone) in its own folder, fuzzed for a bounded run.
# VORNA_FUZZ_CHECK=0 skips it; docs/fuzzing.md gives the full fuzz build. Its debug information is the line
# tables alone: a sanitizer's report still names each frame's file and line, and the host layer's batch, the
# step's longest, compiles in three quarters of its time with full debug information. It runs beside the
# main configure and build, its output in its folder's check.log (shown when it fails): alone after the
# build, its configure (single-threaded) and its longest compile each left a core idle (36 s of a two-core
# run, for some 45 s of processor time).
fuzz_pid=""
if [ "${VORNA_FUZZ_CHECK:-1}" != 0 ]; then
  fuzz="${VORNA_FUZZ_CHECK_DIR:-$root/build-fuzz-ci}"
  mkdir -p "$fuzz"
  (
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_FUZZ=ON \
      -DVORNA_BUILD_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" >"$fuzz/configure.log" 2>&1 ||
      { echo "fuzz check: configuring $fuzz failed"; cat "$fuzz/configure.log"; exit 1; }
    cmake --build "$fuzz" -j "$jobs" --target fuzz_utf || { echo "fuzz check: building fuzz_utf failed"; exit 1; }
    ASAN_OPTIONS=detect_leaks=0 "$fuzz/tests/fuzz/fuzz_utf" -seed=1 -runs=100000 -max_total_time=120 \
      >"$fuzz/fuzz_utf.log" 2>&1 || { echo "fuzz check: fuzz_utf failed"; tail -n 60 "$fuzz/fuzz_utf.log"; exit 1; }
    grep -E '^Done [0-9]+ runs' "$fuzz/fuzz_utf.log"
  ) >"$fuzz/check.log" 2>&1 &
  fuzz_pid=$!
  # A failed main build ends the script only once the fuzz step has ended too (nothing left running).
  trap 'wait "$fuzz_pid" 2>/dev/null || true' EXIT
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_DEBUG_INFO=OFF
cmake --build "$build" -j "$jobs"
if [ -n "$fuzz_pid" ]; then
  fuzz_status=0
  wait "$fuzz_pid" || fuzz_status=$?
  trap - EXIT
  if [ "$fuzz_status" -ne 0 ]; then
    tail -n 80 "$fuzz/check.log"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$fuzz/check.log"
fi
cd "$build"
# Software rendering settings for the headless GL tests. The software rasteriser compiles each shader
# variant it draws with to machine code at the first draw, in every test process; without its optimisation
# passes that compile takes about half the time (the render loop tests' CPU time 43 s against 22 s on two
# cores), and the drawn pixels are the same. LP_NUM_THREADS=0 rasterises on the drawing thread: with every
# core busy with other tests the rasteriser's own threads only added hand-overs (a player session's CPU
# time 182 s against 122 s).
export MESA_SHADER_CACHE_DISABLE=true GALLIVM_PERF=nopt LP_NUM_THREADS=0
# Two jobs more than cores: some tests spend their time waiting (the window's clicks, the local servers,
# the retry pauses), and on a two-core machine the cores idled through those waits.
# A failed run ends with the end of each failed test's output again (tools/failed-test-output.py), so that a
# page that keeps only the run's last lines still shows why.
status=0
ctest -j "$((jobs + 2))" --timeout 300 --output-on-failure "$@" || status=$?
if [ "$status" -ne 0 ]; then
  python3 "$root/tools/failed-test-output.py" "$build" || true
  exit "$status"
fi
# Every test executable run whole in one process, shuffled and repeated twice (tools/run-whole-executables.py):
# a test that passes only alone, only after another test or only once fails here, with the seed and the
# command that runs it again. VORNA_WHOLE_RUNS=0 skips it; VORNA_WHOLE_RUN_SEED picks the shuffle.
# The default seed is fixed so that a run is reproducible; VORNA_WHOLE_RUN_SEED=0 takes one from the date.
# Then every executable runs once more in a second order (VORNA_WHOLE_RUN_SECOND_SEED, 0 takes one from the
# date, "off" skips it), not repeated: about half the first runs' time.
if [ "${VORNA_WHOLE_RUNS:-1}" != 0 ]; then
  second=(--seed "${VORNA_WHOLE_RUN_SECOND_SEED:-987654}")
  [ "${VORNA_WHOLE_RUN_SECOND_SEED:-}" = off ] && second=()
  python3 "$root/tools/run-whole-executables.py" --build "$build" --jobs "$((jobs + 2))" \
    --seed "${VORNA_WHOLE_RUN_SEED:-35210}" "${second[@]}"
fi
