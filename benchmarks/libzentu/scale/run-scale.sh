#!/usr/bin/env bash
# The scale run of zentu-gen and the runtime (figures in tools/zentu-gen/README.md, "Scale").
#
#   benchmarks/libzentu/scale/run-scale.sh BUILD_DIR [SIZE...]     (default sizes: 220 870)
#
# Configures BUILD_DIR (an existing build folder of this tree) with ZENTU_SCALE_CLASSES set to the sizes,
# builds what the scale programs need, then for each size measures: the generation (zentu-gen over the
# class library and the scale assembly, best of three), the C++ compile of the program's own objects on two
# cores (taskset -c 6,7, -j2, without the compiler cache), the metadata file's size, and the start-up time
# and memory of zentu-scale-<size> (best of three). A size of N classes declares N classes in chains of
# five, N/40 interfaces and structs and N/10 iterator classes (make-scale-program.py).
set -euo pipefail
build=${1:?usage: run-scale.sh BUILD_DIR [SIZE...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(220 870)
src=$(cd "$(dirname "$0")/../../.." && pwd)
list=$(IFS=';'; echo "${sizes[*]}")
cmake -S "$src" -B "$build" -DZENTU_SCALE_CLASSES="$list" >/dev/null
taskset -c 2-7 cmake --build "$build" -j6 --target zentu-gen zentu_corlib_bodies zentu_vm zentu_icalls >/dev/null
for size in "${sizes[@]}"; do
  program="zentu_scale_${size}"
  gen="$build/benchmarks/libzentu/scale/zentu-gen/$program"
  # Generation: the program's zentu-gen command as the build runs it, into a scratch folder.
  taskset -c 2-7 cmake --build "$build" --target "${program}_headers" >/dev/null
  command=$(cd "$build" && ninja -t commands "${program}_headers" | grep -m1 'zentu-gen --out')
  scratch=$(mktemp -d)
  command=${command//"$gen"/"$scratch"}
  best_gen=""
  for _ in 1 2 3; do
    rm -rf "${scratch:?}"/*
    start=$(date +%s.%N)
    (cd "$build" && taskset -c 6,7 bash -c "$command" >/dev/null)
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best_gen" ] || [ "$(echo "$t < $best_gen" | bc)" = 1 ]; then best_gen=$t; fi
  done
  rm -rf "$scratch"
  # The compile of the program's objects (generated sources and the scale bodies) on two cores.
  taskset -c 2-7 cmake --build "$build" --target "${program}_objects" >/dev/null
  objects=$(cd "$build" && ninja -t targets all | grep -o "^[^:]*${program}_objects.dir/[^:]*\.o" | sort -u)
  (cd "$build" && rm -f $objects)
  start=$(date +%s.%N)
  CCACHE_DISABLE=1 taskset -c 6,7 cmake --build "$build" -j2 --target "${program}_objects" >/dev/null
  end=$(date +%s.%N)
  compile=$(echo "$end - $start" | bc)
  taskset -c 2-7 cmake --build "$build" -j6 --target "zentu-scale-${size}" >/dev/null
  metadata=$(stat -c %s "$gen/Data/Metadata/global-metadata.dat")
  generated=$(cat "$gen"/*.gen.h "$gen"/*.gen.cpp | wc -c)
  best_run=""
  for _ in 1 2 3; do
    out=$(taskset -c 6 "$build/benchmarks/libzentu/scale/zentu-scale-${size}")
    echo "$out" | grep -q "calls=ok" || { echo "$out"; echo "zentu-scale-${size}: wrong answers" >&2; exit 1; }
    ms=$(echo "$out" | sed -n 's/.*startup_ms=\([0-9.]*\).*/\1/p')
    if [ -z "$best_run" ] || [ "$(echo "$ms < $best_run" | bc)" = 1 ]; then best_run=$ms; run_out=$out; fi
  done
  echo "size=$size generation_s=$best_gen compile_2cores_s=$compile metadata_bytes=$metadata generated_bytes=$generated"
  echo "$run_out"
done
