#!/usr/bin/env bash
# The scale run of zentu-gen and the runtime (figures in tools/zentu-gen/README.md, "Scale").
#
#   benchmarks/libzentu/scale/run-scale.sh BUILD_DIR [SIZE...]     (default sizes: 250 500 1000)
#
# Configures BUILD_DIR (an existing build folder of this tree) with ZENTU_SCALE_CLASSES set to the sizes,
# builds what the scale programs need, then for each size measures: the generation (zentu-gen over the
# class library and the scale assembly, best of three), the C++ compile of the program's own objects on two
# cores (-j2, without the compiler cache), the metadata file's size, and the start-up time and memory of
# zentu-scale-<size> (best of three). The measured steps run on the cores ZENTU_SCALE_CORES names (two of
# them, default 0,1), the builds around them on the others; a new BUILD_DIR is configured with Ninja. A size
# of N classes declares N classes in chains of five, N/40 interfaces and structs and N/10 iterator classes
# (make-scale-program.py).
set -euo pipefail
build=${1:?usage: run-scale.sh BUILD_DIR [SIZE...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(250 500 1000)
src=$(cd "$(dirname "$0")/../../.." && pwd)
list=$(IFS=';'; echo "${sizes[*]}")
cores=${ZENTU_SCALE_CORES:-0,1}
first_core=${cores%%,*}
others=$(python3 -c "import os,sys; c=set(int(x) for x in sys.argv[1].split(',')); print(','.join(str(i) for i in range(os.cpu_count()) if i not in c))" "$cores")
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake -S "$src" -B "$build" "${generator[@]}" -DZENTU_SCALE_CLASSES="$list" >/dev/null
taskset -c "$others" cmake --build "$build" -j4 --target zentu-gen zentu_corlib_bodies zentu_vm zentu_icalls >/dev/null
for size in "${sizes[@]}"; do
  program="zentu_scale_${size}"
  gen="$build/benchmarks/libzentu/scale/zentu-gen/$program"
  # Generation: the program's zentu-gen command as the build runs it, into a scratch folder.
  taskset -c "$others" cmake --build "$build" --target "${program}_headers" >/dev/null
  command=$(cd "$build" && ninja -t commands "${program}_headers" | grep -m1 -F "zentu-gen --out $gen ")
  scratch=$(mktemp -d)
  command=${command//"$gen"/"$scratch"}
  best_gen=""
  for _ in 1 2 3; do
    rm -rf "${scratch:?}"/*
    start=$(date +%s.%N)
    (cd "$build" && taskset -c "$cores" bash -c "$command" >/dev/null)
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best_gen" ] || [ "$(echo "$t < $best_gen" | bc)" = 1 ]; then best_gen=$t; fi
  done
  rm -rf "$scratch"
  # The compile of the program's objects (generated sources and the scale bodies) on two cores.
  # The program's objects are not compiled before (their zentu-gen step and the class library's are), so
  # the compile below is all of them.
  objects=$(cd "$build" && ninja -t targets all | grep -o "^[^:]*${program}_objects.dir/[^:]*\.o" | sort -u)
  (cd "$build" && rm -f $objects)
  start=$(date +%s.%N)
  CCACHE_DISABLE=1 taskset -c "$cores" cmake --build "$build" -j2 --target "${program}_objects" >/dev/null
  end=$(date +%s.%N)
  compile=$(echo "$end - $start" | bc)
  taskset -c "$others" cmake --build "$build" -j4 --target "zentu-scale-${size}" >/dev/null
  metadata=$(stat -c %s "$gen/Data/Metadata/global-metadata.dat")
  generated=$(cat "$gen"/*.gen.h "$gen"/*.gen.cpp | wc -c)
  bodies=$(wc -l < "$gen/Bodies.gen.txt")
  best_run=""
  for _ in 1 2 3; do
    out=$(taskset -c "$first_core" "$build/benchmarks/libzentu/scale/zentu-scale-${size}")
    echo "$out" | grep -q "calls=ok" || { echo "$out"; echo "zentu-scale-${size}: wrong answers" >&2; exit 1; }
    ms=$(echo "$out" | sed -n 's/.*startup_ms=\([0-9.]*\).*/\1/p')
    if [ -z "$best_run" ] || [ "$(echo "$ms < $best_run" | bc)" = 1 ]; then best_run=$ms; run_out=$out; fi
  done
  echo "size=$size generation_s=$best_gen compile_2cores_s=$compile metadata_bytes=$metadata generated_bytes=$generated bodies_listed=$bodies"
  echo "$run_out"
done
