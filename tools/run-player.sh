#!/usr/bin/env bash
# Installs what is missing, builds the player with what it needs (its tools and the sample data folder,
# not the tests) and runs it on the sample data. tools/run-tests.sh builds everything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_DEBUG_INFO=OFF
cmake --build "$build" -j "$(nproc)" --target vorna-player-bundle
exec "$build/Classes/VornaPlayer" "$@"
