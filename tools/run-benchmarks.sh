#!/usr/bin/env bash
# Every benchmark that times the project against a reference, in one run on two pinned cores: the engine's
# benchmark programs (their ratio rows, benchmarks/RatioMain.h) and the three scripts against the peer engine
# (the battle frame, the quads, the windowed start-up). Prints each program's ratio table as it goes and ends
# with a summary of every row's ratio, the figures docs/benchmarks.md records.
# Usage: bash tools/run-benchmarks.sh [build folder]   (CPUS="0,1" by default; ROUNDS=n runs each program
# n times, alternating programs, for a spread; PEER=0 leaves out the peer scripts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cpus="${CPUS:-0,1}"
rounds="${ROUNDS:-1}"
summary="$(mktemp)"
trap 'rm -f "$summary"' EXIT

ninja -C "$build" vorna-benchmarks >/dev/null

# The programs whose main prints ratio rows.
programs=(
  Animator/VornaAnimatorBenchmarks Culling/VornaCullingBenchmarks GfxDevice/VornaGfxCommandStreamBenchmark
  Memory/VornaMemoryBenchmarks Mesh/VornaSkinningBenchmarks Mono/VornaMeshScriptBenchmarks
  Mono/VornaMonoBenchmarks Navigation/VornaNavigationBenchmarks Particles/VornaParticlesBenchmarks
  Physics/VornaPhysicsBenchmarks Physics2D/VornaPhysics2DBenchmarks RenderLoops/VornaForwardLoopBenchmark
  Serialize/VornaSerializeBenchmarks Transform/VornaTransformBenchmarks UI/VornaUIBenchmarks
)

echo "benchmarks on CPUs $cpus, $rounds round(s), load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; ++round)); do
  for program in "${programs[@]}"; do
    exe="$build/benchmarks/$program"
    [ -x "$exe" ] || { echo "== $program: not built here (left out)"; continue; }
    echo "== $program (round $round)"
    out="$(cd "$(dirname "$exe")" && taskset -c "$cpus" "$exe" 2>&1)" || { echo "$out" | tail -20; echo "$program failed"; exit 1; }
    # The ratio table: the header line "row ... ratio" and the rows after it.
    table="$(printf '%s\n' "$out" | awk '/^row +engine +reference +ratio/ { on = 1; next } on && NF { print }')"
    printf '%s\n' "$table"
    printf '%s\n' "$table" | sed "s|^|$(basename "$program")  |" >>"$summary"
  done
done

if [ "${PEER:-1}" != 0 ]; then
  for script in Player/BattleAgainstPeer.sh RenderLoops/QuadsAgainstPeer.sh Player/StartupAgainstPeer.sh; do
    echo "== $script"
    if out="$(CPUS="$cpus" taskset -c "$cpus" bash "$root/benchmarks/$script" "$build" 2>&1)"; then
      printf '%s\n' "$out" | tail -12
      printf '%s\n' "$out" | grep -i "ratio" | sed "s|^|$(basename "$script" .sh)  |" >>"$summary" || true
    else
      printf '%s\n' "$out" | tail -5
      echo "$(basename "$script" .sh)  not run (see above)" >>"$summary"
    fi
  done
fi

echo
echo "== summary (load at the end $(cut -d' ' -f1-3 /proc/loadavg))"
cat "$summary"
