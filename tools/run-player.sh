#!/usr/bin/env bash
# Installs what is missing, builds the player with what it needs (its tools and the sample data folder,
# not the tests) and the benchmarks, and runs it on the sample data: in the game's window where a display
# opens, else headless with the last frame written as PNG (tools/start-player.sh). tools/run-tests.sh builds
# everything else.
# One line a step; each step's output goes to a log file in the build folder, whose end is shown when the
# step fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
step() {
  local what="$1" log="$build/$2"
  shift 2
  local started=$SECONDS
  echo "run-player: $what (log: $log)"
  if ! "$@" >"$log" 2>&1; then
    echo "run-player: failed: $what; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  if [ $((SECONDS - started)) -ge 10 ]; then echo "run-player: done in $((SECONDS - started)) s"; fi
}
step "configuring $build" configure.log \
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_DEBUG_INFO=OFF
# The benchmarks are built here too, not by the test command (docs/building.md): whoever plays next sees one
# that no longer compiles.
step "building the player, its tools, the sample data and the benchmarks" build-player.log \
  cmake --build "$build" -j "$(nproc)" --target vorna-player-bundle vorna-benchmarks
exec bash "$root/tools/start-player.sh" "$build/Classes/VornaPlayer" "$@"
